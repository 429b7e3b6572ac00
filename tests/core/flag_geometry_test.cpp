#include "clock/flag_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tockel {
namespace {

using Quad = std::array<Point, 4>;

std::string Show(const Quad& q) {
  std::string s;
  for (const Point& p : q) s += "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ") ";
  return s;
}

FlagGeometry Flags(int W, int H, int hour, int minute, int second) {
  FlagGeometry g;
  g.HourShape = kHourShape;
  g.MinuteShape = kMinuteShape;
  ComputeFlags(g, W, H, hour, minute, second);
  return g;
}

TEST(ClockGeometry, ThreePmFrameStepByStep) {
  // 200 x 200 at 15:00:00: one unit is one pixel, the minute flag points up
  // and the hour flag stands 7.5 degrees before 3 o'clock.
  const FlagGeometry g = Flags(200, 200, 15, 0, 0);
  EXPECT_EQ(g.Hours, Extended(3));
  EXPECT_EQ(g.Minutes, Extended(0));
  EXPECT_EQ(g.Seconds, Extended(0));
  EXPECT_EQ(Show(g.HourPolygon), Show({{{103, 60}, {172, 51}, {137, 96}, {108, 100}}}));
  EXPECT_EQ(Show(g.MinutePolygon), Show({{{100, 137}, {100, 107}, {140, 67}, {140, 137}}}));

  // The hour flag's corners before they are moved to the pivot (120, 78).
  const Extended angle = Extended(2) * Pi() - Pi() / Extended(24);
  EXPECT_EQ(RotPoint({-15, -20}, angle), (Point{-17, -18}));
  EXPECT_EQ(RotPoint({55, -20}, angle), (Point{52, -27}));
  EXPECT_EQ(RotPoint({15, 20}, angle), (Point{17, 18}));
  EXPECT_EQ(RotPoint({-15, 20}, angle), (Point{-12, 22}));
}

TEST(ClockGeometry, FlagsAtSizesAndTimes) {
  const struct {
    int W, H, hour, minute, second;
    Quad hour_flag, minute_flag;
  } cases[] = {
      {200, 200, 3, 15, 0, {{{105, 58}, {175, 58}, {135, 98}, {105, 98}}},
       {{{105, 102}, {135, 102}, {175, 142}, {105, 142}}}},
      {200, 200, 0, 0, 0, {{{102, 95}, {93, 26}, {138, 61}, {142, 90}}},
       {{{100, 137}, {100, 107}, {140, 67}, {140, 137}}}},
      {200, 200, 12, 0, 0, {{{102, 95}, {93, 26}, {138, 61}, {142, 90}}},
       {{{100, 137}, {100, 107}, {140, 67}, {140, 137}}}},
      {200, 200, 12, 59, 59, {{{96, 84}, {122, 20}, {144, 72}, {133, 99}}},
       {{{100, 137}, {100, 107}, {140, 67}, {140, 137}}}},
      {200, 200, 13, 0, 0, {{{96, 84}, {123, 20}, {144, 72}, {133, 100}}},
       {{{100, 137}, {100, 107}, {140, 67}, {140, 137}}}},
      {200, 200, 22, 10, 30, {{{124, 103}, {62, 70}, {116, 53}, {143, 67}}},
       {{{98, 111}, {124, 97}, {178, 115}, {116, 147}}}},
      {32, 32, 3, 15, 0, {{{17, 10}, {28, 10}, {21, 16}, {17, 16}}}, {{{17, 16}, {21, 16}, {28, 22}, {17, 22}}}},
      {32, 32, 22, 10, 30, {{{19, 17}, {10, 12}, {19, 9}, {22, 11}}}, {{{16, 17}, {19, 15}, {28, 18}, {19, 23}}}},
      {1000, 1000, 3, 15, 0, {{{525, 292}, {875, 292}, {675, 492}, {525, 492}}},
       {{{525, 508}, {675, 508}, {875, 708}, {525, 708}}}},
      {1000, 1000, 22, 10, 30, {{{620, 515}, {310, 354}, {580, 269}, {713, 338}}},
       {{{488, 553}, {621, 485}, {890, 572}, {579, 731}}}},
      {60, 60, 3, 15, 0, {{{32, 18}, {52, 18}, {40, 30}, {32, 30}}}, {{{32, 30}, {40, 30}, {52, 42}, {32, 42}}}},
      {220, 220, 3, 15, 0, {{{116, 64}, {192, 64}, {148, 108}, {116, 108}}},
       {{{116, 112}, {148, 112}, {192, 156}, {116, 156}}}},
      {420, 420, 3, 15, 0, {{{221, 123}, {367, 123}, {283, 207}, {221, 207}}},
       {{{221, 213}, {283, 213}, {367, 297}, {221, 297}}}},
      {239, 220, 3, 15, 0, {{{125, 64}, {209, 64}, {161, 108}, {125, 108}}},
       {{{125, 112}, {161, 112}, {209, 156}, {125, 156}}}},
      {239, 220, 22, 10, 30, {{{149, 114}, {74, 75}, {137, 58}, {169, 75}}},
       {{{117, 123}, {149, 106}, {212, 124}, {137, 162}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << " x " << c.H << " at " << c.hour << ":" << c.minute << ":" << c.second);
    const FlagGeometry g = Flags(c.W, c.H, c.hour, c.minute, c.second);
    EXPECT_EQ(Show(g.HourPolygon), Show(c.hour_flag));
    EXPECT_EQ(Show(g.MinutePolygon), Show(c.minute_flag));
  }
}

// Where 15 or 55 units scale to a half (or a hair off one), the extended
// product decides the pixel; double arithmetic gets these wrong.
TEST(ClockGeometry, ScalingRoundsTheExtendedProduct) {
  const struct {
    int W, model_x, want;
  } cases[] = {
      {60, 15, 4},     {60, -15, -4},   {60, 55, 16},    {100, 15, 8},   {220, 55, 60},
      {420, 15, 31},   {420, 55, 115},  {820, 15, 62},   {860, 55, 237}, {140, 15, 10},
  };
  for (const auto& c : cases) {
    const Extended xf = Extended(c.W) / Extended(200);
    EXPECT_EQ(ScalePoint({c.model_x, 0}, xf, xf).X, c.want) << "W = " << c.W << ", x = " << c.model_x;
  }
  // +-20 units at a height ending in 5 is an exact half: to the even pixel.
  const struct {
    int H, want;
  } heights[] = {{35, 4}, {45, 4}, {25, 2}, {55, 6}, {995, 100}};
  for (const auto& c : heights) {
    const Extended yf = Extended(c.H) / Extended(200);
    EXPECT_EQ(ScalePoint({0, 20}, yf, yf).Y, c.want) << "H = " << c.H;
    EXPECT_EQ(ScalePoint({0, -20}, yf, yf).Y, -c.want) << "H = " << c.H;
  }
}

TEST(ClockGeometry, NoonAndMidnightLookAlike) {
  for (int size : {32, 200, 333, 1000}) {
    EXPECT_EQ(Show(Flags(size, size, 0, 0, 0).HourPolygon), Show(Flags(size, size, 12, 0, 0).HourPolygon));
    EXPECT_EQ(Show(Flags(size, size, 0, 37, 12).HourPolygon), Show(Flags(size, size, 12, 37, 12).HourPolygon));
    EXPECT_EQ(Show(Flags(size, size, 0, 0, 0).MinutePolygon), Show(Flags(size, size, 12, 0, 0).MinutePolygon));
  }
  EXPECT_EQ(Flags(200, 200, 12, 0, 0).Hours, Extended(12));
  EXPECT_EQ(Flags(200, 200, 0, 0, 0).Hours, Extended(0));
  EXPECT_EQ(Flags(200, 200, 23, 0, 0).Hours, Extended(11));
}

// Folding 13 onto 1 keeps the hour flag continuous: from 12:59:59 to 13:00:00
// it moves on by one minute's half degree, as at any other minute.
TEST(ClockGeometry, HourFlagStepsOnlyAMinuteFromTwelveToOne) {
  for (int size = 32; size <= 1000; size += 7) {
    const FlagGeometry before = Flags(size, size, 12, 59, 59);
    const FlagGeometry after = Flags(size, size, 13, 0, 0);
    // Half a degree at the farthest corner (58.5 units out), plus a pixel of rounding.
    const int allowed = static_cast<int>(58.5 * size / 200 * 3.14159265 / 360 + 1);
    if (size == 200) {
      ASSERT_EQ(allowed, 1);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_LE(std::abs(before.HourPolygon[i].X - after.HourPolygon[i].X), allowed) << size << " corner " << i;
      EXPECT_LE(std::abs(before.HourPolygon[i].Y - after.HourPolygon[i].Y), allowed) << size << " corner " << i;
    }
  }
}

TEST(ClockGeometry, FlagsStayInsideEverySquareWindow) {
  int failures = 0;
  for (int size = 32; size <= 1000; ++size) {
    // A different sample of the day for each size, 48 times apiece.
    for (int k = 0; k < 48; ++k) {
      const int t = (k * 1800 + size * 37) % 86400;
      const FlagGeometry g = Flags(size, size, t / 3600, t / 60 % 60, t % 60);
      for (const Quad* q : {&g.HourPolygon, &g.MinutePolygon}) {
        for (const Point& p : *q) {
          const bool inside = p.X >= 2 && p.Y >= 2 && p.X <= size - 3 && p.Y <= size - 3;
          if (!inside && ++failures <= 10) {
            ADD_FAILURE() << size << " px at second " << t << ": corner (" << p.X << ", " << p.Y << ")";
          }
        }
      }
    }
  }
}

TEST(ClockGeometry, RejectsSizesAndTimesOutOfRange) {
  FlagGeometry g;
  g.HourShape = kHourShape;
  g.MinuteShape = kMinuteShape;
  for (auto [W, H, h, m, s] : {std::array{0, 200, 3, 0, 0}, {200, -1, 3, 0, 0}, {200, 200, 24, 0, 0},
                               {200, 200, -1, 0, 0}, {200, 200, 3, 60, 0}, {200, 200, 3, 0, -1}}) {
    EXPECT_THROW(ComputeFlags(g, W, H, h, m, s), std::invalid_argument) << W << " " << H << " " << h << ":" << m << ":" << s;
  }
  EXPECT_EQ(g.HourPolygon, Quad{});
  // Nothing overflows at the largest window a 32-bit size allows.
  EXPECT_NO_THROW(ComputeFlags(g, 2147483647, 2147483647, 22, 10, 30));
}

// One placer through frames as a clock draws them: seconds ticking on, the
// window resized, the shapes changed, the hour passing, a day's wrap, and bad
// input in between; every frame as ComputeFlags places it afresh, and a
// rejected frame leaves the geometry as it was.
TEST(ClockGeometry, PlacerKeepsNothingThatChanged) {
  struct Frame {
    int W, H, hour, minute, second;
    int reshaped = 0;  // 1: the minute flag in the hour flag's shape; 2: the hour flag in the minute flag's
  };
  const Frame frames[] = {{239, 239, 9, 59, 58},     {239, 239, 9, 59, 59},  {239, 239, 10, 0, 0},
                          {239, 239, 10, 0, 1},      {240, 240, 10, 0, 1},   {240, 180, 10, 0, 2},
                          {0, 180, 10, 0, 3},        {240, 180, 10, 0, 3},   {240, 180, 10, 61, 3},
                          {240, 180, 10, 0, 4, 1},   {240, 180, 10, 0, 4},   {240, 180, 10, 0, 4, 2},
                          {32, 32, 23, 59, 59},      {32, 32, 0, 0, 0},      {32, 32, 12, 30, 0},
                          {32, 32, 12, 31, 0},       {1000, 1000, 12, 31, 0}, {1000, 1000, 12, 45, 0}};
  FlagPlacer placer;
  FlagGeometry placed;
  for (const Frame& f : frames) {
    const Quad hour_shape = f.reshaped == 2 ? kMinuteShape : kHourShape;
    const Quad minute_shape = f.reshaped == 1 ? kHourShape : kMinuteShape;
    placed.HourShape = hour_shape;
    placed.MinuteShape = minute_shape;
    FlagGeometry fresh = placed;
    const FlagGeometry before = placed;
    const auto label = std::to_string(f.W) + "x" + std::to_string(f.H) + " " + std::to_string(f.hour) + ":" +
                       std::to_string(f.minute) + ":" + std::to_string(f.second);
    bool rejected = false;
    try {
      ComputeFlags(fresh, f.W, f.H, f.hour, f.minute, f.second);
    } catch (const std::invalid_argument&) {
      rejected = true;
    }
    if (rejected) {
      EXPECT_THROW(placer.Place(placed, f.W, f.H, f.hour, f.minute, f.second), std::invalid_argument) << label;
      EXPECT_EQ(Show(placed.HourPolygon), Show(before.HourPolygon)) << label;
      EXPECT_EQ(Show(placed.MinutePolygon), Show(before.MinutePolygon)) << label;
      continue;
    }
    placer.Place(placed, f.W, f.H, f.hour, f.minute, f.second);
    EXPECT_EQ(Show(placed.HourPolygon), Show(fresh.HourPolygon)) << label;
    EXPECT_EQ(Show(placed.MinutePolygon), Show(fresh.MinutePolygon)) << label;
    EXPECT_EQ(placed.Hours, fresh.Hours) << label;
    EXPECT_EQ(placed.Minutes, fresh.Minutes) << label;
    EXPECT_EQ(placed.Seconds, fresh.Seconds) << label;
  }
}

TEST(ClockGeometry, PointHelpersRefuseToWrap) {
  EXPECT_EQ(offsetpoint({3, -4}, {10, 20}), (Point{13, 16}));
  EXPECT_THROW(offsetpoint({2147483647, 0}, {1, 0}), std::out_of_range);
  EXPECT_THROW(ScalePoint({55, 0}, Extended(100000000), Extended(1)), std::out_of_range);
}

}  // namespace
}  // namespace tockel
