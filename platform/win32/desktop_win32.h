#pragma once
// The desktop on Win32. A hidden window of the program's own takes the
// messages that belong to no visible window (timer ticks) and owns the popup
// menus when none of the program's windows is in front. Every event
// that reaches the program's code goes through RunHandler.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/desktop.h"
#include "platform/win32/message_window.h"

namespace tockel::platform {

class Win32Desktop final : public Desktop, private MessageWindow {
 public:
  explicit Win32Desktop(Graphics& graphics);
  ~Win32Desktop() override;

  Graphics& graphics() override { return graphics_; }
  Rect ScreenRect() override;
  // The primary monitor alone, as the program has always seen the screen on
  // Windows: "Find lost clock" and the help window keep their places there.
  std::vector<Rect> Monitors() override { return {ScreenRect()}; }
  std::unique_ptr<Window> NewWindow(const WindowOptions& options, WindowEvents& events) override;
  std::unique_ptr<Timer> NewTimer(int interval_ms, std::function<void()> on_timer) override;
  std::unique_ptr<PopupMenu> NewPopupMenu(std::vector<MenuItem> items) override;
  std::unique_ptr<TrayIcon> NewTrayIcon(PopupMenu& menu, std::function<void(MouseButton)> on_click) override;
  void ShowError(const std::string& caption, const std::string& message) override;
  void ShellOpen(const std::string& url) override;
  void Quit() override;

  // Runs when Windows ends the session (log off, shut down): the hidden
  // window is told, as every top-level window is.
  void SetSessionEndHandler(std::function<void()> on_end) { session_end_ = std::move(on_end); }

  // Runs when a later start of the program asks this one to come forward
  // (through LaterStartMessage on the hidden window).
  void SetLaterStartHandler(std::function<void()> on_start) { later_start_ = std::move(on_start); }
  // Runs when the system time or zone is changed, or the machine resumes.
  void SetTimeChangeHandler(std::function<void()> on_change) { time_change_ = std::move(on_change); }

  // The hidden window that timers, the tray icon and menus use.
  HWND MessageHwnd() const { return hwnd(); }
  // Timer ids on the hidden window; a tick calls the handler until removed.
  UINT_PTR AddTimerHandler(std::function<void()> on_tick);
  void RemoveTimerHandler(UINT_PTR id);

 private:
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l) override;

  Graphics& graphics_;
  UINT_PTR next_timer_id_ = 1;
  std::map<UINT_PTR, std::function<void()>> timer_handlers_;
  std::function<void()> session_end_;
  std::function<void()> later_start_;
  std::function<void()> time_change_;
};

// The message that a later start posts to the running copy's hidden window.
UINT LaterStartMessage();
// The class of the hidden window, by which a later start finds it.
inline constexpr const wchar_t* kMessageWindowClass = L"TockelMessages";

// The program's icon from its resources ("MAINICON") at the given size;
// the system's application icon when there is none.
HICON ProgramIcon(int size);

}  // namespace tockel::platform
