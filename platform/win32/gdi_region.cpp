/*
 * Builds one GDI region from rectangles by packing them into an RGNDATA buffer for a single
 * ExtCreateRegion call.
 */
#include "platform/win32/gdi_region.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tockel::platform {

HRGN RegionOfRects(std::span<const Rect> rects) {
  // The buffer is sized for every rectangle; the empty ones skipped below only leave unused space
  // at its end.
  std::vector<std::byte> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  auto* out = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
  DWORD count = 0;
  RECT bounds{0, 0, 0, 0};
  for (const Rect& r : rects) {
    if (r.Left >= r.Right || r.Top >= r.Bottom) continue;
    out[count] = RECT{r.Left, r.Top, r.Right, r.Bottom};
    // bounds starts from the first kept rectangle, not from 0,0: for {10,10,20,20} alone it is
    // {10,10,20,20}, where a union with a zero rectangle would stretch it to the origin.
    bounds = count == 0 ? out[count]
                        : RECT{std::min<LONG>(bounds.left, r.Left), std::min<LONG>(bounds.top, r.Top),
                               std::max<LONG>(bounds.right, r.Right), std::max<LONG>(bounds.bottom, r.Bottom)};
    ++count;
  }
  if (count == 0) return ::CreateRectRgn(0, 0, 0, 0);
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = count;
  header->nRgnSize = count * static_cast<DWORD>(sizeof(RECT));
  header->rcBound = bounds;
  const auto size = static_cast<DWORD>(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
  return ::ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(data.data()));
}

}  // namespace tockel::platform
