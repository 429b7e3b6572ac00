/*
 * Returns the user's temporary path from Windows, as UTF-8.
 */
#include "platform/win32/temp_directory.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

std::string UserTempDirectory() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
  // Zero means failure; a larger count is the size the path would need.
  if (n == 0 || n > MAX_PATH + 1) return {};
  return Utf8Of(std::wstring(buffer, n));
}

}  // namespace tockel::platform
