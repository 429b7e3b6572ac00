#pragma once
// The local clock and the per-process font table on Qt.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/clock_watch.h"
#include "platform/system.h"

namespace tockel::platform {

class QtClock final : public Clock {
 public:
  // zone_file is where the C library finds the local zone; tests point it
  // elsewhere.
  explicit QtClock(std::string zone_file = "/etc/localtime") : zone_file_(std::move(zone_file)) {}
  // Local time to the millisecond.
  LocalTime Now() override;
  // The first character after the hour field of the locale's short time
  // format that is not a letter or a quote; ":" if there is none.
  std::string TimeSeparator() override;
  // Watches the wall clock and the zone file while on_change is set; a
  // change of zone shows from the next Now() on.
  void OnChange(std::function<void()> on_change) override;

 private:
  std::string zone_file_;
  std::string separator_;
  std::optional<long long> zone_checked_at_;  // seconds since 1970
  std::unique_ptr<ClockWatch> watch_;
};

// Separator rule of QtClock::TimeSeparator for a given Qt time format.
std::string TimeSeparatorOf(const std::string& qt_time_format);

class QtFontTable final : public FontTable {
 public:
  ~QtFontTable() override;
  void AddFontFile(const std::string& path) override;
  void RemoveFontFile(const std::string& path) override;
  void BroadcastFontChange() override;

 private:
  // Application font ids by the file's canonical path, one per registration:
  // as with the desktop's font table, two adds need two removes.
  std::map<std::string, std::vector<int>> ids_;
};

}  // namespace tockel::platform
