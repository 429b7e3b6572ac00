/*
 * Installs the fonts of a font file held in memory, private to this process, and removes them in
 * the destructor. Construction throws unless at least one font loads.
 */
#include "platform/win32/memory_font.h"

#include <stdexcept>

namespace tockel::platform {

MemoryFont::MemoryFont(std::span<const unsigned char> font_file) {
  DWORD fonts = 0;
  handle_ = ::AddFontMemResourceEx(const_cast<unsigned char*>(font_file.data()), static_cast<DWORD>(font_file.size()),
                                   nullptr, &fonts);
  if (!handle_ || fonts == 0) throw std::runtime_error("The pixel font could not be loaded");
}

MemoryFont::~MemoryFont() { ::RemoveFontMemResourceEx(handle_); }

}  // namespace tockel::platform
