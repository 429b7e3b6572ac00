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

QRgb ToQRgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

TColor FromQRgb(QRgb c) {
  return RGB(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
             static_cast<std::uint8_t>(qBlue(c)));
}

namespace {

QRgb* Row(QImage& img, int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); }
const QRgb* Row(const QImage& img, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y)); }

QPainter::RenderHints NoSmoothing() { return {}; }

}  // namespace

QtPicture::QtPicture(QImage image) : image_(std::move(image)) {}

TColor QtPicture::Pixel(int x, int y) const { return FromQRgb(Row(image_, y)[x]); }

const std::vector<std::vector<QtPicture::Run>>& QtPicture::Runs() const {
  if (!runs_.empty() || image_.height() == 0) return runs_;
  runs_.resize(static_cast<std::size_t>(image_.height()));
  for (int y = 0; y < image_.height(); ++y) {
    const QRgb* in = Row(image_, y);
    auto& row = runs_[static_cast<std::size_t>(y)];
    for (int x = 0; x < image_.width();) {
      int end = x + 1;
      while (end < image_.width() && in[end] == in[x]) ++end;
      row.push_back({x, end, in[x] | 0xFF000000U});
      x = end;
    }
  }
  return runs_;
}

const QImage& ImageOf(const Picture& p) {
  if (const auto* c = dynamic_cast<const QtCanvas*>(&p)) return c->image();
  if (const auto* q = dynamic_cast<const QtPicture*>(&p)) return q->image();
  throw std::logic_error("picture not made by QtGraphics");
}

QtCanvas::QtCanvas(int w, int h) : image_(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32) {
  image_.fill(ToQRgb(clBlack));
}

TColor QtCanvas::Pixel(int x, int y) const { return FromQRgb(Row(image_, y)[x]); }

template <typename F>
void QtCanvas::ForEachPart(const TRect& r, F&& f) const {
  clip_.ForEachPart(r, Width(), Height(), std::forward<F>(f));
}

void QtCanvas::SetClip(std::span<const TRect> parts) { clip_.Set(parts); }

void QtCanvas::ResetClip() { clip_.Reset(); }

void QtCanvas::ClipPainter(QPainter& painter) const {
  if (!clip_.Active()) return;
  QRegion region;
  for (const TRect& c : clip_.Parts())
    if (c.Left < c.Right && c.Top < c.Bottom) region += QRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top);
  painter.setClipRegion(region);
}

void QtCanvas::FillRect(const TRect& r, TColor c) {
  const QRgb v = ToQRgb(c);
  ForEachPart(r, [&](const TRect& k) {
    for (int y = k.Top; y < k.Bottom; ++y) std::fill(Row(image_, y) + k.Left, Row(image_, y) + k.Right, v);
  });
}

void QtCanvas::StretchDraw(const TRect& r, const Picture& src) {
  CopyRect(r, src, TRect{0, 0, src.Width(), src.Height()});
}

void QtCanvas::CopyRect(const TRect& dest, const Picture& src, const TRect& src_rect) {
  const int dw = dest.Right - dest.Left, dh = dest.Bottom - dest.Top;
  const int sw = src_rect.Right - src_rect.Left, sh = src_rect.Bottom - src_rect.Top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  ForEachPart(dest, [&](const TRect& k) { CopyRectPart(k, dest, src, src_rect); });
}

// CopyRect within k, a part of dest inside the bitmap.
void QtCanvas::CopyRectPart(const TRect& k, const TRect& dest, const Picture& src, const TRect& src_rect) {
  const int dw = dest.Right - dest.Left, dh = dest.Bottom - dest.Top;
  const int sw = src_rect.Right - src_rect.Left, sh = src_rect.Bottom - src_rect.Top;
  const QImage& s = ImageOf(src);
  if (dw == sw && dh == sh && src_rect.Left >= 0 && src_rect.Top >= 0 && src_rect.Right <= s.width() &&
      src_rect.Bottom <= s.height()) {
    // One to one: row copies.
    const int n = k.Right - k.Left;
    for (int y = k.Top; y < k.Bottom; ++y)
      std::memcpy(Row(image_, y) + k.Left, Row(s, src_rect.Top + y - dest.Top) + src_rect.Left + (k.Left - dest.Left),
                  static_cast<std::size_t>(n) * sizeof(QRgb));
    return;
  }
  const auto* picture = dynamic_cast<const QtPicture*>(&src);
  // Pictures of few colours go run by run: the destination columns that
  // sample source columns [a, b) are those d with SourceIndex(d) in [a, b),
  // which is d >= ceil((2 a dw - sw) / (2 sw)): the same pixels as a lookup
  // per pixel. Worth it when a row has far fewer runs than pixels.
  if (picture && sw <= s.width() && src_rect.Left >= 0 && src_rect.Top >= 0 && sh <= s.height() - src_rect.Top &&
      sw <= s.width() - src_rect.Left && picture->Runs().size() == static_cast<std::size_t>(s.height())) {
    auto first_dest = [&](std::int64_t a) {  // smallest d with SourceIndex(d) >= a, a relative to src_rect
      const std::int64_t num = 2 * a * dw - sw, den = 2 * static_cast<std::int64_t>(sw);
      return static_cast<int>(num <= 0 ? 0 : (num + den - 1) / den);
    };
    int last_sy = -1;
    for (int y = k.Top; y < k.Bottom; ++y) {
      const int sy = src_rect.Top + SourceIndex(y - dest.Top, dh, sh);
      QRgb* out = Row(image_, y);
      if (sy == last_sy) {
        std::memcpy(out + k.Left, Row(image_, y - 1) + k.Left, static_cast<std::size_t>(k.Right - k.Left) * sizeof(QRgb));
        continue;
      }
      last_sy = sy;
      for (const QtPicture::Run& r : picture->Runs()[static_cast<std::size_t>(sy)]) {
        const int a = std::max(r.begin, src_rect.Left) - src_rect.Left;
        const int b = std::min(r.end, src_rect.Right) - src_rect.Left;
        if (a >= b) continue;
        const int x0 = std::max(dest.Left + first_dest(a), k.Left);
        const int x1 = std::min(dest.Left + first_dest(b), k.Right);
        if (x0 < x1) std::fill(out + x0, out + x1, r.color);
      }
    }
    return;
  }
  // Column map once per call; rows that repeat a source row are copied from
  // the previous destination row, which makes enlarging nearly a memcpy.
  std::vector<int> cols(static_cast<std::size_t>(k.Right - k.Left));
  for (int x = k.Left; x < k.Right; ++x) {
    int sx = src_rect.Left + SourceIndex(x - dest.Left, dw, sw);
    cols[static_cast<std::size_t>(x - k.Left)] = std::clamp(sx, 0, s.width() - 1);
  }
  int last_sy = -1;
  for (int y = k.Top; y < k.Bottom; ++y) {
    const int sy = std::clamp(src_rect.Top + SourceIndex(y - dest.Top, dh, sh), 0, s.height() - 1);
    QRgb* out = Row(image_, y) + k.Left;
    if (sy == last_sy) {
      std::memcpy(out, Row(image_, y - 1) + k.Left, cols.size() * sizeof(QRgb));
      continue;
    }
    const QRgb* in = Row(s, sy);
    for (std::size_t i = 0; i < cols.size(); ++i) out[i] = in[cols[i]] | 0xFF000000U;
    last_sy = sy;
  }
}

void QtCanvas::Blit(int x, int y, const Picture& src, bool keyed, TColor key) {
  const QImage& s = ImageOf(src);
  const QRgb kv = ToQRgb(key) & 0xFFFFFFU;
  ForEachPart(TRect{x, y, x + s.width(), y + s.height()}, [&](const TRect& k) {
    const int n = k.Right - k.Left;
    for (int yy = k.Top; yy < k.Bottom; ++yy) {
      const QRgb* in = Row(s, yy - y) + (k.Left - x);
      QRgb* out = Row(image_, yy) + k.Left;
      // Both images are RGB32, whose pixels always carry an opaque alpha byte.
      if (!keyed) {
        std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(QRgb));
        continue;
      }
      for (int i = 0; i < n; ++i)
        if ((in[i] & 0xFFFFFFU) != kv) out[i] = in[i];
    }
  });
}

void QtCanvas::Draw(int x, int y, const Picture& src) { Blit(x, y, src, false, 0); }

void QtCanvas::DrawTransparent(int x, int y, const Picture& src, TColor key) { Blit(x, y, src, true, key); }

// Drawn row by row from its spans rather than by QPainter: each part of a
// clip then costs only its own rows, and the pixels are the same on every
// platform.
void QtCanvas::Polygon(std::span<const TPoint> points, TColor c) {
  const PolygonRaster raster(points);
  const QRgb v = ToQRgb(c);
  std::vector<std::pair<int, int>> spans;
  ForEachPart(raster.Bounds(), [&](const TRect& k) {
    for (int y = k.Top; y < k.Bottom; ++y) {
      raster.Row(y, spans);
      QRgb* out = Row(image_, y);
      for (const auto& [a, b] : spans) {
        const int x0 = std::max(a, k.Left), x1 = std::min(b, k.Right);
        if (x0 < x1) std::fill(out + x0, out + x1, v);
      }
    }
  });
}

void QtCanvas::Rectangle(const TRect& r, TColor pen, TColor brush) {
  QPainter painter(&image_);
  painter.setRenderHints(NoSmoothing());
  ClipPainter(painter);
  painter.setPen(QPen(QColor(ToQRgb(pen)), 1));
  painter.setBrush(QColor(ToQRgb(brush)));
  // A one-pixel pen outlines x .. x + width; the desktop's exclusive right and
  // bottom edges mean one pixel less.
  painter.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
}

void QtCanvas::RoundRect(const TRect& r, int corner_w, int corner_h, TColor pen, TColor brush) {
  QPainter painter(&image_);
  painter.setRenderHints(NoSmoothing());
  ClipPainter(painter);
  painter.setPen(QPen(QColor(ToQRgb(pen)), 1));
  painter.setBrush(QColor(ToQRgb(brush)));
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
  if (!stamp_.mask.isNull() && stamp_.text == text && stamp_.family == family && stamp_.pixel_size == font.pixel_size)
    return stamp_;
  const QFont f = PixelExactFont(font);
  const QFontMetrics fm(f, &image_);
  TextStamp t{text, family, font.pixel_size, fm.horizontalAdvance(text), fm.ascent(), {}, {}};
  // Room for every pixel the text can reach: its ink and its cells, with a
  // margin for glyphs whose outline pokes past what the metrics say.
  constexpr int kMargin = 4;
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

void QtCanvas::TextOut(int x, int y, std::string_view text, const FontSpec& font, TextAlign align) {
  const TextStamp& t = Stamp(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), font);
  const int left = align == TextAlign::Right ? x - t.advance : x;
  const QPoint at = QPoint(left, y + t.ascent) + t.offset;
  const QRgb v = ToQRgb(font.color);
  ForEachPart(TRect{at.x(), at.y(), at.x() + t.mask.width(), at.y() + t.mask.height()}, [&](const TRect& k) {
    for (int yy = k.Top; yy < k.Bottom; ++yy) {
      const QRgb* in = Row(t.mask, yy - at.y());
      QRgb* out = Row(image_, yy);
      for (int xx = k.Left; xx < k.Right; ++xx)
        if (qAlpha(in[xx - at.x()]) != 0) out[xx] = v;
    }
  });
}

std::unique_ptr<Canvas> QtGraphics::NewBitmap(int w, int h) { return std::make_unique<QtCanvas>(w, h); }

std::unique_ptr<Picture> QtGraphics::LoadBitmap(std::span<const unsigned char> bmp) {
  QImage img;
  if (!img.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP") || img.isNull())
    throw std::runtime_error("Bitmap image is not valid");
  return std::make_unique<QtPicture>(img.convertToFormat(QImage::Format_RGB32));
}

}  // namespace tockel::platform
