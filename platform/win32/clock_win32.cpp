/*
 * Answers the local time and the user's time separator, which is read once from the locale and
 * cached. Time-change handlers are passed on to the desktop's hidden window.
 */
#include "platform/win32/clock_win32.h"

#include <utility>

#include "platform/win32/desktop_win32.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

LocalTime Win32Clock::Now() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  return MakeLocalTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

std::string Win32Clock::TimeSeparator() {
  if (!separator_.empty()) return separator_;
  wchar_t buffer[8] = {};
  const int n = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STIME, buffer, 8);
  // n counts the closing null, so only n - 1 characters are kept; an n of 0 (failure) or 1 (empty
  // text) gives an empty string.
  separator_ = n > 1 ? Utf8Of(std::wstring(buffer, static_cast<std::size_t>(n - 1))) : std::string();
  if (separator_.empty()) separator_ = ":";
  return separator_;
}

void Win32Clock::OnChange(std::function<void()> on_change) { desktop_.SetTimeChangeHandler(std::move(on_change)); }

}  // namespace tockel::platform
