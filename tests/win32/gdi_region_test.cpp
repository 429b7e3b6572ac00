// The region a clip and a repaint are made from: exactly the rectangles'
// pixels, right and bottom edges left out, empty rectangles ignored.

#include "platform/win32/gdi_region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tockel::platform {
namespace {

// The region's pixels within 0 .. 11 x 0 .. 7, a row per line ('#' in it).
std::string Pixels(HRGN region) {
  std::string out;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) out += ::PtInRegion(region, x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(GdiRegionTest, HoldsExactlyTheRectanglesPixels) {
  const struct {
    const char* name;
    std::vector<Rect> rects;
    const char* pixels;
  } cases[] = {
      {"none", {}, "............\n............\n............\n............\n"
                   "............\n............\n............\n............\n"},
      {"empty ones only", {{2, 2, 2, 5}, {3, 4, 6, 4}, {5, 5, 1, 7}},
       "............\n............\n............\n............\n"
       "............\n............\n............\n............\n"},
      {"one, edges exclusive", {{1, 2, 4, 4}},
       "............\n............\n.###........\n.###........\n"
       "............\n............\n............\n............\n"},
      {"overlapping, apart and an empty one between",
       {{0, 0, 3, 2}, {2, 1, 5, 3}, {6, 6, 6, 9}, {8, 5, 12, 8}},
       "###.........\n#####.......\n..###.......\n............\n"
       "............\n........####\n........####\n........####\n"},
  };
  for (const auto& c : cases) {
    HRGN region = RegionOfRects(c.rects);
    ASSERT_NE(region, nullptr) << c.name;
    EXPECT_EQ(Pixels(region), c.pixels) << c.name;
    ::DeleteObject(region);
  }
}

}  // namespace
}  // namespace tockel::platform
