#include "platform/qt/timer_qt.h"

#include <utility>

namespace tockel::platform {

QtTimer::QtTimer(Desktop& desktop, int interval_ms, std::function<void()> on_timer)
    : desktop_(desktop), on_timer_(std::move(on_timer)), alive_(std::make_shared<bool>(true)) {
  timer_.setSingleShot(true);
  // Never early: the clock sleeps until the instant its picture changes,
  // and a coarse timer may fire a few per cent before it.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(interval_ms);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  timer_.start();
}

QtTimer::~QtTimer() { *alive_ = false; }

void QtTimer::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) {
    timer_.stop();
  } else if (!in_handler_ && !timer_.isActive()) {
    timer_.start();
  }
}

void QtTimer::SetInterval(int interval_ms) {
  timer_.setInterval(interval_ms);
  if (timer_.isActive()) timer_.start();
}

// Like a timer thread that sleeps, hands the event over and waits for it to
// be handled.
void QtTimer::Tick() {
  const std::shared_ptr<bool> alive = alive_;
  in_handler_ = true;
  RunHandler(desktop_, on_timer_);
  if (!*alive) return;  // the handler destroyed this timer
  in_handler_ = false;
  if (enabled_) timer_.start();
}

}  // namespace tockel::platform
