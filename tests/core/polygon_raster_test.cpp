// The polygon's pixels: an upright rectangle is exactly its corners' pixels
// and everything between; for any polygon, every pixel well inside is drawn,
// nothing drawn lies more than a pixel's half-diagonal away, the corners are
// drawn, and a convex polygon has no gap in any row.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "clock/flag_geometry.h"
#include "core/polygon_raster.h"
#include "split_mix.h"

namespace tockel::platform {
namespace {

using Spans = std::vector<std::pair<int, int>>;

// Spans are half-open [first, second), so the corner column 8 gives an end of 9 and Bounds
// likewise ends one past the last row and column: Rect{2, 3, 9, 8}.
TEST(PolygonRasterTest, UprightRectangleIsItsCornersAndEverythingBetween) {
  const std::vector<Point> p = {{2, 3}, {8, 3}, {8, 7}, {2, 7}};
  const PolygonRaster r(p);
  EXPECT_EQ(r.Bounds(), (Rect{2, 3, 9, 8}));
  Spans s;
  // Rows 0 to 11 reach past the rectangle on both sides, so rows above 3 and below 7 are checked
  // to come back empty.
  for (int y = 0; y < 12; ++y) {
    r.Row(y, s);
    if (y >= 3 && y <= 7)
      EXPECT_EQ(s, (Spans{{2, 9}})) << y;
    else
      EXPECT_TRUE(s.empty()) << y;
  }
}

// Projects the point onto the line through a and b, then clamps t to [0, 1] so points beyond an
// end measure to that end; for (5, 0) and segment (0, 0) to (4, 0), t = 20 / 16 = 1.25 becomes 1
// and the distance is 1. A zero-length segment measures to a.
double SegmentDistance(double px, double py, Point a, Point b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((px - a.X) * dx + (py - a.Y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (a.X + t * dx), py - (a.Y + t * dy));
}

// Even-odd test: flips for each edge that crosses the row py to the right of px; comparing Y > py
// on both ends counts a corner on the row only once. Callers pass at least three points.
bool Inside(double px, double py, const std::vector<Point>& p) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].Y > py) != (p[j].Y > py) &&
        px < (p[j].X - p[i].X) * (py - p[i].Y) / static_cast<double>(p[j].Y - p[i].Y) + p[i].X)
      in = !in;
  }
  return in;
}

TEST(PolygonRasterTest, DrawsWhatIsInsideAndNothingFarOutside) {
  FlagGeometry flags;
  flags.HourShape = kHourShape;
  flags.MinuteShape = kMinuteShape;
  struct Case {
    const char* name;
    std::vector<Point> points;
    bool convex;
  };
  std::vector<Case> cases = {
      {"triangle", {{0, 0}, {17, 5}, {4, 13}}, true},
      {"steep sliver", {{10, 0}, {12, 40}, {11, 41}}, true},
      {"flat sliver", {{0, 10}, {40, 11}, {41, 12}}, true},
      {"arrow (concave)", {{0, 0}, {20, 10}, {0, 20}, {8, 10}}, false},
      {"line", {{3, 4}, {30, 19}}, true},
      {"point", {{5, 5}}, true},
      {"far from the origin", {{-1000, 700}, {-960, 650}, {-930, 720}}, true},
      {"beyond 64-bit products", {{40000000, -30000000}, {40000037, -29999990}, {40000011, -29999961}}, true},
  };
  // Real hour and minute flags at four sizes and times, each expected to be convex.
  for (const auto& [size, h, m, sec] :
       {std::array{239, 22, 10, 30}, std::array{1000, 3, 15, 0}, std::array{32, 7, 47, 12}, std::array{1000, 9, 59, 59}}) {
    ComputeFlags(flags, size, size, h, m, sec);
    cases.push_back({"hour flag", {flags.HourPolygon.begin(), flags.HourPolygon.end()}, true});
    cases.push_back({"minute flag", {flags.MinutePolygon.begin(), flags.MinutePolygon.end()}, true});
  }
  Spans s;
  for (const Case& c : cases) {
    const PolygonRaster r(c.points);
    const Rect b = r.Bounds();
    int misses = 0, strays = 0;
    // Scans two rows and columns beyond the bounds so a stray just outside them is still counted.
    for (int y = b.Top - 2; y < b.Bottom + 2; ++y) {
      r.Row(y, s);
      // Every span must be non-empty, lie within the bounds, and leave a gap before the next one.
      for (std::size_t i = 0; i < s.size(); ++i) {
        ASSERT_LT(s[i].first, s[i].second) << c.name;
        if (i > 0) ASSERT_LT(s[i - 1].second, s[i].first) << c.name << " spans overlap or touch";
        ASSERT_GE(s[i].first, b.Left) << c.name;
        ASSERT_LE(s[i].second, b.Right) << c.name;
      }
      if (c.convex && y >= b.Top && y < b.Bottom) EXPECT_EQ(s.size(), 1u) << c.name << " row " << y;
      for (int x = b.Left - 2; x < b.Right + 2; ++x) {
        const bool drawn = std::any_of(s.begin(), s.end(), [x](auto sp) { return x >= sp.first && x < sp.second; });
        double edge = 1e9;
        for (std::size_t i = 0; i < c.points.size(); ++i)
          edge = std::min(edge, SegmentDistance(x, y, c.points[i], c.points[(i + 1) % c.points.size()]));
        // A line or a point has no inside, so for them only strays and corners are checked.
        const bool inside = c.points.size() >= 3 && Inside(x, y, c.points);
        // Pixels are sampled at integer points: a miss is an undrawn point inside and at least
        // half a pixel from every edge; a stray is a drawn point outside and farther than the
        // half-diagonal, sqrt(0.5) ≈ 0.707.
        misses += !drawn && inside && edge >= 0.5;
        strays += drawn && !inside && edge > std::sqrt(0.5) + 1e-9;
      }
    }
    EXPECT_EQ(misses, 0) << c.name;
    EXPECT_EQ(strays, 0) << c.name;
    // Each corner's own pixel must fall in a span of its row.
    for (const Point& q : c.points) {
      r.Row(q.Y, s);
      EXPECT_TRUE(std::any_of(s.begin(), s.end(), [&](auto sp) { return q.X >= sp.first && q.X < sp.second; }))
          << c.name << " corner " << q.X << "," << q.Y;
    }
  }
}

// Kept rows are the rows: within the kept range, beyond it on either side,
// for a range reaching past the polygon, and after keeping another range.
TEST(PolygonRasterTest, KeptRowsAreTheRowsWorkedOut) {
  // A fixed seed makes every round the same on each run.
  testing_random::SplitMix64 random{0x4b3f};
  Spans worked, kept;
  for (int round = 0; round < 200; ++round) {
    // Every seventh round asks for as few as zero points, so empty polygons are covered too.
    std::vector<Point> p(static_cast<std::size_t>(random.Range(round % 7 == 0 ? 0 : 3, 6)));
    for (Point& q : p) q = {random.Range(-40, 40), random.Range(-40, 40)};
    const PolygonRaster fresh(p);
    PolygonRaster keeping(p);
    // The last range has its top below its bottom.
    for (const auto& [top, bottom] : {std::pair{-10, 20}, std::pair{-60, 60}, std::pair{30, 5}}) {
      keeping.KeepRows(top, bottom);
      // Rows -50 to 49 run past the points' -40 to 40 and past each kept range.
      for (int y = -50; y < 50; ++y) {
        fresh.Row(y, worked);
        keeping.Row(y, kept);
        ASSERT_EQ(kept, worked) << "round " << round << " row " << y << " kept " << top << ".." << bottom;
      }
    }
  }
}

}  // namespace
}  // namespace tockel::platform
