/*
 * Implements the pixel operations that every canvas draws through, on rows of 32-bit pixels found
 * at first plus y times stride. Each operation writes only within its part k and leaves the pixels
 * outside it as they were, so a canvas calls it once per clip part. RunsOf turns a picture's rows
 * into runs of one value, which CopyScaledPart fills whole when the source is not the destination.
 * Otherwise CopyScaledPart moves rows one to one or maps each column. PolygonWithin asks the
 * raster for each row once and cuts its spans to every clip part on that row.
 */
#include "core/pixel_rows.h"

#include <algorithm>
#include <cstring>

#include "core/canvas_clip.h"

namespace tockel {

namespace {

// The red, green and blue bytes of 0xAARRGGBB; the alpha byte is ignored when a pixel is matched
// against a key.
constexpr std::uint32_t kColourBits = 0xFFFFFFU;

std::size_t Bytes(int pixels) { return static_cast<std::size_t>(pixels) * sizeof(std::uint32_t); }

}  // namespace

// Each row becomes maximal runs of one value, left to right: a row 5,5,7 gives [0,2) of 5 and
// [2,3) of 7, and a picture of height 0 gives no rows.
RowRuns RunsOf(ConstPixelRows picture) {
  RowRuns runs(static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* in = picture.Row(y);
    auto& row = runs[static_cast<std::size_t>(y)];
    for (int x = 0; x < picture.width;) {
      int end = x + 1;
      while (end < picture.width && in[end] == in[x]) ++end;
      row.push_back({x, end, in[x]});
      x = end;
    }
  }
  return runs;
}

void FillPart(PixelRows out, const Rect& k, std::uint32_t value) {
  // k must lie within out, since no bounds are checked here.
  for (int y = k.Top; y < k.Bottom; ++y) std::fill(out.Row(y) + k.Left, out.Row(y) + k.Right, value);
}

void PolygonWithin(PixelRows out, const CanvasClip& clip, const PolygonRaster& raster, std::uint32_t value) {
  std::vector<Rect> parts, held;
  // Only clip parts that meet the polygon's bounds are collected, so rows outside the polygon cost
  // nothing.
  clip.ForEachPart(raster.Bounds(), out.width, out.height, [&](const Rect& k) { parts.push_back(k); });
  std::vector<std::pair<int, int>> spans;
  ForEachRowOfParts(parts, held, [&](int y, std::span<const Rect> row_parts) {
    raster.Row(y, spans);
    std::uint32_t* row = out.Row(y);
    for (const Rect& k : row_parts)
      for (const auto& [a, b] : spans) {
        // Each span is cut to the part, and a span outside the part gives x0 >= x1 and is skipped.
        const int x0 = std::max(a, k.Left), x1 = std::min(b, k.Right);
        if (x0 < x1) std::fill(row + x0, row + x1, value);
      }
  });
}

void CopyScaledPart(PixelRows out, const Rect& k, const Rect& dest, ConstPixelRows src, const Rect& src_rect,
                    const RowRuns* runs, std::uint32_t opaque) {
  const int dw = dest.Right - dest.Left, dh = dest.Bottom - dest.Top;
  const int sw = src_rect.Right - src_rect.Left, sh = src_rect.Bottom - src_rect.Top;
  // An empty destination or source rectangle draws nothing.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const bool inside = src_rect.Left >= 0 && src_rect.Top >= 0 && src_rect.Right <= src.width &&
                      src_rect.Bottom <= src.height;
  if (dw == sw && dh == sh && inside) {
    // One to one: row copies; memmove, as a picture may be copied onto itself.
    for (int y = k.Top; y < k.Bottom; ++y)
      std::memmove(out.Row(y) + k.Left, src.Row(src_rect.Top + y - dest.Top) + src_rect.Left + (k.Left - dest.Left),
                   Bytes(k.Right - k.Left));
    return;
  }
  // Rows that sample the source row of the row above repeat it, unless the
  // source is this very bitmap, whose rows the copy may be changing.
  const bool may_repeat_rows = src.first != out.first;
  if (runs && inside && runs->size() == static_cast<std::size_t>(src.height) && may_repeat_rows) {
    // Run by run: the destination columns that sample source columns [a, b)
    // are those d with SourceIndex(d) in [a, b), that is d >= ceil((2 a dw -
    // sw) / (2 sw)); the same pixels as a lookup per pixel.
    const auto first_dest = [&](std::int64_t a) {
      // The numbers are 64-bit, so 2 a dw cannot overflow. With sw = 2 and dw = 4, first_dest(1) =
      // ceil(6 / 4) = 2 and first_dest(2) = ceil(14 / 4) = 4, so columns 0-1 take source column 0
      // and columns 2-3 take source column 1. For a = 0 the numerator is negative and gives column
      // 0.
      const std::int64_t num = 2 * a * dw - sw, den = 2 * static_cast<std::int64_t>(sw);
      return static_cast<int>(num <= 0 ? 0 : (num + den - 1) / den);
    };
    int last_sy = -1;
    for (int y = k.Top; y < k.Bottom; ++y) {
      const int sy = src_rect.Top + SourceIndex(y - dest.Top, dh, sh);
      std::uint32_t* row = out.Row(y);
      // last_sy starts at -1, so the first row of k is always drawn from the source, and no copy
      // reads a row above k.
      if (sy == last_sy) {
        std::memcpy(row + k.Left, out.Row(y - 1) + k.Left, Bytes(k.Right - k.Left));
        continue;
      }
      last_sy = sy;
      for (const PixelRun& r : (*runs)[static_cast<std::size_t>(sy)]) {
        const int a = std::max(r.begin, src_rect.Left) - src_rect.Left;
        const int b = std::min(r.end, src_rect.Right) - src_rect.Left;
        if (a >= b) continue;
        const int x0 = std::max(dest.Left + first_dest(a), k.Left);
        const int x1 = std::min(dest.Left + first_dest(b), k.Right);
        if (x0 < x1) std::fill(row + x0, row + x1, r.value | opaque);
      }
    }
    return;
  }
  // A column map once per call; each row is read whole before it is written.
  std::vector<int> cols(static_cast<std::size_t>(k.Right - k.Left));
  // Clamping also covers a src_rect that reaches outside src, which the run path refuses.
  for (int x = k.Left; x < k.Right; ++x)
    cols[static_cast<std::size_t>(x - k.Left)] =
        std::clamp(src_rect.Left + SourceIndex(x - dest.Left, dw, sw), 0, src.width - 1);
  std::vector<std::uint32_t> line(cols.size());
  int last_sy = -1;
  for (int y = k.Top; y < k.Bottom; ++y) {
    const int sy = std::clamp(src_rect.Top + SourceIndex(y - dest.Top, dh, sh), 0, src.height - 1);
    std::uint32_t* row = out.Row(y) + k.Left;
    if (sy == last_sy && may_repeat_rows) {
      std::memcpy(row, out.Row(y - 1) + k.Left, Bytes(static_cast<int>(cols.size())));
      continue;
    }
    last_sy = sy;
    const std::uint32_t* in = src.Row(sy);
    for (std::size_t i = 0; i < cols.size(); ++i) line[i] = in[cols[i]] | opaque;
    std::memcpy(row, line.data(), Bytes(static_cast<int>(line.size())));
  }
}

void BlitPart(PixelRows out, const Rect& k, int x, int y, ConstPixelRows src, std::optional<std::uint32_t> key,
              std::uint32_t opaque) {
  const int n = k.Right - k.Left;
  for (int yy = k.Top; yy < k.Bottom; ++yy) {
    // k must lie within src placed at (x, y): row yy - y of src, from column k.Left - x.
    const std::uint32_t* in = src.Row(yy - y) + (k.Left - x);
    std::uint32_t* row = out.Row(yy) + k.Left;
    if (!key) {
      std::memmove(row, in, Bytes(n));
      continue;
    }
    // Pixels that match the key's colour bits leave out's pixel unchanged. Every other pixel is
    // written with its own alpha byte dropped and opaque's bits set.
    const std::uint32_t colour = *key & kColourBits;
    for (int i = 0; i < n; ++i)
      if ((in[i] & kColourBits) != colour) row[i] = (in[i] & kColourBits) | opaque;
  }
}

}  // namespace tockel
