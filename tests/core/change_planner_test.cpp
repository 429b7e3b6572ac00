// When the clock's picture next changes, and how the clock sleeps until then.

#include "clock/change_planner.h"

#include <gtest/gtest.h>

#include <array>

#include "program_run.h"

namespace tockel {
namespace {

using namespace fakes;

struct Flags {
  std::array<Point, 4> hour, minute;
  friend bool operator==(const Flags&, const Flags&) = default;
};

Flags FlagsAt(int size, int second_of_day) {
  FlagGeometry g;
  g.HourShape = kHourShape;
  g.MinuteShape = kMinuteShape;
  ComputeFlags(g, size, size, second_of_day / 3600, second_of_day / 60 % 60, second_of_day % 60);
  return {g.HourPolygon, g.MinutePolygon};
}

// Over a whole day, every planned change is the very next second whose
// picture differs: none is missed, none comes early.
TEST(ChangePlanner, FindsEveryChangeOfAWholeDayExactly) {
  FlagGeometry shapes;
  shapes.HourShape = kHourShape;
  shapes.MinuteShape = kMinuteShape;
  const struct {
    int size;
    bool show_time;
  } cases[] = {{32, false}, {239, true}, {1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    ChangePlanner planner;
    int changes = 0;
    Flags before = FlagsAt(c.size, 0);
    for (int t = 0; t < ChangePlanner::kSecondsPerDay;) {
      const int ahead = planner.SecondsToNextChange(shapes, c.size, c.size, c.show_time, t, ChangePlanner::kSecondsPerDay);
      ASSERT_GE(ahead, 1);
      for (int k = 1; k < ahead; ++k) {
        const int s = (t + k) % ChangePlanner::kSecondsPerDay;
        ASSERT_EQ(FlagsAt(c.size, s), before) << "a change at second " << s << " was missed";
        if (c.show_time) ASSERT_EQ(s / 60, t / 60) << "a new minute's text was missed at " << s;
      }
      const int next = (t + ahead) % ChangePlanner::kSecondsPerDay;
      const Flags after = FlagsAt(c.size, next);
      EXPECT_TRUE(after != before || (c.show_time && next / 60 != t / 60)) << "nothing changes at " << next;
      before = after;
      t += ahead;
      ++changes;
    }
    // The flags' pace at this size, for the record in the test's log.
    RecordProperty("changes_per_day_" + std::to_string(c.size), changes);
  }
}

TEST(ChangePlanner, StopsAtTheLimitAndWrapsAtMidnight) {
  FlagGeometry shapes;
  shapes.HourShape = kHourShape;
  shapes.MinuteShape = kMinuteShape;
  ChangePlanner planner;
  EXPECT_EQ(planner.SecondsToNextChange(shapes, 239, 239, true, 86'399, 10), 1) << "midnight is a new minute";
  EXPECT_EQ(planner.SecondsToNextChange(shapes, 32, 32, false, 0, 1), 1);
}

// The running clock wakes on its picture's changes: each wake finds
// something new to show (the 2.5-second floor only delays it), and it never
// wakes sooner than 2.5 seconds after the last.
TEST(ClockSleep, WakesOnlyWhenThePictureChanges) {
  const struct {
    int size, most_wakes_per_quarter_hour;
  } cases[] = {{32, 5 * 15}, {239, 20 * 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    MemoryStore store = StoreWith({{"width", c.size}, {"height", c.size}});
    ProgramRun run({.store = &store, .hour = 9, .minute = 0, .second = 0});
    ASSERT_EQ(run.clock().Width(), c.size);
    LocalTime now = run.time.now;
    const LocalTime end = now + 1.0 / 96;
    int wakes = 0, wakes_with_nothing_new = 0;
    while (now < end) {
      const int interval = run.tick().interval;
      ASSERT_GE(interval, ClockWindow::kTickMs);
      now += interval / 86'400'000.0;
      run.time.now = now;
      const int shown = run.clock_window().presents + run.clock_window().partial_presents;
      run.tick().fire();
      ++wakes;
      // Only the longest sleep may end with nothing new: it looks at the
      // time now and then even when the picture stands still.
      const bool longest = interval == ClockWindow::kLongestSleepSeconds * 1000;
      if (!longest && run.clock_window().presents + run.clock_window().partial_presents == shown)
        ++wakes_with_nothing_new;
    }
    EXPECT_LE(wakes, c.most_wakes_per_quarter_hour);
    EXPECT_EQ(wakes_with_nothing_new, 0);
  }
}

// A key's frame plans again from what it shows: the time text, once on,
// wakes the clock for the next minute at the latest.
TEST(ClockSleep, AKeyPlansAgainFromItsFrame) {
  ProgramRun run({.hour = 9, .minute = 0, .second = 50});
  run.TypeInClock("t");
  EXPECT_LE(run.tick().interval, 10'000 + ClockWindow::kWakeAfterChangeMs);
  EXPECT_GE(run.tick().interval, 1);
}

}  // namespace
}  // namespace tockel
