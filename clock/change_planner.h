#pragma once
// When the clock's picture next changes. The flags are computed from whole
// seconds and the text from whole minutes, so the picture can change only as
// a second begins; stepping the time of day forward second by second finds
// the next change exactly. The clock sleeps until then instead of waking on
// a fixed tick to find, most of the time, the picture it already shows.

#include <array>
#include <optional>

#include "clock/flag_geometry.h"
#include "core/types.h"

namespace tockel {

class ChangePlanner {
 public:
  static constexpr int kSecondsPerDay = 86'400;

  // Seconds from second_of_day (0 .. 86399) to the first later second whose
  // flags, or text when it is shown, differ for a W x H window; limit when
  // none does within limit seconds. The day wraps at midnight. The shapes
  // are those of the render state (kHourShape, kMinuteShape).
  int SecondsToNextChange(const FlagGeometry& shapes, int W, int H, bool show_time, int second_of_day, int limit);

 private:
  struct Picture {
    int second_of_day = 0;
    std::array<Point, 4> hour{}, minute{};
  };
  ScaledFlags scaled_;  // to the window size of the last search
  // The picture where the last search stopped: the next one nearly always
  // starts there.
  std::optional<Picture> last_;
};

}  // namespace tockel
