#pragma once
// The desktop on Qt Widgets, with X11 details that Qt leaves out done through
// xcb (see x11_qt.h). The pieces, each in its own file:
// 1. QtWindow (window_qt.h): a frameless tool window that shows the last
//    presented frame; WindowShape (window_shape.h) finds its visible pixels.
// 2. QtTimer (timer_qt.h): a single-shot QTimer restarted after its handler.
// 3. QtPopupMenu (popup_menu_qt.h), QtTrayIcon (tray_icon_qt.h): QMenu and
//    QSystemTrayIcon; the tray reports a single click only once the
//    double-click time has passed.
// 4. QtDesktop (here): the factory of the above, message boxes, the shell.
// Every event that reaches the program's code goes through RunHandler.

#include <QIcon>
#include <QObject>
#include <memory>
#include <vector>

#include "platform/desktop.h"

namespace tockel::platform {

class DesktopWatch;
class QtWindow;

class QtDesktop final : public Desktop {
 public:
  // Needs a QApplication. tray_icon is what the tray shows (see ProgramIcon).
  QtDesktop(Graphics& graphics, QIcon tray_icon);
  ~QtDesktop() override;
  QtDesktop(const QtDesktop&) = delete;
  QtDesktop& operator=(const QtDesktop&) = delete;

  // The embedded icon resource ("ICO", "TOCKEL") with all its images.
  static QIcon ProgramIcon();

  Graphics& graphics() override { return graphics_; }
  Rect ScreenRect() override;
  std::vector<Rect> Monitors() override;
  std::unique_ptr<Window> NewWindow(const WindowOptions& options, WindowEvents& events) override;
  std::unique_ptr<Timer> NewTimer(int interval_ms, std::function<void()> on_timer) override;
  std::unique_ptr<PopupMenu> NewPopupMenu(std::vector<MenuItem> items) override;
  std::unique_ptr<TrayIcon> NewTrayIcon(PopupMenu& menu, std::function<void(MouseButton)> on_click) override;
  void ShowError(const std::string& caption, const std::string& message) override;
  void ShellOpen(const std::string& url) override;
  void Quit() override;
  // Quit has been asked for: the program is on its way out, and further
  // close requests from outside are answered by that.
  bool Ending() const { return ending_; }
  // The session is ending: nobody is there to answer a message box, so
  // errors from now on go to standard error, as one line each.
  void MessagesToStandardError() { messages_to_stderr_ = true; }

  // The windows alive, told when a window manager or compositor comes, and
  // when the monitors change.
  void Register(QtWindow* window);
  void Unregister(QtWindow* window);

 private:
  Graphics& graphics_;
  QIcon tray_icon_;
  bool ending_ = false;
  bool messages_to_stderr_ = false;
  std::vector<QtWindow*> windows_;
  std::unique_ptr<DesktopWatch> watch_;
  // Connections to the monitors' news die with it.
  QObject monitor_watch_;
};

}  // namespace tockel::platform
