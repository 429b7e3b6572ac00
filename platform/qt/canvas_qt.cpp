/*
 * Implements the Qt canvas and pictures on Format_RGB32 QImages. Fills, scaled copies, blits and
 * polygons work on a PixelRows view of the image through the shared row helpers, one clipped part
 * at a time as CanvasClip hands them out. Rectangles and rounded rectangles go through QPainter
 * instead, with the same clip turned into a QRegion. Text is drawn once into an alpha mask that
 * stamp_ keeps, and each call copies that mask's pixels in the font colour. Pictures that
 * QtGraphics loads list their colour runs on first use, and ImageOf accepts only canvases and
 * pictures of these two classes.
 */
#include "platform/qt/canvas_qt.h"

#include "core/polygon_raster.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <utility>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tockel::platform {

QRgb ToQRgb(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

Color FromQRgb(QRgb c) {
  return MakeColor(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                   static_cast<std::uint8_t>(qBlue(c)));
}

namespace {

// Reads each row as 32-bit pixels, which holds for every image here: canvases and loaded pictures
// are Format_RGB32 and the text mask is ARGB32_Premultiplied.
QRgb* Row(QImage& img, int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); }
const QRgb* Row(const QImage& img, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); }

QPainter::RenderHints NoSmoothing() { return {}; }

// Format_RGB32 keeps an opaque alpha byte in every pixel.
constexpr std::uint32_t kOpaque = 0xFF000000U;

// The stride is counted in pixels, not bytes: a row of 40 bytes gives a stride of 10.
ConstPixelRows PixelsOf(const QImage& img) {
  return {reinterpret_cast<const std::uint32_t*>(img.constBits()), img.width(), img.height(),
          img.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t))};
}

}  // namespace

QtPicture::QtPicture(QImage image) : image_(std::move(image)) {}

Color QtPicture::Pixel(int x, int y) const { return FromQRgb(Row(image_, y)[x]); }

const RowRuns& QtPicture::Runs() const {
  // Filled lazily on the first call; a picture with no rows stays empty and is asked again each
  // time.
  if (runs_.empty() && image_.height() > 0) runs_ = RunsOf(PixelsOf(image_));
  return runs_;
}

const QImage& ImageOf(const Picture& p) {
  // A canvas is tried first, so a canvas can be drawn onto another canvas; any other Picture
  // throws.
  if (const auto* c = dynamic_cast<const QtCanvas*>(&p)) return c->image();
  if (const auto* q = dynamic_cast<const QtPicture*>(&p)) return q->image();
  throw std::logic_error("picture not made by QtGraphics");
}

// Sizes below 1 become 1, so a 0 x 0 request gives a 1 x 1 black bitmap.
QtCanvas::QtCanvas(int w, int h) : image_(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32) {
  image_.fill(ToQRgb(kBlack));
}

Color QtCanvas::Pixel(int x, int y) const { return FromQRgb(Row(image_, y)[x]); }

template <typename F>
void QtCanvas::ForEachPart(const Rect& r, F&& f) const {
  clip_.ForEachPart(r, Width(), Height(), std::forward<F>(f));
}

void QtCanvas::SetClip(std::span<const Rect> parts) { clip_.Set(parts); }

void QtCanvas::ResetClip() { clip_.Reset(); }

void QtCanvas::ClipPainter(QPainter& painter) const {
  if (!clip_.Active()) return;
  QRegion region;
  // Empty or inverted parts are left out of the region; with no clip set, the painter stays
  // unclipped.
  for (const Rect& c : clip_.Parts())
    if (c.Left < c.Right && c.Top < c.Bottom) region += QRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top);
  painter.setClipRegion(region);
}

void QtCanvas::FillRect(const Rect& r, Color c) {
  const std::uint32_t v = ToQRgb(c);
  ForEachPart(r, [&](const Rect& k) { FillPart(Pixels(), k, v); });
}

void QtCanvas::StretchDraw(const Rect& r, const Picture& src) {
  CopyRect(r, src, Rect{0, 0, src.Width(), src.Height()});
}

void QtCanvas::CopyRect(const Rect& dest, const Picture& src, const Rect& src_rect) {
  const ConstPixelRows pixels = PixelsOf(ImageOf(src));
  const auto* picture = dynamic_cast<const QtPicture*>(&src);
  // Only loaded pictures have runs; a canvas source gets nullptr and is copied pixel by pixel.
  const RowRuns* runs = picture ? &picture->Runs() : nullptr;
  // Each part is given the whole dest and src_rect, so the scaling is the same whichever part of
  // the clip is drawn.
  ForEachPart(dest, [&](const Rect& k) { CopyScaledPart(Pixels(), k, dest, pixels, src_rect, runs, kOpaque); });
}

void QtCanvas::Blit(int x, int y, const Picture& src, std::optional<Color> key) {
  const QImage& s = ImageOf(src);
  const std::optional<std::uint32_t> key_pixel = key ? std::optional<std::uint32_t>(ToQRgb(*key)) : std::nullopt;
  // The drawn area is the source's full size placed at x, y; the clip decides which parts of it
  // land.
  ForEachPart(Rect{x, y, x + s.width(), y + s.height()},
              [&](const Rect& k) { BlitPart(Pixels(), k, x, y, PixelsOf(s), key_pixel, kOpaque); });
}

void QtCanvas::Draw(int x, int y, const Picture& src) { Blit(x, y, src, std::nullopt); }

void QtCanvas::DrawTransparent(int x, int y, const Picture& src, Color key) { Blit(x, y, src, key); }

// Drawn row by row from its spans rather than by QPainter: each part of a
// clip then costs only its own rows, and the pixels are the same on every
// platform.
void QtCanvas::Polygon(std::span<const Point> points, Color c) { PolygonRows(PolygonRaster(points), c); }

void QtCanvas::PolygonRows(const PolygonRaster& raster, Color c) { PolygonWithin(Pixels(), clip_, raster, ToQRgb(c)); }

void QtCanvas::Rectangle(const Rect& r, Color pen, Color brush) {
  QPainter painter(&image_);
  painter.setRenderHints(NoSmoothing());
  ClipPainter(painter);
  painter.setPen(QPen(QColor(ToQRgb(pen)), 1));
  painter.setBrush(QColor(ToQRgb(brush)));
  // A one-pixel pen outlines x .. x + width; the desktop's exclusive right and
  // bottom edges mean one pixel less.
  painter.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
}

void QtCanvas::RoundRect(const Rect& r, int corner_w, int corner_h, Color pen, Color brush) {
  QPainter painter(&image_);
  painter.setRenderHints(NoSmoothing());
  ClipPainter(painter);
  painter.setPen(QPen(QColor(ToQRgb(pen)), 1));
  painter.setBrush(QColor(ToQRgb(brush)));
  // The corner sizes are taken as diameters and halved to radii: corner_w 8 gives a radius of 4.
  painter.drawRoundedRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1), corner_w / 2.0,
                          corner_h / 2.0, Qt::AbsoluteSize);
}

QFont PixelExactFont(const FontSpec& font) {
  QFont f(QString::fromStdString(font.family));
  f.setPixelSize(std::max(font.pixel_size, 1));
  f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

const QtCanvas::TextStamp& QtCanvas::Stamp(const QString& text, const FontSpec& font) {
  const QString family = QString::fromStdString(font.family);
  // Colour is not part of the key, because the mask only records where ink falls. Only one stamp
  // is kept, so texts drawn in turn are laid out again each time.
  if (!stamp_.mask.isNull() && stamp_.text == text && stamp_.family == family && stamp_.pixel_size == font.pixel_size)
    return stamp_;
  const QFont f = PixelExactFont(font);
  const QFontMetrics fm(f, &image_);
  TextStamp t{text, family, font.pixel_size, fm.horizontalAdvance(text), fm.ascent(), {}, {}};
  // Room for every pixel the text can reach: its ink and its cells, with a
  // margin for glyphs whose outline pokes past what the metrics say.
  constexpr int kMargin = 4;
  // The cell starts at the baseline origin and reaches up by the ascent. With ascent 10 and ink
  // inside the cell, offset becomes (-4, -14), and drawing at -offset puts the origin at (4, 14)
  // in the mask.
  const QRect ink = fm.boundingRect(text).united(QRect(0, -fm.ascent(), std::max(t.advance, 1), fm.height()));
  t.offset = ink.topLeft() - QPoint(kMargin, kMargin);
  t.mask = QImage(ink.width() + 2 * kMargin, ink.height() + 2 * kMargin, QImage::Format_ARGB32_Premultiplied);
  t.mask.fill(Qt::transparent);
  QPainter painter(&t.mask);
  painter.setRenderHints(NoSmoothing());
  painter.setFont(f);
  painter.setPen(QColor(Qt::white));
  painter.drawText(-t.offset, text);
  painter.end();
  stamp_ = std::move(t);
  return stamp_;
}

void QtCanvas::WriteText(int x, int y, std::string_view text, const FontSpec& font, TextAlign align) {
  // Latin-1 maps each byte to one character, so any byte string converts.
  const TextStamp& t = Stamp(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), font);
  // For right alignment, x is the right edge and the text starts one advance to its left.
  const int left = align == TextAlign::Right ? x - t.advance : x;
  // y is the text's top; adding the ascent reaches the baseline, and the offset moves to the
  // mask's corner.
  const QPoint at = QPoint(left, y + t.ascent) + t.offset;
  const QRgb v = ToQRgb(font.color);
  ForEachPart(Rect{at.x(), at.y(), at.x() + t.mask.width(), at.y() + t.mask.height()}, [&](const Rect& k) {
    for (int yy = k.Top; yy < k.Bottom; ++yy) {
      const QRgb* in = Row(t.mask, yy - at.y());
      QRgb* out = Row(image_, yy);
      for (int xx = k.Left; xx < k.Right; ++xx)
        if (qAlpha(in[xx - at.x()]) != 0) out[xx] = v;
    }
  });
}

std::unique_ptr<Canvas> QtGraphics::NewBitmap(int w, int h) { return std::make_unique<QtCanvas>(w, h); }

std::unique_ptr<Picture> QtGraphics::PictureFromBmp(std::span<const unsigned char> bmp) {
  QImage img;
  if (!img.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP") || img.isNull())
    throw std::runtime_error("Bitmap image is not valid");
  // Converted to RGB32 so Row and PixelsOf can read the picture's pixels as 32-bit values.
  return std::make_unique<QtPicture>(img.convertToFormat(QImage::Format_RGB32));
}

}  // namespace tockel::platform
