#include "platform/qt/window_shape.h"

#include <algorithm>

namespace tockel::platform {

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Eight pixels at a time: a frame is mostly long stretches of key colour or
// of the logo, and comparing a block at once lets the compiler use vector
// instructions.
constexpr int kBlock = 8;

// The first column from p on, before end, whose key-ness is `want_key`.
const QRgb* FindKeyness(const QRgb* p, const QRgb* end, QRgb key, bool want_key) {
  const auto differs = [key](QRgb c) { return ((c ^ key) & RGB_MASK) != 0; };
  while (end - p >= kBlock) {
    int differing = 0;
    for (int i = 0; i < kBlock; ++i) differing += differs(p[i]) ? 1 : 0;
    if (differing != (want_key ? kBlock : 0)) break;
    p += kBlock;
  }
  while (p != end && differs(*p) == want_key) ++p;
  return p;
}

// Appends the runs of row y within columns [from, to).
void AppendRowRuns(const QImage& img, int y, QRgb key, int from, int to, Runs& row) {
  key &= RGB_MASK;
  const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  const QRgb* const end = line + to;
  for (const QRgb* p = line + from; p != end;) {
    const QRgb* start = FindKeyness(p, end, key, false);
    if (start == end) break;
    p = FindKeyness(start, end, key, true);
    row.emplace_back(static_cast<int>(start - line), static_cast<int>(p - line));
  }
}

// Row y's runs after only columns [from, to) changed: the old runs outside
// those columns stand, the columns are scanned again, and runs that meet at
// the edges are joined. True when the runs differ from before.
bool UpdateRowRuns(const QImage& img, int y, QRgb key, int from, int to, Runs& row, Runs& scratch) {
  scratch.clear();
  for (const auto& [a, b] : row)
    if (a < from) scratch.emplace_back(a, std::min(b, from));
  AppendRowRuns(img, y, key, from, to, scratch);
  for (const auto& [a, b] : row)
    if (b > to) scratch.emplace_back(std::max(a, to), b);
  std::size_t out = 0;
  for (std::size_t i = 0; i < scratch.size(); ++i) {
    if (out > 0 && scratch[out - 1].second == scratch[i].first)
      scratch[out - 1].second = scratch[i].second;
    else
      scratch[out++] = scratch[i];
  }
  scratch.resize(out);
  if (scratch == row) return false;
  row.swap(scratch);
  return true;
}

// Row y's runs clipped to columns [from, to).
void ClippedRuns(const Runs& row, int from, int to, Runs& out) {
  out.clear();
  for (const auto& [a, b] : row) {
    const int l = std::max(a, from), r = std::min(b, to);
    if (l < r) out.emplace_back(l, r);
  }
}

// Appends one rectangle per run of rows [top, bottom) clipped to columns
// [from, to), where rows with the same runs as the row above extend that
// band instead of adding rectangles. That keeps the shape request small for
// the mostly round clock.
void AppendBands(const std::vector<Runs>& rows, int top, int bottom, int from, int to, std::vector<QRect>& rects) {
  Runs row, above;
  std::size_t band_start = rects.size();
  for (int y = top; y < bottom; ++y) {
    ClippedRuns(rows[static_cast<std::size_t>(y)], from, to, row);
    if (y > top && !row.empty() && row == above) {
      for (std::size_t i = band_start; i < rects.size(); ++i) rects[i].setBottom(y);
    } else {
      band_start = rects.size();
      for (const auto& [x0, x1] : row) rects.emplace_back(x0, y, x1 - x0, 1);
    }
    above.swap(row);
  }
}

}  // namespace

bool WindowShape::Update(const QImage& img) {
  std::vector<Runs> rows(static_cast<std::size_t>(img.height()));
  for (int y = 0; y < img.height(); ++y) AppendRowRuns(img, y, key_, 0, img.width(), rows[static_cast<std::size_t>(y)]);
  const bool same = known_ && rows_width_ == img.width() && rows == rows_;
  rows_.swap(rows);
  rows_width_ = img.width();
  known_ = true;
  if (same) return false;
  rects_current_ = false;
  patch_.cleared.assign(1, QRect(0, 0, img.width(), img.height()));
  patch_.visible = Rects();
  return true;
}

bool WindowShape::Update(const QImage& img, std::span<const TRect> changed) {
  if (!known_ || rows_.size() != static_cast<std::size_t>(img.height()) || rows_width_ != img.width())
    return Update(img);
  patch_.cleared.clear();
  patch_.visible.clear();
  for (const TRect& r : changed) {
    const int from = std::max(r.Left, 0), to = std::min(r.Right, img.width());
    const int top = std::max(r.Top, 0), bottom = std::min(r.Bottom, img.height());
    if (from >= to || top >= bottom) continue;
    bool differs = false;
    for (int y = top; y < bottom; ++y)
      differs |= UpdateRowRuns(img, y, key_, from, to, rows_[static_cast<std::size_t>(y)], scratch_);
    if (differs) patch_.cleared.emplace_back(from, top, to - from, bottom - top);
  }
  if (patch_.cleared.empty()) return false;
  // Parts may overlap, so each is filled in again only after all are cleared.
  for (const QRect& c : patch_.cleared)
    AppendBands(rows_, c.top(), c.bottom() + 1, c.left(), c.right() + 1, patch_.visible);
  rects_current_ = false;
  return true;
}

const std::vector<QRect>& WindowShape::Rects() const {
  if (!rects_current_) {
    rects_.clear();
    AppendBands(rows_, 0, static_cast<int>(rows_.size()), 0, rows_width_, rects_);
    rects_current_ = true;
  }
  return rects_;
}

}  // namespace tockel::platform
