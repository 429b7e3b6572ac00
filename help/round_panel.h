#pragma once
// The help window's backdrop: a rounded panel with a thin black outline on a
// field of one outer colour (the key colour, so everything outside the panel
// is see-through).

#include "platform/canvas.h"
#include "core/types.h"

namespace tockel {

// Paints the whole of image: OuterColor everywhere, then a panel from y =
// PanelTop down, outlined in black and filled with PanelColor, its corners
// rounded on a CornerSize x CornerSize ellipse. Right and bottom edges are
// exclusive, so the outline runs through column W - 2 and row H - 2 and the
// last column and row keep OuterColor.
void PaintRoundWindow(platform::Canvas& image, int CornerSize, int PanelTop, TColor PanelColor, TColor OuterColor);

}  // namespace tockel
