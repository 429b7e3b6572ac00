#pragma once
// Canvas and pictures on QImage (Format_RGB32). Fills, stretches, copies and
// polygons work on the pixels directly; rectangles go through QPainter with
// antialiasing off, and text is drawn by QPainter once into a mask that later
// calls with the same text and font stamp again.

#include <QFont>
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

#include "core/canvas_clip.h"
#include "core/pixel_rows.h"
#include "platform/canvas.h"

class QPainter;

namespace tockel::platform {

QRgb ToQRgb(Color c);
Color FromQRgb(QRgb c);

// A picture that never changes after loading.
class QtPicture final : public Picture {
 public:
  explicit QtPicture(QImage image);
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  Color Pixel(int x, int y) const override;
  const QImage& image() const { return image_; }
  // Each row as runs of one colour, made once. Drawing pictures of few
  // colours (the face has two) scaled then costs a fill per run, not a
  // lookup per pixel.
  const RowRuns& Runs() const;

 private:
  QImage image_;
  mutable RowRuns runs_;
};

class QtCanvas final : public Canvas {
 public:
  QtCanvas(int w, int h);
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  Color Pixel(int x, int y) const override;
  void FillRect(const Rect& r, Color c) override;
  void StretchDraw(const Rect& r, const Picture& src) override;
  void Polygon(std::span<const Point> points, Color c) override;
  void PolygonRows(const PolygonRaster& raster, Color c) override;
  void Rectangle(const Rect& r, Color pen, Color brush) override;
  void RoundRect(const Rect& r, int corner_w, int corner_h, Color pen, Color brush) override;
  void CopyRect(const Rect& dest, const Picture& src, const Rect& src_rect) override;
  void Draw(int x, int y, const Picture& src) override;
  void DrawTransparent(int x, int y, const Picture& src, Color key) override;
  void WriteText(int x, int y, std::string_view text, const FontSpec& font, TextAlign align) override;
  void SetClip(std::span<const Rect> parts) override;
  void ResetClip() override;
  const QImage& image() const { return image_; }

 private:
  // A text as the font draws it, kept for the next call: the clock draws the
  // same few characters on every frame, and laying them out is the costly part.
  struct TextStamp {
    QString text, family;
    int pixel_size = 0;
    int advance = 0, ascent = 0;
    QPoint offset;  // the mask's top-left from the text's baseline origin
    QImage mask;    // drawn where alpha is not zero
  };
  const TextStamp& Stamp(const QString& text, const FontSpec& font);
  void Blit(int x, int y, const Picture& src, std::optional<Color> key);
  PixelRows Pixels() {
    return {reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(),
            image_.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t))};
  }
  // Calls f with each part of r that lies within the bitmap and the clip.
  template <typename F>
  void ForEachPart(const Rect& r, F&& f) const;
  void ClipPainter(QPainter& painter) const;
  QImage image_;
  CanvasClip clip_;
  TextStamp stamp_;
};

// The QImage behind a picture made by QtGraphics.
const QImage& ImageOf(const Picture& p);

// The pixel font as QPainter must be told to draw it: whole pixels, no
// smoothing, no hinting (FreeType's auto-hinter deforms pixel glyphs), and no
// fallback fonts (a missing glyph would pull in a font with another line pitch).
QFont PixelExactFont(const FontSpec& font);

class QtGraphics final : public Graphics {
 public:
  std::unique_ptr<Canvas> NewBitmap(int w, int h) override;
  std::unique_ptr<Picture> PictureFromBmp(std::span<const unsigned char> bmp) override;
};

}  // namespace tockel::platform
