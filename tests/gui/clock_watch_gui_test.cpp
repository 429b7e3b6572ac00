// The watch that wakes a sleeping clock when the local time may have jumped,
// with a scratch file standing in for the system's zone file: replaced by a
// rename, rewritten in place, or left alone while its neighbours change. The
// wall-clock half cannot be set off here without setting the machine's clock;
// it is only checked to be armed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/test_files.h"
#include "platform/qt/clock_watch.h"
#include "platform/qt/system_qt.h"
#include "wait_for.h"

namespace tockel::platform {
namespace {

using testing_files::ScopedEnv;
using testing_files::ScratchDir;
using testing_files::WriteFile;

using testing_gui::WaitFor;

// Lets events that are already on their way arrive.
void Drain() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(ClockWatchTest, ZoneFileReplacedOrRewrittenIsNoticedItsNeighboursAreNot) {
  ScratchDir dir;
  const std::string zone = dir.path() + "/localtime";
  WriteFile(zone, "old");
  int changes = 0;
  ClockWatch watch(zone, [&] { ++changes; });
  ASSERT_TRUE(watch.WatchesZone());
  EXPECT_TRUE(watch.WatchesClockSet());

  // Neighbours first: the inotify queue is in order, so once the zone file's
  // own change has come, the neighbours' have been read and ignored.
  WriteFile(dir.path() + "/localtime.bak", "neighbour");
  WriteFile(dir.path() + "/localtime.new", "new");
  ASSERT_EQ(std::rename((dir.path() + "/localtime.new").c_str(), zone.c_str()), 0);
  ASSERT_TRUE(WaitFor([&] { return changes > 0; })) << "replacing the zone file by a rename went unnoticed";
  Drain();
  EXPECT_EQ(changes, 1);

  WriteFile(zone, "rewritten in place");
  ASSERT_TRUE(WaitFor([&] { return changes > 1; })) << "rewriting the zone file went unnoticed";
  Drain();
  EXPECT_EQ(changes, 2);

  WriteFile(dir.path() + "/adjtime", "neighbour");
  Drain();
  EXPECT_EQ(changes, 2);
}

TEST(ClockWatchTest, AWatchOnADirectoryThatIsNotThereIsOffNotAnError) {
  int changes = 0;
  ClockWatch watch("/nonexistent-tockel-dir/localtime", [&] { ++changes; });
  EXPECT_FALSE(watch.WatchesZone());
  EXPECT_TRUE(watch.WatchesClockSet());
}

// Hours east of UTC by QtClock, from the whole day and time it tells.
double HoursEastOfUtc(QtClock& clock) {
  const double local_ms = std::round(clock.Now() * 86'400'000.0);
  const QDateTime utc = QDateTime::currentDateTimeUtc();
  const double utc_ms = static_cast<double>(QDate(1899, 12, 30).daysTo(utc.date())) * 86'400'000.0 +
                        utc.time().msecsSinceStartOfDay();
  return std::round((local_ms - utc_ms) / 1'800'000.0) / 2.0;  // to the half hour
}

// The clock looks the zone up again as soon as the watch says the zone file
// changed, not at its once-a-minute check. The zone is given by TZ here, and
// changing TZ alone does not change what the C library's localtime_r uses
// until the zone is looked up again.
TEST(ClockWatchTest, QtClockTakesANewZoneAsSoonAsTheZoneFileChanges) {
  ScratchDir dir;
  const std::string zone = dir.path() + "/localtime";
  WriteFile(zone, "one");
  QtClock clock(zone);
  int changes = 0;
  clock.OnChange([&] { ++changes; });
  {
    ScopedEnv tz("TZ", "XST-5:30");
    tzset();
    EXPECT_EQ(HoursEastOfUtc(clock), 5.5);
    setenv("TZ", "YST+7", 1);
    EXPECT_EQ(HoursEastOfUtc(clock), 5.5) << "the zone was looked up without a change being noticed";

    WriteFile(dir.path() + "/localtime.new", "two");
    ASSERT_EQ(std::rename((dir.path() + "/localtime.new").c_str(), zone.c_str()), 0);
    ASSERT_TRUE(WaitFor([&] { return changes > 0; }));
    EXPECT_EQ(HoursEastOfUtc(clock), -7.0);
  }
  tzset();

  clock.OnChange(nullptr);
  WriteFile(zone, "three");
  Drain();
  EXPECT_EQ(changes, 1) << "a watch that was switched off still called";
}

}  // namespace
}  // namespace tockel::platform
