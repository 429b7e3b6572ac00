#pragma once
// The clock's two hands are the logo's two flags, each turning about its own
// pivot in the mouth of the "C". This turns a time of day and a window size
// into the flags' outlines in window pixels. All real arithmetic is Extended,
// one rounding per operation in a fixed order, because at some window sizes a
// scaled corner lies a hair off a half and only that evaluation decides it.

#include <array>
#include <cstdint>
#include <optional>

#include "core/extended.h"
#include "core/types.h"

namespace tockel {

// The flags in model units around their pivot at (0, 0), pointing along +X.
// One unit is 1/200 of the window's width along X and of its height along Y.
// The hour flag has its long edge on top, the minute flag at the bottom.
inline constexpr std::array<Point, 4> kHourShape = {{{-15, -20}, {55, -20}, {15, 20}, {-15, 20}}};
inline constexpr std::array<Point, 4> kMinuteShape = {{{-15, -20}, {15, -20}, {55, 20}, {-15, 20}}};

struct FlagGeometry {
  // Set once when the clock window is made (to kHourShape, kMinuteShape).
  std::array<Point, 4> HourShape{};
  std::array<Point, 4> MinuteShape{};
  // Written by every frame.
  Extended Hours;    // 0 .. 12 on the 12-hour dial
  Extended Minutes;  // 0 .. 59
  Extended Seconds;  // 0 .. 59
  std::array<Point, 4> HourPolygon{};    // corner i from HourShape corner i
  std::array<Point, 4> MinutePolygon{};  // corner i from MinuteShape corner i
};

// (Round(P.X * XF), Round(P.Y * YF)). Throws std::out_of_range when a result
// does not fit a 32-bit coordinate.
Point ScalePoint(Point P, Extended XF, Extended YF);

// P turned by A radians, clockwise on the screen (Y grows downward):
// (Round(cos A * P.X - sin A * P.Y), Round(sin A * P.X + cos A * P.Y)).
// Throws std::out_of_range when a result does not fit a 32-bit coordinate.
Point RotPoint(Point P, Extended A);

// (P.X + Q.X, P.Y + Q.Y). Throws std::out_of_range on 32-bit overflow.
Point offsetpoint(Point P, Point Q);

// A flag's corners scaled to a window, and the pivot it turns about there:
// all that its outline needs besides the time, worked out once per size.
struct ScaledFlag {
  std::array<Point, 4> corners{};
  Point pivot{};
};
// The hour flag (upper) or the minute flag for a W x H window. Throws
// std::invalid_argument for W or H below 1.
ScaledFlag ScaleFlag(const std::array<Point, 4>& shape, int W, int H, bool upper);
// The flags at a time, as below, from flags already scaled.
std::array<Point, 4> HourFlag(const ScaledFlag& flag, int hour, int minute);
std::array<Point, 4> MinuteFlag(const ScaledFlag& flag, int minute, int second);

// The hour flag alone, for a W x H window: it moves with the hour (0 .. 23)
// and the minute only. Throws std::invalid_argument for W or H below 1.
std::array<Point, 4> HourFlag(const std::array<Point, 4>& shape, int W, int H, int hour, int minute);
// The minute flag alone: it moves with the minute and the second.
std::array<Point, 4> MinuteFlag(const std::array<Point, 4>& shape, int W, int H, int minute, int second);

// Fills g.Hours, g.Minutes, g.Seconds, g.HourPolygon and g.MinutePolygon for a
// W x H pixel window at hour:minute:second (hour 0 .. 23 on the 24-hour clock)
// from g.HourShape and g.MinuteShape. Throws std::invalid_argument for W or H
// below 1, or a time outside 0..23, 0..59, 0..59; g is then left unchanged.
void ComputeFlags(FlagGeometry& g, int W, int H, int hour, int minute, int second);

// Both flags scaled to a window, kept while the window's size and the flags'
// shapes stay as they are: a window keeps its size for hours.
class ScaledFlags {
 public:
  // Scales the flags again if W, H or g's shapes differ from the last call's;
  // true when it did. Throws as ScaleFlag, keeping the flags it had.
  bool Update(const FlagGeometry& g, int W, int H);
  const ScaledFlag& Hour() const { return scaled_->hour; }
  const ScaledFlag& Minute() const { return scaled_->minute; }

 private:
  struct Scaled {
    int W = 0, H = 0;
    std::array<Point, 4> hour_shape{}, minute_shape{};
    ScaledFlag hour, minute;
  };
  std::optional<Scaled> scaled_;
};

// ComputeFlags for one frame after another, with the same results (and the
// same checks, made before anything is written). The hour flag moves once a
// minute, so its place is kept too, and a frame works out only what its time
// changed.
class FlagPlacer {
 public:
  void Place(FlagGeometry& g, int W, int H, int hour, int minute, int second);

 private:
  struct HourPlace {
    int hour = 0, minute = 0;
    std::array<Point, 4> polygon{};
  };
  ScaledFlags scaled_;
  std::optional<HourPlace> hour_;  // for the flags scaled_ holds
};

}  // namespace tockel
