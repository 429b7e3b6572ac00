/*
 * Win32Canvas draws into a 32-bit top-down DIB section selected into a memory DC, so the same
 * pixels are reachable both as an array and through GDI. Fills, copies, blits and polygons write
 * the array directly, split by the CanvasClip into visible parts. Rectangles, rounded rectangles
 * and text go through GDI under a region built from the same parts, then GdiFlush runs before the
 * array is touched again. ViewOf exposes the pixels of this backend's pictures, and the last font
 * made stays cached on the DC.
 */
#include "platform/win32/canvas_win32.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <stdexcept>

#include "core/polygon_raster.h"
#include "platform/win32/gdi_region.h"
#include "platform/win32/wide_text.h"

namespace tockel::platform {

namespace {

COLORREF Ref(Color c) { return static_cast<COLORREF>(c); }

}  // namespace

PixelView ViewOf(const Picture& p) {
  // Any Picture that is neither a Win32Canvas nor a Win32Picture throws logic_error.
  if (const auto* c = dynamic_cast<const Win32Canvas*>(&p)) return c->View();
  if (const auto* q = dynamic_cast<const Win32Picture*>(&p)) return q->View();
  throw std::logic_error("picture not made by Win32Graphics");
}

// Sizes below 1 become 1, so 0 x 0 makes a 1 x 1 canvas and the DIB is never empty.
Win32Canvas::Win32Canvas(int w, int h) : width_(std::max(w, 1)), height_(std::max(h, 1)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  // The negative height makes row 0 the top row, so Row(y) is bits_ + y * width_.
  info.bmiHeader.biHeight = -height_;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = ::CreateCompatibleDC(nullptr);
  bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Both handles are freed here because the destructor does not run for a constructor that throws.
  if (!dc_ || !bitmap_ || !bits) {
    if (bitmap_) ::DeleteObject(bitmap_);
    if (dc_) ::DeleteDC(dc_);
    throw std::runtime_error("Out of system resources");
  }
  bits_ = static_cast<std::uint32_t*>(bits);
  // The DC's original bitmap is kept so the destructor can select it back before deleting bitmap_.
  old_bitmap_ = ::SelectObject(dc_, bitmap_);
  ::SetBkMode(dc_, TRANSPARENT);
  std::fill(bits_, bits_ + static_cast<std::ptrdiff_t>(width_) * height_, 0U);
}

Win32Canvas::~Win32Canvas() {
  ::SelectObject(dc_, old_bitmap_);
  ::SelectObject(dc_, ::GetStockObject(SYSTEM_FONT));
  if (font_) ::DeleteObject(font_);
  ::DeleteObject(bitmap_);
  ::DeleteDC(dc_);
}

// No bounds check: x and y must lie inside the canvas.
Color Win32Canvas::Pixel(int x, int y) const { return FromDibPixel(View().Row(y)[x]); }

template <typename F>
void Win32Canvas::ForEachPart(const Rect& r, F&& f) const {
  // f runs once for each part of r left by both the clip and the canvas bounds.
  clip_.ForEachPart(r, width_, height_, std::forward<F>(f));
}

void Win32Canvas::SetClip(std::span<const Rect> parts) { clip_.Set(parts); }

void Win32Canvas::ResetClip() { clip_.Reset(); }

template <typename F>
void Win32Canvas::WithGdi(F&& draw) {
  // Without an active clip the region is null and GDI draws over the whole bitmap.
  HRGN region = clip_.Active() ? RegionOfRects(clip_.Parts()) : nullptr;
  if (region) ::SelectClipRgn(dc_, region);
  draw();
  ::GdiFlush();
  if (region) {
    ::SelectClipRgn(dc_, nullptr);
    ::DeleteObject(region);
  }
}

void Win32Canvas::FillRect(const Rect& r, Color c) {
  const std::uint32_t v = ToDibPixel(c);
  ForEachPart(r, [&](const Rect& k) { FillPart(Pixels(), k, v); });
}

void Win32Canvas::StretchDraw(const Rect& r, const Picture& src) {
  CopyRect(r, src, Rect{0, 0, src.Width(), src.Height()});
}

void Win32Canvas::CopyRect(const Rect& dest, const Picture& src, const Rect& src_rect) {
  const PixelView v = ViewOf(src);
  const ConstPixelRows pixels{v.bits, v.width, v.height, v.stride};
  const auto* picture = dynamic_cast<const Win32Picture*>(&src);
  // Only a Win32Picture source supplies runs; a canvas source passes null.
  const RowRuns* runs = picture ? &picture->Runs() : nullptr;
  ForEachPart(dest, [&](const Rect& k) { CopyScaledPart(Pixels(), k, dest, pixels, src_rect, runs, 0); });
}

// GDI may leave its own value in the top byte: a keyed copy takes only the
// colours.
void Win32Canvas::Blit(int x, int y, const Picture& src, std::optional<Color> key) {
  const PixelView v = ViewOf(src);
  const ConstPixelRows pixels{v.bits, v.width, v.height, v.stride};
  const std::optional<std::uint32_t> key_pixel = key ? std::optional<std::uint32_t>(ToDibPixel(*key)) : std::nullopt;
  // The target is the source's full size placed at x, y; the clip and bounds trim it.
  ForEachPart(Rect{x, y, x + v.width, y + v.height},
              [&](const Rect& k) { BlitPart(Pixels(), k, x, y, pixels, key_pixel, 0); });
}

void Win32Canvas::Draw(int x, int y, const Picture& src) { Blit(x, y, src, std::nullopt); }

void Win32Canvas::DrawTransparent(int x, int y, const Picture& src, Color key) { Blit(x, y, src, key); }

// From the polygon's integer row spans, as on every platform: a part drawn
// under a clip costs only its rows, and the pixels are the same everywhere.
void Win32Canvas::Polygon(std::span<const Point> points, Color c) { PolygonRows(PolygonRaster(points), c); }

void Win32Canvas::PolygonRows(const PolygonRaster& raster, Color c) { PolygonWithin(Pixels(), clip_, raster, ToDibPixel(c)); }

void Win32Canvas::Rectangle(const Rect& r, Color pen, Color brush) {
  WithGdi([&] {
    // Pen and brush are deselected before they are deleted, on every call.
    HPEN p = ::CreatePen(PS_SOLID, 1, Ref(pen));
    HBRUSH b = ::CreateSolidBrush(Ref(brush));
    HGDIOBJ old_pen = ::SelectObject(dc_, p), old_brush = ::SelectObject(dc_, b);
    ::Rectangle(dc_, r.Left, r.Top, r.Right, r.Bottom);
    ::SelectObject(dc_, old_pen);
    ::SelectObject(dc_, old_brush);
    ::DeleteObject(p);
    ::DeleteObject(b);
  });
}

void Win32Canvas::RoundRect(const Rect& r, int corner_w, int corner_h, Color pen, Color brush) {
  WithGdi([&] {
    HPEN p = ::CreatePen(PS_SOLID, 1, Ref(pen));
    HBRUSH b = ::CreateSolidBrush(Ref(brush));
    HGDIOBJ old_pen = ::SelectObject(dc_, p), old_brush = ::SelectObject(dc_, b);
    ::RoundRect(dc_, r.Left, r.Top, r.Right, r.Bottom, corner_w, corner_h);
    ::SelectObject(dc_, old_pen);
    ::SelectObject(dc_, old_brush);
    ::DeleteObject(p);
    ::DeleteObject(b);
  });
}

// The em of pixel_size pixels (a negative height asks for the character
// height, not the cell), never smoothed.
HFONT Win32Canvas::FontFor(const FontSpec& font) {
  // A hit needs the same family and size; colour is not part of the font and is set in WriteText.
  if (font_ && font.family == font_family_ && font.pixel_size == font_pixel_size_) return font_;
  LOGFONTW lf{};
  // A pixel size below 1 becomes 1.
  lf.lfHeight = -std::max(font.pixel_size, 1);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Only TrueType fonts may be matched.
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::wstring face = WideOrEmpty(font.family);
  // The face is truncated to LF_FACESIZE - 1 characters, keeping the zero from lf's initialisation
  // as terminator.
  for (std::size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i) lf.lfFaceName[i] = face[i];
  HFONT made = ::CreateFontIndirectW(&lf);
  if (!made) throw std::runtime_error("Out of system resources");
  ::SelectObject(dc_, made);
  if (font_) ::DeleteObject(font_);
  font_ = made;
  font_family_ = font.family;
  font_pixel_size_ = font.pixel_size;
  return font_;
}

void Win32Canvas::WriteText(int x, int y, std::string_view text, const FontSpec& font, TextAlign align) {
  // The program's texts are Latin-1 (help text, digits and the separator).
  std::wstring wide;
  // Each byte maps to the same code point: byte 0xB0 becomes U+00B0.
  for (const char ch : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
  WithGdi([&] {
    ::SelectObject(dc_, FontFor(font));
    ::SetTextColor(dc_, Ref(font.color));
    ::SetBkMode(dc_, TRANSPARENT);
    ::SetTextAlign(dc_, static_cast<UINT>((align == TextAlign::Right ? TA_RIGHT : TA_LEFT) | TA_TOP | TA_NOUPDATECP));
    ::TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(std::min<std::size_t>(wide.size(), 8192)));
  });
}

}  // namespace tockel::platform
