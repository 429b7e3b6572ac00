// The clock window's commands, mouse, menu, tray and timer, run on fakes of
// the desktop: what each key does to opacity, size, switches and colour, in
// the order the window applies them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock_window.h"
#include "core/polygon_raster.h"
#include "program_run.h"

namespace tockel {
namespace {

using namespace fakes;
using platform::MouseButton;

class ClockWindowTest : public testing::Test {
 protected:
  ClockWindow& clock() { return run.clock(); }
  FakeWindow& window() { return run.clock_window(); }
  void Type(const std::string& keys) { run.TypeInClock(keys); }

  ProgramRun run;
  FakeDesktop& desktop = run.desktop;
  FixedClock& time = run.time;
  MemoryStore& store = run.store;
};

TEST_F(ClockWindowTest, ComesUpSquaredAtTheStoredPlace) {
  EXPECT_EQ(clock().Width(), 239);
  EXPECT_EQ(clock().Height(), 239);
  EXPECT_EQ(window().width, 239);
  EXPECT_EQ(window().height, 239);
  EXPECT_EQ(window().left, 386);
  EXPECT_EQ(window().top, 246);
  EXPECT_EQ(window().alpha, 150);
  EXPECT_TRUE(window().options.apply_opacity);
  EXPECT_EQ(window().options.key_color, kKeyColor);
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
    clock().SetOpacity(static_cast<std::uint8_t>(c.start));
    Type(c.keys);
    EXPECT_EQ(clock().Opacity(), c.expected) << c.start << " then \"" << c.keys << "\"";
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
    clock().SetWidth(c.start);
    ASSERT_EQ(clock().Height(), c.start);
    char k = c.key;
    clock().KeyPress(k);
    EXPECT_EQ(clock().Width(), c.expected) << c.start << " " << c.key;
    EXPECT_EQ(clock().Height(), c.expected);
    EXPECT_EQ(window().width, c.expected);
    EXPECT_EQ(window().height, c.expected);
  }
}

TEST_F(ClockWindowTest, ResizeRuleSquaresAndLimitsEverySizeSet) {
  const struct {
    int w, h, expected;
  } cases[] = {{2000, 500, 1000}, {10, 10, 32}, {300, 20, 300}, {20, 300, 32}, {500, 2000, 500}};
  for (const auto& c : cases) {
    clock().SetWidth(c.w);
    clock().SetHeight(c.h);
    EXPECT_EQ(clock().Width(), c.expected) << c.w << "x" << c.h;
    EXPECT_EQ(clock().Height(), c.expected) << c.w << "x" << c.h;
    EXPECT_EQ(window().width, c.expected) << c.w << "x" << c.h;
  }
}

// A tiling compositor stretches the window over its tile, or a window
// manager maximises it: that size is nobody's choice. The clock goes on
// drawing its own size, the keys go on from it, and its own size is saved.
TEST_F(ClockWindowTest, ASizeTheDesktopForcesIsNeitherTakenNorDrawnNorSaved) {
  ASSERT_NE(window().presented, nullptr);
  const int drawn = window().presented->Width();
  for (const auto& [w, h] : {std::pair{1280, 1000}, std::pair{20, 20}, std::pair{300, 239}}) {
    desktop.events.at(0)->Resized(w, h);
    EXPECT_EQ(clock().Width(), 239) << w << "x" << h;
    EXPECT_EQ(clock().Height(), 239) << w << "x" << h;
    Type("q");
    EXPECT_EQ(window().presented->Width(), drawn) << w << "x" << h;
  }
  Type("]");
  EXPECT_EQ(clock().Width(), 263);
  run.Close();
  EXPECT_EQ(store.Find("Software\\Quolmi\\Tockel", "width")->number, 263);
  EXPECT_EQ(store.Find("Software\\Quolmi\\Tockel", "height")->number, 263);
}

TEST(ClockWindowColours, TimeColourCyclesThroughSixteen) {
  const struct {
    int start, expected;
  } cases[] = {{1, 2}, {14, 15}, {15, 0}, {40, 0}, {-3, -2}};
  for (const auto& c : cases) {
    MemoryStore store = StoreWith({{"timecolor", c.start}});
    ProgramRun run({.store = &store});
    ASSERT_EQ(run.clock().TimeColor(), c.start);
    run.TypeInClock("c");
    EXPECT_EQ(run.clock().TimeColor(), c.expected) << c.start;
  }
}

TEST_F(ClockWindowTest, SwitchesFlipAndStayOnTopFollowsEveryKey) {
  Type("t");
  EXPECT_TRUE(clock().ShowTime());
  Type("t");
  EXPECT_FALSE(clock().ShowTime());

  Type("o");
  EXPECT_TRUE(clock().OnTop());
  EXPECT_TRUE(window().on_top);
  Type("o");
  EXPECT_FALSE(window().on_top);

  // The window's stay-on-top changed behind the switch's back is put right
  // by the next key of any kind.
  Type("o");
  clock().SetStayOnTop(false);
  ASSERT_FALSE(window().on_top);
  Type("q");
  EXPECT_TRUE(window().on_top);
  const int changes = window().on_top_changes;
  Type("q");
  EXPECT_EQ(window().on_top_changes, changes) << "setting the style it already has does nothing";
}

TEST_F(ClockWindowTest, OtherCharactersOnlyClampAndRedraw) {
  clock().SetOpacity(15);
  for (char k : std::string("THZXCO0q ;\r")) {
    const int frames = time.reads, color = clock().TimeColor(), w = clock().Width();
    const bool show = clock().ShowTime(), top = clock().OnTop();
    clock().KeyPress(k);
    EXPECT_EQ(time.reads, frames + 1) << k;
    EXPECT_EQ(clock().TimeColor(), color) << k;
    EXPECT_EQ(clock().Width(), w) << k;
    EXPECT_EQ(clock().ShowTime(), show) << k;
    EXPECT_EQ(clock().OnTop(), top) << k;
    EXPECT_FALSE(run.help().Visible()) << k;
    EXPECT_EQ(desktop.quits, 0) << k;
  }
  EXPECT_EQ(clock().Opacity(), 20);
}

TEST_F(ClockWindowTest, EscapeHidesTheHelpWindowFirstThenCloses) {
  Type("h");
  EXPECT_TRUE(run.help().Visible());
  Type("\x1b");
  EXPECT_FALSE(run.help().Visible());
  EXPECT_EQ(desktop.quits, 0);
  EXPECT_TRUE(store.keys.empty()) << "hiding the help window saves nothing";

  clock().SetOpacity(20);
  Type("z");  // 15
  const int frames = time.reads;
  Type("\x1b");
  EXPECT_EQ(desktop.quits, 1);
  // The close saved the opacity as it was before this character's clamp, and
  // the handler stopped there: no clamp and no frame for a closing window.
  const MemoryStore::Value* saved = store.Find("Software\\Quolmi\\Tockel", "alphablendvalue");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->number, 15);
  EXPECT_EQ(clock().Opacity(), 15);
  EXPECT_EQ(time.reads, frames);
}

// The first close that cannot save keeps the clock, so the user can put
// things right; a second one says why again and closes all the same, so no
// state of the settings store traps the user.
TEST_F(ClockWindowTest, AFailedSaveKeepsTheClockOnceAndSaysWhy) {
  store.fail_write = "width";
  Type("\x1b");
  EXPECT_EQ(desktop.quits, 0);
  ASSERT_EQ(desktop.errors.size(), 1u);
  EXPECT_EQ(desktop.errors[0], "Tockel: Failed to set data for 'width'");
  Type("\x1b");
  EXPECT_EQ(desktop.quits, 1);
  ASSERT_EQ(desktop.errors.size(), 2u);
  EXPECT_EQ(desktop.errors[1], "Tockel: Failed to set data for 'width'");
}

// Changes are written a moment after the last one, besides at the close, so a
// display that dies under the clock costs nothing. The fake save timer fires
// only when a test says so, which stands for the user having stopped.
class SaveAfterChangeTest : public ClockWindowTest {
 protected:
  FakeTimer& save_timer() { return run.save_timer(); }
  // Each value as last written, by the name the save writes it under.
  std::int32_t Stored(const char* name) {
    const MemoryStore::Value* v = store.Find("Software\\Quolmi\\Tockel", name);
    return v ? v->number : INT_MIN;
  }
  const std::size_t kOneSave = 9;  // the values one save writes
};

TEST_F(SaveAfterChangeTest, ADragIsWrittenOnceAfterItsLastMove) {
  EXPECT_FALSE(save_timer().Enabled()) << "nothing to write after the start";
  for (int i = 1; i <= 50; ++i) run.desktop.events.at(0)->Moved(386 + i, 246 + 2 * i);
  EXPECT_TRUE(store.writes.empty()) << "written during the drag";
  EXPECT_TRUE(save_timer().Enabled());
  EXPECT_EQ(save_timer().interval, ClockWindow::kSaveDelayMs);
  EXPECT_EQ(save_timer().restarts, 50) << "every move puts the write back";

  save_timer().fire();
  EXPECT_EQ(store.writes.size(), kOneSave);
  EXPECT_EQ(Stored("left"), 436);
  EXPECT_EQ(Stored("top"), 346);
  EXPECT_EQ(Stored("version"), 110);
  EXPECT_FALSE(save_timer().Enabled()) << "the timer still runs after the write";
  EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(SaveAfterChangeTest, KeysMenuAndHelpWindowChangesAreWrittenTogether) {
  Type("cct]");
  run.TypeInHelp('z');
  run.clock_menu().Click("Find lost clock");
  EXPECT_TRUE(store.writes.empty());
  save_timer().fire();
  EXPECT_EQ(store.writes.size(), kOneSave);
  EXPECT_EQ(Stored("timecolor"), 3);
  EXPECT_EQ(Stored("ShowTime"), 1);
  EXPECT_EQ(Stored("width"), 263);
  EXPECT_EQ(Stored("alphablendvalue"), 145);
  EXPECT_EQ(Stored("left"), 10);
  EXPECT_EQ(Stored("top"), 10);
}

TEST_F(SaveAfterChangeTest, WhatChangesNothingWritesNothing) {
  Type("qh\x1b");                                 // no value changes
  run.desktop.events.at(0)->Moved(386, 246);     // the place it has
  EXPECT_FALSE(save_timer().Enabled());
  Type("tt");  // a change undone before the write
  save_timer().fire();
  Type("c");
  save_timer().fire();
  Type("q");  // written already
  save_timer().fire();
  EXPECT_EQ(store.writes.size(), kOneSave);
}

TEST_F(SaveAfterChangeTest, AFailedWriteIsSilentAndTheCloseStillSaysWhy) {
  store.fail_write = "left";
  Type("c");
  save_timer().fire();
  EXPECT_TRUE(desktop.errors.empty());
  EXPECT_EQ(desktop.quits, 0);
  store.fail_write.reset();
  Type("c");  // the next change tries again
  save_timer().fire();
  EXPECT_EQ(Stored("timecolor"), 3);

  store.fail_write = "width";
  Type("c");
  run.Close();
  EXPECT_EQ(desktop.errors, std::vector<std::string>{"Tockel: Failed to set data for 'width'"});
  EXPECT_EQ(desktop.quits, 0);
}

TEST_F(SaveAfterChangeTest, TheCloseSavesAndStopsAWriteStillToCome) {
  Type("c");
  EXPECT_TRUE(save_timer().Enabled());
  Type("\x1b");
  EXPECT_EQ(desktop.quits, 1);
  EXPECT_FALSE(save_timer().Enabled());
  EXPECT_EQ(store.writes.size(), kOneSave);
  EXPECT_EQ(Stored("timecolor"), 2);
  save_timer().fire();  // had it fired all the same
  EXPECT_EQ(store.writes.size(), kOneSave);
}

// One command draws one frame, however often the resize rule corrects itself.
TEST_F(ClockWindowTest, EachKeyDrawsOneFrame) {
  for (const char* keys : {"]", "[", "t", "o", "z"}) {
    const int frames = time.reads;
    Type(keys);
    EXPECT_EQ(time.reads, frames + 1) << keys;
  }
}

TEST_F(ClockWindowTest, MouseDragsOrOpensTheMenuAtThePointer) {
  clock().MouseDown(MouseButton::Left, 100, 120);
  EXPECT_EQ(window().moves_started, 1);
  clock().MouseDown(MouseButton::Right, 5, 7);
  ASSERT_EQ((&run.clock_menu())->popups.size(), 1u);
  EXPECT_EQ((&run.clock_menu())->popups[0], (Point{386 + 5, 246 + 7}));
  clock().MouseDown(MouseButton::Middle, 5, 7);
  EXPECT_EQ(window().moves_started, 1);
  EXPECT_EQ((&run.clock_menu())->popups.size(), 1u);
  EXPECT_EQ(window().captures_released, 3);
}

TEST_F(ClockWindowTest, MenuItemsInOrderAndWhatTheyDo) {
  FakeMenu& menu = *(&run.clock_menu());
  ASSERT_EQ(menu.items.size(), 4u);
  EXPECT_EQ(menu.items[0].caption, "Help");
  EXPECT_EQ(menu.items[1].caption, "Visit quolmi.example.org");
  EXPECT_EQ(menu.items[2].caption, "Quit");
  EXPECT_EQ(menu.items[3].caption, "Find lost clock");

  clock().SetWidth(500);
  clock().SetLeft(-4000);
  menu.Click("Find lost clock");
  EXPECT_EQ(window().left, 10);
  EXPECT_EQ(window().top, 10);
  EXPECT_EQ(window().width, 500);

  menu.Click("Help");
  EXPECT_TRUE(run.help().Visible());
  menu.Click("Visit quolmi.example.org");
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], "https://quolmi.example.org/tockel");

  menu.Click("Quit");
  EXPECT_EQ(desktop.quits, 1);
  EXPECT_NE(store.Find("Software\\Quolmi\\Tockel", "version"), nullptr);
}

TEST_F(ClockWindowTest, DoubleClickShowsHelp) {
  clock().DblClick(0, 0);
  EXPECT_TRUE(run.help().Visible());
}

TEST_F(ClockWindowTest, TrayLeftClickRaisesAndRedrawsOtherButtonsNothing) {
  FakeTray& tray = *desktop.tray;
  const int frames = time.reads, raised = window().raised;
  tray.on_click(MouseButton::Right);
  EXPECT_EQ(window().raised, raised);
  EXPECT_EQ(time.reads, frames);
  time.Set(7, 5, 0);
  tray.on_click(MouseButton::Left);
  EXPECT_EQ(window().raised, raised + 1);
  EXPECT_EQ(time.reads, frames + 1);
  EXPECT_EQ(tray.hint, "07:05");
}

TEST_F(ClockWindowTest, TimerRedrawsEveryTwoAndAHalfSeconds) {
  ASSERT_EQ(desktop.timers.size(), 3u) << "the tick, the help window's wave and the settings' save";
  EXPECT_EQ(run.tick().interval, 2500);
  EXPECT_TRUE(run.tick().enabled);
  time.Set(0, 0, 0);
  run.tick().fire();
  EXPECT_EQ(desktop.tray->hint, "00:00");
  time.separator = ".";
  time.Set(19, 5, 59);
  run.tick().fire();
  EXPECT_EQ(desktop.tray->hint, "19.05");
}

// A jump of the system's time (set, a new zone, a resume) draws the new time
// at once, and the next wake is planned from it, not from the time before.
TEST_F(ClockWindowTest, AJumpOfTheTimeRedrawsAtOnceAndPlansFromTheNewTime) {
  ASSERT_TRUE(time.on_change) << "the program does not listen for jumps of the time";
  time.Set(22, 10, 30);
  run.tick().fire();
  const int frames = time.reads;
  time.Set(23, 59, 58);
  time.on_change();
  EXPECT_EQ(time.reads, frames + 1);
  EXPECT_EQ(desktop.tray->hint, "23:59");
  ChangePlanner planner;
  const int ahead = planner.SecondsToNextChange(clock().Render().flags, window().width, window().height,
                                                clock().ShowTime(), (23 * 60 + 59) * 60 + 58,
                                                ClockWindow::kLongestSleepSeconds);
  ASSERT_LE(ahead, 2) << "midnight changes the picture";
  // Well over a tick since the last wake, so the change alone decides.
  EXPECT_EQ(run.tick().interval, ahead * 1000 + ClockWindow::kWakeAfterChangeMs);
  run.program.reset();
  EXPECT_FALSE(time.on_change) << "the program left its handler with the clock";
}

TEST_F(ClockWindowTest, SendsTheScreenOnlyWhatChanged) {
  FakeTimer& tick = run.tick();
  time.Set(22, 10, 30);
  tick.fire();
  const int full = window().presents, partial = window().partial_presents;
  tick.fire();  // the same second: the same picture
  EXPECT_EQ(window().presents, full);
  EXPECT_EQ(window().partial_presents, partial);

  // A minute later only the flags have moved: the parts sent cover every
  // pixel either flag left or took, stay inside the window, and come to a
  // small share of the box around the flags' old and new places.
  const auto covered = [&](int x, int y) {
    return std::any_of(window().last_changed.begin(), window().last_changed.end(),
                       [x, y](const Rect& r) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; });
  };
  // Pixels in one polygon and not the other, each found on its own; returns
  // how many, and counts those no part covers in `missed`.
  const auto check_moves = [&](const std::array<Point, 4>& before, const std::array<Point, 4>& after, int& missed) {
    const PolygonRaster a(before), b(after);
    std::vector<std::pair<int, int>> row;
    const auto inside = [&row](const PolygonRaster& p, int x, int y) {
      p.Row(y, row);
      return std::any_of(row.begin(), row.end(), [x](auto s) { return x >= s.first && x < s.second; });
    };
    int moved = 0;
    for (int y = std::min(a.Bounds().Top, b.Bounds().Top); y < std::max(a.Bounds().Bottom, b.Bounds().Bottom); ++y)
      for (int x = std::min(a.Bounds().Left, b.Bounds().Left); x < std::max(a.Bounds().Right, b.Bounds().Right); ++x)
        if (inside(a, x, y) != inside(b, x, y)) {
          ++moved;
          missed += !covered(x, y);
        }
    return moved;
  };
  const auto area = [&] {
    long sum = 0;
    for (const Rect& r : window().last_changed) sum += long{r.Right - r.Left} * (r.Bottom - r.Top);
    return sum;
  };
  const auto box_area = [](std::initializer_list<std::array<Point, 4>> polygons) {
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const auto& p : polygons)
      for (const Point& q : p)
        box = {std::min(box.Left, q.X), std::min(box.Top, q.Y), std::max(box.Right, q.X + 1),
               std::max(box.Bottom, q.Y + 1)};
    return long{box.Right - box.Left} * (box.Bottom - box.Top);
  };
  const auto hour = clock().Render().flags.HourPolygon, minute = clock().Render().flags.MinutePolygon;
  time.Set(22, 11, 30);
  ASSERT_FALSE(clock().ShowTime());
  tick.fire();
  EXPECT_EQ(window().presents, full);
  ASSERT_EQ(window().partial_presents, partial + 1);
  int missed = 0;
  EXPECT_GT(check_moves(hour, clock().Render().flags.HourPolygon, missed), 0);
  EXPECT_GT(check_moves(minute, clock().Render().flags.MinutePolygon, missed), 0);
  EXPECT_EQ(missed, 0);
  for (const Rect& r : window().last_changed) {
    EXPECT_GE(r.Left, 0);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Right, clock().Width());
    EXPECT_LE(r.Bottom, clock().Height());
  }
  EXPECT_LT(area() * 4, box_area({hour, clock().Render().flags.HourPolygon}) +
                            box_area({minute, clock().Render().flags.MinutePolygon}));
  // Seconds later only the minute flag has moved: only its parts are sent,
  // none beyond a few pixels around where it was and is.
  const auto minute_before = clock().Render().flags.MinutePolygon;
  time.Set(22, 11, 45);
  tick.fire();
  ASSERT_EQ(window().partial_presents, partial + 2);
  EXPECT_GT(check_moves(minute_before, clock().Render().flags.MinutePolygon, missed), 0);
  EXPECT_EQ(missed, 0);
  Rect around{clock().Width(), clock().Height(), 0, 0};
  for (const auto& p : {minute_before, clock().Render().flags.MinutePolygon})
    for (const Point& q : p)
      around = {std::min(around.Left, q.X - 4), std::min(around.Top, q.Y - 4), std::max(around.Right, q.X + 5),
                std::max(around.Bottom, q.Y + 5)};
  for (const Rect& r : window().last_changed)
    EXPECT_TRUE(r.Left >= around.Left && r.Top >= around.Top && r.Right <= around.Right && r.Bottom <= around.Bottom);
  EXPECT_LT(area() * 4, box_area({minute_before, clock().Render().flags.MinutePolygon}));

  // The time text shown, in another colour, or another size: the whole frame.
  for (const char* keys : {"t", "c", "]"}) {
    const int before = window().presents;
    Type(keys);
    EXPECT_GT(window().presents, before) << keys;
  }
  // With the text shown, a new minute changes it: the parts sent also take
  // in the rows of its cell, across the window.
  ASSERT_TRUE(clock().ShowTime());
  const int before = window().presents, partial_before = window().partial_presents;
  time.Set(22, 12, 30);
  tick.fire();
  EXPECT_EQ(window().presents, before);
  ASSERT_EQ(window().partial_presents, partial_before + 1);
  const int top = static_cast<int>(std::lround(clock().Height() * 0.795));
  const int cell = platform::PointsToPixels(static_cast<int>(std::lround(clock().Height() / 14.0)));
  EXPECT_TRUE(std::any_of(window().last_changed.begin(), window().last_changed.end(), [&](const Rect& r) {
    return r.Left == 0 && r.Right == clock().Width() && r.Top <= top && r.Bottom >= top + cell;
  }));
}

TEST(ClockWindowWithoutTray, RunsAndTakesKeys) {
  ProgramRun run({.tray = false});
  run.TypeInClock("t");
  EXPECT_TRUE(run.clock().ShowTime());
  EXPECT_GE(run.clock_window().presents, 1);
  EXPECT_TRUE(run.desktop.errors.empty());
}

}  // namespace
}  // namespace tockel
