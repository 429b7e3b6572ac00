#pragma once
// A timer on the GUI thread whose next tick is counted from the end of the
// previous tick's handler, as with a timer thread that sleeps, hands the
// event over and waits until it has been handled.

#include <functional>
#include <memory>

#include "platform/desktop.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

class Win32Desktop;

class Win32Timer final : public Timer {
 public:
  Win32Timer(Win32Desktop& desktop, int interval_ms, std::function<void()> on_timer);
  ~Win32Timer() override;
  Win32Timer(const Win32Timer&) = delete;
  Win32Timer& operator=(const Win32Timer&) = delete;

  void SetEnabled(bool on) override;
  bool Enabled() const override { return enabled_; }
  void SetInterval(int interval_ms) override;

 private:
  void Tick();
  void Start();

  Win32Desktop& desktop_;
  UINT interval_;
  std::function<void()> on_timer_;
  UINT_PTR id_ = 0;
  bool enabled_ = true;
  bool in_handler_ = false;
  std::shared_ptr<bool> alive_;
};

}  // namespace tockel::platform
