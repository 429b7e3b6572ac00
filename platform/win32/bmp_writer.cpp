/*
 * Encodes a picture's top-left corner as BMP bytes: a 14-byte file header and a 40-byte info
 * header, 54 bytes in all, then 24-bit rows from the bottom row up, each padded to four bytes.
 */
#include "platform/win32/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/canvas_win32.h"

namespace tockel::platform {

namespace {

// Low byte first, the little-endian order of every BMP field.
void Put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<unsigned char> EncodeBmp(const Picture& picture, int w, int h) {
  const PixelView v = ViewOf(picture);
  // Clamping keeps the request inside the picture; a negative size yields headers only.
  w = std::clamp(w, 0, v.width);
  h = std::clamp(h, 0, v.height);
  // Rows pad to four bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 is 16.
  const std::uint32_t row_bytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t data_bytes = row_bytes * static_cast<std::uint32_t>(h);
  std::vector<unsigned char> out;
  out.reserve(54 + data_bytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + data_bytes);
  // Two reserved 16-bit fields, both zero.
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  // A positive height marks the rows as bottom-up.
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // uncompressed
  Put32(out, data_bytes);
  Put32(out, 2834);  // 72 dots per inch, as pixels per metre
  Put32(out, 2834);
  Put32(out, 0);
  Put32(out, 0);
  // The last picture row is written first to match that bottom-up order.
  for (int y = h - 1; y >= 0; --y) {
    const std::uint32_t* row = v.Row(y);
    std::size_t written = 0;
    for (int x = 0; x < w; ++x, written += 3) {
      out.push_back(static_cast<unsigned char>(row[x]));        // blue
      out.push_back(static_cast<unsigned char>(row[x] >> 8));   // green
      out.push_back(static_cast<unsigned char>(row[x] >> 16));  // red
    }
    // Zero padding up to row_bytes; none when w * 3 is already a multiple of four.
    for (; written < row_bytes; ++written) out.push_back(0);
  }
  return out;
}

}  // namespace tockel::platform
