/*
 * Converts between UTF-8 and UTF-16 with the two Windows calls, each run twice: once to measure
 * the result, once to fill it.
 */
#include "platform/win32/wide_text.h"

#include <climits>

#include "platform/win32/windows_api.h"

namespace tockel::platform {

std::optional<std::wstring> WideOf(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The Windows calls take an int length, so longer text cannot be passed.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const int length = static_cast<int>(text.size());
  // A null output with size zero asks only for the length; MB_ERR_INVALID_CHARS makes bad UTF-8
  // return 0.
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), n) != n)
    return std::nullopt;
  return wide;
}

std::wstring WideOrEmpty(const std::string& text) { return WideOf(text).value_or(std::wstring()); }

std::string Utf8Of(const std::wstring& text) {
  // Empty input gives an empty string here too, and so does a failed conversion, with no error
  // reported.
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int length = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), n, nullptr, nullptr);
  return narrow;
}

}  // namespace tockel::platform
