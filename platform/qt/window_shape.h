#pragma once
// The visible part of a window's frame: the pixels that are not the key
// colour, as rectangles in the y-x banded order that QRegion::setRects and the
// X shape request expect. Each row's runs are kept, so a frame of which only
// some parts changed is rescanned only there, and the change can be sent as
// a patch of what changed there instead of the whole shape.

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
  // (anything else, e.g. another size, is scanned whole). True when the
  // shape differs; Patch() then tells how.
  bool Update(const QImage& img, std::span<const Rect> changed);

  // The rectangles of the last update; none when nothing is visible.
  const std::vector<QRect>& Rects() const;
  // An update has run.
  bool Known() const { return known_; }

  // The last update's change, valid after an update that returned true:
  // the shape before it with `gained` added and `lost` taken away is the
  // shape now (the rectangles of each in no particular order). Only pixels
  // that changed are in either, so no other pixel leaves the shape even for
  // an instant: a pixel under the pointer that left and came back would send
  // the pointer out of the window and in again. After a whole scan `whole`
  // is set and only Rects() tells the shape.
  struct Patch {
    bool whole = false;
    std::vector<QRect> gained;
    std::vector<QRect> lost;
  };
  const Patch& LastPatch() const { return patch_; }

 private:
  // The columns of one row that are not the key colour, as [begin, end) runs.
  using Runs = std::vector<std::pair<int, int>>;

  const QRgb key_;
  std::vector<Runs> rows_;  // each row's visible runs, as last scanned
  int rows_width_ = 0;
  mutable std::vector<QRect> rects_;
  mutable bool rects_current_ = false;
  bool known_ = false;
  Patch patch_;
  Runs scratch_, before_, gained_, lost_, gained_above_, lost_above_;
  std::vector<Rect> parts_, held_;  // the changed parts within the image
};

}  // namespace tockel::platform
