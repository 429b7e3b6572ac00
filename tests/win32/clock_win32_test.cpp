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

BOOL CALLBACK FindWindow(HWND hwnd, LPARAM wanted) {
  if (hwnd != reinterpret_cast<HWND>(wanted)) return TRUE;
  ::SetLastError(ERROR_SUCCESS);
  return FALSE;  // found: stop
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
  ::SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(::EnumWindows(FindWindow, reinterpret_cast<LPARAM>(hidden))) << "not a top-level window";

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
