#include "platform/qt/clock_watch.h"

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

namespace tockel::platform {

namespace {

// How far ahead the wall-clock timer is armed. It never means to expire: it
// is there to be cancelled. Should it expire all the same, it is re-armed.
constexpr time_t kFarAheadSeconds = 10LL * 365 * 86'400;

// Directory events that mean the zone file itself changed: written in place,
// replaced by a rename, or removed and made again (ln -sf).
constexpr std::uint32_t kZoneEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

}  // namespace

ClockWatch::ClockWatch(const std::string& zone_file, std::function<void()> on_change)
    : on_change_(std::move(on_change)) {
  // A timer on the wall clock armed with "cancel on set" is cancelled by the
  // kernel whenever the wall clock is set, and also when the machine resumes
  // from suspend (timekeeping's resume treats the slept time as a clock set),
  // so one descriptor covers both without ever waking on its own.
  set_fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (set_fd_ >= 0 && !ArmClockSet()) {
    ::close(set_fd_);
    set_fd_ = -1;
  }
  if (set_fd_ >= 0) {
    set_notifier_ = std::make_unique<QSocketNotifier>(set_fd_, QSocketNotifier::Read);
    QObject::connect(set_notifier_.get(), &QSocketNotifier::activated, [this] { OnClockSet(); });
  }

  const std::size_t slash = zone_file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : zone_file.substr(0, slash);
  zone_name_ = slash == std::string::npos ? zone_file : zone_file.substr(slash + 1);
  zone_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (zone_fd_ >= 0 && inotify_add_watch(zone_fd_, dir.c_str(), kZoneEvents | IN_ONLYDIR) < 0) {
    ::close(zone_fd_);
    zone_fd_ = -1;
  }
  if (zone_fd_ >= 0) {
    zone_notifier_ = std::make_unique<QSocketNotifier>(zone_fd_, QSocketNotifier::Read);
    QObject::connect(zone_notifier_.get(), &QSocketNotifier::activated, [this] { OnZoneEvents(); });
  }
}

ClockWatch::~ClockWatch() {
  set_notifier_.reset();
  zone_notifier_.reset();
  if (set_fd_ >= 0) ::close(set_fd_);
  if (zone_fd_ >= 0) ::close(zone_fd_);
}

bool ClockWatch::ArmClockSet() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  itimerspec far_ahead{};
  far_ahead.it_value.tv_sec = now.tv_sec + kFarAheadSeconds;
  return timerfd_settime(set_fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far_ahead, nullptr) == 0;
}

void ClockWatch::OnClockSet() {
  std::uint64_t expirations = 0;
  const ssize_t n = ::read(set_fd_, &expirations, sizeof expirations);
  if (n < 0 && errno == EAGAIN) return;
  // Cancelled (ECANCELED) or, ten years on, expired: either way the timer
  // must be armed again, and the time looked at anew.
  ArmClockSet();
  on_change_();
}

void ClockWatch::OnZoneEvents() {
  alignas(inotify_event) char buffer[4096];
  bool zone_changed = false;
  for (;;) {
    const ssize_t n = ::read(zone_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      if (event.len > 0 && zone_name_ == buffer + at + sizeof event) zone_changed = true;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
  if (zone_changed) on_change_();
}

}  // namespace tockel::platform
