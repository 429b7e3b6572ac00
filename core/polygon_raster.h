#pragma once
// The pixels of a filled polygon with a one-pixel outline, row by row, so that
// a canvas can draw any part of it alone and get exactly that part of the
// whole. Pixel (x, y) has its centre at the point (x, y). A pixel is filled
// when its centre lies inside the polygon (even-odd rule, an edge's lower end
// counting as inside), and it is part of the outline when an edge passes
// through its square, corners included: the outline is closed at every slope.
// Integer arithmetic only, so every machine gives the same pixels.

#include <span>
#include <utility>
#include <vector>

#include "core/types.h"

namespace tockel {

class PolygonRaster {
 public:
  explicit PolygonRaster(std::span<const TPoint> points);

  // Every pixel of the polygon lies within, right and bottom exclusive; empty
  // for no points.
  const TRect& Bounds() const { return bounds_; }

  // Row y's pixels as [begin, end) column spans, left to right, neither
  // overlapping nor touching.
  void Row(int y, std::vector<std::pair<int, int>>& spans) const;

 private:
  std::vector<TPoint> points_;
  TRect bounds_{};
  bool narrow_ = true;  // 64-bit arithmetic suffices
};

}  // namespace tockel
