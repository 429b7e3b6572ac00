// The help window on fakes of the desktop: its layout, what creation builds,
// how the picture is stacked, the logo wave step by step, and the key table,
// mouse and menu acting on a real clock window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/clock_window.h"
#include "program_run.h"
#include "help/help_window.h"
#include "help/round_panel.h"

namespace tockel {
namespace {

using namespace fakes;
using platform::MouseButton;

constexpr Color kLightBlue = MakeColor(0, 136, 255);
constexpr Color kDarkBlue = MakeColor(0, 0, 170);

class HelpWindowTest : public testing::Test {
 protected:
  ClockWindow& clock() { return run.clock(); }
  HelpWindow& help() { return run.help(); }
  FakeWindow& clock_window() { return run.clock_window(); }
  FakeWindow& help_window() { return run.help_window(); }
  FakeTimer& wave_timer() { return run.wave_timer(); }
  FakeMenu& help_menu() { return run.help_menu(); }
  const Picture& logo_source() { return help().LogoSource(); }
  const Canvas& logo() { return help().Logo(); }

  char Type(char k) { return run.TypeInHelp(k); }
  std::vector<Color> LogoPixels() {
    std::vector<Color> px;
    for (int y = 0; y < logo().Height(); ++y)
      for (int x = 0; x < logo().Width(); ++x) px.push_back(logo().Pixel(x, y));
    return px;
  }

  ProgramRun run;
  FakeDesktop& desktop = run.desktop;
  FixedClock& clock_time = run.time;
  MemoryStore& store = run.store;
};

// Row y of the logo shows source row y moved right by offset, as far as it
// lies inside the logo's 225 columns.
void ExpectRowShifted(const Picture& logo, const Picture& source, int y, int offset) {
  int compared = 0;
  for (int x = 0; x < HelpWindow::kLogoSourceWidth; ++x) {
    const int tx = x + offset;
    if (tx < 0 || tx >= logo.Width()) continue;
    ASSERT_EQ(logo.Pixel(tx, y), source.Pixel(x, y)) << "row " << y << " offset " << offset << " source column " << x;
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

TEST_F(HelpWindowTest, ComesUpHiddenAndCentresOnlyTheFirstTime) {
  const WindowOptions& o = help_window().options;
  EXPECT_EQ(o.width, 340);
  EXPECT_EQ(o.height, 294);
  EXPECT_FALSE(o.apply_opacity);
  EXPECT_EQ(o.key_color, kKeyColor);
  EXPECT_EQ(o.class_name, "TForm2");
  EXPECT_FALSE(help().Visible());

  const int presents = help_window().presents;
  clock().OnShowHelp();
  EXPECT_TRUE(help().Visible());
  EXPECT_EQ(help_window().left, (1280 - 340) / 2);
  EXPECT_EQ(help_window().top, (1024 - 294) / 2);
  EXPECT_EQ(help_window().presents, presents + 1);
  EXPECT_EQ(help_window().presented, &help().Frame());

  // A drag: the desktop moves the window and reports it.
  help_window().left = 100, help_window().top = 50;
  help().Moved(100, 50);
  Type(27);
  EXPECT_FALSE(help().Visible());
  clock().OnShowHelp();
  EXPECT_TRUE(help().Visible());
  EXPECT_EQ(help_window().left, 100);
  EXPECT_EQ(help_window().top, 50);
}

TEST_F(HelpWindowTest, CreationBuildsTableLogoLabelAndPanel) {
  ASSERT_NE(help().Wave(), nullptr);
  EXPECT_EQ(help().Wave()->Size(), 105);
  EXPECT_FALSE(help().WaveOn());
  EXPECT_EQ(help().WavePhase(), 0);
  EXPECT_EQ(help_window().presented, &help().Frame());

  // The logo: the source one to one through the control's 220 x 164; the
  // five columns beyond keep the background.
  ASSERT_EQ(logo().Width(), 225);
  ASSERT_EQ(logo().Height(), 153);
  for (int y = 0; y < 153; ++y) {
    ExpectRowShifted(logo(), logo_source(), y, 0);
    for (int x = 220; x < 225; ++x) ASSERT_EQ(logo().Pixel(x, y), kDarkBlue) << x << "," << y;
  }

  // The label: every non-empty line at its own 10-pixel row, left-aligned,
  // in the light-blue pixel font on dark blue.
  const auto& label = dynamic_cast<const FakeCanvas&>(help().Text().Canvas());
  EXPECT_EQ(label.Width(), 320);
  EXPECT_EQ(label.Height(), 200);
  EXPECT_EQ(label.Pixel(0, 0), kDarkBlue);
  EXPECT_EQ(label.Pixel(319, 199), kDarkBlue);
  std::vector<std::string> drawn(19);
  for (const auto& t : label.texts) {
    ASSERT_EQ(t.x, 0);
    ASSERT_EQ(t.y % 10, 0);
    ASSERT_LT(t.y / 10, 19);
    EXPECT_EQ(t.font.family, "Commodore 64 Pixeled");
    EXPECT_EQ(t.font.pixel_size, 10);
    EXPECT_EQ(t.font.color, kLightBlue);
    EXPECT_EQ(t.align, platform::TextAlign::Left);
    drawn[static_cast<std::size_t>(t.y / 10)] = t.text;
  }
  for (std::size_t i = 0; i < 19; ++i) EXPECT_EQ(drawn[i], kHelpText[i]) << "line " << i + 1;

  // The backdrop: all yellow, then the panel outlined in black.
  const auto& backdrop = dynamic_cast<const FakeCanvas&>(help().Backdrop());
  ASSERT_EQ(backdrop.rectangles.size(), 1u);
  EXPECT_EQ(backdrop.rectangles[0].points, (std::vector<Point>{{0, 0}, {340, 294}}));
  EXPECT_EQ(backdrop.rectangles[0].brush, kKeyColor);
  ASSERT_EQ(backdrop.round_rects.size(), 1u);
  EXPECT_EQ(backdrop.round_rects[0].points, (std::vector<Point>{{0, 75}, {339, 293}}));
  EXPECT_EQ(backdrop.round_rects[0].pen, kBlack);
  EXPECT_EQ(backdrop.round_rects[0].brush, kLightBlue);
}

// The lines whose columns carry meaning, counted as the user reads them.
TEST(HelpText, LinesSitInTheirColumns) {
  struct Line {
    std::size_t line;
    std::size_t leading_spaces;
    const char* text;
  };
  const Line lines[] = {
      {3, 31, "Tockel"},   {4, 35, "v1.1 "},     {5, 32, "9/23/05"}, {6, 7, "c64+PC"},
      {7, 23, "o : toggle ontop              "}, {8, 2, "h : toggle help      [ : smaller"},
      {9, 2, "t : toggle time      ] : bigger"},   {10, 2, "z or - : dimmer    ESC : close"},
      {11, 2, "x or + : brighter    c : time color"}, {13, 15, "Members: "},
  };
  for (const Line& l : lines)
    EXPECT_EQ(kHelpText[l.line - 1], std::string(l.leading_spaces, ' ') + l.text) << "line " << l.line;
  for (std::size_t i : {0u, 1u, 11u, 16u}) EXPECT_EQ(kHelpText[i], "") << "line " << i + 1;
  // The credits: two captions at columns 9 and 23, each name under its caption.
  EXPECT_EQ(kHelpText[17].find("Code:"), 9u);
  EXPECT_EQ(kHelpText[17].find("Quolmi logo:"), 23u);
  EXPECT_EQ(kHelpText[18].find("Quolmi"), 9u);
  EXPECT_EQ(kHelpText[18].rfind("Quolmi"), 23u);
}

TEST_F(HelpWindowTest, PictureStacksBackdropLabelAndLogoLettersOnly) {
  const Canvas& frame = help().Frame();
  ASSERT_EQ(frame.Width(), 340);
  ASSERT_EQ(frame.Height(), 294);
  // The logo leaves out its bottom-left pixel's colour, the background, and
  // never brings the key colour in itself.
  ASSERT_EQ(logo().Pixel(0, 152), kDarkBlue);
  int letters = 0;
  for (int y = 0; y < 153; ++y)
    for (int x = 0; x < 225; ++x) {
      const Color c = logo().Pixel(x, y);
      ASSERT_NE(c, kKeyColor) << x << "," << y;
      const Color under = y >= 84 ? kDarkBlue : kKeyColor;  // the label or the backdrop
      if (c == kDarkBlue) {
        ASSERT_EQ(frame.Pixel(x + 11, y), under) << x << "," << y;
      } else {
        ASSERT_EQ(frame.Pixel(x + 11, y), c) << x << "," << y;
        ++letters;
      }
    }
  EXPECT_GT(letters, 1000);
  // Below the logo the label shows, at (10, 84) and 320 x 200.
  EXPECT_EQ(frame.Pixel(10, 200), kDarkBlue);
  EXPECT_EQ(frame.Pixel(329, 283), kDarkBlue);
  EXPECT_EQ(frame.Pixel(9, 200), kKeyColor);     // the fake paints no panel fill
  EXPECT_EQ(frame.Pixel(330, 283), kKeyColor);
  EXPECT_EQ(frame.Pixel(200, 284), kKeyColor);
}

TEST_F(HelpWindowTest, FirstWaveStepShiftsEveryRowByItsTableEntry) {
  clock().OnShowHelp();
  EXPECT_FALSE(wave_timer().enabled);
  EXPECT_EQ(wave_timer().interval, 33);
  EXPECT_EQ(Type('W'), 0);
  EXPECT_TRUE(help().WaveOn());
  EXPECT_TRUE(wave_timer().enabled);

  const int presents = help_window().partial_presents;
  wave_timer().fire();
  EXPECT_EQ(help().WavePhase(), 1);
  // Only the logo's area goes to the screen again.
  EXPECT_EQ(help_window().partial_presents, presents + 1);
  EXPECT_EQ(help_window().last_changed, std::vector<Rect>{HelpWindow::kLogoBounds});
  // Redrawing the logo's area alone gives the picture a whole redraw gives.
  auto pixels = [&] {
    std::vector<Color> v;
    for (int y = 0; y < HelpWindow::kHeight; ++y)
      for (int x = 0; x < HelpWindow::kWidth; ++x) v.push_back(help().Frame().Pixel(x, y));
    return v;
  };
  const std::vector<Color> stepped = pixels();
  clock().OnShowHelp();  // showing composes the whole picture
  EXPECT_EQ(pixels(), stepped);
  // Row y uses entry (1 + y) mod 105; row 2's last source column falls off
  // the right edge, row 104 wraps to entry 0 (4.5 rounded to even).
  const struct {
    int row, offset;
  } rows[] = {{0, 5}, {1, 5}, {2, 6}, {103, 4}, {104, 4}, {105, 5}, {152, 6}};
  for (const auto& r : rows) ExpectRowShifted(logo(), logo_source(), r.row, r.offset);
  // Row 0 moved from 0 to 5: the columns it uncovered keep the unshifted copy.
  for (int x = 0; x < 5; ++x) EXPECT_EQ(logo().Pixel(x, 0), logo_source().Pixel(x, 0));
}

TEST_F(HelpWindowTest, PhaseWrapsAfterAFullPeriodAndNegativeOffsetsCutTheLeft) {
  Type('W');
  for (int i = 0; i < 105; ++i) help().OnWaveStep();
  EXPECT_EQ(help().WavePhase(), 0);
  // At phase 0 row y uses entry y: 12 at rows 21 .. 32, -3 at rows 73 .. 84.
  const struct {
    int row, offset;
  } rows[] = {{0, 4}, {21, 12}, {32, 12}, {73, -3}, {84, -3}, {104, 4}};
  for (const auto& r : rows) ExpectRowShifted(logo(), logo_source(), r.row, r.offset);
  help().OnWaveStep();
  EXPECT_EQ(help().WavePhase(), 1);
  ExpectRowShifted(logo(), logo_source(), 0, 5);
}

TEST_F(HelpWindowTest, WaveOffFreezesTheLogoAndOnResumesWhereItStopped) {
  clock().OnShowHelp();
  Type('W');
  help().OnWaveStep();
  help().OnWaveStep();
  Type('W');
  EXPECT_FALSE(help().WaveOn());
  EXPECT_FALSE(wave_timer().enabled);
  const std::vector<Color> frozen = LogoPixels();
  const int presents = help_window().presents, partial = help_window().partial_presents;
  help().OnWaveStep();  // a tick that was already on its way
  EXPECT_EQ(help().WavePhase(), 2);
  EXPECT_EQ(LogoPixels(), frozen);
  EXPECT_EQ(help_window().presents, presents);
  EXPECT_EQ(help_window().partial_presents, partial);

  // Hiding and showing keep it all.
  Type('h');
  clock().OnShowHelp();
  EXPECT_EQ(LogoPixels(), frozen);
  EXPECT_FALSE(wave_timer().enabled);

  Type('W');
  EXPECT_TRUE(wave_timer().enabled);
  // A hidden window's wave costs no wake-ups; shown again, it goes on.
  Type('h');
  EXPECT_TRUE(help().WaveOn());
  EXPECT_FALSE(wave_timer().enabled);
  clock().OnShowHelp();
  EXPECT_TRUE(wave_timer().enabled);
  help().OnWaveStep();
  EXPECT_EQ(help().WavePhase(), 3);
  ExpectRowShifted(logo(), logo_source(), 0, 6);  // entry 3
  ExpectRowShifted(logo(), logo_source(), 98, 3);  // entry 101
}

// The clock's state as a key finds it and leaves it; what a case leaves out
// is the clock's default.
struct ClockState {
  int opacity = 150, width = 239, color = 1;
  bool show_time = false, on_top = false;
};

struct KeyCase {
  char key;
  ClockState before, after;
};

TEST(HelpWindowKeys, ActOnTheClockInTableOrder) {
  const KeyCase cases[] = {
      {.key = 'z', .before = {.opacity = 20}, .after = {.opacity = 15}},
      {.key = '-', .before = {.opacity = 15}, .after = {.opacity = 15}}, // 20 first, then 15
      {.key = 'x', .before = {.opacity = 250}, .after = {.opacity = 255}},
      {.key = '+', .before = {.opacity = 255}, .after = {.opacity = 255}},
      {.key = 'q', .before = {.opacity = 15}, .after = {.opacity = 20}},
      {.key = 'C', .before = {.opacity = 255}, .after = {.opacity = 250}},
      {.key = '[', .before = {.width = 33}, .after = {.width = 32}},
      {.key = '[', .before = {.width = 45}, .after = {.width = 40}},
      {.key = ']', .before = {.width = 35}, .after = {.width = 38}},
      {.key = ']', .before = {.width = 910}, .after = {.width = 1000}},
      {.key = 'c', .before = {.color = 14}, .after = {.color = 15}},
      {.key = 'c', .before = {.color = 15}, .after = {.color = 0}},
      {.key = 't', .before = {}, .after = {.show_time = true}},
      {.key = 'o', .before = {}, .after = {.on_top = true}},
      {.key = 'o', .before = {.on_top = true}, .after = {}},
      {.key = 'T', .before = {}, .after = {}},
      {.key = 'O', .before = {.on_top = true}, .after = {.on_top = true}},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(std::string("key ") + k.key);
    MemoryStore start = StoreWith({{"AlphaBlendValue", k.before.opacity},
                                   {"width", k.before.width},
                                   {"height", k.before.width},
                                   {"timecolor", k.before.color},
                                   {"ShowTime", k.before.show_time},
                                   {"ontop", k.before.on_top}});
    ProgramRun key_run({.store = &start});
    ASSERT_EQ(key_run.clock().Width(), k.before.width);
    ASSERT_EQ(key_run.clock_window().on_top, k.before.on_top);
    const int frames = key_run.time.reads;
    EXPECT_EQ(key_run.TypeInHelp(k.key), 0);
    const ClockWindow& c = key_run.clock();
    EXPECT_EQ(c.Opacity(), k.after.opacity);
    EXPECT_EQ(key_run.clock_window().alpha, k.after.opacity);
    EXPECT_EQ(c.Width(), k.after.width);
    EXPECT_EQ(c.Height(), k.after.width);
    EXPECT_EQ(c.TimeColor(), k.after.color);
    EXPECT_EQ(c.ShowTime(), k.after.show_time);
    EXPECT_EQ(c.OnTop(), k.after.on_top);
    EXPECT_EQ(key_run.clock_window().on_top, k.after.on_top);
    EXPECT_EQ(key_run.time.reads, frames + 1) << "one frame per key";
  }
}

TEST_F(HelpWindowTest, EscapeAndHOnlyHideOtherCharactersChangeNothing) {
  for (const char k : {'\x1b', 'h', 'C', 'H', 'w', 'W'}) {
    SCOPED_TRACE(std::string("key ") + k);
    clock().OnShowHelp();
    const bool wave = help().WaveOn();
    const int frames = clock_time.reads;
    EXPECT_EQ(Type(k), 0);
    EXPECT_EQ(help().Visible(), k != '\x1b' && k != 'h');
    EXPECT_EQ(help().WaveOn(), k == 'W' ? !wave : wave);
    EXPECT_TRUE(clock_window().visible);
    EXPECT_EQ(desktop.quits, 0);
    EXPECT_EQ(clock().Opacity(), 150);
    EXPECT_EQ(clock().Width(), 239);
    EXPECT_EQ(clock().TimeColor(), 1);
    EXPECT_FALSE(clock().ShowTime());
    EXPECT_FALSE(clock().OnTop());
    EXPECT_EQ(clock_time.reads, frames + 1);
  }
}

TEST_F(HelpWindowTest, MouseDragsOrOpensTheMenuAtThePointer) {
  clock().OnShowHelp();
  help().MouseDown(MouseButton::Left, 30, 40);
  EXPECT_EQ(help_window().captures_released, 1);
  EXPECT_EQ(help_window().moves_started, 1);
  EXPECT_TRUE(help_menu().popups.empty());

  help().MouseDown(MouseButton::Right, 30, 40);
  EXPECT_EQ(help_window().captures_released, 2);
  EXPECT_EQ(help_window().moves_started, 1);
  ASSERT_EQ(help_menu().popups.size(), 1u);
  EXPECT_EQ(help_menu().popups[0], (Point{470 + 30, 365 + 40}));

  help().MouseDown(MouseButton::Middle, 30, 40);
  EXPECT_EQ(help_window().captures_released, 3);
  EXPECT_EQ(help_window().moves_started, 1);
  EXPECT_EQ(help_menu().popups.size(), 1u);
}

TEST_F(HelpWindowTest, MenuVisitsTheSiteOrQuitsTheClock) {
  ASSERT_EQ(help_menu().items.size(), 2u);
  EXPECT_EQ(help_menu().items[0].caption, "Visit quolmi.example.org");
  EXPECT_EQ(help_menu().items[1].caption, "Quit");
  help_menu().Click("Visit quolmi.example.org");
  EXPECT_EQ(desktop.opened, (std::vector<std::string>{"https://quolmi.example.org/tockel"}));
  EXPECT_EQ(desktop.quits, 0);
  help_menu().Click("Quit");
  EXPECT_EQ(desktop.quits, 1);
}

TEST_F(HelpWindowTest, QuitThatCannotSaveKeepsTheClockRunningAndSaysWhy) {
  store.fail_write = "width";
  platform::RunHandler(desktop, [&] { help_menu().Click("Quit"); });
  EXPECT_EQ(desktop.quits, 0);
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0], "Tockel: Failed to set data for 'width'");
}

TEST_F(HelpWindowTest, TheWindowManagersCloseHidesIt) {
  clock().OnShowHelp();
  desktop.events.at(1)->CloseRequested();
  EXPECT_FALSE(help().Visible());
  EXPECT_EQ(desktop.quits, 0);
}

TEST_F(HelpWindowTest, DoubleClickOpensTheSiteOnlyOnTheLogo) {
  const struct {
    int x, y;
    bool opens;
  } clicks[] = {{11, 0, true},   {235, 152, true}, {120, 80, true},  {10, 0, false},
                {236, 10, false}, {120, 153, false}, {200, 250, false}, {330, 5, false}};
  for (const auto& c : clicks) {
    desktop.opened.clear();
    help().DblClick(c.x, c.y);
    EXPECT_EQ(desktop.opened.size(), c.opens ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST(PaintRoundPanel, OuterColourFirstThenThePanelInsideTheLastColumnAndRow) {
  FakeCanvas image(50, 40);
  PaintRoundPanel(image, 6, 12, MakeColor(1, 2, 3), MakeColor(4, 5, 6));
  ASSERT_EQ(image.rectangles.size(), 1u);
  EXPECT_EQ(image.rectangles[0].points, (std::vector<Point>{{0, 0}, {50, 40}}));
  EXPECT_EQ(image.rectangles[0].pen, MakeColor(4, 5, 6));
  EXPECT_EQ(image.rectangles[0].brush, MakeColor(4, 5, 6));
  EXPECT_EQ(image.Pixel(49, 39), MakeColor(4, 5, 6));
  ASSERT_EQ(image.round_rects.size(), 1u);
  EXPECT_EQ(image.round_rects[0].points, (std::vector<Point>{{0, 12}, {49, 39}}));
  EXPECT_EQ(image.round_rects[0].pen, kBlack);
  EXPECT_EQ(image.round_rects[0].brush, MakeColor(1, 2, 3));
}

}  // namespace
}  // namespace tockel
