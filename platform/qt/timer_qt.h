#pragma once
// The program's timers on Qt: a single-shot QTimer restarted after its
// handler returns, so the next tick is counted from the end of this one.

#include <QTimer>
#include <functional>
#include <memory>

#include "platform/desktop.h"

namespace tockel::platform {

class QtTimer final : public Timer {
 public:
  QtTimer(Desktop& desktop, int interval_ms, std::function<void()> on_timer);
  ~QtTimer() override;
  QtTimer(const QtTimer&) = delete;
  QtTimer& operator=(const QtTimer&) = delete;

  void SetEnabled(bool on) override;
  bool Enabled() const override { return enabled_; }
  void SetInterval(int interval_ms) override;

 private:
  void Tick();

  Desktop& desktop_;
  std::function<void()> on_timer_;
  QTimer timer_;
  bool enabled_ = true;
  bool in_handler_ = false;
  // False once this timer is gone, for a handler that destroyed it.
  std::shared_ptr<bool> alive_;
};

}  // namespace tockel::platform
