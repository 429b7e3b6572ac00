#pragma once
// Writes a picture made by Win32Graphics as a BMP file.

#include <string>

#include "platform/canvas.h"

namespace tockel::platform {

// The top-left w x h pixels as a 24-bit, bottom-up BMP (54-byte headers, the
// layout of the program's own pictures). Throws std::runtime_error when the
// file cannot be written.
void SaveBmp(const Picture& picture, int w, int h, const std::string& path);

}  // namespace tockel::platform
