#pragma once
// A GDI region made of rectangles, for a canvas's clip and for the parts of a
// window to repaint.

#include <span>

#include "core/types.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

// The union of the rectangles (right and bottom exclusive; empty ones are
// left out), made in one call: a turning flag comes as dozens of small parts,
// and under Wine each GDI call is a trip to its server. An empty region when
// no rectangle has pixels; nullptr when GDI cannot make it. The caller
// deletes it with DeleteObject.
HRGN RegionOfRects(std::span<const Rect> rects);

}  // namespace tockel::platform
