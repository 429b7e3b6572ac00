#pragma once
// A picture made by Win32Graphics as a BMP file's bytes.

#include <vector>

#include "platform/canvas.h"

namespace tockel::platform {

// The top-left w x h pixels as a 24-bit, bottom-up BMP (54-byte headers, the
// layout of the program's own pictures).
std::vector<unsigned char> EncodeBmp(const Picture& picture, int w, int h);

}  // namespace tockel::platform
