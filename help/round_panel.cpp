#include "help/round_panel.h"

namespace tockel {

void PaintRoundWindow(platform::Canvas& image, int CornerSize, int PanelTop, TColor PanelColor, TColor OuterColor) {
  const int W = image.Width();
  const int H = image.Height();
  image.Rectangle(TRect{0, 0, W, H}, OuterColor, OuterColor);
  image.RoundRect(TRect{0, PanelTop, W - 1, H - 1}, CornerSize, CornerSize, clBlack, PanelColor);
}

}  // namespace tockel
