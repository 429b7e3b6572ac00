// The windows on a desktop of several monitors, run on fakes: "Find lost
// clock" puts the clock wholly on the primary monitor, the help window opens
// on the clock's monitor, and a window whose monitor goes is brought back.

#include <gtest/gtest.h>

#include <vector>

#include "program_run.h"

namespace tockel {
namespace {

using namespace fakes;

// The layout users met: the primary monitor on the right, a shorter one on
// the left aligned to the bottom, so the screen's (10, 10) lies on neither.
const Rect kRight{1280, 0, 2560, 1024};
const Rect kLeftShort{0, 424, 1280, 1024};

struct LostCase {
  const char* layout;
  std::vector<Rect> monitors;  // primary first
  int size;
  int left, top;  // where "Find lost clock" puts the clock
};

TEST(Monitors, FindLostClockPutsTheClockWhollyOnThePrimaryMonitor) {
  const LostCase cases[] = {
      {"one screen", {{0, 0, 1280, 1024}}, 500, 10, 10},
      {"primary right, shorter left", {kRight, kLeftShort}, 239, 1290, 10},
      {"primary left of and above the origin", {{-1920, -200, 0, 880}, {0, 0, 1280, 1024}}, 1000, -1910, -190},
      {"clock too tall for ten pixels in", {{0, 0, 1280, 720}, {1280, 0, 2560, 1440}}, 1000, 10, 0},
      {"clock bigger than the monitor", {{0, 0, 800, 600}}, 1000, 0, 0},
  };
  for (const LostCase& c : cases) {
    ProgramRun run;
    run.desktop.monitors = c.monitors;
    run.clock().SetWidth(c.size);
    run.clock().SetLeft(-4000);
    run.clock_menu().Click("Find lost clock");
    EXPECT_EQ(run.clock_window().left, c.left) << c.layout;
    EXPECT_EQ(run.clock_window().top, c.top) << c.layout;
    EXPECT_EQ(run.clock_window().width, c.size) << c.layout << ": finding the clock changed its size";
  }
}

TEST(Monitors, HelpOpensCentredOnTheMonitorThatHoldsTheClocksCentre) {
  const struct {
    const char* where;
    int clock_left, clock_top;
    int help_left, help_top;
  } cases[] = {
      {"on the primary monitor", 1500, 100, 1280 + (1280 - 340) / 2, (1024 - 294) / 2},
      {"on the shorter monitor", 100, 600, (1280 - 340) / 2, 424 + (600 - 294) / 2},
      // Its centre decides: most of this clock lies on the primary monitor.
      {"mostly on the primary monitor", 1280 - 100, 500, 1280 + (1280 - 340) / 2, (1024 - 294) / 2},
      {"on no monitor", -4000, -4000, 1280 + (1280 - 340) / 2, (1024 - 294) / 2},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.desktop.monitors = {kRight, kLeftShort};
    run.clock().SetLeft(c.clock_left);
    run.clock().SetTop(c.clock_top);
    run.clock().OnShowHelp();
    EXPECT_EQ(run.help_window().left, c.help_left) << c.where;
    EXPECT_EQ(run.help_window().top, c.help_top) << c.where;
  }
}

// When the clock's monitor goes, the clock comes back as "Find lost clock"
// brings it; a window on a monitor that stays is left where it is.
TEST(Monitors, AWindowWhoseMonitorGoesComesBackToThePrimaryMonitor) {
  ProgramRun run;
  run.desktop.monitors = {kRight, kLeftShort};
  run.clock().SetLeft(100);
  run.clock().SetTop(600);
  run.clock().OnShowHelp();
  ASSERT_EQ(run.help_window().left, (1280 - 340) / 2);

  // The left monitor grows: both windows still lie on it, and stay.
  run.desktop.monitors = {kRight, {0, 0, 1280, 1024}};
  for (WindowEvents* e : run.desktop.events) e->MonitorsChanged();
  EXPECT_EQ(run.clock_window().left, 100);
  EXPECT_EQ(run.clock_window().top, 600);
  EXPECT_EQ(run.help_window().left, (1280 - 340) / 2);

  run.save_timer().fire();  // what came before is written
  run.desktop.monitors = {kRight};
  for (WindowEvents* e : run.desktop.events) e->MonitorsChanged();
  EXPECT_EQ(run.clock_window().left, 1290);
  EXPECT_EQ(run.clock_window().top, 10);
  EXPECT_EQ(run.help_window().left, 1280 + (1280 - 340) / 2);
  EXPECT_EQ(run.help_window().top, (1024 - 294) / 2);

  // Where it lands is where it is saved, a moment later as after a drag.
  ASSERT_TRUE(run.save_timer().Enabled());
  run.save_timer().fire();
  EXPECT_EQ(run.store.Find("Software\\Quolmi\\Tockel", "left")->number, 1290);
  EXPECT_EQ(run.store.Find("Software\\Quolmi\\Tockel", "top")->number, 10);
}

}  // namespace
}  // namespace tockel
