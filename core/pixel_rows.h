#pragma once
// Drawing on 32-bit pixels in rows, as both desktops keep their bitmaps
// (0xAARRGGBB: blue in the lowest byte). The canvases of every platform draw
// fills, copies and polygons through these, so every platform draws the same
// pixels; each calls them once per part of its clip.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/canvas_clip.h"
#include "core/polygon_raster.h"
#include "core/types.h"

namespace tockel {

// Row y starts at first + y * stride (in pixels).
struct PixelRows {
  std::uint32_t* first = nullptr;
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0;
  std::uint32_t* Row(int y) const { return first + y * stride; }
};

struct ConstPixelRows {
  const std::uint32_t* first = nullptr;
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0;
  const std::uint32_t* Row(int y) const { return first + y * stride; }
};

// A row's pixels as runs of one value: a picture of few colours (the face
// has two) is then scaled at one fill per run.
struct PixelRun {
  int begin, end;  // columns, end exclusive
  std::uint32_t value;
};
using RowRuns = std::vector<std::vector<PixelRun>>;
RowRuns RunsOf(ConstPixelRows picture);

// Each operation draws within k only, a part of out's pixels. Pixels copied
// from elsewhere get the bits of `opaque` set (the alpha byte where the
// platform wants it); only the colour bits count when comparing with a key.

void FillPart(PixelRows out, const Rect& k, std::uint32_t value);

// The polygon's spans within the clip (the whole of out when it is unset),
// each row worked out once however many of the clip's parts share it (a
// turning flag's changed pixels come as a few rectangles per band of rows).
void PolygonWithin(PixelRows out, const CanvasClip& clip, const PolygonRaster& raster, std::uint32_t value);

// src_rect of src scaled onto dest, whole pixels: each destination pixel takes
// the source pixel under its centre; source coordinates outside src take its
// nearest edge pixel. runs, when given, are src's and used where they save
// work. src may be out itself.
void CopyScaledPart(PixelRows out, const Rect& k, const Rect& dest, ConstPixelRows src, const Rect& src_rect,
                    const RowRuns* runs, std::uint32_t opaque);

// src with its top-left corner at (x, y); with a key, src's pixels of the
// key's colour are left out.
void BlitPart(PixelRows out, const Rect& k, int x, int y, ConstPixelRows src, std::optional<std::uint32_t> key,
              std::uint32_t opaque);

}  // namespace tockel
