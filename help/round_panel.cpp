/*
 * Two passes: the full-image rectangle uses outer_color as both pen and brush, so it leaves no
 * outline, and the black-outlined rounded panel then covers it from panel_top down.
 */
#include "help/round_panel.h"

namespace tockel {

void PaintRoundPanel(platform::Canvas& image, int corner_size, int panel_top, Color panel_color, Color outer_color) {
  const int w = image.Width();
  const int h = image.Height();
  image.Rectangle(Rect{0, 0, w, h}, outer_color, outer_color);
  image.RoundRect(Rect{0, panel_top, w - 1, h - 1}, corner_size, corner_size, kBlack, panel_color);
}

}  // namespace tockel
