// window_texts TITLE: prints the text of every child control of each
// top-level window titled TITLE, one line each (UTF-8), so that a window test
// can read what a message box says. Exit status 1 when there is no such window.

#include <cstdio>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace {

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  wchar_t text[1024] = {};
  ::SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
  if (text[0] != 0) std::printf("%s\n", tockel::platform::Utf8Of(text).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_texts TITLE\n");
    return 2;
  }
  const std::wstring title = tockel::platform::WideOrEmpty(argv[1]);
  bool found = false;
  for (HWND w = ::FindWindowExW(nullptr, nullptr, nullptr, title.c_str()); w;
       w = ::FindWindowExW(nullptr, w, nullptr, title.c_str())) {
    found = true;
    ::EnumChildWindows(w, &PrintChild, 0);
  }
  return found ? 0 : 1;
}
