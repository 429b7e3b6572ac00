// Frames drawn by the real canvas: the flags land on their polygons with red
// over blue, the stretched face keeps to its two colours, and the time text's
// ink sits where its right end and top say, in its palette colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "clock/clock_face.h"
#include "platform/qt/canvas_qt.h"
#include "resources/resources.h"

namespace tockel {
namespace {

// Whether pixel (x, y)'s centre lies inside the convex polygon p by at least m pixels.
bool InsideBy(const std::array<Point, 4>& p, int x, int y, double m) {
  const double px = x + 0.5, py = y + 0.5;
  double sign = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point a = p[i], b = p[(i + 1) % 4];
    const double ex = b.X - a.X, ey = b.Y - a.Y, len = std::hypot(ex, ey);
    if (len == 0) continue;
    const double d = (ex * (py - a.Y) - ey * (px - a.X)) / len;
    if (sign == 0) sign = d >= 0 ? 1 : -1;
    if (d * sign < m) return false;
  }
  return true;
}

int Differences(const platform::Picture& a, const platform::Picture& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

class FaceGuiTest : public testing::Test {
 protected:
  FaceGuiTest() : face(graphics, graphics.PictureFromBmp(FindEmbeddedResource("BMP", "FACE"))) {
    s.Palette = kPalette;
    SetUpRenderState(s, 200);
  }
  void Draw(int W, int H, int h, int m, int sec) {
    face.Draw(s, W, H, platform::MakeLocalTime(2026, 12, 13, h, m, sec, 0), ":");
  }
  Color At(int x, int y) const { return face.Frame().Pixel(x, y); }

  // Bounding box of pixels of colour c inside [x0, x1) x [y0, y1).
  Rect Ink(Color c, int x0, int y0, int x1, int y1) const {
    Rect r{x1, y1, x0 - 1, y0 - 1};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) == c) r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x), std::max(r.Bottom, y)};
    return r;  // Right and Bottom inclusive here
  }

  platform::QtGraphics graphics;
  ClockFace face;
  RenderState s;
};

TEST_F(FaceGuiTest, FlagsCoverTheirPolygonsAndRedLiesOverBlue) {
  for (auto [h, m, sec] : {std::array{6, 0, 0}, std::array{22, 10, 30}, std::array{3, 15, 0}}) {
    Draw(200, 200, h, m, sec);
    int red = 0, blue = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        if (InsideBy(s.flags.MinutePolygon, x, y, 1.0)) {
          EXPECT_EQ(At(x, y), kRed) << h << ":" << m << " at " << x << "," << y;
          ++red;
        } else if (InsideBy(s.flags.HourPolygon, x, y, 1.0) && !InsideBy(s.flags.MinutePolygon, x, y, -1.5)) {
          EXPECT_EQ(At(x, y), kBlue) << h << ":" << m << " at " << x << "," << y;
          ++blue;
        }
      }
    EXPECT_GT(red, 300);
    EXPECT_GT(blue, 300);
  }
  // At six the flags cross: the hour flag points down through the minute flag.
  Draw(200, 200, 6, 0, 0);
  EXPECT_EQ(s.flags.HourPolygon, (std::array<Point, 4>{{{138, 61}, {147, 130}, {102, 95}, {98, 66}}}));
  EXPECT_EQ(At(120, 100), kRed);
}

TEST_F(FaceGuiTest, StretchedFaceKeepsItsTwoColours) {
  Draw(239, 220, 3, 15, 0);
  std::set<Color> colours;
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 239; ++x) colours.insert(At(x, y));
  EXPECT_EQ(colours, (std::set<Color>{kKeyColor, kBlue, kRed}));
  // The cut opens the C at just over half the width; the ring's top row is
  // blue around 0.4 W; the far left column is see-through.
  for (int y = 0; y < 220; ++y) EXPECT_EQ(At(0, y), kKeyColor);
  EXPECT_EQ(At(static_cast<int>(0.4 * 239), 0), kBlue);
  EXPECT_EQ(At(static_cast<int>(0.4 * 239), 110), kKeyColor) << "the hole";
  EXPECT_EQ(At(238, 219), kKeyColor);
}

TEST_F(FaceGuiTest, TimeTextEndsAtItsRightEndBelowItsTop) {
  s.ShowTime = true;
  const struct {
    int W, H, x, y;
  } cases[] = {{200, 200, 102, 159}, {300, 300, 152, 238}, {101, 100, 52, 80}, {1000, 1000, 502, 795}};
  for (const auto& c : cases) {
    Draw(c.W, c.H, 22, 10, 30);
    const int px = platform::PointsToPixels(static_cast<int>(std::lround(c.H / 14.0)));
    const Rect ink = Ink(kWhite, 0, c.y - 5, c.W, std::min(c.H, c.y + px + 5));
    // The glyphs keep their last column blank, so the ink stops up to one
    // font pixel (a tenth of the em) short of the right end.
    EXPECT_LE(ink.Right, c.x - 1) << c.W << "x" << c.H;
    EXPECT_GE(ink.Right, c.x - 2 - px / 10 - 1) << c.W << "x" << c.H;
    EXPECT_GE(ink.Top, c.y) << c.W << "x" << c.H;
    EXPECT_LE(ink.Top, c.y + 3 * px / 10 + 1) << c.W << "x" << c.H;
    // Five characters of 0.8 em each, all left of the right end.
    EXPECT_GE(ink.Left, c.x - 4 * px - 1) << c.W << "x" << c.H;
    EXPECT_LE(ink.Left, c.x - 4 * px + 2 * px / 10 + 1) << c.W << "x" << c.H;
  }
}

TEST_F(FaceGuiTest, TimeTextTakesItsPaletteColourAndNoOther) {
  s.ShowTime = true;
  for (int color : {0, 7, 14}) {
    s.TimeColor = color;
    Draw(200, 200, 12, 34, 56);
    const Color want = kPalette[static_cast<std::size_t>(color)];
    const Rect ink = Ink(want, 20, 150, 110, 185);
    EXPECT_GT(ink.Right - ink.Left, 50) << color;
    // Non-antialiased: within the text's box every pixel is its colour or
    // one of the frame's own.
    for (int y = 155; y < 185; ++y)
      for (int x = 20; x < 110; ++x) {
        const Color p = At(x, y);
        EXPECT_TRUE(p == want || p == kKeyColor || p == kBlue || p == kRed) << color << " at " << x << "," << y;
      }
  }
}

// A face that redraws only what changed must hold, after every tick, exactly
// the frame a new face draws whole; outside the part it reports, nothing of
// the window may have changed since the tick before.
TEST(FaceRedrawTest, PartRedrawsEqualWholeFramesAndStayInsideTheirPart) {
  platform::QtGraphics graphics;
  for (const int size : {239, 1000, 33}) {
    for (const bool show_time : {false, true}) {
      ClockFace face(graphics, graphics.PictureFromBmp(FindEmbeddedResource("BMP", "FACE")));
      RenderState s;
      s.Palette = kPalette;
      SetUpRenderState(s, size);
      s.ShowTime = show_time;
      auto previous = graphics.NewBitmap(size + 10, size + 10);
      int parts = 0;
      // Ticks 2.5 s apart across a minute's end, then a jump of hours; then
      // seconds at half past, where the minute flag turns through the rows
      // of the text.
      std::vector<int> times_ms;
      for (int tick = 0; tick <= 14; ++tick)
        times_ms.push_back(9 * 3600000 + 59 * 60000 + 41000 + tick * 2500 + (tick == 14 ? 5 * 3600000 : 0));
      for (int second = 0; second < 12; ++second) times_ms.push_back(15 * 3600000 + 29 * 60000 + 54000 + second * 1000);
      for (std::size_t tick = 0; tick < times_ms.size(); ++tick) {
        const int ms = times_ms[tick];
        const platform::LocalTime t =
            platform::MakeLocalTime(2026, 12, 13, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
        for (int again = 0; again < 2; ++again) {
          face.Draw(s, size, size, t, ":");
          if (again == 0) {
            RenderState fresh_state = s;
            ClockFace fresh(graphics, graphics.PictureFromBmp(FindEmbeddedResource("BMP", "FACE")));
            fresh.Draw(fresh_state, size, size, t, ":");
            ASSERT_EQ(Differences(face.Frame(), fresh.Frame()), 0) << size << " tick " << tick;
          }
          const ClockFace::FrameChange& c = face.LastChange();
          if (tick == 0 && again == 0) {
            EXPECT_TRUE(c.whole);
          } else if (again == 1) {
            EXPECT_TRUE(!c.whole && c.parts.empty()) << "the same time twice";
          } else if (!c.whole) {
            parts += !c.parts.empty();
            std::vector<char> in_part(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
            for (const Rect& r : c.parts)
              for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x) in_part[static_cast<std::size_t>(y * size + x)] = 1;
            int outside = 0;
            for (int y = 0; y < size; ++y)
              for (int x = 0; x < size; ++x)
                outside += !in_part[static_cast<std::size_t>(y * size + x)] &&
                           face.Frame().Pixel(x, y) != previous->Pixel(x, y);
            EXPECT_EQ(outside, 0) << size << " tick " << tick;
          }
          previous->Draw(0, 0, face.Frame());
        }
      }
      if (size >= 239) EXPECT_GT(parts, 0) << size << " the flags never moved alone";
    }
  }
}

}  // namespace
}  // namespace tockel
