#pragma once
// The desktop on Qt Widgets, with X11 details that Qt leaves out done through
// xcb (see x11_qt.h). Overview of the pieces:
// 1. QtWindow: a frameless tool window that shows the last presented frame;
//    its shape (the X bounding region) leaves out the key-coloured pixels, so
//    they are both see-through and click-through. It keeps no taskbar button
//    by asking the window manager for the skip-taskbar state on every show.
// 2. QtTimer: a single-shot QTimer restarted after its handler returns.
// 3. QtPopupMenu, QtTrayIcon: QMenu and QSystemTrayIcon; the tray reports a
//    single click only once the double-click time has passed.
// Every event that reaches the program's code goes through RunHandler.

#include <QIcon>
#include <memory>

#include "platform/desktop.h"

namespace tockel::platform {

class QtDesktop final : public Desktop {
 public:
  // Needs a QApplication. tray_icon is what the tray shows (see ProgramIcon).
  QtDesktop(Graphics& graphics, QIcon tray_icon);

  // The embedded icon resource ("ICO", "TOCKEL") with all its images.
  static QIcon ProgramIcon();

  Graphics& graphics() override { return graphics_; }
  TRect ScreenRect() override;
  std::unique_ptr<Window> NewWindow(const WindowOptions& options, WindowEvents& events) override;
  std::unique_ptr<Timer> NewTimer(int interval_ms, std::function<void()> on_timer) override;
  std::unique_ptr<PopupMenu> NewPopupMenu(std::vector<MenuItem> items) override;
  std::unique_ptr<TrayIcon> NewTrayIcon(PopupMenu& menu, std::function<void(MouseButton)> on_click) override;
  void ShowError(const std::string& caption, const std::string& message) override;
  void ShellOpen(const std::string& url) override;
  void Quit() override;

 private:
  Graphics& graphics_;
  QIcon tray_icon_;
};

}  // namespace tockel::platform
