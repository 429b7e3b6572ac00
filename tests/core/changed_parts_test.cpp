// The rectangles that stand for a moved polygon's changed pixels: every pixel
// that one raster has and the other lacks is covered, no rectangle reaches
// beyond the changed pixels it covers, and none overlap.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/changed_parts.h"
#include "split_mix.h"

namespace tockel {
namespace {

using testing_random::SplitMix64;

TEST(ChangedPartsTest, DifferenceOfSpansSplitsGainedFromLost) {
  struct Case {
    RowSpans before, after, gained, lost;
  };
  const Case cases[] = {
      {{}, {}, {}, {}},
      {{{2, 5}}, {{2, 5}}, {}, {}},
      {{}, {{2, 5}}, {{2, 5}}, {}},
      {{{2, 5}}, {}, {}, {{2, 5}}},
      {{{2, 5}}, {{3, 7}}, {{5, 7}}, {{2, 3}}},                       // moved right
      {{{0, 10}}, {{2, 4}, {6, 8}}, {}, {{0, 2}, {4, 6}, {8, 10}}},  // split
      {{{0, 2}, {4, 6}}, {{2, 4}}, {{2, 4}}, {{0, 2}, {4, 6}}},      // gained between two lost
      {{{-5, -1}}, {{-3, 2}}, {{-1, 2}}, {{-5, -3}}},
  };
  for (const Case& c : cases) {
    RowSpans gained{{99, 100}}, lost{{99, 100}};  // cleared first
    DifferenceOfSpans(c.before, c.after, gained, lost);
    EXPECT_EQ(gained, c.gained);
    EXPECT_EQ(lost, c.lost);
  }
}

TEST(ChangedPartsTest, CoverHoldsEveryChangedPixelAndNoEmptyRectangle) {
  SplitMix64 random{0x7e11};
  for (int round = 0; round < 300; ++round) {
    // Four corners anywhere near the origin (rows above it included), then
    // the same corners nudged by a pixel or two, as a turning flag's are.
    std::array<Point, 4> before{}, after{};
    for (std::size_t i = 0; i < 4; ++i) {
      before[i] = {random.Range(-20, 60), random.Range(-20, 60)};
      after[i] = round % 10 == 0 ? Point{random.Range(-20, 60), random.Range(-20, 60)}
                                 : Point{before[i].X + random.Range(-2, 2), before[i].Y + random.Range(-2, 2)};
    }
    const PolygonRaster a(before), b(after);
    ChangedParts parts;
    parts.AddPolygonMove(a, b);
    const std::vector<Rect> rects = parts.Cover();
    EXPECT_EQ(parts.Empty(), rects.empty());

    // Membership pixel by pixel, on a grid that holds both polygons.
    constexpr int kLo = -25, kSize = 90;
    std::vector<char> changed(kSize * kSize, 0);
    RowSpans row;
    const auto mark = [&](const PolygonRaster& p) {
      for (int y = kLo; y < kLo + kSize; ++y) {
        p.Row(y, row);
        for (const auto& [x0, x1] : row)
          for (int x = x0; x < x1; ++x) changed[(y - kLo) * kSize + (x - kLo)] ^= 1;
      }
    };
    mark(a);
    mark(b);
    const auto in = [](const Rect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; };
    for (int y = kLo; y < kLo + kSize; ++y)
      for (int x = kLo; x < kLo + kSize; ++x)
        if (changed[(y - kLo) * kSize + (x - kLo)])
          ASSERT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return in(r, x, y); }))
              << "round " << round << " pixel " << x << "," << y;
    for (const Rect& r : rects) {
      ASSERT_TRUE(r.Left < r.Right && r.Top < r.Bottom);
      // Its first and last rows and columns each hold a changed pixel: the
      // rectangle is no bigger than what it covers needs.
      const auto any_in = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            if (changed[(y - kLo) * kSize + (x - kLo)]) return true;
        return false;
      };
      EXPECT_TRUE(any_in(r.Left, r.Right, r.Top, r.Top + 1) && any_in(r.Left, r.Right, r.Bottom - 1, r.Bottom) &&
                  any_in(r.Left, r.Left + 1, r.Top, r.Bottom) && any_in(r.Right - 1, r.Right, r.Top, r.Bottom))
          << "round " << round;
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const Rect &p = rects[i], &q = rects[j];
        EXPECT_FALSE(p.Left < q.Right && q.Left < p.Right && p.Top < q.Bottom && q.Top < p.Bottom)
            << "round " << round << ": rectangles overlap";
      }
  }
}

}  // namespace
}  // namespace tockel
