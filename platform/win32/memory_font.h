#pragma once
// A font file's fonts, from memory, for this process only, while the object
// lives (AddFontMemResourceEx).

#include <span>

#include "platform/win32/windows_api.h"

namespace tockel::platform {

class MemoryFont {
 public:
  // Throws std::runtime_error when the system takes no font from the bytes.
  explicit MemoryFont(std::span<const unsigned char> font_file);
  ~MemoryFont();
  MemoryFont(const MemoryFont&) = delete;
  MemoryFont& operator=(const MemoryFont&) = delete;

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace tockel::platform
