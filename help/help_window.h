#pragma once
// The help window: a rounded light-blue panel with the key list, version and
// credits in the pixel font, under the maker's logo, which a capital "W" makes
// ripple row by row along a sine table. It is a second keyboard front-end for
// the clock: its key commands change the clock window's state and redraw it.
//
// How its picture comes about:
// 1. Image1, the backdrop, holds the panel that PaintRoundWindow paints once.
// 2. Label1 holds the help text, drawn once on its own dark-blue bitmap.
// 3. Image3 is the logo picture, only ever read through its control size
//    220 x 164; Image2 is the logo the user sees, filled from Image3 at
//    creation and redrawn row by row at every wave step.
// 4. Compose stacks Image1, Label1 and Image2 (leaving out the logo's
//    background colour) into one window-sized picture for Present.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "clock/clock_window.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "wave/wave_table.h"

namespace tockel {

// The help text, one entry per line of the label, from its top. Columns count:
// the font's cells are 8 pixels wide, so leading spaces place the words.
inline constexpr std::array<std::string_view, 19> kHelpText = {
    "",
    "",
    "                               Tockel",
    "                                   v1.1 ",
    "                                9/23/05",
    "       c64+PC",
    "                       o : toggle ontop              ",
    "  h : toggle help      [ : smaller",
    "  t : toggle time      ] : bigger",
    "  z or - : dimmer    ESC : close",
    "  x or + : brighter    c : time color",
    "",
    "               Members: ",
    "               Quolmi",
    "",
    "",
    "",
    "         Code:         Quolmi logo:",
    "         Quolmi        Quolmi",
};

// A fixed-size label with an opaque background: its caption, broken into lines
// at CR LF, is drawn line by line from the top-left corner, each line one font
// height (the font's pixel size) below the one before, left-aligned and
// clipped to the label. Every change repaints it.
class TLabel {
 public:
  TLabel(platform::Graphics& graphics, int width, int height);

  void SetFont(const platform::FontSpec& font);
  // The background colour.
  void SetColor(TColor color);
  void SetCaption(std::string caption);

  const platform::FontSpec& Font() const { return font_; }
  TColor Color() const { return color_; }
  const std::string& Caption() const { return caption_; }
  const platform::Canvas& Canvas() const { return *canvas_; }

 private:
  void Paint();

  std::unique_ptr<platform::Canvas> canvas_;
  platform::FontSpec font_;
  TColor color_ = clBlack;
  std::string caption_;
};

class TForm2 : public platform::Form, public HelpWindowLink {
 public:
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 294;
  // Client-area bounds of the components that show (right, bottom exclusive).
  static constexpr TRect kLabel1Bounds{10, 84, 330, 284};
  static constexpr TRect kImage2Bounds{11, 0, 236, 153};
  // The logo control's size: every copy from the logo picture is bounded by
  // it, not by the picture's own 235 x 176.
  static constexpr int kImage3Width = 220;
  static constexpr int kImage3Height = 164;
  // Panel fill and text; the label's background, which is also the logo's.
  static constexpr TColor kLightBlue = RGB(0, 136, 255);
  static constexpr TColor kDarkBlue = RGB(0, 0, 170);

  // The stored layout: 340 x 294, borderless, see-through and click-through
  // on yellow, no opacity, hidden, centred on the screen when first shown.
  static Layout StoredLayout();

  // Makes the window (hidden) and its components; FormCreate then fills them.
  // Both references must outlive the help window. Throws what loading the
  // logo picture throws.
  TForm2(ClockServices& services, TtockelFORM& tockelFORM);
  ~TForm2() override;

  // Builds the wave table, prepares the logo, the label and the backdrop, and
  // presents the composed picture.
  void FormCreate();

  // Event handlers.
  void FormKeyPress(char& key);
  void FormMouseDown(platform::MouseButton button, int x, int y);
  void Image2DblClick();
  void VisitSite1Click();
  void Close1Click();
  // One wave step: every logo row redrawn one table entry further on.
  void JvTimer1Timer();

  // HelpWindowLink: what the clock window asks of the help window. Showing
  // presents the current picture; hiding resets nothing.
  void Show() override;
  void Hide() override;
  bool Visible() const override;

  // WindowEvents.
  void KeyPress(char& key) override { FormKeyPress(key); }
  void MouseDown(platform::MouseButton b, int x, int y) override { FormMouseDown(b, x, y); }
  // Only a double-click on the logo's bounds does something.
  void DblClick(int x, int y) override;
  void Activated() override {}

  // The window-sized picture last given to Present.
  const platform::Canvas& Frame() const { return *frame_; }

  // State. WavePhase is the table index the logo's top row used at the last
  // wave step, always within 0 .. WaveTable->Size - 1.
  std::int32_t WavePhase = 0;
  bool WaveOn = false;
  // Built by FormCreate; the help window lives as long as the program, and
  // so does its table.
  std::unique_ptr<Sinus> WaveTable;

  // Components.
  std::unique_ptr<platform::Picture> Image3;
  std::unique_ptr<platform::Canvas> Image1;
  std::unique_ptr<platform::Canvas> Image2;
  TLabel Label1;


 private:
  // Stacks the components into frame_ in their painting order and presents it.
  void Compose();
  void DrawLogo();
  void RecomposeLogoArea();
  // The wave timer runs while the wave is on and the window is shown.
  void UpdateWaveTimer();

  TtockelFORM& tockelFORM_;
  std::string site_url_;
  std::unique_ptr<platform::Canvas> frame_;
  // What lies under the logo: the backdrop and the label within Image2's
  // bounds, kept from the last whole composition for the wave's steps.
  std::unique_ptr<platform::Canvas> under_logo_;
  std::unique_ptr<platform::Timer> JvTimer1;
  std::unique_ptr<platform::PopupMenu> PopupMenu1;
};

}  // namespace tockel
