#include "platform/qt/window_shape.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <random>

namespace tockel::platform {
namespace {

constexpr QRgb kKey = 0xFFFFFF00;  // yellow

QRegion RegionOf(const std::vector<QRect>& rects) {
  QRegion r;
  for (const QRect& q : rects) r += q;
  return r;
}

// QRegion compares its rectangles, which the same area can be cut into in
// more than one way.
bool SameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

// The visible pixels counted one by one: what every shape must equal.
QRegion VisiblePixels(const QImage& img) {
  QRegion r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & RGB_MASK) != (kKey & RGB_MASK)) r += QRect(x, y, 1, 1);
  return r;
}

// Paints rectangles of key colour and of other colours (the alpha byte
// varies too: only the colour decides) over img, and reports where.
std::vector<Rect> Scribble(QImage& img, std::mt19937& random, int count) {
  std::vector<Rect> changed;
  for (int i = 0; i < count; ++i) {
    const int l = static_cast<int>(random() % 40) - 4, t = static_cast<int>(random() % 30) - 4;
    const int w = static_cast<int>(random() % 20) + 1, h = static_cast<int>(random() % 12) + 1;
    const QRgb c = random() % 2 ? kKey : (0x0F000000u * (random() % 16)) | (random() & 0xFFFFFF);
    for (int y = std::max(t, 0); y < std::min(t + h, img.height()); ++y)
      for (int x = std::max(l, 0); x < std::min(l + w, img.width()); ++x) img.setPixel(x, y, c);
    changed.push_back({l, t, l + w, t + h});
  }
  return changed;
}

// Frames of which only some parts change, as an idle clock draws them: after
// every update the shape is the visible pixels, and the patch turns the
// shape before into the shape after, so sending the patch alone is enough;
// it holds only pixels that did change, so no other pixel leaves the shape
// even for an instant.
TEST(WindowShapeTest, PatchesTurnEachShapeIntoTheNext) {
  std::mt19937 random(7);
  QImage img(37, 23, QImage::Format_RGB32);
  img.fill(kKey);
  Scribble(img, random, 6);
  WindowShape shape(kKey);
  ASSERT_TRUE(shape.Update(img));
  ASSERT_TRUE(SameArea(RegionOf(shape.Rects()), VisiblePixels(img)));
  int patched = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const QRegion before = RegionOf(shape.Rects());
    const std::vector<Rect> changed = Scribble(img, random, 1 + frame % 3);
    const bool differs = shape.Update(img, changed);
    const QRegion after = VisiblePixels(img);
    ASSERT_TRUE(SameArea(RegionOf(shape.Rects()), after)) << "frame " << frame;
    ASSERT_EQ(differs, !SameArea(before, after)) << "frame " << frame;
    if (!differs) continue;
    ++patched;
    const WindowShape::Patch& p = shape.LastPatch();
    ASSERT_FALSE(p.whole);
    const QRegion gained = RegionOf(p.gained), lost = RegionOf(p.lost);
    ASSERT_TRUE(SameArea(before.united(gained).subtracted(lost), after)) << "frame " << frame;
    ASSERT_TRUE(SameArea(gained, after.subtracted(before))) << "frame " << frame;
    ASSERT_TRUE(SameArea(lost, before.subtracted(after))) << "frame " << frame;
  }
  EXPECT_GT(patched, 100);  // the frames really did change the shape
}

// A frame of another size is scanned whole, and says so instead of patching.
TEST(WindowShapeTest, AnotherSizeIsScannedWhole) {
  QImage small(10, 10, QImage::Format_RGB32), big(20, 12, QImage::Format_RGB32);
  small.fill(0xFF000000);
  big.fill(kKey);
  big.setPixel(19, 11, 0xFF0000FF);
  WindowShape shape(kKey);
  shape.Update(small);
  const Rect part{0, 0, 1, 1};
  ASSERT_TRUE(shape.Update(big, std::span(&part, 1)));
  EXPECT_TRUE(shape.LastPatch().whole);
  EXPECT_TRUE(SameArea(RegionOf(shape.Rects()), QRegion(19, 11, 1, 1)));
}

}  // namespace
}  // namespace tockel::platform
