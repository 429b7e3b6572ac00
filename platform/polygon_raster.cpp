#include "platform/polygon_raster.h"

#include <algorithm>
#include <cstdint>

namespace tockel::platform {

namespace {

using Wide = __int128;

// A rational number num / den with den > 0.
struct Ratio {
  Wide num, den;
};

bool Less(const Ratio& a, const Ratio& b) { return a.num * b.den < b.num * a.den; }

Wide FloorDiv(Wide a, Wide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
Wide CeilDiv(Wide a, Wide b) { return -FloorDiv(-a, b); }

// Where the line through a and b is at height Y / 2 (Y in half pixels).
Ratio XAtHalf(TPoint a, TPoint b, Wide Y) {
  Wide num = Wide{2} * a.X * (Wide{b.Y} - a.Y) + (Y - Wide{2} * a.Y) * (Wide{b.X} - a.X);
  Wide den = Wide{2} * (Wide{b.Y} - a.Y);
  if (den < 0) num = -num, den = -den;
  return {num, den};
}

}  // namespace

PolygonRaster::PolygonRaster(std::span<const TPoint> points) : points_(points.begin(), points.end()) {
  if (points_.empty()) return;
  bounds_ = {points_[0].X, points_[0].Y, points_[0].X, points_[0].Y};
  for (const TPoint& p : points_)
    bounds_ = {std::min(bounds_.Left, p.X), std::min(bounds_.Top, p.Y), std::max(bounds_.Right, p.X),
               std::max(bounds_.Bottom, p.Y)};
  ++bounds_.Right;
  ++bounds_.Bottom;
}

void PolygonRaster::Row(int y, std::vector<std::pair<int, int>>& spans) const {
  spans.clear();
  const std::size_t n = points_.size();
  if (n == 0 || y < bounds_.Top || y >= bounds_.Bottom) return;
  auto add = [&](Wide first, Wide last) {  // columns first .. last, inclusive
    first = std::max<Wide>(first, bounds_.Left);
    last = std::min<Wide>(last, bounds_.Right - 1);
    if (first <= last) spans.emplace_back(static_cast<int>(first), static_cast<int>(last) + 1);
  };

  // The inside: centres between pairs of edge crossings of the row's centre line.
  std::vector<Ratio> crossings;
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint a = points_[i], b = points_[(i + 1) % n];
    if (a.Y == b.Y || y < std::min(a.Y, b.Y) || y >= std::max(a.Y, b.Y)) continue;
    crossings.push_back(XAtHalf(a, b, Wide{2} * y));
  }
  std::sort(crossings.begin(), crossings.end(), Less);
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
    add(CeilDiv(crossings[i].num, crossings[i].den), FloorDiv(crossings[i + 1].num, crossings[i + 1].den));

  // The outline: the pixels whose squares each edge passes through in this row.
  for (std::size_t i = 0; i < n; ++i) {
    const TPoint a = points_[i], b = points_[(i + 1) % n];
    if (y < std::min(a.Y, b.Y) || y > std::max(a.Y, b.Y)) continue;
    if (a.Y == b.Y) {
      add(std::min(a.X, b.X), std::max(a.X, b.X));
      continue;
    }
    // The edge between heights y - 1/2 and y + 1/2, within its own ends.
    const Wide from = std::max<Wide>(Wide{2} * y - 1, Wide{2} * std::min(a.Y, b.Y));
    const Wide to = std::min<Wide>(Wide{2} * y + 1, Wide{2} * std::max(a.Y, b.Y));
    Ratio lo = XAtHalf(a, b, from), hi = XAtHalf(a, b, to);
    if (Less(hi, lo)) std::swap(lo, hi);
    // Squares [x - 1/2, x + 1/2] that meet [lo, hi].
    add(CeilDiv(2 * lo.num - lo.den, 2 * lo.den), FloorDiv(2 * hi.num + hi.den, 2 * hi.den));
  }

  std::sort(spans.begin(), spans.end());
  std::size_t out = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (out > 0 && spans[i].first <= spans[out - 1].second)
      spans[out - 1].second = std::max(spans[out - 1].second, spans[i].second);
    else
      spans[out++] = spans[i];
  }
  spans.resize(out);
}

}  // namespace tockel::platform
