#include <cmath>
#include <cstdint>

#include "core/date_time.h"

namespace tockel {

namespace {
constexpr std::int64_t kMsPerDay = 86'400'000;

// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromEpoch(int y, int m, int d) {
  // Days since 1970-01-01 (Howard Hinnant's days_from_civil), shifted.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;
}
}  // namespace

TimeOfDay TimeOfDayOf(LocalTime t) {
  // The whole value is rounded to the millisecond first, so 23:59:59.9996
  // reads as the next day's midnight rather than as 23:59:59.
  const double total = std::round(std::fabs(t) * static_cast<double>(kMsPerDay));
  const auto ms_of_day = static_cast<std::int64_t>(std::fmod(total, static_cast<double>(kMsPerDay)));
  TimeOfDay r;
  r.hour = static_cast<int>(ms_of_day / 3'600'000);
  r.minute = static_cast<int>(ms_of_day / 60'000 % 60);
  r.second = static_cast<int>(ms_of_day / 1000 % 60);
  r.millisecond = static_cast<int>(ms_of_day % 1000);
  return r;
}

LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second, int ms) {
  const double days = static_cast<double>(DaysFromEpoch(year, month, day));
  const double frac = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + ms) /
                      static_cast<double>(kMsPerDay);
  return days + frac;
}

}  // namespace tockel
