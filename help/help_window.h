#pragma once
// The help window: a rounded light-blue panel with the key list, version and
// credits in the pixel font, under the maker's logo, which a capital "W" makes
// ripple row by row along a sine table. It is a second keyboard for the
// clock: its key commands run the clock's steps and redraw it.
//
// How its picture comes about:
// 1. backdrop_ holds the panel that PaintRoundPanel paints once.
// 2. text_ holds the help text, drawn once on its own dark-blue bitmap.
// 3. logo_source_ is the logo picture, only ever read through the logo's
//    control size 220 x 164; logo_ is the logo the user sees, filled from the
//    source at creation and redrawn row by row at every wave step.
// 4. Compose stacks the backdrop, the text and the logo (leaving out the
//    logo's background colour) into one window-sized picture for Present.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "clock/clock_control.h"
#include "clock/pixel_font.h"
#include "core/key_table.h"
#include "help/text_label.h"
#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/top_level_window.h"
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

// The help window's key commands, in the order they run. All but Hide,
// ToggleWave and ConsumeKey act on the clock.
enum class HelpKeyStep {
  Hide,
  NextTimeColor,
  ToggleTime,
  ClampOpacity,
  Dimmer,
  Brighter,
  Smaller,
  Bigger,
  ToggleOnTop,
  ApplyOnTop,
  ToggleWave,
  ConsumeKey,
  RedrawClock,
};

// Every typed character runs through every row; the comparisons are exact, so
// case matters.
inline constexpr std::array<KeyRow<HelpKeyStep>, 14> kHelpKeyTable = {{
    {"\x1b", HelpKeyStep::Hide},  // closing a secondary window only hides it
    {"c", HelpKeyStep::NextTimeColor},
    {"h", HelpKeyStep::Hide},
    {"t", HelpKeyStep::ToggleTime},
    {"", HelpKeyStep::ClampOpacity},
    {"z-", HelpKeyStep::Dimmer},
    {"x+", HelpKeyStep::Brighter},
    {"[", HelpKeyStep::Smaller},
    {"]", HelpKeyStep::Bigger},
    {"o", HelpKeyStep::ToggleOnTop},
    {"", HelpKeyStep::ApplyOnTop},
    {"W", HelpKeyStep::ToggleWave},
    {"", HelpKeyStep::ConsumeKey},
    {"", HelpKeyStep::RedrawClock},
}};

class HelpWindow : public platform::TopLevelWindow, public HelpWindowLink {
 public:
  static constexpr int kWidth = 340;
  static constexpr int kHeight = 294;
  // Client-area bounds of the parts that show (right, bottom exclusive).
  static constexpr Rect kTextBounds{10, 84, 330, 284};
  static constexpr Rect kLogoBounds{11, 0, 236, 153};
  // The logo control's size: every copy from the logo picture is bounded by
  // it, not by the picture's own 235 x 176.
  static constexpr int kLogoSourceWidth = 220;
  static constexpr int kLogoSourceHeight = 164;
  // Panel fill and text; the label's background, which is also the logo's.
  static constexpr Color kLightBlue = MakeColor(0, 136, 255);
  static constexpr Color kDarkBlue = MakeColor(0, 0, 170);
  // About thirty wave steps a second.
  static constexpr int kWaveIntervalMs = 33;

  // The stored layout: 340 x 294, borderless, see-through and click-through
  // on yellow, no opacity, hidden, centred on the clock's monitor when first shown.
  static Layout StoredLayout();

  // Makes the window (hidden) and its parts; Create then fills them. The
  // desktop and the clock must outlive the help window. Throws what loading
  // the logo picture throws.
  HelpWindow(platform::Desktop& desktop, ClockControl& clock, std::string site_url);
  ~HelpWindow() override;

  // What the window works with besides the clock, wired by the program: the
  // right-click menu and the wave's timer (stopped until the wave runs).
  void SetMenu(platform::PopupMenu* menu) { menu_ = menu; }
  void SetWaveTimer(platform::Timer* timer);

  // Builds the wave table, prepares the logo, the label and the backdrop, and
  // presents the composed picture.
  void Create();

  // Handlers of the menu items and the wave timer.
  void OnVisitSite();
  void OnQuit();
  // One wave step: every logo row redrawn one table entry further on.
  void OnWaveStep();

  // HelpWindowLink: what the clock window asks of the help window. Showing
  // presents the current picture; hiding resets nothing.
  void Show() override;
  void Hide() override;
  bool Visible() const override;

  // WindowEvents.
  void KeyPress(char& key) override;
  void MouseDown(platform::MouseButton button, int x, int y) override;
  // Only a double-click on the logo's bounds opens the site.
  void DblClick(int x, int y) override;
  void Activated() override {}
  // The window manager's close hides the window, as Escape does.
  void CloseRequested() override { Hide(); }

  // The window-sized picture last given to Present.
  const platform::Canvas& Frame() const { return *frame_; }
  const TextLabel& Text() const { return text_; }
  const platform::Canvas& Logo() const { return *logo_; }
  const platform::Picture& LogoSource() const { return *logo_source_; }
  const platform::Canvas& Backdrop() const { return *backdrop_; }
  // Null until Create has run.
  const WaveTable* Wave() const { return wave_.get(); }
  bool WaveOn() const { return wave_on_; }
  // The table index the logo's top row used at the last wave step, always
  // within 0 .. Wave()->Size() - 1.
  std::int32_t WavePhase() const { return wave_phase_; }

 private:
  bool RunKeyStep(HelpKeyStep step, char& key);
  // Stacks the parts into frame_ in their painting order and presents it.
  void Compose();
  void DrawLogo();
  void RecomposeLogoArea();
  // The wave timer runs while the wave is on and the window is shown.
  void UpdateWaveTimer();

  ClockControl& clock_;
  std::string site_url_;
  std::unique_ptr<platform::Picture> logo_source_;
  std::unique_ptr<platform::Canvas> backdrop_;
  std::unique_ptr<platform::Canvas> logo_;
  TextLabel text_;
  std::unique_ptr<platform::Canvas> frame_;
  // What lies under the logo: the backdrop and the label within the logo's
  // bounds, kept from the last whole composition for the wave's steps.
  std::unique_ptr<platform::Canvas> under_logo_;
  // Built by Create; the help window lives as long as the program, and so
  // does its table.
  std::unique_ptr<WaveTable> wave_;
  bool wave_on_ = false;
  std::int32_t wave_phase_ = 0;
  platform::Timer* wave_timer_ = nullptr;
  platform::PopupMenu* menu_ = nullptr;
};

}  // namespace tockel
