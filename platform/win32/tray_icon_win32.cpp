#include "platform/win32/tray_icon_win32.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/win32/desktop_win32.h"
#include "platform/win32/popup_menu_win32.h"
#include "platform/win32/wide_text.h"

namespace tockel::platform {

namespace {
constexpr UINT kNotify = WM_APP + 1;
constexpr UINT_PTR kClickTimer = 1;
}  // namespace

Win32TrayIcon::Win32TrayIcon(Win32Desktop& desktop, PopupMenu& menu, std::function<void(MouseButton)> on_click)
    : desktop_(desktop),
      menu_(dynamic_cast<Win32PopupMenu&>(menu)),
      on_click_(std::move(on_click)),
      icon_(ProgramIcon(::GetSystemMetrics(SM_CXSMICON))) {
  Create(L"TockelTrayIcon", 0, WS_EX_TOOLWINDOW, WS_POPUP, L"", 0, 0, 0, 0);
  taskbar_created_ = ::RegisterWindowMessageW(L"TaskbarCreated");
  Add();
}

Win32TrayIcon::~Win32TrayIcon() {
  if (!added_) return;
  NOTIFYICONDATAW d = Data(0);
  ::Shell_NotifyIconW(NIM_DELETE, &d);
}

NOTIFYICONDATAW Win32TrayIcon::Data(UINT flags) const {
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = hwnd();
  d.uID = 1;
  d.uFlags = flags;
  d.uCallbackMessage = kNotify;
  d.hIcon = icon_;
  const std::size_t n = std::min<std::size_t>(hint_.size(), std::size(d.szTip) - 1);
  std::copy_n(hint_.begin(), n, d.szTip);
  return d;
}

// "TaskbarCreated" also comes when a shell starts after the icon was added
// (Wine starts its own with the first window): an icon the shell still
// knows is only brought up to date.
void Win32TrayIcon::Add() {
  NOTIFYICONDATAW d = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  added_ = (added_ && ::Shell_NotifyIconW(NIM_MODIFY, &d)) || ::Shell_NotifyIconW(NIM_ADD, &d);
}

// Set every frame, changed once a minute.
void Win32TrayIcon::SetHint(const std::string& text) {
  if (text == hint_utf8_) return;
  hint_utf8_ = text;
  hint_ = WideOrEmpty(text);
  ::SetWindowTextW(hwnd(), hint_.c_str());
  NOTIFYICONDATAW d = Data(NIF_TIP);
  ::Shell_NotifyIconW(NIM_MODIFY, &d);
}

void Win32TrayIcon::Pending(MouseButton button) {
  pending_ = button;
  ::SetTimer(hwnd(), kClickTimer, ::GetDoubleClickTime(), nullptr);
}

LRESULT Win32TrayIcon::OnMessage(UINT message, WPARAM w, LPARAM l) {
  if (message == kNotify) {
    switch (static_cast<UINT>(l)) {
      case WM_LBUTTONUP:
        // The release that ends a double click is no click of its own.
        if (!std::exchange(after_double_, false)) Pending(MouseButton::Left);
        break;
      case WM_LBUTTONDBLCLK:
        ::KillTimer(hwnd(), kClickTimer);
        after_double_ = true;
        break;
      case WM_MBUTTONUP: Pending(MouseButton::Middle); break;
      case WM_RBUTTONUP: {
        POINT p{};
        ::GetCursorPos(&p);
        // Owned by the icon's hidden window, so the menu raises no window
        // of ours (under Wine the window manager raises what gets focus).
        menu_.PopupOwnedBy(hwnd(), p.x, p.y);
        Pending(MouseButton::Right);
        break;
      }
      default: break;
    }
    return 0;
  }
  if (message == WM_TIMER && w == kClickTimer) {
    ::KillTimer(hwnd(), kClickTimer);
    if (on_click_) RunHandler(desktop_, [this] { on_click_(pending_); });
    return 0;
  }
  if (taskbar_created_ != 0 && message == taskbar_created_) {
    Add();
    return 0;
  }
  return MessageWindow::OnMessage(message, w, l);
}

}  // namespace tockel::platform
