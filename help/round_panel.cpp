#include "help/round_panel.h"

namespace tockel {

void PaintRoundPanel(platform::Canvas& image, int corner_size, int panel_top, TColor panel_color, TColor outer_color) {
  const int w = image.Width();
  const int h = image.Height();
  image.Rectangle(TRect{0, 0, w, h}, outer_color, outer_color);
  image.RoundRect(TRect{0, panel_top, w - 1, h - 1}, corner_size, corner_size, clBlack, panel_color);
}

}  // namespace tockel
