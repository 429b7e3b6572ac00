/*
 * Implements the desktop around a hidden message window, which the constructor creates under
 * kMessageWindowClass so a later start of the program can find it. The factories hand out windows,
 * timers, menus and tray icons bound to this desktop. Timer ticks are dispatched by id from a map
 * filled through AddTimerHandler. Time changes, resumes, the later-start message and session end
 * go to handlers set beforehand, and every other message falls through to MessageWindow.
 */
#include "platform/win32/desktop_win32.h"

#include "platform/win32/popup_menu_win32.h"
#include "platform/win32/timer_win32.h"
#include "platform/win32/tray_icon_win32.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_win32.h"

namespace tockel::platform {

Win32Desktop::Win32Desktop(Graphics& graphics) : graphics_(graphics) {
  Create(kMessageWindowClass, 0, WS_EX_TOOLWINDOW, WS_POPUP, L"", 0, 0, 0, 0);
}

Win32Desktop::~Win32Desktop() = default;

Rect Win32Desktop::ScreenRect() {
  return Rect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

std::unique_ptr<Window> Win32Desktop::NewWindow(const WindowOptions& options, WindowEvents& events) {
  return std::make_unique<Win32Window>(*this, options, events);
}

std::unique_ptr<Timer> Win32Desktop::NewTimer(int interval_ms, std::function<void()> on_timer) {
  return std::make_unique<Win32Timer>(*this, interval_ms, std::move(on_timer));
}

std::unique_ptr<PopupMenu> Win32Desktop::NewPopupMenu(std::vector<MenuItem> items) {
  return std::make_unique<Win32PopupMenu>(*this, std::move(items));
}

std::unique_ptr<TrayIcon> Win32Desktop::NewTrayIcon(PopupMenu& menu, std::function<void(MouseButton)> on_click) {
  auto icon = std::make_unique<Win32TrayIcon>(*this, menu, std::move(on_click));
  // A tray icon that the shell did not add gives nullptr rather than an object that shows nothing.
  if (!icon->Added()) return nullptr;
  return icon;
}

void Win32Desktop::ShowError(const std::string& caption, const std::string& message) {
  ::MessageBoxW(nullptr, WideOrEmpty(message).c_str(), WideOrEmpty(caption).c_str(), MB_ICONERROR | MB_OK);
}

void Win32Desktop::ShellOpen(const std::string& url) {
  if (const auto wide = WideOf(url))
    ::ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Desktop::Quit() { ::PostQuitMessage(0); }

UINT_PTR Win32Desktop::AddTimerHandler(std::function<void()> on_tick) {
  // Ids count up from 1, and erased ids are not handed out again.
  const UINT_PTR id = next_timer_id_++;
  timer_handlers_[id] = std::move(on_tick);
  return id;
}

void Win32Desktop::RemoveTimerHandler(UINT_PTR id) {
  ::KillTimer(hwnd(), id);
  timer_handlers_.erase(id);
}

LRESULT Win32Desktop::OnMessage(UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) {
    // For WM_TIMER, wParam is the timer id; an id that is not in the map, such as one already
    // removed, is ignored.
    const auto it = timer_handlers_.find(w);
    if (it != timer_handlers_.end()) {
      // A copy: the handler may remove itself.
      const std::function<void()> handler = it->second;
      handler();
    }
    return 0;
  }
  // Top-level windows hear of a new system time or zone, and of a resume.
  const bool resumed = message == WM_POWERBROADCAST && (w == PBT_APMRESUMEAUTOMATIC || w == PBT_APMRESUMESUSPEND);
  if (message == WM_TIMECHANGE || resumed) {
    if (time_change_) time_change_();
    return message == WM_POWERBROADCAST ? TRUE : 0;
  }
  // RegisterWindowMessageW gives 0 on failure; the != 0 test stops that 0 from matching WM_NULL,
  // which the popup menu posts to its owner.
  if (message == LaterStartMessage() && message != 0) {
    if (later_start_) later_start_();
    return 0;
  }
  // The session ends once every window has answered; the settings must be
  // saved before that answer.
  if (message == WM_ENDSESSION) {
    // wParam is nonzero only when the session really ends, so an end that was cancelled saves
    // nothing.
    if (w && session_end_) session_end_();
    return 0;
  }
  return MessageWindow::OnMessage(message, w, l);
}

UINT LaterStartMessage() {
  // The message is registered by name once per process, and every copy of the program that uses
  // the same name gets the same number.
  static const UINT message = ::RegisterWindowMessageW(L"Quolmi.Tockel.LaterStart");
  return message;
}

HICON ProgramIcon(int size) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (HANDLE icon = ::LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR))
    return static_cast<HICON>(icon);
  return ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
}

}  // namespace tockel::platform
