// What a frame asks of the canvas: the order of the layers, where the time
// text goes and how big it is, its colour, and the time it shows.

#include <gtest/gtest.h>

#include "clock/clock_face.h"
#include "fakes.h"
#include "resources/resources.h"

namespace tockel {
namespace {

using namespace fakes;

class FaceTest : public testing::Test {
 protected:
  // graphics is declared before face, so it is already built when face takes it here; s comes
  // after face, so it is filled in only in the body.
  FaceTest() : face(graphics, graphics.PictureFromBmp(FindEmbeddedResource("BMP", "FACE"))) {
    s.Palette = kPalette;
    SetUpRenderState(s, 220);
  }
  // The dynamic_cast on a reference throws std::bad_cast if the frame is not a FakeCanvas, so a
  // wrong canvas type fails the test rather than reading garbage.
  const FakeCanvas& frame() const { return dynamic_cast<const FakeCanvas&>(face.Frame()); }
  // Every draw uses the same date and ":" as separator; it returns the hint text, which the tests
  // compare with the expected time.
  std::string Draw(int W, int H, int h, int m, int sec) {
    return face.Draw(s, W, H, platform::MakeLocalTime(2026, 12, 13, h, m, sec, 0), ":");
  }

  FakeGraphics graphics;
  ClockFace face;
  RenderState s;
};

TEST_F(FaceTest, LayersKeyColourFaceBlueHourRedMinuteThenText) {
  s.ShowTime = true;
  EXPECT_EQ(Draw(200, 200, 22, 10, 30), "22:10");
  const FakeCanvas& f = frame();
  // The frame is the window plus a 10-pixel margin on each axis: 200 becomes 210.
  EXPECT_EQ(f.Width(), 210);
  EXPECT_EQ(f.Height(), 210);
  // The 10-pixel margin beyond the window is key colour, the face covers the rest.
  EXPECT_EQ(f.Pixel(205, 205), kKeyColor);
  EXPECT_EQ(f.Pixel(0, 0), kKeyColor);
  EXPECT_EQ(f.Pixel(80, 2), kBlue) << "top of the ring";
  ASSERT_EQ(f.polygons.size(), 2u);
  EXPECT_EQ(f.polygons[0].brush, kBlue);
  EXPECT_EQ(f.polygons[0].points, (std::vector<Point>{{124, 103}, {62, 70}, {116, 53}, {143, 67}}));
  EXPECT_EQ(f.polygons[1].brush, kRed);
  EXPECT_EQ(f.polygons[1].points, (std::vector<Point>{{98, 111}, {124, 97}, {178, 115}, {116, 147}}));
  ASSERT_EQ(f.texts.size(), 1u);
  const auto& t = f.texts[0];
  EXPECT_EQ(t.text, "22:10");
  EXPECT_EQ(t.x, 102);
  EXPECT_EQ(t.y, 159);
  EXPECT_EQ(t.font.pixel_size, 19) << "14 points at 96 dpi";
  EXPECT_EQ(t.font.family, "Commodore 64 Pixeled");
  EXPECT_EQ(t.font.color, kWhite);
  EXPECT_EQ(t.align, platform::TextAlign::Right);
}

// Worked rounding: W=33 gives 16.5, rounding to 16, plus 2 is 18; W=35 gives 17.5, rounding to 18,
// plus 2 is 20. H=49 gives 3.5 points, rounding to 4; H=35 gives 2.5, rounding to 2; H=203 gives
// 161.385, rounding to 161.
TEST_F(FaceTest, TextPlacementRoundsHalvesToEven) {
  // W gives the right end Round(W / 2) + 2, H the top Round(H * 0.795) and the
  // size Round(H / 14) points.
  const struct {
    int W, H, x, y, points;
  } cases[] = {
      {33, 200, 18, 159, 14},   {35, 200, 20, 159, 14},    {201, 200, 102, 159, 14}, {200, 100, 102, 80, 7},
      {200, 300, 102, 238, 21}, {200, 500, 102, 398, 36},  {200, 700, 102, 556, 50}, {200, 900, 102, 716, 64},
      {200, 35, 102, 28, 2},    {200, 49, 102, 39, 4},     {200, 203, 102, 161, 14}, {200, 217, 102, 173, 16},
      {32, 32, 18, 25, 2},      {1000, 1000, 502, 795, 71}, {239, 220, 122, 175, 16},
  };
  s.ShowTime = true;
  for (const auto& c : cases) {
    // A new graphics and face for each case, so no case draws on a frame another left behind.
    FakeGraphics g;
    ClockFace fresh(g, g.PictureFromBmp(FindEmbeddedResource("BMP", "FACE")));
    fresh.Draw(s, c.W, c.H, platform::MakeLocalTime(2026, 1, 1, 12, 0, 0, 0), ":");
    const auto& texts = dynamic_cast<const FakeCanvas&>(fresh.Frame()).texts;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, c.x) << c.W << "x" << c.H;
    EXPECT_EQ(texts[0].y, c.y) << c.W << "x" << c.H;
    // Pixels are checked against the expected points after conversion, so the case table holds the
    // rounded point size.
    EXPECT_EQ(texts[0].font.pixel_size, platform::PointsToPixels(c.points)) << c.W << "x" << c.H;
  }
}

TEST_F(FaceTest, NoTextWhenSwitchedOffButTheHintStillTellsTheTime) {
  s.ShowTime = false;
  // The returned text still holds the time even though nothing is drawn.
  EXPECT_EQ(Draw(200, 200, 0, 0, 0), "00:00");
  EXPECT_TRUE(frame().texts.empty());
}

TEST_F(FaceTest, TimeColourFromThePaletteAndWhiteOutsideIt) {
  const struct {
    int index;
    Color color;
  } cases[] = {{0, MakeColor(0, 0, 0)}, {7, MakeColor(208, 220, 113)}, {15, MakeColor(171, 171, 171)},
               {16, kWhite},     {-1, kWhite},          {1 << 30, kWhite}};
  s.ShowTime = true;
  for (const auto& c : cases) {
    s.TimeColor = c.index;
    // back() reads the text of the most recent draw on this same face.
    Draw(100, 100, 1, 2, 3);
    EXPECT_EQ(frame().texts.back().font.color, c.color) << c.index;
  }
}

TEST_F(FaceTest, PaletteHasNoKeyColour) {
  // No palette colour may equal the colour the margin is keyed with.
  for (Color c : kPalette) EXPECT_NE(c, kKeyColor);
  EXPECT_EQ(kPalette[2], 0x224089u);
  EXPECT_EQ(kPalette[14], 0xDA707Cu);
}

TEST_F(FaceTest, MidnightShowsTwentyFourHourTextAndNoonFlags) {
  s.ShowTime = true;
  EXPECT_EQ(Draw(200, 200, 0, 0, 0), "00:00");
  // Midnight and noon give the same hour polygon, while the returned text keeps the 24-hour
  // "00:00".
  const auto midnight = s.flags.HourPolygon;
  Draw(200, 200, 12, 0, 0);
  EXPECT_EQ(s.flags.HourPolygon, midnight);
}

TEST_F(FaceTest, FrameFollowsTheWindowSize) {
  Draw(1000, 1000, 3, 15, 0);
  EXPECT_EQ(frame().Width(), 1010);
  Draw(32, 32, 3, 15, 0);
  EXPECT_EQ(frame().Width(), 42);
  // A zero width is refused with std::invalid_argument rather than drawn.
  EXPECT_THROW(Draw(0, 32, 3, 15, 0), std::invalid_argument);
}

}  // namespace
}  // namespace tockel
