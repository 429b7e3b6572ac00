/*
 * Converts colours to and from the 0x00RRGGBB DIB layout and decodes uncompressed 24- or 32-bit
 * BMP files into top-down pixels of that layout. Header fields are read through little-endian
 * readers that check bounds and throw on short input. Runs builds its colour runs on the first
 * call and keeps them.
 */
#include "platform/win32/picture_win32.h"

#include <cstring>
#include <stdexcept>

namespace tockel::platform {

std::uint32_t ToDibPixel(Color c) {
  return (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
         BlueOf(c);
}

Color FromDibPixel(std::uint32_t p) {
  return MakeColor(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p));
}

namespace {

[[noreturn]] void Invalid() { throw std::runtime_error("Bitmap image is not valid"); }

std::uint32_t U32(std::span<const unsigned char> b, std::size_t at) {
  if (at + 4 > b.size()) Invalid();
  // b[at + 3] is widened first, because shifting a promoted int left by 24 overflows for byte
  // values of 128 or more.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(std::span<const unsigned char> b, std::size_t at) {
  if (at + 2 > b.size()) Invalid();
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

Win32Picture::Win32Picture(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

std::unique_ptr<Win32Picture> Win32Picture::FromBmp(std::span<const unsigned char> bmp) {
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') Invalid();
  const std::uint32_t offset = U32(bmp, 10);
  const std::uint32_t header = U32(bmp, 14);
  if (header < 40) Invalid();
  const auto width = static_cast<std::int32_t>(U32(bmp, 18));
  const auto raw_height = static_cast<std::int32_t>(U32(bmp, 22));
  const std::uint16_t bits = U16(bmp, 28);
  const std::uint32_t compression = U32(bmp, 30);
  // INT32_MIN is rejected because negating it below would overflow; the 30000 limits keep width
  // times height and the row sizes small.
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN || width > 30000 || (bits != 24 && bits != 32) ||
      compression != 0)
    Invalid();
  const bool bottom_up = raw_height > 0;
  const int height = bottom_up ? raw_height : -raw_height;
  if (height > 30000) Invalid();
  // Rows are padded to 4 bytes: a 24-bit row 3 pixels wide needs 9 bytes and is rounded up to 12.
  const std::size_t row_bytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  // Dividing the remaining bytes by row_bytes, rather than multiplying row_bytes by height, keeps
  // this size check from overflowing.
  if (offset > bmp.size() || (bmp.size() - offset) / row_bytes < static_cast<std::size_t>(height)) Invalid();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const std::size_t step = bits / 8;
  for (int y = 0; y < height; ++y) {
    // Bottom-up files store the last row first, so output row 0 reads stored row height - 1.
    const unsigned char* in = bmp.data() + offset + row_bytes * static_cast<std::size_t>(bottom_up ? height - 1 - y : y);
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // Each pixel's bytes are blue, green, red; in a 32-bit file the fourth byte is skipped, so the
    // top byte of the result stays 0.
    for (int x = 0; x < width; ++x, in += step)
      out[x] = in[0] | (static_cast<std::uint32_t>(in[1]) << 8) | (static_cast<std::uint32_t>(in[2]) << 16);
  }
  return std::make_unique<Win32Picture>(width, height, std::move(pixels));
}

Color Win32Picture::Pixel(int x, int y) const {
  return FromDibPixel(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
}

const RowRuns& Win32Picture::Runs() const {
  if (runs_.empty() && height_ > 0) runs_ = RunsOf({pixels_.data(), width_, height_, width_});
  return runs_;
}

}  // namespace tockel::platform
