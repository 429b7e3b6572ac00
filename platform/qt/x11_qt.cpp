#include "platform/qt/x11_qt.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QGuiApplication>
#include <QImage>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tockel::platform::x11 {

namespace {

// Qt finds its connection through its native interfaces, a string compare
// and a cast on each call; an idle clock asks on every wake. The connection
// lives as long as the application, so it is asked for once per application.
xcb_connection_t* Connection() {
  static const QGuiApplication* asked_for = nullptr;
  static xcb_connection_t* connection = nullptr;
  if (qGuiApp != asked_for) {
    asked_for = qGuiApp;
    const auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    connection = app ? app->connection() : nullptr;
    if (qGuiApp)
      QObject::connect(qGuiApp, &QObject::destroyed, [] {
        asked_for = nullptr;
        connection = nullptr;
      });
  }
  return connection;
}

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Atoms never change during a connection's life, so each is asked for once.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  static std::map<std::string, xcb_atom_t> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const auto len = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
  Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, len, name), nullptr));
  if (!r) return XCB_ATOM_NONE;
  cache.emplace(name, r->atom);
  return r->atom;
}

xcb_window_t Win(WId w) { return static_cast<xcb_window_t>(w); }

std::vector<xcb_atom_t> NetWmState(xcb_connection_t* c, xcb_window_t w) {
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
  std::vector<xcb_atom_t> atoms;
  if (r && r->format == 32 && r->type == XCB_ATOM_ATOM) {
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    atoms.assign(data, data + r->value_len);
  }
  return atoms;
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t w) {
  Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
  return r ? r->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

bool Available() { return Connection() != nullptr; }

void SetClassHint(WId window, const std::string& name) {
  xcb_connection_t* c = Connection();
  if (!c || name.empty()) return;
  // Instance and class, each ending in a zero byte.
  std::string value = name + '\0' + name + '\0';
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, Win(window), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(value.size()), value.data());
}

void PrepareStateBeforeMap(WId window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  std::vector<xcb_atom_t> atoms = NetWmState(c, Win(window));
  const auto set = [&](const char* name, bool on) {
    const xcb_atom_t a = Atom(c, name);
    const auto it = std::find(atoms.begin(), atoms.end(), a);
    if (on && it == atoms.end()) atoms.push_back(a);
    if (!on && it != atoms.end()) atoms.erase(it);
  };
  set("_NET_WM_STATE_SKIP_TASKBAR", true);
  set("_NET_WM_STATE_SKIP_PAGER", true);
  set("_NET_WM_STATE_ABOVE", false);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, Win(window), Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

void DeclareNoFrame(WId window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  // Left, right, top, bottom.
  const std::uint32_t extents[4] = {0, 0, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, Win(window), Atom(c, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                      extents);
}

void HintNoQuickSwitch(const std::string& name) {
  xcb_connection_t* c = Connection();
  if (!c || name.empty()) return;
  const std::string hint = name + '.' + name + '\0' + "ignoreQuickSwitch" + '\0' + "1" + '\0';
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t property = Atom(c, "_ICEWM_WINOPTHINT");
  // Without icewm nobody removes the hints: add ours only once.
  Reply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, property, 0, 16384), nullptr));
  if (r && r->format == 8) {
    const std::string_view present(static_cast<const char*>(xcb_get_property_value(r.get())),
                                   static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    if (present.find(hint) != std::string_view::npos) return;
  }
  xcb_change_property(c, XCB_PROP_MODE_APPEND, root, property, property, 8, static_cast<std::uint32_t>(hint.size()),
                      hint.data());
}

void RequestSkipStates(WId window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_window_t root = RootOf(c, Win(window));
  if (root == XCB_WINDOW_NONE) return;
  // The EWMH client message: action 1 adds, source 1 is an application.
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = Win(window);
  ev.type = Atom(c, "_NET_WM_STATE");
  ev.data.data32[0] = 1;
  ev.data.data32[1] = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  ev.data.data32[2] = Atom(c, "_NET_WM_STATE_SKIP_PAGER");
  ev.data.data32[3] = 1;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
}

bool HasSkipStates(WId window) {
  xcb_connection_t* c = Connection();
  if (!c) return true;
  const std::vector<xcb_atom_t> atoms = NetWmState(c, Win(window));
  auto has = [&](const char* name) {
    return std::find(atoms.begin(), atoms.end(), Atom(c, name)) != atoms.end();
  };
  return has("_NET_WM_STATE_SKIP_TASKBAR") && has("_NET_WM_STATE_SKIP_PAGER");
}

bool IsViewable(WId window) {
  xcb_connection_t* c = Connection();
  if (!c) return true;
  Reply<xcb_get_window_attributes_reply_t> r(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Win(window)), nullptr));
  return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

void WriteOpacity(WId window, std::uint8_t value) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const std::uint32_t v = value * 0x01010101u;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, Win(window), Atom(c, "_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL,
                      32, 1, &v);
  xcb_flush(c);
}

namespace {

void ShapeRectangles(xcb_connection_t* c, xcb_shape_op_t op, std::uint8_t ordering, xcb_window_t window,
                     std::span<const QRect> rects) {
  std::vector<xcb_rectangle_t> r;
  r.reserve(rects.size());
  for (const QRect& q : rects)
    r.push_back({static_cast<std::int16_t>(q.x()), static_cast<std::int16_t>(q.y()),
                 static_cast<std::uint16_t>(q.width()), static_cast<std::uint16_t>(q.height())});
  xcb_shape_rectangles(c, op, XCB_SHAPE_SK_BOUNDING, ordering, window, 0, 0, static_cast<std::uint32_t>(r.size()),
                       r.data());
}

}  // namespace

void SetShape(WId window, std::span<const QRect> rects) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  ShapeRectangles(c, XCB_SHAPE_SO_SET, XCB_CLIP_ORDERING_YX_BANDED, Win(window), rects);
}

namespace {

// What drawing into a window needs: its depth and the event mask Qt
// selected on it (asked once per window, one round trip for both), and a
// graphics context for it.
struct DrawTarget {
  xcb_window_t window = XCB_WINDOW_NONE;
  xcb_gcontext_t gc = 0;
  std::uint8_t depth = 0;
  std::uint32_t event_mask = 0;
  bool usable = false;
  bool retains_contents = false;
};

bool ThirtyTwoBitPixels(xcb_connection_t* c, std::uint8_t depth) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == depth) return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
  return false;
}

// The target for window, asked for the first time it is drawn into. A few
// are kept, so that the clock and the help window, drawn in turns, do not
// ask again each time; a window that Qt made anew is a new target.
DrawTarget& TargetFor(xcb_connection_t* c, xcb_window_t window) {
  static std::vector<DrawTarget> targets;
  for (DrawTarget& t : targets)
    if (t.window == window) return t;
  constexpr std::size_t kKept = 4;
  if (targets.size() == kKept) {
    if (targets.front().gc) xcb_free_gc(c, targets.front().gc);
    targets.erase(targets.begin());
  }
  DrawTarget t{window};
  const auto geometry = xcb_get_geometry(c, window);
  const auto attributes = xcb_get_window_attributes(c, window);
  Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometry, nullptr));
  Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes, nullptr));
  t.usable = g && a && (g->depth == 24 || g->depth == 32) && ThirtyTwoBitPixels(c, g->depth);
  if (t.usable) {
    t.depth = g->depth;
    t.event_mask = a->your_event_mask;
    t.gc = xcb_generate_id(c);
    const std::uint32_t no_exposures = 0;
    xcb_create_gc(c, t.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
  }
  targets.push_back(t);
  return targets.back();
}

void PutRows(xcb_connection_t* c, const DrawTarget& target, const QImage& image, const QRect& rect) {
  const QRect r = rect & image.rect();
  if (r.isEmpty()) return;
  const auto row_bytes = static_cast<std::size_t>(r.width()) * 4;
  // Each request within the server's limit (in 4-byte units, header
  // included), and small enough that the buffer kept for them stays small.
  constexpr std::size_t kKeptBytes = 64 * 1024;
  const std::size_t max_bytes =
      std::min(kKeptBytes, static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4 - 64);
  const int rows_per_put = static_cast<int>(std::max<std::size_t>(1, max_bytes / row_bytes));
  // Kept between calls and never cleared: every byte sent is copied in first.
  static std::unique_ptr<std::uint8_t[]> rows;
  static std::size_t capacity = 0;
  for (int y = r.top(); y <= r.bottom(); y += rows_per_put) {
    const int n = std::min(rows_per_put, r.bottom() + 1 - y);
    const std::size_t bytes = row_bytes * static_cast<std::size_t>(n);
    if (bytes > capacity) {
      rows.reset(new std::uint8_t[bytes]);
      capacity = bytes;
    }
    for (int i = 0; i < n; ++i)
      std::memcpy(rows.get() + row_bytes * static_cast<std::size_t>(i), image.constScanLine(y + i) + r.left() * 4,
                  row_bytes);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, target.window, target.gc, static_cast<std::uint16_t>(r.width()),
                  static_cast<std::uint16_t>(n), static_cast<std::int16_t>(r.left()), static_cast<std::int16_t>(y), 0,
                  target.depth, static_cast<std::uint32_t>(bytes), rows.get());
  }
}

}  // namespace

bool DrawParts(WId window, const QImage& image, std::span<const QRect> parts, std::span<const QRect> gained,
               std::span<const QRect> lost) {
  xcb_connection_t* c = Connection();
  if (!c || image.depth() != 32) return false;
  DrawTarget& target = TargetFor(c, Win(window));
  if (!target.usable) return false;
  const bool reshape = !gained.empty() || !lost.empty();
  if (reshape) {
    if (!target.retains_contents) {
      // A reparenting window manager reshapes its frame to ours only after
      // reading our new shape, and the parts that uncovers would be exposed
      // to us again, on every reshape, unless the server keeps what we drew
      // there. That costs the server a copy of the window's pixels.
      const std::uint32_t when_mapped = XCB_BACKING_STORE_WHEN_MAPPED;
      xcb_change_window_attributes(c, target.window, XCB_CW_BACKING_STORE, &when_mapped);
      target.retains_contents = true;
    }
    // The grab keeps any other client's request from landing between the
    // two mask changes, where an expose it caused would go unseen.
    xcb_grab_server(c);
    const std::uint32_t quiet = target.event_mask & ~std::uint32_t{XCB_EVENT_MASK_EXPOSURE};
    xcb_change_window_attributes(c, target.window, XCB_CW_EVENT_MASK, &quiet);
    if (!gained.empty()) ShapeRectangles(c, XCB_SHAPE_SO_UNION, XCB_CLIP_ORDERING_UNSORTED, target.window, gained);
    if (!lost.empty()) ShapeRectangles(c, XCB_SHAPE_SO_SUBTRACT, XCB_CLIP_ORDERING_UNSORTED, target.window, lost);
  }
  for (const QRect& part : parts) PutRows(c, target, image, part);
  if (reshape) {
    xcb_change_window_attributes(c, target.window, XCB_CW_EVENT_MASK, &target.event_mask);
    xcb_ungrab_server(c);
  }
  xcb_flush(c);
  return true;
}

void Flush() {
  if (xcb_connection_t* c = Connection()) xcb_flush(c);
}

namespace {
// The first event number of the XFixes extension on Qt's connection; 0 until
// a selection is watched.
std::uint8_t g_xfixes_first_event = 0;
}  // namespace

void WatchSelectionOwner(const char* selection) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
  if (!ext || !ext->present) return;
  // Qt asked for a version already; asking again is harmless and makes this
  // independent of Qt's order.
  Reply<xcb_xfixes_query_version_reply_t> v(
      xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
  if (!v) return;
  g_xfixes_first_event = ext->first_event;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_xfixes_select_selection_input(c, screen->root, Atom(c, selection),
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  xcb_flush(c);
}

bool IsDesktopChange(const void* xcb_event) {
  const auto* e = static_cast<const xcb_generic_event_t*>(xcb_event);
  const int type = e->response_type & 0x7f;
  if (type == XCB_REPARENT_NOTIFY) return true;
  return g_xfixes_first_event != 0 && type == g_xfixes_first_event + XCB_XFIXES_SELECTION_NOTIFY;
}

}  // namespace tockel::platform::x11
