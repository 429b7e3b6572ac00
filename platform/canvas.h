#pragma once
// Drawing: pictures and the canvases that paint them. A canvas is a bitmap of
// its own that the drawing operations change; what reaches a window is copied
// there by Window::Present. Every operation works in whole pixels with no
// antialiasing: the key colour must stay exact wherever it is painted.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/polygon_raster.h"
#include "core/types.h"

namespace tockel::platform {

class Picture {
 public:
  virtual ~Picture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The colour at (x, y), which must lie inside the picture.
  virtual Color Pixel(int x, int y) const = 0;
};

// The pixel font and the desktop's fonts, asked for by family name.
struct FontSpec {
  std::string family;
  // Character height: the em in pixels (a font's point size at 96 dots per inch
  // is Round(points x 96 / 72) pixels, see PointsToPixels).
  int pixel_size = 10;
  Color color = kWhite;
};

// Pixels of a font size in points on our 96-dpi screen, rounded half away from
// zero as the desktop's own conversion does (14 pt is 19 px).
int PointsToPixels(int points);

enum class TextAlign { Left, Right };

class Canvas : public Picture {
 public:
  // Limits every later drawing operation to the union of `parts` (right and
  // bottom exclusive; they may overlap) until ResetClip: parts redrawn under
  // a clip come out exactly as the same parts of the whole picture redrawn.
  virtual void SetClip(std::span<const Rect> parts) = 0;
  virtual void ResetClip() = 0;
  // Fills r (right and bottom exclusive) with c, clipped to the bitmap.
  virtual void FillRect(const Rect& r, Color c) = 0;
  // The whole of src scaled to r by repeating or dropping whole pixels.
  virtual void StretchDraw(const Rect& r, const Picture& src) = 0;
  // A polygon filled with c and outlined with a one-pixel line of c.
  virtual void Polygon(std::span<const Point> points, Color c) = 0;
  // The same polygon from its raster, whose kept rows need not be worked out
  // again (a clock hand that stays put is drawn on every tick).
  virtual void PolygonRows(const PolygonRaster& raster, Color c) { Polygon(raster.Points(), c); }
  // Outline in pen, fill in brush; right and bottom exclusive.
  virtual void Rectangle(const Rect& r, Color pen, Color brush) = 0;
  // As Rectangle, with corners rounded on a corner_w x corner_h ellipse.
  virtual void RoundRect(const Rect& r, int corner_w, int corner_h, Color pen, Color brush) = 0;
  // Copies src_rect of src onto dest, scaled to dest's size; clipped to this bitmap.
  virtual void CopyRect(const Rect& dest, const Picture& src, const Rect& src_rect) = 0;
  // Copies src unscaled with its top-left at (x, y). With a key colour, source
  // pixels of exactly that colour are left out.
  virtual void Draw(int x, int y, const Picture& src) = 0;
  virtual void DrawTransparent(int x, int y, const Picture& src, Color key) = 0;
  // Text on a transparent background, never antialiased: each pixel either takes
  // font.color or stays. With TextAlign::Right, x is the right end of the text;
  // y is always the top of the character cell.
  virtual void WriteText(int x, int y, std::string_view text, const FontSpec& font, TextAlign align) = 0;
};

// Makes bitmaps and decodes the program's BMP pictures.
class Graphics {
 public:
  virtual ~Graphics() = default;
  // A w x h bitmap, initially black.
  virtual std::unique_ptr<Canvas> NewBitmap(int w, int h) = 0;
  // Decodes a BMP file. Throws std::runtime_error on malformed data.
  virtual std::unique_ptr<Picture> PictureFromBmp(std::span<const unsigned char> bmp) = 0;
};

}  // namespace tockel::platform
