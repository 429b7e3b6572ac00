/*
 * Picks the Qt platform from the command line and the environment before the application object
 * exists. TakeDisplayArguments moves -display and -platform into DISPLAY and QT_QPA_PLATFORM, so
 * it must run before ChooseDisplay reads them. ChooseDisplay probes an X server with a connection
 * it closes at once, and fills QT_QPA_PLATFORM when it was unset. OnNativeWayland asks the running
 * application, so it needs one to exist.
 */
#include "platform/qt/display_choice.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tockel::platform {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool XServerAnswers(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  // xcb_connect returns a connection object even when it fails, with its error flag set, so both
  // are checked.
  const bool ok = c && xcb_connection_has_error(c) == 0;
  if (c) xcb_disconnect(c);
  return ok;
}

DisplayChoice X11At(const std::string& display) {
  if (display.empty())
    return {DisplayKind::None, "Tockel: QT_QPA_PLATFORM asks for X11, but DISPLAY is not set."};
  if (!XServerAnswers(display))
    return {DisplayKind::None, "Tockel: cannot connect to the X display \"" + display + "\"."};
  return {DisplayKind::X11, {}};
}

}  // namespace

void TakeDisplayArguments(int& argc, char** argv) {
  // Slot 0, the program's name, is always kept.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // "--display" becomes "-display"; "-display=:1" then splits into name "-display" and value
    // ":1".
    if (arg.starts_with("--")) arg.remove_prefix(1);
    const auto eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const char* variable = name == "-display" ? "DISPLAY" : name == "-platform" ? "QT_QPA_PLATFORM" : nullptr;
    if (variable == nullptr) {
      argv[kept++] = argv[i];
    } else if (eq != std::string_view::npos) {
      setenv(variable, std::string(arg.substr(eq + 1)).c_str(), 1);
    } else if (i + 1 < argc) {
      setenv(variable, argv[++i], 1);
    }
  }
  argc = kept;
  // kept never exceeds the original argc, so this slot exists and the list stays null-terminated.
  argv[argc] = nullptr;
}

DisplayChoice ChooseDisplay() {
  const std::string display = Env("DISPLAY");
  const std::string chosen = Env("QT_QPA_PLATFORM");
  if (!chosen.empty()) {
    // The user's choice stands, "xcb:..." and "wayland-egl" included.
    const std::string_view name = std::string_view(chosen).substr(0, chosen.find(':'));
    if (name == "xcb") return X11At(display);
    if (name.starts_with("wayland")) return {DisplayKind::NativeWayland, {}};
    return {DisplayKind::Other, {}};
  }
  if (!display.empty()) {
    const DisplayChoice x = X11At(display);
    // QT_QPA_PLATFORM is set only when the X server answers; otherwise the None result says why.
    if (x.kind == DisplayKind::X11) setenv("QT_QPA_PLATFORM", "xcb", 1);
    return x;
  }
  if (!Env("WAYLAND_DISPLAY").empty()) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    return {DisplayKind::NativeWayland, {}};
  }
  return {DisplayKind::None,
          "Tockel: no display to show the clock on: neither DISPLAY nor WAYLAND_DISPLAY is set."};
}

std::string NativeWaylandLimits() {
  return "Tockel: this Wayland desktop without Xwayland cannot keep the clock on top, nor place it at its "
         "stored position or tell where it is (the stored position is kept).";
}

bool OnNativeWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace tockel::platform
