/*
 * Ties a Win32 window to a C++ object. Create registers the class once, with Procedure as its
 * window procedure, and passes this as the creation parameter. Procedure stores the object in the
 * window's user data on WM_NCCREATE and forwards each later message to the virtual OnMessage.
 */
#include "platform/win32/message_window.h"

#include <stdexcept>

namespace tockel::platform {

MessageWindow::~MessageWindow() {
  // The user data is cleared before DestroyWindow, so messages sent during destruction reach
  // DefWindowProcW and not an object that is half destroyed.
  if (hwnd_) {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
  }
}

void MessageWindow::Create(const std::wstring& class_name, UINT class_style, DWORD ex_style, DWORD style,
                           const std::wstring& title, int x, int y, int w, int h) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  // An existing class of that name is reused, so a second window of the same class registers
  // nothing.
  if (!::GetClassInfoExW(instance, class_name.c_str(), &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = class_style;
    wc.lpfnWndProc = &MessageWindow::Procedure;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = class_name.c_str();
    if (!::RegisterClassExW(&wc)) throw std::runtime_error("Error creating window class");
  }
  if (!::CreateWindowExW(ex_style, class_name.c_str(), title.c_str(), style, x, y, w, h, nullptr, nullptr, instance,
                         this))
    throw std::runtime_error("Error creating window");
}

LRESULT MessageWindow::OnMessage(UINT message, WPARAM w, LPARAM l) { return ::DefWindowProcW(hwnd_, message, w, l); }

LRESULT CALLBACK MessageWindow::Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MessageWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    self->hwnd_ = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, message, w, l);
  return self->OnMessage(message, w, l);
}

}  // namespace tockel::platform
