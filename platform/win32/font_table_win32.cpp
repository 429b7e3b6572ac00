/*
 * Adds font files to the session's font table and withdraws them, then announces the change to
 * every top-level window. A path that cannot be converted to wide text is ignored.
 */
#include "platform/win32/font_table_win32.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

void Win32FontTable::AddFontFile(const std::string& path) {
  if (const auto wide = WideOf(path)) ::AddFontResourceW(wide->c_str());
}

void Win32FontTable::RemoveFontFile(const std::string& path) {
  if (const auto wide = WideOf(path)) ::RemoveFontResourceW(wide->c_str());
}

void Win32FontTable::BroadcastFontChange() {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
}

}  // namespace tockel::platform
