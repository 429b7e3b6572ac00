#pragma once
// The pixels of a filled polygon with a one-pixel outline, row by row, so that
// a canvas can draw any part of it alone and get exactly that part of the
// whole. Pixel (x, y) has its centre at the point (x, y). A pixel is filled
// when its centre lies inside the polygon (even-odd rule, an edge's lower end
// counting as inside), and it is part of the outline when an edge passes
// through its square, corners included: the outline is closed at every slope.
// Integer arithmetic only, so every machine gives the same pixels.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "core/types.h"

namespace tockel {

class PolygonRaster {
 public:
  explicit PolygonRaster(std::span<const Point> points);

  // Every pixel of the polygon lies within, right and bottom exclusive; empty
  // for no points.
  const Rect& Bounds() const { return bounds_; }

  // Row y's pixels as [begin, end) column spans, left to right, neither
  // overlapping nor touching.
  void Row(int y, std::vector<std::pair<int, int>>& spans) const;

  // Works out rows top .. bottom - 1 (those within the bounds) now and keeps
  // them, so that Row serves them from the table: for a polygon that is
  // compared and drawn again and again while it stays where it is.
  void KeepRows(int top, int bottom);

  std::span<const Point> Points() const { return points_; }

 private:
  void WorkOutRow(int y, std::vector<std::pair<int, int>>& spans) const;

  std::vector<Point> points_;
  Rect bounds_{};
  bool narrow_ = true;  // 64-bit arithmetic suffices
  // Kept rows: row kept_top_ + i has spans kept_[first_[i]] .. kept_[first_[i + 1]] - 1.
  int kept_top_ = 0;
  std::vector<std::size_t> first_;
  std::vector<std::pair<int, int>> kept_;
};

}  // namespace tockel
