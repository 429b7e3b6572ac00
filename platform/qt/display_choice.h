#pragma once
// Which of Qt's platforms the program runs on, chosen before the application
// object exists. The X11 code (shape, skip-taskbar, opacity, stay-on-top) is
// what makes the clock float, so wherever an X server is at hand (also
// Xwayland in a Wayland session) the program uses it, whatever other Qt
// platform plugins happen to be installed. Only a Wayland session without
// Xwayland gets Qt's native Wayland platform, which keeps what it can.

#include <string>

namespace tockel::platform {

enum class DisplayKind {
  X11,            // an X server answers at DISPLAY
  NativeWayland,  // a Wayland compositor and no X server
  Other,          // a platform the user chose (offscreen, for example)
  None,           // nothing to show a window on
};

struct DisplayChoice {
  DisplayKind kind = DisplayKind::None;
  // For None: the one line the user is told on standard error.
  std::string problem;
};

// Takes Qt's own -display and -platform options (also as "--display",
// "-display=:1") out of the command line into DISPLAY and QT_QPA_PLATFORM, so
// that the choice below sees them: a display named there that does not answer
// is then told as one line, where Qt would abort.
void TakeDisplayArguments(int& argc, char** argv);

// Reads QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY; when QT_QPA_PLATFORM is
// unset, sets it to the platform chosen. An X display that is named but does
// not answer counts as none.
DisplayChoice ChooseDisplay();

// What a native Wayland desktop cannot do for the clock, as one line.
std::string NativeWaylandLimits();

// True when the running application is on Qt's native Wayland platform,
// where a window can neither place itself nor learn its position.
bool OnNativeWayland();

}  // namespace tockel::platform
