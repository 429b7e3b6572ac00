#pragma once
// A window of ours whose messages go to a C++ object: the object is found
// from the window's user data, which the window gets at its creation.

#include <string>

#include "platform/win32/windows_api.h"

namespace tockel::platform {

class MessageWindow {
 public:
  MessageWindow() = default;
  virtual ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

 protected:
  // Registers the window class on first use, then creates the window.
  // Throws std::runtime_error when the system refuses.
  void Create(const std::wstring& class_name, UINT class_style, DWORD ex_style, DWORD style, const std::wstring& title,
              int x, int y, int w, int h);
  // Messages not answered here go to DefWindowProcW.
  virtual LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  HWND hwnd_ = nullptr;
};

}  // namespace tockel::platform
