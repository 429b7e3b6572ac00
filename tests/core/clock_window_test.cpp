// The clock window's commands, mouse, menu, tray and timer, run on fakes of
// the desktop: what each key does to opacity, size, switches and colour, in
// the order the window applies them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>

#include "clock/clock_window.h"
#include "fakes.h"
#include "test_files.h"

namespace tockel {
namespace {

using namespace fakes;
using platform::MouseButton;

struct FakeHelp : HelpWindowLink {
  void Show() override { visible = true, ++shows; }
  void Hide() override { visible = false; }
  bool Visible() const override { return visible; }
  bool visible = false;
  int shows = 0;
};

class ClockWindowTest : public testing::Test {
 protected:
  ClockWindowTest() {
    g_runtime_dir = scratch.path() + "/";
    clock.Set(22, 10, 30);
    form = std::make_unique<TtockelFORM>(services);
    form->SetHelpWindow(&help);
    form->FormCreate();
    form->ShowAtStart();
  }
  ~ClockWindowTest() override {
    form.reset();
  }

  FakeWindow& window() { return *desktop.windows.at(0); }
  void Type(const std::string& keys) {
    for (char k : keys) form->FormKeyPress(k);
  }

  testing_files::ScratchDir scratch;  // the runtime directory, removed last
  FakeDesktop desktop;
  FixedClock clock{0};
  FakeFontTable fonts;
  MemoryStore store;
  ClockServices services{desktop, clock, fonts, store, &RuntimeDir, "https://quolmi.example.org/tockel"};
  FakeHelp help;
  std::unique_ptr<TtockelFORM> form;
};

TEST_F(ClockWindowTest, ComesUpSquaredAtTheStoredPlace) {
  EXPECT_EQ(form->Width(), 239);
  EXPECT_EQ(form->Height(), 239);
  EXPECT_EQ(window().width, 239);
  EXPECT_EQ(window().height, 239);
  EXPECT_EQ(window().left, 386);
  EXPECT_EQ(window().top, 246);
  EXPECT_EQ(window().alpha, 150);
  EXPECT_TRUE(window().options.alpha_blend);
  EXPECT_EQ(window().options.transparent_color, clYellow);
  EXPECT_FALSE(window().on_top);
  EXPECT_TRUE(window().visible);
  ASSERT_NE(desktop.tray, nullptr);
  EXPECT_EQ(desktop.tray->hint, "22:10");
}

struct OpacityCase {
  int start;
  const char* keys;
  int expected;
};

TEST_F(ClockWindowTest, OpacityIsClampedBeforeEachChange) {
  const OpacityCase cases[] = {
      {150, "z", 145}, {150, "-", 145}, {150, "x", 155}, {150, "+", 155},
      {20, "z", 15},   {20, "zz", 15},  {15, "x", 25},   {15, "q", 20},
      {250, "x", 255}, {250, "xx", 255}, {255, "z", 245}, {255, "Z", 250},
      {0, "1", 20},    {3, "z", 15},
  };
  for (const auto& c : cases) {
    form->SetAlphaBlendValue(static_cast<std::uint8_t>(c.start));
    Type(c.keys);
    EXPECT_EQ(form->AlphaBlendValue(), c.expected) << c.start << " then \"" << c.keys << "\"";
    EXPECT_EQ(window().alpha, c.expected);
  }
}

struct SizeCase {
  int start;
  char key;
  int expected;
};

TEST_F(ClockWindowTest, SizeStepsRoundHalvesToEvenAndStayInLimits) {
  const SizeCase cases[] = {
      {239, ']', 263}, {239, '[', 215}, {32, '[', 32},    {35, '[', 32},   {35, ']', 38},
      {45, '[', 40},   {45, ']', 50},   {910, ']', 1000}, {1000, ']', 1000}, {1000, '[', 900},
  };
  for (const auto& c : cases) {
    form->SetWidth(c.start);
    ASSERT_EQ(form->Height(), c.start);
    char k = c.key;
    form->FormKeyPress(k);
    EXPECT_EQ(form->Width(), c.expected) << c.start << " " << c.key;
    EXPECT_EQ(form->Height(), c.expected);
    EXPECT_EQ(window().width, c.expected);
    EXPECT_EQ(window().height, c.expected);
  }
}

TEST_F(ClockWindowTest, ResizeRuleSquaresAndLimitsWhateverTheDesktopAsks) {
  const struct {
    int w, h, expected;
  } cases[] = {{2000, 500, 1000}, {10, 10, 32}, {300, 20, 300}, {20, 300, 32}, {500, 2000, 500}};
  for (const auto& c : cases) {
    desktop.events.at(0)->Resized(c.w, c.h);
    EXPECT_EQ(form->Width(), c.expected) << c.w << "x" << c.h;
    EXPECT_EQ(form->Height(), c.expected) << c.w << "x" << c.h;
  }
}

TEST_F(ClockWindowTest, TimeColourCyclesThroughSixteen) {
  const struct {
    int start, expected;
  } cases[] = {{1, 2}, {14, 15}, {15, 0}, {40, 0}, {-3, -2}};
  for (const auto& c : cases) {
    form->render.TimeColor = c.start;
    Type("c");
    EXPECT_EQ(form->render.TimeColor, c.expected) << c.start;
  }
}

TEST_F(ClockWindowTest, SwitchesFlipAndStayOnTopFollowsEveryKey) {
  Type("t");
  EXPECT_TRUE(form->render.ShowTime);
  Type("t");
  EXPECT_FALSE(form->render.ShowTime);

  Type("o");
  EXPECT_TRUE(form->OnTop);
  EXPECT_TRUE(window().on_top);
  Type("o");
  EXPECT_FALSE(window().on_top);

  // Another copy of the switch changed behind the window's back is put right
  // by the next key of any kind.
  form->OnTop = true;
  Type("q");
  EXPECT_TRUE(window().on_top);
  const int changes = window().on_top_changes;
  Type("q");
  EXPECT_EQ(window().on_top_changes, changes) << "setting the style it already has does nothing";
}

TEST_F(ClockWindowTest, OtherCharactersOnlyClampAndRedraw) {
  form->SetAlphaBlendValue(15);
  for (char k : std::string("THZXCO0q ;\r")) {
    const int frames = clock.reads, color = form->render.TimeColor, w = form->Width();
    const bool show = form->render.ShowTime, top = form->OnTop;
    form->FormKeyPress(k);
    EXPECT_EQ(clock.reads, frames + 1) << k;
    EXPECT_EQ(form->render.TimeColor, color) << k;
    EXPECT_EQ(form->Width(), w) << k;
    EXPECT_EQ(form->render.ShowTime, show) << k;
    EXPECT_EQ(form->OnTop, top) << k;
    EXPECT_EQ(help.shows, 0) << k;
    EXPECT_EQ(desktop.quits, 0) << k;
  }
  EXPECT_EQ(form->AlphaBlendValue(), 20);
}

TEST_F(ClockWindowTest, EscapeHidesTheHelpWindowFirstThenCloses) {
  Type("h");
  EXPECT_TRUE(help.visible);
  Type("\x1b");
  EXPECT_FALSE(help.visible);
  EXPECT_EQ(desktop.quits, 0);
  EXPECT_TRUE(store.keys.empty()) << "hiding the help window saves nothing";

  form->SetAlphaBlendValue(20);
  Type("z");  // 15
  const int frames = clock.reads;
  Type("\x1b");
  EXPECT_EQ(desktop.quits, 1);
  // The close saved the opacity as it was before this character's clamp; the
  // handler's later steps still ran after the close.
  const MemoryStore::Value* saved = store.Find("Software\\Quolmi\\Tockel", "alphablendvalue");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->number, 15);
  EXPECT_EQ(form->AlphaBlendValue(), 20);
  EXPECT_EQ(clock.reads, frames + 1);
}

TEST_F(ClockWindowTest, AFailedSaveKeepsTheClockRunningAndSaysWhy) {
  store.fail_write = "width";
  platform::RunHandler(desktop, [&] { Type("\x1b"); });
  platform::RunHandler(desktop, [&] { Type("\x1b"); });
  EXPECT_EQ(desktop.quits, 0);
  ASSERT_EQ(desktop.errors.size(), 2u);
  EXPECT_EQ(desktop.errors[0], "Tockel: Failed to set data for 'width'");
}

TEST_F(ClockWindowTest, MouseDragsOrOpensTheMenuAtThePointer) {
  form->FormMouseDown(MouseButton::Left, 100, 120);
  EXPECT_EQ(window().moves_started, 1);
  form->FormMouseDown(MouseButton::Right, 5, 7);
  ASSERT_EQ(desktop.menus.at(0)->popups.size(), 1u);
  EXPECT_EQ(desktop.menus.at(0)->popups[0], (TPoint{386 + 5, 246 + 7}));
  form->FormMouseDown(MouseButton::Middle, 5, 7);
  EXPECT_EQ(window().moves_started, 1);
  EXPECT_EQ(desktop.menus.at(0)->popups.size(), 1u);
  EXPECT_EQ(window().captures_released, 3);
}

TEST_F(ClockWindowTest, MenuItemsInOrderAndWhatTheyDo) {
  FakeMenu& menu = *desktop.menus.at(0);
  ASSERT_EQ(menu.items.size(), 4u);
  EXPECT_EQ(menu.items[0].caption, "Help");
  EXPECT_EQ(menu.items[1].caption, "Visit quolmi.example.org");
  EXPECT_EQ(menu.items[2].caption, "Quit");
  EXPECT_EQ(menu.items[3].caption, "Find lost clock");

  form->SetWidth(500);
  form->SetLeft(-4000);
  menu.Click("Find lost clock");
  EXPECT_EQ(window().left, 10);
  EXPECT_EQ(window().top, 10);
  EXPECT_EQ(window().width, 500);

  menu.Click("Help");
  EXPECT_TRUE(help.visible);
  menu.Click("Visit quolmi.example.org");
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], "https://quolmi.example.org/tockel");

  menu.Click("Quit");
  EXPECT_EQ(desktop.quits, 1);
  EXPECT_NE(store.Find("Software\\Quolmi\\Tockel", "version"), nullptr);
}

TEST_F(ClockWindowTest, DoubleClickShowsHelp) {
  form->FormDblClick();
  EXPECT_TRUE(help.visible);
}

TEST_F(ClockWindowTest, TrayLeftClickRaisesAndRedrawsOtherButtonsNothing) {
  FakeTray& tray = *desktop.tray;
  const int frames = clock.reads, raised = window().raised;
  tray.on_click(MouseButton::Right);
  EXPECT_EQ(window().raised, raised);
  EXPECT_EQ(clock.reads, frames);
  clock.Set(7, 5, 0);
  tray.on_click(MouseButton::Left);
  EXPECT_EQ(window().raised, raised + 1);
  EXPECT_EQ(clock.reads, frames + 1);
  EXPECT_EQ(tray.hint, "07:05");
}

TEST_F(ClockWindowTest, TimerRedrawsEveryTwoAndAHalfSeconds) {
  ASSERT_EQ(desktop.timers.size(), 1u);
  EXPECT_EQ(desktop.timers[0]->interval, 2500);
  clock.Set(0, 0, 0);
  desktop.timers[0]->fire();
  EXPECT_EQ(desktop.tray->hint, "00:00");
  clock.separator = ".";
  clock.Set(19, 5, 59);
  desktop.timers[0]->fire();
  EXPECT_EQ(desktop.tray->hint, "19.05");
}

TEST_F(ClockWindowTest, SendsTheScreenOnlyWhatChanged) {
  FakeTimer& tick = *desktop.timers.at(0);
  clock.Set(22, 10, 30);
  tick.fire();
  const int full = window().presents, partial = window().partial_presents;
  tick.fire();  // the same second: the same picture
  EXPECT_EQ(window().presents, full);
  EXPECT_EQ(window().partial_presents, partial);

  // A minute later only the flags have moved: the parts sent cover every
  // corner of both, where they were and where they are now, and stay inside
  // the window.
  const auto covered = [&](TPoint q) {
    return std::any_of(window().last_changed.begin(), window().last_changed.end(), [q](const TRect& r) {
      return q.X >= r.Left && q.X < r.Right && q.Y >= r.Top && q.Y < r.Bottom;
    });
  };
  const auto hour = form->render.flags.HourPolygon, minute = form->render.flags.MinutePolygon;
  clock.Set(22, 11, 30);
  form->render.ShowTime = false;
  tick.fire();
  EXPECT_EQ(window().presents, full);
  ASSERT_EQ(window().partial_presents, partial + 1);
  for (const auto& p : {hour, minute, form->render.flags.HourPolygon, form->render.flags.MinutePolygon})
    for (const TPoint& q : p) EXPECT_TRUE(covered(q)) << q.X << "," << q.Y;
  for (const TRect& r : window().last_changed) {
    EXPECT_GE(r.Left, 0);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Right, form->Width());
    EXPECT_LE(r.Bottom, form->Height());
  }
  // Seconds later only the minute flag has moved: only its parts are sent,
  // none beyond a few pixels around where it was and is.
  const auto minute_before = form->render.flags.MinutePolygon;
  clock.Set(22, 11, 45);
  tick.fire();
  ASSERT_EQ(window().partial_presents, partial + 2);
  TRect around{form->Width(), form->Height(), 0, 0};
  for (const auto& p : {minute_before, form->render.flags.MinutePolygon})
    for (const TPoint& q : p) {
      EXPECT_TRUE(covered(q)) << q.X << "," << q.Y;
      around = {std::min(around.Left, q.X - 4), std::min(around.Top, q.Y - 4), std::max(around.Right, q.X + 5),
                std::max(around.Bottom, q.Y + 5)};
    }
  for (const TRect& r : window().last_changed)
    EXPECT_TRUE(r.Left >= around.Left && r.Top >= around.Top && r.Right <= around.Right && r.Bottom <= around.Bottom);

  // The time text shown, in another colour, or another size: the whole frame.
  for (const char* keys : {"t", "c", "]"}) {
    const int before = window().presents;
    Type(keys);
    EXPECT_GT(window().presents, before) << keys;
  }
  // With the text shown, a new minute changes it: the parts sent also take
  // in the rows of its cell, across the window.
  ASSERT_TRUE(form->render.ShowTime);
  const int before = window().presents, partial_before = window().partial_presents;
  clock.Set(22, 12, 30);
  tick.fire();
  EXPECT_EQ(window().presents, before);
  ASSERT_EQ(window().partial_presents, partial_before + 1);
  const int top = static_cast<int>(std::lround(form->Height() * 0.795));
  const int cell = platform::PointsToPixels(static_cast<int>(std::lround(form->Height() / 14.0)));
  EXPECT_TRUE(std::any_of(window().last_changed.begin(), window().last_changed.end(), [&](const TRect& r) {
    return r.Left == 0 && r.Right == form->Width() && r.Top <= top && r.Bottom >= top + cell;
  }));
}

TEST_F(ClockWindowTest, RunsWithoutATray) {
  FakeDesktop bare;
  bare.has_tray = false;
  ClockServices s{bare, clock, fonts, store, &RuntimeDir, "https://quolmi.example.org/"};
  TtockelFORM f(s);
  f.FormCreate();
  f.ShowAtStart();
  char k = 't';
  f.FormKeyPress(k);
  EXPECT_TRUE(f.render.ShowTime);
  EXPECT_GE(bare.windows.at(0)->presents, 1);
}

}  // namespace
}  // namespace tockel
