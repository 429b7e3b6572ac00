#pragma once
// The small value types every unit shares: points, rectangles and colours in
// the desktop's own conventions (Y grows downward, Right/Bottom exclusive).

#include <cstdint>

namespace tockel {

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;   // exclusive
  std::int32_t Bottom = 0;  // exclusive
  friend bool operator==(const TRect&, const TRect&) = default;
};

// 0x00BBGGRR: red in the lowest byte.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr std::uint8_t GetRValue(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GetGValue(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t GetBValue(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
// The key colour: both windows are see-through and click-through exactly here.
constexpr TColor clYellow = RGB(255, 255, 0);

}  // namespace tockel
