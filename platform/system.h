#pragma once
// The system services beside the desktop: the local clock, the font table and
// the user's private runtime directory.

#include <functional>
#include <string>

#include "core/date_time.h"

namespace tockel::platform {

using ::tockel::TimeOfDayOf;
using ::tockel::MakeLocalTime;
using ::tockel::LocalTime;
using ::tockel::TimeOfDay;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // The separator between hours and minutes in the user's locale (":" mostly).
  virtual std::string TimeSeparator() = 0;
  // Calls on_change, from the event loop, whenever the time Now() tells may
  // have jumped: the wall clock was set, the local time zone changed, or the
  // machine woke from suspend. A clock that cannot tell never calls it.
  virtual void OnChange(std::function<void()> on_change) { (void)on_change; }
};

// Fonts registered for this run, asked for by family name afterwards.
class FontTable {
 public:
  virtual ~FontTable() = default;
  // Registers the font file; failures are silent (the family then resolves to
  // a font of the desktop's choosing). A table that keeps its fonts to this
  // process (Qt's) reads the file once, here, so that nothing done to the
  // file afterwards reaches the text engine.
  virtual void AddFontFile(const std::string& path) = 0;
  // Withdraws the registration made for the same file; failures are silent.
  virtual void RemoveFontFile(const std::string& path) = 0;
  // Tells every window that the set of fonts changed.
  virtual void BroadcastFontChange() = 0;
};


}  // namespace tockel::platform
