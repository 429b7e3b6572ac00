#pragma once
// Pictures on Windows: 32-bit pixels in the device-independent layout of a
// 32-bit DIB (0x00RRGGBB, blue in the lowest byte), rows top-down.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/pixel_rows.h"
#include "platform/canvas.h"

namespace tockel::platform {

std::uint32_t ToDibPixel(Color c);
Color FromDibPixel(std::uint32_t p);

// Where a picture's pixels lie in memory: row y starts at bits + y * stride.
struct PixelView {
  const std::uint32_t* bits = nullptr;
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0;  // in pixels
  const std::uint32_t* Row(int y) const { return bits + y * stride; }
};

// A picture that never changes after loading.
class Win32Picture final : public Picture {
 public:
  Win32Picture(int width, int height, std::vector<std::uint32_t> pixels);
  // Decodes an uncompressed BMP of 24 or 32 bits per pixel, rows stored either
  // way up. Throws std::runtime_error("Bitmap image is not valid") otherwise.
  static std::unique_ptr<Win32Picture> FromBmp(std::span<const unsigned char> bmp);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Color Pixel(int x, int y) const override;
  PixelView View() const { return {pixels_.data(), width_, height_, width_}; }
  // Each row as runs of one colour, made once: a picture of few colours
  // (the face has two) is then scaled at a fill per run.
  const RowRuns& Runs() const;

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
  mutable RowRuns runs_;
};

}  // namespace tockel::platform
