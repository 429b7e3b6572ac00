#pragma once
// The local clock on Windows.

#include <string>

#include "platform/system.h"

namespace tockel::platform {

class Win32Desktop;

class Win32Clock final : public Clock {
 public:
  // Windows tells the desktop's hidden window when the time jumps.
  explicit Win32Clock(Win32Desktop& desktop) : desktop_(desktop) {}
  // The local time to the millisecond.
  LocalTime Now() override;
  // The user's time separator (LOCALE_STIME), read once; ":" if there is none.
  std::string TimeSeparator() override;
  // On a change of the system time or zone, and on resume from suspend.
  void OnChange(std::function<void()> on_change) override;

 private:
  Win32Desktop& desktop_;
  std::string separator_;
};

}  // namespace tockel::platform
