#pragma once
// Local date and time as the desktop counts them: days since 30 December 1899
// plus the fraction of the day.

namespace tockel {

using LocalTime = double;

// Hours, minutes, seconds and milliseconds of a LocalTime, rounded to the
// millisecond as the desktop's own decoding does.
struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
TimeOfDay TimeOfDayOf(LocalTime t);
LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second, int ms);

}  // namespace tockel
