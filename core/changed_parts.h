#pragma once
// Where a frame changed, as few rectangles as is worth it. A flag that turns
// by a pixel changes a thin sliver along its edges, about sixty pixels at
// 239 x 239, while the box around its old and new place holds about six
// thousand; every later step (the redraw, the shape, the copy to the screen)
// costs in proportion to the pixels it is given, most of them cache misses
// after seconds of sleep.

#include <utility>
#include <vector>

#include "core/polygon_raster.h"
#include "core/types.h"

namespace tockel {

// Column spans of one row: [begin, end), left to right, neither overlapping
// nor touching.
using RowSpans = std::vector<std::pair<int, int>>;

// The columns `after` has and `before` lacks (gained), and those `before` has
// and `after` lacks (lost), as spans.
void DifferenceOfSpans(const RowSpans& before, const RowSpans& after, RowSpans& gained, RowSpans& lost);

class ChangedParts {
 public:
  // Every pixel that one of the two rasters covers and the other does not.
  void AddPolygonMove(const PolygonRaster& before, const PolygonRaster& after);

  // Rectangles (right and bottom exclusive) that cover every pixel added:
  // the rows go in bands of a few, and within a band, spans closer than a
  // few pixels share one rectangle. Each rectangle costs a little in every
  // step too (a clip part, a request to the screen); the band height and the
  // gap are where the sum is least for the flags at the usual sizes.
  std::vector<Rect> Cover();  // sorts what was added

  bool Empty() const { return spans_.empty(); }

 private:
  struct RowSpan {
    int y, begin, end;
  };
  std::vector<RowSpan> spans_;
};

}  // namespace tockel
