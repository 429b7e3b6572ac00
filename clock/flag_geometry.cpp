#include "clock/flag_geometry.h"

#include <limits>
#include <stdexcept>
#include <utility>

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

Point ScalePoint(Point P, Extended XF, Extended YF) {
  return {Coordinate(Round(Extended(P.X) * XF)), Coordinate(Round(Extended(P.Y) * YF))};
}

// Turned by the angle whose cosine and sine are given: one evaluation of
// each serves all four corners of a flag.
Point Rotated(Point P, Extended c, Extended s) {
  const Extended x(P.X);
  const Extended y(P.Y);
  return {Coordinate(Round(c * x - s * y)), Coordinate(Round(s * x + c * y))};
}

Point RotPoint(Point P, Extended A) { return Rotated(P, Cos(A), Sin(A)); }

Point offsetpoint(Point P, Point Q) {
  return {Coordinate(std::int64_t{P.X} + Q.X), Coordinate(std::int64_t{P.Y} + Q.Y)};
}

namespace {

void CheckSize(int W, int H) {
  if (W < 1 || H < 1) throw std::invalid_argument("window size must be positive");
}

void CheckTime(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw std::invalid_argument("time of day out of range");
  }
}

// The hour on the 12-hour dial: 13 .. 23 fold onto 1 .. 11; noon stays 12 and
// midnight 0, a whole turn apart, so both show the same flags.
Extended DialHours(int hour) { return Extended(hour > 12 ? hour - 12 : hour); }

// The hour flag trails the plain hour position by a quarter of an hour, so
// that at 3:15 both flags lie exactly as in the logo.
Extended HourAngle(Extended hours, Extended minutes) {
  return ((minutes - Extended(15)) / Extended(60) + hours) * Extended(2) * Pi() / Extended(12) + ThreeHalvesPi();
}

Extended MinuteAngle(Extended minutes, Extended seconds) {
  return (seconds / Extended(60) + minutes) * Extended(2) * Pi() / Extended(60) + ThreeHalvesPi();
}

}  // namespace

// Scale first, so that a flag's length follows the width and its height the
// height at every angle; round after scaling and again after turning.
ScaledFlag ScaleFlag(const std::array<Point, 4>& shape, int W, int H, bool upper) {
  CheckSize(W, H);
  const Extended w(W);
  const Extended h(H);
  const Extended xf = w / Extended(200);
  const Extended yf = h / Extended(200);
  const Extended tenth = Extended::Ratio(1, 10);
  const Extended pivot_offset = Extended::Ratio(108, 1000);
  const auto pivot_x = Coordinate(Round(w / Extended(2) + w * tenth));
  ScaledFlag flag;
  flag.pivot = {pivot_x, Coordinate(Round(upper ? h / Extended(2) - h * pivot_offset : h / Extended(2) + h * pivot_offset))};
  for (std::size_t i = 0; i < 4; ++i) flag.corners[i] = ScalePoint(shape[i], xf, yf);
  return flag;
}

namespace {

// A scaled flag turned by angle about its pivot.
std::array<Point, 4> Turned(const ScaledFlag& flag, Extended angle) {
  const Extended c = Cos(angle);
  const Extended s = Sin(angle);
  std::array<Point, 4> polygon;
  for (std::size_t i = 0; i < 4; ++i) polygon[i] = offsetpoint(Rotated(flag.corners[i], c, s), flag.pivot);
  return polygon;
}

}  // namespace

std::array<Point, 4> HourFlag(const ScaledFlag& flag, int hour, int minute) {
  CheckTime(hour, minute, 0);
  return Turned(flag, HourAngle(DialHours(hour), Extended(minute)));
}

std::array<Point, 4> MinuteFlag(const ScaledFlag& flag, int minute, int second) {
  CheckTime(0, minute, second);
  return Turned(flag, MinuteAngle(Extended(minute), Extended(second)));
}

// Scaling checks the size first, turning then the time.
std::array<Point, 4> HourFlag(const std::array<Point, 4>& shape, int W, int H, int hour, int minute) {
  return HourFlag(ScaleFlag(shape, W, H, true), hour, minute);
}

std::array<Point, 4> MinuteFlag(const std::array<Point, 4>& shape, int W, int H, int minute, int second) {
  return MinuteFlag(ScaleFlag(shape, W, H, false), minute, second);
}

// A placer that keeps nothing from an earlier frame.
void ComputeFlags(FlagGeometry& g, int W, int H, int hour, int minute, int second) {
  FlagPlacer().Place(g, W, H, hour, minute, second);
}

bool ScaledFlags::Update(const FlagGeometry& g, int W, int H) {
  if (scaled_ && scaled_->W == W && scaled_->H == H && scaled_->hour_shape == g.HourShape &&
      scaled_->minute_shape == g.MinuteShape)
    return false;
  Scaled s{W, H, g.HourShape, g.MinuteShape, ScaleFlag(g.HourShape, W, H, true),
           ScaleFlag(g.MinuteShape, W, H, false)};
  scaled_ = std::move(s);
  return true;
}

void FlagPlacer::Place(FlagGeometry& g, int W, int H, int hour, int minute, int second) {
  // Scaling checks the size before anything is written.
  if (scaled_.Update(g, W, H)) hour_.reset();
  CheckTime(hour, minute, second);
  if (!hour_ || hour_->hour != hour || hour_->minute != minute)
    hour_ = HourPlace{hour, minute, HourFlag(scaled_.Hour(), hour, minute)};
  const std::array<Point, 4> minute_polygon = MinuteFlag(scaled_.Minute(), minute, second);
  g.Hours = DialHours(hour);
  g.Minutes = Extended(minute);
  g.Seconds = Extended(second);
  g.HourPolygon = hour_->polygon;
  g.MinutePolygon = minute_polygon;
}

}  // namespace tockel
