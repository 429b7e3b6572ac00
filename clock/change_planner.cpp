#include "clock/change_planner.h"

namespace tockel {

ChangePlanner::Picture ChangePlanner::At(const FlagGeometry& shapes, int W, int H, int second_of_day) {
  FlagGeometry g;
  g.HourShape = shapes.HourShape;
  g.MinuteShape = shapes.MinuteShape;
  const int hour = second_of_day / 3600, minute = second_of_day / 60 % 60, second = second_of_day % 60;
  ComputeFlags(g, W, H, hour, minute, second);
  return {g.HourPolygon, g.MinutePolygon, hour, minute};
}

int ChangePlanner::SecondsToNextChange(const FlagGeometry& shapes, int W, int H, bool show_time, int second_of_day,
                                       int limit) {
  const Picture now = At(shapes, W, H, second_of_day);
  for (int ahead = 1; ahead < limit; ++ahead) {
    const int t = (second_of_day + ahead) % kSecondsPerDay;
    const Picture then = At(shapes, W, H, t);
    if (then.hour != now.hour || then.minute != now.minute) return ahead;
    if (show_time && (then.hour_of_day != now.hour_of_day || then.minute_of_hour != now.minute_of_hour)) return ahead;
  }
  return limit;
}

}  // namespace tockel
