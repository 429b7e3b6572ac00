#pragma once
// Our strings are UTF-8; Windows' own form is UTF-16.

#include <optional>
#include <string>

namespace tockel::platform {

// UTF-16 of UTF-8 text; nothing for text that is not UTF-8.
std::optional<std::wstring> WideOf(const std::string& text);

// As WideOf, with text that is not UTF-8 turned into an empty string: for
// captions and messages, where a wrong byte must not cost the whole text.
std::wstring WideOrEmpty(const std::string& text);

// UTF-8 of UTF-16 text (unpaired surrogates become U+FFFD).
std::string Utf8Of(const std::wstring& text);

}  // namespace tockel::platform
