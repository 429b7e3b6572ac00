// The Qt canvas: scaled copies of loaded pictures go run by run; they must
// give exactly the pixels of the per-pixel path that canvases take. A clipped
// operation changes exactly the clipped part of what it draws unclipped, and
// a text drawn from the kept layout of an earlier call is the text drawn afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/qt/canvas_qt.h"
#include "resources/resources.h"

namespace tockel::platform {
namespace {

TEST(QtCanvasTest, RunByRunScalingMatchesPixelByPixel) {
  QtGraphics g;
  const auto face = g.PictureFromBmp(FindEmbeddedResource("BMP", "FACE"));
  const auto logo = g.PictureFromBmp(FindEmbeddedResource("BMP", "LOGO"));
  for (const Picture* pic : {face.get(), logo.get()}) {
    // The same picture as a canvas, which takes the per-pixel path.
    auto copy = g.NewBitmap(pic->Width(), pic->Height());
    copy->Draw(0, 0, *pic);
    const Rect whole{0, 0, pic->Width(), pic->Height()};
    // Inset 3 from the left, 5 from the top, 7 from the right and 2 from the bottom, so the source
    // does not start at the picture's origin.
    const Rect part{3, 5, pic->Width() - 7, pic->Height() - 2};
    // Seven cases: the whole picture shrunk to 239x239 and to 32x32, stretched to 1000x1000 past
    // the 300x300 canvas, scaled unevenly to 239x220, and drawn to a negative origin from an inset
    // part. The last two copy a one-row source strip onto one destination row, once shifted right
    // by 7 and once starting 3 left of the canvas.
    const struct {
      Rect dest;
      Rect src;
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
      // Every pixel of the 300x300 canvas is compared, so a pixel either path writes outside its
      // destination also counts as a difference.
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) differences += a->Pixel(x, y) != b->Pixel(x, y);
      EXPECT_EQ(differences, 0) << pic->Width() << " to " << c.dest.Right - c.dest.Left << "x"
                                << c.dest.Bottom - c.dest.Top;
    }
  }
}

// Rectangles are half-open. {1, 2, 6, 8} outlines columns 1 to 5 and rows 2 to 7, with the fill
// inside, and leaves column 6 and row 8 alone.
TEST(QtCanvasTest, RectanglesLeaveTheirRightAndBottomEdgesOut) {
  QtGraphics g;
  auto c = g.NewBitmap(10, 10);
  c->FillRect({0, 0, 10, 10}, kKeyColor);
  c->Rectangle({1, 2, 6, 8}, kBlack, kBlue);
  EXPECT_EQ(c->Pixel(1, 2), kBlack);
  EXPECT_EQ(c->Pixel(5, 7), kBlack);
  EXPECT_EQ(c->Pixel(3, 4), kBlue);
  EXPECT_EQ(c->Pixel(6, 4), kKeyColor);
  EXPECT_EQ(c->Pixel(3, 8), kKeyColor);
  // A fill starting off the canvas is cut to it: {-5, -5, 2, 2} covers only (0,0) to (1,1), so
  // (2,2) keeps the outline's black.
  c->FillRect({-5, -5, 2, 2}, kRed);
  EXPECT_EQ(c->Pixel(0, 0), kRed);
  EXPECT_EQ(c->Pixel(2, 2), kBlack);
}

// Walks a's size only, so b must be at least as large.
int Differences(const Picture& a, const Picture& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

TEST(QtCanvasTest, ClippedOperationsChangeOnlyTheClippedPartOfTheirPixels) {
  QtGraphics g;
  const auto logo = g.PictureFromBmp(FindEmbeddedResource("BMP", "LOGO"));
  const FontSpec font{"Commodore 64 Pixeled", 19, kRed};
  // Each operation reaches past at least one canvas edge or covers much of it, so the clip
  // rectangles cut through what it draws.
  const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> ops = {
      {"FillRect", [](Canvas& c) { c.FillRect({-4, 10, 150, 90}, kBlue); }},
      {"StretchDraw", [&](Canvas& c) { c.StretchDraw({-7, -3, 173, 121}, *logo); }},
      {"Polygon", [](Canvas& c) { c.Polygon(std::vector<Point>{{5, 100}, {60, 3}, {150, 40}, {120, 115}}, kRed); }},
      {"Rectangle", [](Canvas& c) { c.Rectangle({20, 20, 140, 100}, kBlack, kBlue); }},
      {"RoundRect", [](Canvas& c) { c.RoundRect({20, 20, 140, 100}, 20, 20, kBlack, kBlue); }},
      {"Draw", [&](Canvas& c) { c.Draw(-30, -10, *logo); }},
      {"DrawTransparent", [&](Canvas& c) { c.DrawTransparent(-30, -10, *logo, logo->Pixel(0, logo->Height() - 1)); }},
      {"TextOut", [&](Canvas& c) { c.WriteText(110, 40, "22:10", font, TextAlign::Right); }},
  };
  // One part, one reaching outside, the whole, an empty one, overlapping
  // parts, and none at all.
  const std::vector<std::vector<Rect>> clips = {
      {{30, 35, 70, 60}}, {{-5, -5, 12, 200}}, {{0, 0, 160, 120}}, {{80, 50, 80, 90}},
      {{10, 10, 50, 30}, {40, 20, 90, 70}, {120, 0, 130, 120}, {45, 25, 60, 40}}, {}};
  // Every operation under every clip is drawn twice on key-coloured canvases: once unclipped, once
  // clipped.
  for (const auto& [name, op] : ops)
    for (const auto& clip : clips) {
      auto whole = g.NewBitmap(160, 120), part = g.NewBitmap(160, 120);
      whole->FillRect({0, 0, 160, 120}, kKeyColor);
      part->FillRect({0, 0, 160, 120}, kKeyColor);
      op(*whole);
      part->SetClip(clip);
      op(*part);
      part->ResetClip();
      int wrong = 0, changed = 0;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
          // A pixel is inside when any clip rectangle covers it, half-open like Rect. The empty
          // list and the zero-width {80, 50, 80, 90} have no inside, so their clipped draws must
          // change nothing.
          const bool inside = std::any_of(clip.begin(), clip.end(), [x, y](const Rect& r) {
            return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
          });
          // Inside the clip, the clipped pixel must equal the unclipped one; outside, it must
          // still be the key colour.
          wrong += part->Pixel(x, y) != (inside ? whole->Pixel(x, y) : kKeyColor);
          changed += inside && whole->Pixel(x, y) != kKeyColor;
        }
      EXPECT_EQ(wrong, 0) << name << " clipped to " << clip.size() << " parts";
      // Only the four overlapping rectangles have this checked, so a clip that lets nothing
      // through cannot pass by drawing nothing.
      if (clip.size() > 1) EXPECT_GT(changed, 0) << name << " drew nothing";
    }
  // After ResetClip the whole canvas is drawn on again.
  auto c = g.NewBitmap(20, 20);
  // SetClip followed at once by ResetClip must leave no clip, or the fill would stop at the 5x5
  // corner.
  const Rect corner[] = {{0, 0, 5, 5}};
  c->SetClip(corner);
  c->ResetClip();
  c->FillRect({0, 0, 20, 20}, kBlue);
  EXPECT_EQ(c->Pixel(19, 19), kBlue);
}

TEST(QtCanvasTest, TextsDrawnOneAfterAnotherEqualEachDrawnAfresh) {
  QtGraphics g;
  const struct {
    const char* text;
    int size;
    Color color;
    TextAlign align;
  } texts[] = {{"22:10", 19, kWhite, TextAlign::Right}, {"22:10", 19, kRed, TextAlign::Right},
               {"22:10", 38, kRed, TextAlign::Right},   {"22:11", 38, kRed, TextAlign::Left},
               {"22:11", 38, kRed, TextAlign::Right},   {"  Hello ", 10, kBlue, TextAlign::Left}};
  // One canvas serves every text and is cleared before each. Any difference from the fresh canvas
  // can then come only from what it keeps from earlier calls.
  auto reused = g.NewBitmap(200, 80);
  for (const auto& t : texts) {
    const FontSpec font{"Commodore 64 Pixeled", t.size, t.color};
    auto fresh = g.NewBitmap(200, 80);
    reused->FillRect({0, 0, 200, 80}, kKeyColor);
    fresh->FillRect({0, 0, 200, 80}, kKeyColor);
    reused->WriteText(150, 10, t.text, font, t.align);
    fresh->WriteText(150, 10, t.text, font, t.align);
    EXPECT_EQ(Differences(*reused, *fresh), 0) << t.text << " at " << t.size;
  }
}

}  // namespace
}  // namespace tockel::platform
