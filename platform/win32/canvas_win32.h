#pragma once
// A canvas on a 32-bit top-down DIB section selected into a memory DC. Fills,
// scaled and unscaled copies and polygons work on the pixels directly, with
// the same integer rules as on every other platform; rectangles and the text
// go through GDI (non-antialiased text in the registered pixel font), under
// the same clip.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/canvas_clip.h"
#include "platform/canvas.h"
#include "platform/win32/picture_win32.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

class Win32Canvas final : public Canvas {
 public:
  Win32Canvas(int w, int h);
  ~Win32Canvas() override;
  Win32Canvas(const Win32Canvas&) = delete;
  Win32Canvas& operator=(const Win32Canvas&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Color Pixel(int x, int y) const override;
  void SetClip(std::span<const Rect> parts) override;
  void ResetClip() override;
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

  // The memory DC holding the bitmap, for copying it to a window.
  HDC dc() const { return dc_; }
  PixelView View() const { return {bits_, width_, height_, width_}; }

 private:
  std::uint32_t* Row(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * width_; }
  template <typename F>
  void ForEachPart(const Rect& r, F&& f) const;
  void Blit(int x, int y, const Picture& src, std::optional<Color> key);
  PixelRows Pixels() { return {bits_, width_, height_, width_}; }
  // Runs a GDI drawing step under the canvas's clip, then lets GDI finish
  // before the pixels are touched directly again.
  template <typename F>
  void WithGdi(F&& draw);
  HFONT FontFor(const FontSpec& font);

  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  CanvasClip clip_;
  // The font last asked for; the clock asks for the same one every frame.
  HFONT font_ = nullptr;
  std::string font_family_;
  int font_pixel_size_ = 0;
};

// The pixels of a picture made by Win32Graphics.
PixelView ViewOf(const Picture& p);

}  // namespace tockel::platform
