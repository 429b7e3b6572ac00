#include "platform/qt/window_shape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/canvas_clip.h"
#include "core/changed_parts.h"

namespace tockel::platform {

namespace {

using Runs = RowSpans;

// Sixteen pixels at a time: a frame is mostly long stretches of key colour
// or of the logo, and one test of a block of (pixel ^ key) tells whether all
// of it is key or none of it. Written with the compiler's vector types, which
// become vector instructions on every target.
constexpr int kBlock = 16;
typedef std::uint32_t Lanes __attribute__((vector_size(16)));
constexpr int kLanes = sizeof(Lanes) / sizeof(std::uint32_t);

QRgb KeyDistance(QRgb c, QRgb key) { return (c ^ key) & RGB_MASK; }

// The block at p, each pixel as 0 where it is the key colour and non-zero
// elsewhere, its four-pixel groups folded into one by `combine`.
template <typename Combine>
Lanes CombinedBlock(const QRgb* p, QRgb key, Combine combine) {
  const Lanes keys = {key, key, key, key}, mask = {RGB_MASK, RGB_MASK, RGB_MASK, RGB_MASK};
  Lanes v[kBlock / kLanes];
  for (int i = 0; i < kBlock / kLanes; ++i) {
    std::memcpy(&v[i], p + i * kLanes, sizeof(Lanes));
    v[i] = (v[i] ^ keys) & mask;
  }
  Lanes acc = v[0];
  for (int i = 1; i < kBlock / kLanes; ++i) acc = combine(acc, v[i]);
  return acc;
}

bool AllLanes(Lanes v, bool (*test)(std::uint32_t)) {
  for (int i = 0; i < kLanes; ++i)
    if (!test(v[i])) return false;
  return true;
}

// The first pixel from p on, before end, that is not the key colour.
const QRgb* FindVisible(const QRgb* p, const QRgb* end, QRgb key) {
  // OR of the block: all zero when every pixel is the key colour.
  while (end - p >= kBlock &&
         AllLanes(CombinedBlock(p, key, [](Lanes a, Lanes b) { return a | b; }), [](std::uint32_t x) { return x == 0; }))
    p += kBlock;
  while (p != end && KeyDistance(*p, key) == 0) ++p;
  return p;
}

// The first pixel from p on, before end, that is the key colour.
const QRgb* FindKey(const QRgb* p, const QRgb* end, QRgb key) {
  // Lane-wise "both non-zero" of the block: no zero lane when no pixel is
  // the key colour.
  const auto both = [](Lanes a, Lanes b) { return reinterpret_cast<Lanes>((a != 0) & (b != 0)); };
  while (end - p >= kBlock &&
         AllLanes(CombinedBlock(p, key, both), [](std::uint32_t x) { return x != 0; }))
    p += kBlock;
  while (p != end && KeyDistance(*p, key) != 0) ++p;
  return p;
}

// Appends the runs of row y within columns [from, to).
void AppendRowRuns(const QImage& img, int y, QRgb key, int from, int to, Runs& row) {
  key &= RGB_MASK;
  const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  const QRgb* const end = line + to;
  for (const QRgb* p = line + from; p != end;) {
    const QRgb* start = FindVisible(p, end, key);
    if (start == end) break;
    p = FindKey(start, end, key);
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

// Row y's runs as rectangles, one per run, where a row with the same runs as
// the row just above (`above`, whose band starts at rects[band]) extends that
// band instead of adding rectangles. That keeps the shape request small for
// the mostly round clock.
void AppendBandRow(const Runs& runs, const Runs& above, int y, std::vector<QRect>& rects, std::size_t& band) {
  if (runs.empty()) return;
  if (runs == above && band < rects.size() && rects[band].bottom() == y - 1) {
    for (std::size_t i = band; i < rects.size(); ++i) rects[i].setBottom(y);
    return;
  }
  band = rects.size();
  for (const auto& [x0, x1] : runs) rects.emplace_back(x0, y, x1 - x0, 1);
}

void AppendBands(const std::vector<Runs>& rows, std::vector<QRect>& rects) {
  const Runs none;
  std::size_t band = SIZE_MAX;
  for (std::size_t y = 0; y < rows.size(); ++y)
    AppendBandRow(rows[y], y > 0 ? rows[y - 1] : none, static_cast<int>(y), rects, band);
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
  patch_.whole = true;
  patch_.gained.clear();
  patch_.lost.clear();
  return true;
}

bool WindowShape::Update(const QImage& img, std::span<const Rect> changed) {
  if (!known_ || rows_.size() != static_cast<std::size_t>(img.height()) || rows_width_ != img.width())
    return Update(img);
  patch_.whole = false;
  patch_.gained.clear();
  patch_.lost.clear();
  parts_.clear();
  for (const Rect& r : changed) {
    const Rect k = IntersectWithin(r, img.width(), img.height());
    if (k.Left < k.Right) parts_.push_back(k);
  }
  // Row by row, top to bottom, each row's gained and lost runs as bands, as
  // in Rects().
  std::size_t gained_band = SIZE_MAX, lost_band = SIZE_MAX;
  gained_above_.clear();
  lost_above_.clear();
  ForEachRowOfParts(parts_, held_, [&](int y, std::span<const Rect> row_parts) {
    Runs& row = rows_[static_cast<std::size_t>(y)];
    before_ = row;
    for (const Rect& k : row_parts) UpdateRowRuns(img, y, key_, k.Left, k.Right, row, scratch_);
    DifferenceOfSpans(before_, row, gained_, lost_);
    AppendBandRow(gained_, gained_above_, y, patch_.gained, gained_band);
    AppendBandRow(lost_, lost_above_, y, patch_.lost, lost_band);
    gained_above_.swap(gained_);
    lost_above_.swap(lost_);
  });
  if (patch_.gained.empty() && patch_.lost.empty()) return false;
  rects_current_ = false;
  return true;
}

const std::vector<QRect>& WindowShape::Rects() const {
  if (!rects_current_) {
    rects_.clear();
    AppendBands(rows_, rects_);
    rects_current_ = true;
  }
  return rects_;
}

}  // namespace tockel::platform
