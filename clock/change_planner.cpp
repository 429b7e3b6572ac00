/*
 * Finds the next second whose flags differ by stepping the time of day forward one second at a
 * time from a copy of the current picture; a search that starts where the last one stopped reuses
 * that picture instead of recomputing it.
 */
#include "clock/change_planner.h"

namespace tockel {

int ChangePlanner::SecondsToNextChange(const FlagGeometry& shapes, int W, int H, bool show_time, int second_of_day,
                                       int limit) {
  const auto hour_of = [](int t) { return t / 3600; };
  const auto minute_of = [](int t) { return t / 60 % 60; };
  const auto second_of = [](int t) { return t % 60; };

  // A new window size rescales the flags, so the cached picture no longer matches.
  if (scaled_.Update(shapes, W, H)) last_.reset();
  const ScaledFlag& hour_flag = scaled_.Hour();
  const ScaledFlag& minute_flag = scaled_.Minute();
  Picture now;
  if (last_ && last_->second_of_day == second_of_day) {
    now = *last_;
  } else {
    now = {second_of_day, HourFlag(hour_flag, hour_of(second_of_day), minute_of(second_of_day)),
           MinuteFlag(minute_flag, minute_of(second_of_day), second_of(second_of_day))};
  }
  Picture then = now;
  int ahead = 1;
  for (; ahead < limit; ++ahead) {
    // Wraps at midnight: 86399 plus 1 gives 0.
    const int t = (second_of_day + ahead) % kSecondsPerDay;
    const bool new_minute = second_of(t) == 0;
    // The hour flag and the text move only with the minute.
    if (new_minute && show_time) break;
    then.second_of_day = t;
    then.minute = MinuteFlag(minute_flag, minute_of(t), second_of(t));
    if (new_minute) then.hour = HourFlag(hour_flag, hour_of(t), minute_of(t));
    if (then.minute != now.minute || then.hour != now.hour) {
      last_ = then;
      return ahead;
    }
  }
  // Here ahead is limit, or the first second of a new minute while the text shows.
  return ahead;
}

}  // namespace tockel
