#pragma once
// The few X11 window properties Qt does not manage for us, written through
// Qt's own xcb connection. Every function does nothing (or answers "yes") when
// the application does not run on xcb, so the offscreen platform works too.

#include <QRect>
#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <span>
#include <string>

namespace tockel::platform::x11 {

// True when the application runs on an X server.
bool Available();

// Sets WM_CLASS (instance and class both name) on a window that is not mapped
// yet; window managers read it when they map the window.
void SetClassHint(WId window, const std::string& name);

// Adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to the
// _NET_WM_STATE property of an unmapped window, which the window manager reads
// when it maps it. Other states stay, except _NET_WM_STATE_ABOVE: icewm would
// never let a window drop that one if it had it when mapped.
void PrepareStateBeforeMap(WId window);

// Declares, on a window that is not mapped yet, that it draws all of itself
// and wants nothing drawn around it: _GTK_FRAME_EXTENTS of zero on every
// side. Compositing window managers of the GNOME family (mutter, muffin,
// marco) draw a shadow around any opaque window without a frame unless it
// has this property, which tells them the client draws its own edge; a
// shadow would darken the see-through parts of the window. See
// docs/desktops.md for what each window manager reads.
void DeclareNoFrame(WId window);

// Asks icewm to leave windows of this WM_CLASS name out of its Alt+Tab
// list. icewm reads no EWMH state or type for that that a clock can bear
// (see DESKTOP-NOTES.md), only its own hints: triples "class.instance",
// option, value, appended to the root window's _ICEWM_WINOPTHINT, which icewm
// reads and removes, keeping the options for windows mapped later. Other
// window managers ignore the property.
void HintNoQuickSwitch(const std::string& name);

// Asks the window manager, for a mapped window, to add both skip states.
void RequestSkipStates(WId window);

// Both skip states are in the window's _NET_WM_STATE.
bool HasSkipStates(WId window);

// The window (or, once reparented, its frame) is mapped and viewable.
bool IsViewable(WId window);

// Writes _NET_WM_WINDOW_OPACITY (value x 0x01010101), also for 255, where Qt
// would remove it: every write notifies the compositor, and marco decides
// again on that notice, and only then, whether a window gets a shadow (a box
// the size of the window, left out for a shaped one); removing a property
// that is not there notifies nobody.
void WriteOpacity(WId window, std::uint8_t value);

// Sets the window's shape to the union of rects, which must be in y-x banded
// order (rows of equal-height bands, each band's rectangles left to right);
// no rectangles leave nothing of the window. Set here rather than as Qt's
// widget mask: Qt cuts every repaint and flush to its mask, which turns a
// one-rectangle update of a round window into hundreds of requests.
void SetShape(WId window, std::span<const QRect> rects);

// Draws the image's parts at the same places in the window, with the pixels
// in the requests themselves, and sends them. Qt's shared-memory path has to
// wait for a round trip before it may write pixels the server read last
// time, which an idle clock would pay on every wake.
//
// The window's shape is first given the `gained` rectangles and then loses
// the `lost` ones; only pixels that changed may be in either, so no other
// pixel leaves the shape even for an instant. Where the shape grows, the
// server reports the uncovered parts as exposed; the caller's parts
// cover them (the shape changes only where the picture did), so those Expose
// events are not selected while the shape changes: they would wake Qt's
// event thread and then its main thread, only to copy the same pixels again,
// twice the cost of the wake itself. The first change of a window's shape
// also asks the server to keep the window's contents, so that a window
// manager that reshapes its frame after ours exposes nothing either.
//
// False, and nothing sent, where the window's pixel format is not the
// image's 32-bit one in this byte order.
bool DrawParts(WId window, const QImage& image, std::span<const QRect> parts, std::span<const QRect> gained,
               std::span<const QRect> lost);

// Sends everything queued on the connection to the X server.
void Flush();

// Asks the X server to report every change of owner of the named selection
// (a compositor takes _NET_WM_CM_S0 when it starts, a tray takes
// _NET_SYSTEM_TRAY_S0) as an event on Qt's connection.
void WatchSelectionOwner(const char* selection);

// The xcb event tells of a change on the desktop that our windows' states
// must be written again for: a watched selection changed hands, or a window
// manager that started late took one of our windows into its frame.
bool IsDesktopChange(const void* xcb_event);

}  // namespace tockel::platform::x11
