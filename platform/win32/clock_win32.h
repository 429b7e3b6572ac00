#pragma once
// The local clock on Windows.

#include <string>

#include "platform/system.h"

namespace tockel::platform {

class Win32Clock final : public Clock {
 public:
  // The local time to the millisecond.
  TDateTime Now() override;
  // The user's time separator (LOCALE_STIME), read once; ":" if there is none.
  std::string TimeSeparator() override;

 private:
  std::string separator_;
};

}  // namespace tockel::platform
