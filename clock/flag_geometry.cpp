#include "clock/flag_geometry.h"

#include <limits>
#include <stdexcept>

namespace tockel {

namespace {

std::int32_t Coordinate(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    throw std::out_of_range("coordinate out of range");
  }
  return static_cast<std::int32_t>(v);
}

// The extended value nearest 3 pi / 2 (4.71238898038468985788); it happens to
// equal Pi() * 3 / 2 with each step rounded, but is written out so that it
// does not rest on that.
Extended ThreeHalvesPi() { return Extended::FromBits(0x4001, 0x96CBE3F9990E91A8ULL); }

}  // namespace

TPoint ScalePoint(TPoint P, Extended XF, Extended YF) {
  return {Coordinate(Round(Extended(P.X) * XF)), Coordinate(Round(Extended(P.Y) * YF))};
}

TPoint RotPoint(TPoint P, Extended A) {
  const Extended c = Cos(A);
  const Extended s = Sin(A);
  const Extended x(P.X);
  const Extended y(P.Y);
  return {Coordinate(Round(c * x - s * y)), Coordinate(Round(s * x + c * y))};
}

TPoint offsetpoint(TPoint P, TPoint Q) {
  return {Coordinate(std::int64_t{P.X} + Q.X), Coordinate(std::int64_t{P.Y} + Q.Y)};
}

void ComputeFlags(FlagGeometry& g, int W, int H, int hour, int minute, int second) {
  if (W < 1 || H < 1) throw std::invalid_argument("window size must be positive");
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw std::invalid_argument("time of day out of range");
  }

  // 13 .. 23 fold onto 1 .. 11; noon stays 12 and midnight 0, a whole turn
  // apart, so both show the same flags.
  g.Hours = Extended(hour > 12 ? hour - 12 : hour);
  g.Minutes = Extended(minute);
  g.Seconds = Extended(second);

  const Extended pi = Pi();
  // The hour flag trails the plain hour position by a quarter of an hour, so
  // that at 3:15 both flags lie exactly as in the logo.
  const Extended hour_angle =
      ((g.Minutes - Extended(15)) / Extended(60) + g.Hours) * Extended(2) * pi / Extended(12) + ThreeHalvesPi();
  const Extended minute_angle =
      (g.Seconds / Extended(60) + g.Minutes) * Extended(2) * pi / Extended(60) + ThreeHalvesPi();

  const Extended w(W);
  const Extended h(H);
  const Extended xf = w / Extended(200);
  const Extended yf = h / Extended(200);
  const Extended tenth = Extended::Ratio(1, 10);
  const Extended pivot_offset = Extended::Ratio(108, 1000);
  const auto pivot_x = Coordinate(Round(w / Extended(2) + w * tenth));
  const TPoint hour_pivot{pivot_x, Coordinate(Round(h / Extended(2) - h * pivot_offset))};
  const TPoint minute_pivot{pivot_x, Coordinate(Round(h / Extended(2) + h * pivot_offset))};

  // Scale first, so that a flag's length follows the width and its height
  // the height at every angle; round after scaling and again after turning.
  for (std::size_t i = 0; i < 4; ++i) {
    g.HourPolygon[i] = offsetpoint(RotPoint(ScalePoint(g.HourShape[i], xf, yf), hour_angle), hour_pivot);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    g.MinutePolygon[i] = offsetpoint(RotPoint(ScalePoint(g.MinuteShape[i], xf, yf), minute_angle), minute_pivot);
  }
}

}  // namespace tockel
