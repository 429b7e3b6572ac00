/*
 * Creates Win32Canvas bitmaps and decodes BMP bytes through Win32Picture::FromBmp, which throws
 * std::runtime_error on bytes it rejects.
 */
#include "platform/win32/graphics_win32.h"

#include "platform/win32/canvas_win32.h"
#include "platform/win32/picture_win32.h"

namespace tockel::platform {

std::unique_ptr<Canvas> Win32Graphics::NewBitmap(int w, int h) { return std::make_unique<Win32Canvas>(w, h); }

std::unique_ptr<Picture> Win32Graphics::PictureFromBmp(std::span<const unsigned char> bmp) {
  return Win32Picture::FromBmp(bmp);
}

}  // namespace tockel::platform
