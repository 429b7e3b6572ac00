#pragma once
// What the pixel canvases of every platform share: the clip that limits
// drawing to a frame's changed parts, and the whole-pixel scaling rule, so
// that every platform draws the same pixels.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/types.h"

namespace tockel {

// The intersection of r with [0, w) x [0, h), or an empty rectangle.
inline Rect IntersectWithin(const Rect& r, int w, int h) {
  const Rect c{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, w), std::min(r.Bottom, h)};
  if (c.Left >= c.Right || c.Top >= c.Bottom) return {};
  return c;
}

// The source pixel under the centre of destination pixel d, for a span of
// dst_len pixels showing src_len source pixels: whole pixels, nothing blended.
inline int SourceIndex(std::int64_t d, std::int64_t dst_len, std::int64_t src_len) {
  return static_cast<int>(((2 * d + 1) * src_len) / (2 * dst_len));
}

// Calls f(y, held) for each row that one of the parts holds, top to bottom,
// with the parts that hold row y: a row's work is then done once however
// many parts share it. parts is reordered; held is scratch space.
template <typename F>
void ForEachRowOfParts(std::vector<Rect>& parts, std::vector<Rect>& held, F&& f) {
  std::sort(parts.begin(), parts.end(), [](const Rect& a, const Rect& b) { return a.Top < b.Top; });
  held.clear();
  std::size_t next = 0;
  int y = parts.empty() ? 0 : parts.front().Top;
  while (next < parts.size() || !held.empty()) {
    if (held.empty()) y = std::max(y, parts[next].Top);  // rows no part holds
    while (next < parts.size() && parts[next].Top <= y) {
      if (parts[next].Top < parts[next].Bottom) held.push_back(parts[next]);
      ++next;
    }
    if (!held.empty()) f(y, std::span<const Rect>(held));
    ++y;
    std::erase_if(held, [y](const Rect& k) { return k.Bottom <= y; });
  }
}

// A canvas's clip: the parts drawing may touch, or everything when unset.
class CanvasClip {
 public:
  void Set(std::span<const Rect> parts) {
    active_ = true;
    parts_.assign(parts.begin(), parts.end());
  }
  void Reset() {
    active_ = false;
    parts_.clear();
  }
  bool Active() const { return active_; }
  std::span<const Rect> Parts() const { return parts_; }

  // Calls f with each non-empty part of r that lies inside a w x h canvas and
  // inside the clip.
  template <typename F>
  void ForEachPart(const Rect& r, int w, int h, F&& f) const {
    const Rect k = IntersectWithin(r, w, h);
    if (k.Right == 0) return;
    if (!active_) {
      f(k);
      return;
    }
    for (const Rect& c : parts_) {
      const Rect p{std::max(k.Left, c.Left), std::max(k.Top, c.Top), std::min(k.Right, c.Right),
                   std::min(k.Bottom, c.Bottom)};
      if (p.Left < p.Right && p.Top < p.Bottom) f(p);
    }
  }

 private:
  bool active_ = false;
  std::vector<Rect> parts_;
};

}  // namespace tockel
