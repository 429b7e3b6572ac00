#include "core/changed_parts.h"

#include <algorithm>
#include <climits>

namespace tockel {

namespace {

// Measured over a day of minute-flag moves: bands of 4 rows with gaps up to
// 4 pixels joined give about 20 rectangles and 250 pixels a move at
// 239 x 239 (the exact sliver is about 60 pixels, the box 5 900), and about
// 95 rectangles and 1 200 pixels at 1000 x 1000 (the box: 96 500).
constexpr int kBandRows = 4;
constexpr int kJoinGap = 4;

int BandOf(int y) { return y >= 0 ? y / kBandRows : -((-y + kBandRows - 1) / kBandRows); }

// Appends [begin, end) to spans, joined to the last span when they meet.
void Append(RowSpans& spans, int begin, int end) {
  if (!spans.empty() && spans.back().second == begin)
    spans.back().second = end;
  else
    spans.emplace_back(begin, end);
}

}  // namespace

void DifferenceOfSpans(const RowSpans& before, const RowSpans& after, RowSpans& gained, RowSpans& lost) {
  gained.clear();
  lost.clear();
  // Every span edge flips membership in its own row; walking all edges in
  // order, the state between two edges holds for every column there.
  const auto edge = [](const RowSpans& spans, std::size_t i) {
    return i % 2 ? spans[i / 2].second : spans[i / 2].first;
  };
  std::size_t i = 0, j = 0;
  bool in_before = false, in_after = false;
  int x = INT_MIN;
  while (i < 2 * before.size() || j < 2 * after.size()) {
    const int eb = i < 2 * before.size() ? edge(before, i) : INT_MAX;
    const int ea = j < 2 * after.size() ? edge(after, j) : INT_MAX;
    const int next = std::min(eb, ea);
    if (x < next) {
      if (in_after && !in_before) Append(gained, x, next);
      if (in_before && !in_after) Append(lost, x, next);
    }
    x = next;
    if (eb == next) in_before = !in_before, ++i;
    if (ea == next) in_after = !in_after, ++j;
  }
}

void ChangedParts::AddPolygonMove(const PolygonRaster& before, const PolygonRaster& after) {
  const Rect& a = before.Bounds();
  const Rect& b = after.Bounds();
  const int top = std::min(a.Top, b.Top), bottom = std::max(a.Bottom, b.Bottom);
  RowSpans row_before, row_after, gained, lost;
  for (int y = top; y < bottom; ++y) {
    before.Row(y, row_before);
    after.Row(y, row_after);
    DifferenceOfSpans(row_before, row_after, gained, lost);
    for (const auto& [x0, x1] : gained) spans_.push_back({y, x0, x1});
    for (const auto& [x0, x1] : lost) spans_.push_back({y, x0, x1});
  }
}

std::vector<Rect> ChangedParts::Cover() {
  std::sort(spans_.begin(), spans_.end(), [](const RowSpan& p, const RowSpan& q) {
    const int bp = BandOf(p.y), bq = BandOf(q.y);
    return bp != bq ? bp < bq : p.begin < q.begin;
  });
  std::vector<Rect> rects;
  int band = 0;
  for (const RowSpan& s : spans_) {
    if (!rects.empty() && BandOf(s.y) == band && s.begin <= rects.back().Right + kJoinGap) {
      Rect& r = rects.back();
      r = {r.Left, std::min(r.Top, s.y), std::max(r.Right, s.end), std::max(r.Bottom, s.y + 1)};
      continue;
    }
    band = BandOf(s.y);
    rects.push_back({s.begin, s.y, s.end, s.y + 1});
  }
  return rects;
}

}  // namespace tockel
