#pragma once
// A desktop that shows nothing: windows that remember only their place and
// visibility, timers that never fire, menus that never open, no tray. Enough
// for the windows to build their pictures, which are then read from the
// windows themselves (tockel-render, benchmarks, tests).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace tockel::platform {

class NullDesktop : public Desktop {
 public:
  explicit NullDesktop(Graphics& graphics) : graphics_(graphics) {}
  Graphics& graphics() override { return graphics_; }
  Rect ScreenRect() override { return {0, 0, 1280, 1024}; }
  std::vector<Rect> Monitors() override { return {ScreenRect()}; }
  std::unique_ptr<Window> NewWindow(const WindowOptions& options, WindowEvents& events) override;
  std::unique_ptr<Timer> NewTimer(int interval_ms, std::function<void()> on_timer) override;
  std::unique_ptr<PopupMenu> NewPopupMenu(std::vector<MenuItem> items) override;
  std::unique_ptr<TrayIcon> NewTrayIcon(PopupMenu&, std::function<void(MouseButton)>) override { return nullptr; }
  // Errors go to standard error, where a tool's user sees them.
  void ShowError(const std::string& caption, const std::string& message) override;
  void ShellOpen(const std::string&) override {}
  void Quit() override {}

 private:
  Graphics& graphics_;
};

}  // namespace tockel::platform
