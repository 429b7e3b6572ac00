#pragma once
// Notices, without waking for anything else, when the local time may have
// jumped: the wall clock was set, the machine resumed from suspend, or the
// zone file was replaced. A sleeping clock would otherwise show the old time
// until its next planned wake, which can be a minute away.

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tockel::platform {

class ClockWatch {
 public:
  // zone_file is the file the C library reads the local zone from
  // (/etc/localtime); its directory is watched, since tools replace it by a
  // rename. on_change runs from the event loop, once per batch of events.
  ClockWatch(const std::string& zone_file, std::function<void()> on_change);
  ~ClockWatch();
  ClockWatch(const ClockWatch&) = delete;
  ClockWatch& operator=(const ClockWatch&) = delete;

  // Whether each watch could be set up (a kernel without timerfd or inotify,
  // or a zone file in a directory that does not exist, leaves it off).
  bool WatchesClockSet() const { return set_fd_ >= 0; }
  bool WatchesZone() const { return zone_fd_ >= 0; }

 private:
  bool ArmClockSet();
  void OnClockSet();
  void OnZoneEvents();

  std::function<void()> on_change_;
  std::string zone_name_;
  int set_fd_ = -1;
  int zone_fd_ = -1;
  std::unique_ptr<QSocketNotifier> set_notifier_;
  std::unique_ptr<QSocketNotifier> zone_notifier_;
};

}  // namespace tockel::platform
