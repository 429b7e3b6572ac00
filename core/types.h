#pragma once
// The small value types every unit shares: points, rectangles and colours in
// the desktop's own conventions (Y grows downward, Right/Bottom exclusive).

#include <cstdint>

namespace tockel {

struct Point {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;   // exclusive
  std::int32_t Bottom = 0;  // exclusive
  friend bool operator==(const Rect&, const Rect&) = default;
};

// 0x00BBGGRR: red in the lowest byte.
using Color = std::uint32_t;

constexpr Color MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr std::uint8_t RedOf(Color c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(Color c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(Color c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

constexpr Color kBlack = MakeColor(0, 0, 0);
constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
// The key colour: both windows are see-through and click-through exactly here.
constexpr Color kKeyColor = MakeColor(255, 255, 0);

}  // namespace tockel
