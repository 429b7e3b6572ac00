#pragma once
// The desktop as the program's windows see it: top-level windows, timers, the
// tray icon, popup menus, message boxes and the shell. The program's units talk
// to these interfaces only; platform/qt implements them.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace tockel::platform {

enum class MouseButton { Left, Right, Middle, Other };

// What a top-level window reports. Each call is one event handler: the platform
// runs it through RunHandler, so an exception becomes a message box.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // A typed character (Escape is 27). The handler may set it to 0 to consume it.
  virtual void KeyPress(char& key) = 0;
  // A button went down at (x, y) in window coordinates.
  virtual void MouseDown(MouseButton button, int x, int y) = 0;
  virtual void DblClick(int x, int y) = 0;
  // The desktop (the window manager, a tiling compositor) gave the window
  // another size than the program asked for.
  virtual void Resized(int width, int height) = 0;
  // The desktop moved the window (a drag, the window manager).
  virtual void Moved(int left, int top) = 0;
  // The window became the active window.
  virtual void Activated() = 0;
  // Something outside the program (the window manager) asked the window to
  // close. The window stays unless the handler closes it.
  virtual void CloseRequested() {}
  // A monitor came, went, or changed its place or size.
  virtual void MonitorsChanged() {}
};

struct WindowOptions {
  int left = 0, top = 0, width = 100, height = 100;
  // Whole-window opacity is applied only when set (the help window has none).
  bool apply_opacity = false;
  std::uint8_t opacity = 255;
  // Pixels of exactly this colour are neither drawn nor clickable.
  Color key_color = kKeyColor;
  bool stay_on_top = false;
  // The X11 class/instance name, so tests and window managers can find it.
  std::string class_name;
  std::string title;
};

// A borderless top-level window without a taskbar button. Its content is the
// last picture given to Present; it paints nothing of its own.
class Window {
 public:
  virtual ~Window() = default;
  virtual void SetGeometry(int left, int top, int width, int height) = 0;
  virtual void SetOpacity(std::uint8_t value) = 0;
  // Switched live: the window is neither hidden nor re-created.
  virtual void SetStayOnTop(bool on) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Raises the window and makes the program the foreground application.
  virtual void BringToFront() = 0;
  // Shows frame's top-left Width x Height pixels; key-coloured pixels become
  // see-through and click-through. The window keeps showing the frame, so it
  // must stay alive, and keep its size, until the next Present.
  virtual void Present(const Picture& frame) = 0;
  // As Present, when the caller knows that only the `changed` parts differ
  // from the frame presented last: only they are sent to the screen again.
  virtual void Present(const Picture& frame, std::span<const Rect> changed) = 0;
  virtual void ReleaseCapture() = 0;
  // The desktop's interactive move, as if the title bar had been grabbed; only
  // meaningful while the left button is down.
  virtual void StartMove() = 0;
  // Current geometry as the desktop has it.
  virtual int Left() const = 0;
  virtual int Top() const = 0;
};

// Calls its handler interval ms after the previous call returned, on the GUI
// thread, never earlier.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  // The interval from now on: set from the handler, it counts from the
  // handler's end; set elsewhere, from now.
  virtual void SetInterval(int interval_ms) = 0;
};

struct MenuItem {
  std::string caption;
  std::function<void()> on_click;
};

class PopupMenu {
 public:
  virtual ~PopupMenu() = default;
  // Opens with its top-left corner at screen point (x, y).
  virtual void Popup(int x, int y) = 0;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual void SetHint(const std::string& text) = 0;
};

// Everything else the program asks of the desktop, and the factory of the above.
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual Graphics& graphics() = 0;
  // The primary monitor's geometry, in screen pixels.
  virtual Rect ScreenRect() = 0;
  // Every monitor's geometry, the primary one first; never empty.
  virtual std::vector<Rect> Monitors() = 0;
  virtual std::unique_ptr<Window> NewWindow(const WindowOptions& options, WindowEvents& events) = 0;
  virtual std::unique_ptr<Timer> NewTimer(int interval_ms, std::function<void()> on_timer) = 0;
  virtual std::unique_ptr<PopupMenu> NewPopupMenu(std::vector<MenuItem> items) = 0;
  // A tray icon showing the program's icon; right click opens menu at the mouse;
  // on_click gets a single click's button once the double-click time has passed
  // without a second click. Returns null where the desktop can have no tray;
  // where it has none yet, the icon appears once a tray does.
  virtual std::unique_ptr<TrayIcon> NewTrayIcon(PopupMenu& menu, std::function<void(MouseButton)> on_click) = 0;
  // Error box: caption, error icon, OK button; returns when dismissed.
  virtual void ShowError(const std::string& caption, const std::string& message) = 0;
  // Opens an address in the user's browser; failures are ignored.
  virtual void ShellOpen(const std::string& url) = 0;
  // Ends the event loop once control returns to it.
  virtual void Quit() = 0;
};

// Runs one event handler the way the desktop framework does: an exception
// becomes a message box with caption "Tockel", an error icon and OK, showing
// its message with a period appended when its last character sorts after ".".
void RunHandler(Desktop& desktop, const std::function<void()>& handler);

// The message as shown: a period appended when the last character sorts after ".".
std::string ErrorText(const std::string& message);

}  // namespace tockel::platform
