// The Qt canvas: scaled copies of loaded pictures go run by run; they must
// give exactly the pixels of the per-pixel path that canvases take.

#include <gtest/gtest.h>

#include "platform/qt/canvas_qt.h"
#include "resources/resources.h"

namespace tockel::platform {
namespace {

TEST(QtCanvasTest, RunByRunScalingMatchesPixelByPixel) {
  QtGraphics g;
  const auto face = g.LoadBitmap(FindResource("BMP", "FACE"));
  const auto logo = g.LoadBitmap(FindResource("BMP", "LOGO"));
  for (const Picture* pic : {face.get(), logo.get()}) {
    // The same picture as a canvas, which takes the per-pixel path.
    auto copy = g.NewBitmap(pic->Width(), pic->Height());
    copy->Draw(0, 0, *pic);
    const TRect whole{0, 0, pic->Width(), pic->Height()};
    const TRect part{3, 5, pic->Width() - 7, pic->Height() - 2};
    const struct {
      TRect dest;
      TRect src;
    } cases[] = {
        {{0, 0, 239, 239}, whole}, {{0, 0, 32, 32}, whole},      {{0, 0, 1000, 1000}, whole},
        {{0, 0, 239, 220}, whole}, {{-20, -20, 245, 173}, part}, {{7, 0, 227, 1}, {0, 40, 220, 41}},
        {{-3, 9, 217, 10}, {0, 9, 220, 10}},
    };
    for (const auto& c : cases) {
      auto a = g.NewBitmap(300, 300), b = g.NewBitmap(300, 300);
      a->CopyRect(c.dest, *pic, c.src);
      b->CopyRect(c.dest, *copy, c.src);
      int differences = 0;
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) differences += a->Pixel(x, y) != b->Pixel(x, y);
      EXPECT_EQ(differences, 0) << pic->Width() << " to " << c.dest.Right - c.dest.Left << "x"
                                << c.dest.Bottom - c.dest.Top;
    }
  }
}

TEST(QtCanvasTest, RectanglesLeaveTheirRightAndBottomEdgesOut) {
  QtGraphics g;
  auto c = g.NewBitmap(10, 10);
  c->FillRect({0, 0, 10, 10}, clYellow);
  c->Rectangle({1, 2, 6, 8}, clBlack, clBlue);
  EXPECT_EQ(c->Pixel(1, 2), clBlack);
  EXPECT_EQ(c->Pixel(5, 7), clBlack);
  EXPECT_EQ(c->Pixel(3, 4), clBlue);
  EXPECT_EQ(c->Pixel(6, 4), clYellow);
  EXPECT_EQ(c->Pixel(3, 8), clYellow);
  c->FillRect({-5, -5, 2, 2}, clRed);
  EXPECT_EQ(c->Pixel(0, 0), clRed);
  EXPECT_EQ(c->Pixel(2, 2), clBlack);
}

}  // namespace
}  // namespace tockel::platform
