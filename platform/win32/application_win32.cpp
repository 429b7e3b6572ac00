#include "platform/win32/application_win32.h"

#include "platform/win32/clock_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/font_table_win32.h"
#include "platform/win32/graphics_win32.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

struct Win32Application::Impl {
  Win32Graphics graphics;
  Win32Desktop desktop{graphics};
  Win32Clock clock{desktop};
  Win32FontTable fonts;
  std::string title;
  HANDLE instance_mutex = nullptr;
};

Win32Application::Win32Application(int&, char**) : impl_(std::make_unique<Impl>()) {}

Win32Application::~Win32Application() {
  if (impl_->instance_mutex) ::CloseHandle(impl_->instance_mutex);
}

// A named mutex in the session's own namespace: it goes with the process that
// holds it, so a crashed clock never blocks the next start.
bool Win32Application::AnotherClockRuns() {
  impl_->instance_mutex = ::CreateMutexW(nullptr, FALSE, L"Local\\Quolmi.Tockel");
  if (!impl_->instance_mutex || ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
  // The running copy brings itself forward, as on a left click on its tray
  // icon (under Wine only it can: see Win32Window::BringToFront). Started by
  // the user, this copy may pass the foreground on to it.
  const DWORD self = ::GetCurrentProcessId();
  for (HWND w = ::FindWindowExW(nullptr, nullptr, kMessageWindowClass, nullptr); w;
       w = ::FindWindowExW(nullptr, w, kMessageWindowClass, nullptr)) {
    DWORD process = 0;
    if (::GetWindowThreadProcessId(w, &process) == 0 || process == self) continue;
    ::AllowSetForegroundWindow(process);
    ::PostMessageW(w, LaterStartMessage(), 0, 0);
    break;
  }
  return true;
}

void Win32Application::SetLaterStartHandler(std::function<void()> on_start) {
  impl_->desktop.SetLaterStartHandler(std::move(on_start));
}

void Win32Application::SetSessionEndHandler(std::function<void()> on_end) {
  impl_->desktop.SetSessionEndHandler(std::move(on_end));
}

// Message boxes take their caption from the program (RunHandler passes it),
// so the title is only kept here.
void Win32Application::SetTitle(const std::string& title) { impl_->title = title; }

Desktop& Win32Application::desktop() { return impl_->desktop; }
Clock& Win32Application::clock() { return impl_->clock; }
FontTable& Win32Application::fonts() { return impl_->fonts; }

int Win32Application::Run() {
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace tockel::platform
