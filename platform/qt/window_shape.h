#pragma once
// The visible part of a window's frame: the pixels that are not the key
// colour, as rectangles in the y-x banded order that QRegion::setRects and the
// X shape request expect. Each row's runs are kept, so a frame of which only
// some parts changed is rescanned only there.

#include <QImage>
#include <QRect>
#include <span>
#include <utility>
#include <vector>

#include "core/types.h"

namespace tockel::platform {

class WindowShape {
 public:
  explicit WindowShape(QRgb key) : key_(key) {}

  // Scans the whole of img. True when the shape differs from the last one.
  bool Update(const QImage& img);
  // Only the `changed` parts of img differ from the frame scanned last
  // (anything else, e.g. another size, is scanned whole).
  bool Update(const QImage& img, std::span<const TRect> changed);

  // The rectangles of the last update; none when nothing is visible.
  const std::vector<QRect>& Rects() const { return rects_; }
  // An update has run.
  bool Known() const { return known_; }

 private:
  // The columns of one row that are not the key colour, as [begin, end) runs.
  using Runs = std::vector<std::pair<int, int>>;
  bool Commit();

  const QRgb key_;
  std::vector<Runs> rows_;  // each row's visible runs, as last scanned
  int rows_width_ = 0;
  std::vector<QRect> rects_;
  bool known_ = false;
};

}  // namespace tockel::platform
