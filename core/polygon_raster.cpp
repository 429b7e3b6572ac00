#include "core/polygon_raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tockel {

namespace {

// Coordinates this far from the origin keep every product below in 64 bits;
// beyond, the arithmetic takes 128 bits.
constexpr int kNarrow = 1 << 24;
__extension__ typedef __int128 Wide;

template <typename Int>
struct Ratio {  // num / den with den > 0
  Int num, den;
};

template <typename Int>
bool Less(const Ratio<Int>& a, const Ratio<Int>& b) {
  return a.num * b.den < b.num * a.den;
}

template <typename Int>
Int FloorDiv(Int a, Int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
// The same; at window sizes nearly every operand fits 32 bits, where a
// division takes a fraction of the time of a 64-bit one on many CPUs.
template <>
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 30;  // -a + b - 1 stays within 32 bits too
  if (a > -kLimit && a < kLimit && b < kLimit) {
    const auto a32 = static_cast<std::int32_t>(a), b32 = static_cast<std::int32_t>(b);
    return a32 >= 0 ? a32 / b32 : -((-a32 + b32 - 1) / b32);
  }
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
template <typename Int>
Int CeilDiv(Int a, Int b) {
  return -FloorDiv<Int>(-a, b);
}

// Where the line through a and b is at height Y / 2 (Y in half pixels).
template <typename Int>
Ratio<Int> XAtHalf(Point a, Point b, Int Y) {
  Int num = Int{2} * a.X * (Int{b.Y} - a.Y) + (Y - Int{2} * a.Y) * (Int{b.X} - a.X);
  Int den = Int{2} * (Int{b.Y} - a.Y);
  if (den < 0) num = -num, den = -den;
  return {num, den};
}

// Insertion sort: a row has a handful of crossings and spans.
template <typename T, typename Less>
void SmallSort(T* first, T* last, Less less) {
  for (T* i = first + 1; i < last; ++i)
    for (T* j = i; j > first && less(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
}

template <typename Int>
void RowSpans(const std::vector<Point>& points, const Rect& bounds, int y, std::vector<std::pair<int, int>>& spans) {
  const std::size_t n = points.size();
  auto add = [&](Int first, Int last) {  // columns first .. last, inclusive
    first = std::max<Int>(first, bounds.Left);
    last = std::min<Int>(last, bounds.Right - 1);
    if (first <= last) spans.emplace_back(static_cast<int>(first), static_cast<int>(last) + 1);
  };

  // The inside: centres between pairs of edge crossings of the row's centre line.
  constexpr std::size_t kFew = 16;
  Ratio<Int> few[kFew];
  std::vector<Ratio<Int>> many;
  Ratio<Int>* crossings = few;
  if (n > kFew) {
    many.resize(n);
    crossings = many.data();
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = points[i], b = points[(i + 1) % n];
    if (a.Y == b.Y || y < std::min(a.Y, b.Y) || y >= std::max(a.Y, b.Y)) continue;
    crossings[count++] = XAtHalf<Int>(a, b, Int{2} * y);
  }
  SmallSort(crossings, crossings + count, Less<Int>);
  for (std::size_t i = 0; i + 1 < count; i += 2)
    add(CeilDiv<Int>(crossings[i].num, crossings[i].den), FloorDiv<Int>(crossings[i + 1].num, crossings[i + 1].den));

  // The outline: the pixels whose squares each edge passes through in this row.
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = points[i], b = points[(i + 1) % n];
    if (y < std::min(a.Y, b.Y) || y > std::max(a.Y, b.Y)) continue;
    if (a.Y == b.Y) {
      add(std::min(a.X, b.X), std::max(a.X, b.X));
      continue;
    }
    // The edge between heights y - 1/2 and y + 1/2, within its own ends.
    const Int from = std::max<Int>(Int{2} * y - 1, Int{2} * std::min(a.Y, b.Y));
    const Int to = std::min<Int>(Int{2} * y + 1, Int{2} * std::max(a.Y, b.Y));
    Ratio<Int> lo = XAtHalf<Int>(a, b, from), hi = XAtHalf<Int>(a, b, to);
    if (Less(hi, lo)) std::swap(lo, hi);
    // Squares [x - 1/2, x + 1/2] that meet [lo, hi].
    add(CeilDiv<Int>(2 * lo.num - lo.den, 2 * lo.den), FloorDiv<Int>(2 * hi.num + hi.den, 2 * hi.den));
  }
}

}  // namespace

PolygonRaster::PolygonRaster(std::span<const Point> points) : points_(points.begin(), points.end()) {
  if (points_.empty()) return;
  bounds_ = {points_[0].X, points_[0].Y, points_[0].X, points_[0].Y};
  for (const Point& p : points_)
    bounds_ = {std::min(bounds_.Left, p.X), std::min(bounds_.Top, p.Y), std::max(bounds_.Right, p.X),
               std::max(bounds_.Bottom, p.Y)};
  narrow_ = bounds_.Left > -kNarrow && bounds_.Top > -kNarrow && bounds_.Right < kNarrow && bounds_.Bottom < kNarrow;
  ++bounds_.Right;
  ++bounds_.Bottom;
}

void PolygonRaster::KeepRows(int top, int bottom) {
  top = std::max(top, bounds_.Top);
  bottom = std::max(top, std::min(bottom, bounds_.Bottom));
  first_.clear();
  kept_.clear();
  std::vector<std::pair<int, int>> spans;
  for (int y = top; y < bottom; ++y) {
    first_.push_back(kept_.size());
    WorkOutRow(y, spans);
    kept_.insert(kept_.end(), spans.begin(), spans.end());
  }
  first_.push_back(kept_.size());
  kept_top_ = top;
}

void PolygonRaster::Row(int y, std::vector<std::pair<int, int>>& spans) const {
  spans.clear();
  if (points_.empty() || y < bounds_.Top || y >= bounds_.Bottom) return;
  if (y >= kept_top_ && static_cast<std::size_t>(y - kept_top_) + 1 < first_.size()) {
    const auto i = static_cast<std::size_t>(y - kept_top_);
    spans.assign(kept_.begin() + static_cast<std::ptrdiff_t>(first_[i]),
                 kept_.begin() + static_cast<std::ptrdiff_t>(first_[i + 1]));
    return;
  }
  WorkOutRow(y, spans);
}

void PolygonRaster::WorkOutRow(int y, std::vector<std::pair<int, int>>& spans) const {
  spans.clear();
  if (narrow_)
    RowSpans<std::int64_t>(points_, bounds_, y, spans);
  else
    RowSpans<Wide>(points_, bounds_, y, spans);
  SmallSort(spans.data(), spans.data() + spans.size(), std::less<>());
  std::size_t out = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (out > 0 && spans[i].first <= spans[out - 1].second)
      spans[out - 1].second = std::max(spans[out - 1].second, spans[i].second);
    else
      spans[out++] = spans[i];
  }
  spans.resize(out);
}

}  // namespace tockel
