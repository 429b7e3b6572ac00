#include "platform/qt/window_shape.h"

#include <algorithm>

namespace tockel::platform {

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Appends the runs of row y within columns [from, to).
void AppendRowRuns(const QImage& img, int y, QRgb key, int from, int to, Runs& row) {
  key &= RGB_MASK;
  const auto is_key = [key](QRgb c) { return (c & RGB_MASK) == key; };
  const auto not_key = [key](QRgb c) { return (c & RGB_MASK) != key; };
  const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  const QRgb* const end = line + to;
  for (const QRgb* p = line + from; p != end;) {
    const QRgb* start = std::find_if(p, end, not_key);
    if (start == end) break;
    p = std::find_if(start, end, is_key);
    row.emplace_back(static_cast<int>(start - line), static_cast<int>(p - line));
  }
}

// Row y's runs after only columns [from, to) changed: the old runs outside
// those columns stand, the columns are scanned again, and runs that meet at
// the edges are joined.
void UpdateRowRuns(const QImage& img, int y, QRgb key, int from, int to, Runs& row, Runs& scratch) {
  scratch.clear();
  for (const auto& [a, b] : row)
    if (a < from) scratch.emplace_back(a, std::min(b, from));
  AppendRowRuns(img, y, key, from, to, scratch);
  for (const auto& [a, b] : row)
    if (b > to) scratch.emplace_back(std::max(a, to), b);
  row.clear();
  for (const auto& run : scratch) {
    if (!row.empty() && row.back().second == run.first)
      row.back().second = run.second;
    else
      row.push_back(run);
  }
}

// One rectangle per run, where rows with the same runs as the row above
// extend that band instead of adding rectangles. That keeps the shape request
// small for the mostly round clock.
std::vector<QRect> Bands(const std::vector<Runs>& rows) {
  std::vector<QRect> rects;
  std::size_t band_start = 0;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const Runs& row = rows[y];
    if (y > 0 && !row.empty() && row == rows[y - 1]) {
      for (std::size_t i = band_start; i < rects.size(); ++i) rects[i].setBottom(static_cast<int>(y));
    } else {
      band_start = rects.size();
      for (const auto& [x0, x1] : row) rects.emplace_back(x0, static_cast<int>(y), x1 - x0, 1);
    }
  }
  return rects;
}

}  // namespace

bool WindowShape::Update(const QImage& img) {
  rows_.assign(static_cast<std::size_t>(img.height()), {});
  rows_width_ = img.width();
  for (int y = 0; y < img.height(); ++y) AppendRowRuns(img, y, key_, 0, img.width(), rows_[static_cast<std::size_t>(y)]);
  return Commit();
}

bool WindowShape::Update(const QImage& img, std::span<const TRect> changed) {
  if (rows_.size() != static_cast<std::size_t>(img.height()) || rows_width_ != img.width()) return Update(img);
  Runs scratch;
  for (const TRect& r : changed) {
    const int from = std::max(r.Left, 0), to = std::min(r.Right, img.width());
    if (from >= to) continue;
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, img.height()); ++y)
      UpdateRowRuns(img, y, key_, from, to, rows_[static_cast<std::size_t>(y)], scratch);
  }
  return Commit();
}

bool WindowShape::Commit() {
  std::vector<QRect> rects = Bands(rows_);
  if (known_ && rects == rects_) return false;
  rects_ = std::move(rects);
  known_ = true;
  return true;
}

}  // namespace tockel::platform
