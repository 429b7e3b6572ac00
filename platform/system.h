#pragma once
// The system services beside the desktop: the local clock, the font table and
// the user's private runtime directory.

#include <string>

namespace tockel::platform {

// Days since 30 December 1899 plus the fraction of the day, local time.
using TDateTime = double;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TDateTime Now() = 0;
  // The separator between hours and minutes in the user's locale (":" mostly).
  virtual std::string TimeSeparator() = 0;
};

// Fonts registered for this run, asked for by family name afterwards.
class FontTable {
 public:
  virtual ~FontTable() = default;
  // Registers the font file; failures are silent (the family then resolves to
  // a font of the desktop's choosing).
  virtual void AddFontResource(const std::string& path) = 0;
  // Withdraws the registration made for the same file; failures are silent.
  virtual void RemoveFontResource(const std::string& path) = 0;
  // Tells every window that the set of fonts changed.
  virtual void BroadcastFontChange() = 0;
};

// Hours, minutes, seconds and milliseconds of a TDateTime, rounded to the
// millisecond as the desktop's own decoding does.
struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
TimeOfDay DecodeTime(TDateTime t);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms);

}  // namespace tockel::platform
