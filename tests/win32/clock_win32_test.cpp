// Windows tells every top-level window when the system time or zone is
// changed and when the machine resumes from suspend; the clock hears of it
// through the desktop's hidden window, so that a sleeping clock redraws at
// once instead of at its next planned wake.

#include "platform/win32/clock_win32.h"

#include <gtest/gtest.h>

#include "core/fakes.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {
namespace {

struct WindowSearch {
  HWND wanted;
  bool found = false;
};

// EnumWindows' callback: stops at the wanted window.
BOOL CALLBACK LookFor(HWND hwnd, LPARAM search) {
  auto& s = *reinterpret_cast<WindowSearch*>(search);
  if (hwnd != s.wanted) return TRUE;
  s.found = true;
  return FALSE;
}

TEST(Win32ClockTest, HearsTimeAndZoneChangesAndResumesButNoOtherPowerNews) {
  fakes::FakeGraphics graphics;
  Win32Desktop desktop(graphics);
  Win32Clock clock(desktop);
  int changes = 0;
  clock.OnChange([&] { ++changes; });
  const HWND hidden = desktop.MessageHwnd();

  // Broadcasts reach top-level windows only, never a message-only window:
  // the hidden window must be one that EnumWindows lists.
  WindowSearch search{hidden};
  ::EnumWindows(LookFor, reinterpret_cast<LPARAM>(&search));
  EXPECT_TRUE(search.found) << "not a top-level window";

  ::SendMessageW(hidden, WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(changes, 1) << "WM_TIMECHANGE";

  const struct {
    WPARAM event;
    const char* name;
    int changes;
  } power[] = {{PBT_APMRESUMEAUTOMATIC, "resume (automatic)", 1},
               {PBT_APMRESUMESUSPEND, "resume (by the user)", 1},
               {PBT_APMSUSPEND, "suspend", 0},
               {PBT_APMPOWERSTATUSCHANGE, "power status", 0}};
  for (const auto& p : power) {
    const int before = changes;
    const LRESULT answer = ::SendMessageW(hidden, WM_POWERBROADCAST, p.event, 0);
    EXPECT_EQ(changes - before, p.changes) << p.name;
    if (p.changes) EXPECT_EQ(answer, TRUE) << p.name;
  }

  clock.OnChange(nullptr);
  const int before = changes;
  ::SendMessageW(hidden, WM_TIMECHANGE, 0, 0);
  ::SendMessageW(hidden, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  EXPECT_EQ(changes, before) << "a handler that was taken away still ran";
}

}  // namespace
}  // namespace tockel::platform
