#pragma once
// The help window's backdrop: a rounded panel with a thin black outline on a
// field of one outer colour (the key colour, so everything outside the panel
// is see-through).

#include "core/types.h"
#include "platform/canvas.h"

namespace tockel {

// Paints the whole of image: outer_color everywhere, then a panel from y =
// panel_top down, outlined in black and filled with panel_color, its corners
// rounded on a corner_size x corner_size ellipse. Right and bottom edges are
// exclusive, so the outline runs through column W - 2 and row H - 2 and the
// last column and row keep outer_color.
void PaintRoundPanel(platform::Canvas& image, int corner_size, int panel_top, Color panel_color, Color outer_color);

}  // namespace tockel
