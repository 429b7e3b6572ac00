#pragma once
// Makes Win32Canvas bitmaps and decodes BMP pictures.

#include "platform/canvas.h"

namespace tockel::platform {

class Win32Graphics final : public Graphics {
 public:
  std::unique_ptr<Canvas> NewBitmap(int w, int h) override;
  std::unique_ptr<Picture> PictureFromBmp(std::span<const unsigned char> bmp) override;
};

}  // namespace tockel::platform
