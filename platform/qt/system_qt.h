#pragma once
// The local clock and the per-process font table on Qt.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace tockel::platform {

class QtClock final : public Clock {
 public:
  // Local time to the millisecond.
  TDateTime Now() override;
  // The first character after the hour field of the locale's short time
  // format that is not a letter or a quote; ":" if there is none.
  std::string TimeSeparator() override;

 private:
  std::string separator_;
  std::optional<long long> zone_checked_at_;  // seconds since 1970
};

// Separator rule of QtClock::TimeSeparator for a given Qt time format.
std::string TimeSeparatorOf(const std::string& qt_time_format);

class QtFontTable final : public FontTable {
 public:
  ~QtFontTable() override;
  void AddFontResource(const std::string& path) override;
  void RemoveFontResource(const std::string& path) override;
  void BroadcastFontChange() override;

 private:
  // Application font ids by the file's canonical path, one per registration:
  // as with the desktop's font table, two adds need two removes.
  std::map<std::string, std::vector<int>> ids_;
};

}  // namespace tockel::platform
