#include "platform/win32/timer_win32.h"

#include <algorithm>

#include "platform/win32/desktop_win32.h"

namespace tockel::platform {

Win32Timer::Win32Timer(Win32Desktop& desktop, int interval_ms, std::function<void()> on_timer)
    : desktop_(desktop),
      interval_(static_cast<UINT>(std::max(interval_ms, 1))),
      on_timer_(std::move(on_timer)),
      alive_(std::make_shared<bool>(true)) {
  id_ = desktop_.AddTimerHandler([this] { Tick(); });
  Start();
}

Win32Timer::~Win32Timer() {
  *alive_ = false;
  desktop_.RemoveTimerHandler(id_);
}

void Win32Timer::Start() { ::SetTimer(desktop_.MessageHwnd(), id_, interval_, nullptr); }

void Win32Timer::SetEnabled(bool on) {
  enabled_ = on;
  if (!on)
    ::KillTimer(desktop_.MessageHwnd(), id_);
  else if (!in_handler_)
    Start();
}

void Win32Timer::SetInterval(int interval_ms) {
  interval_ = static_cast<UINT>(std::max(interval_ms, 1));
  // Setting a running timer again restarts it; from the handler, the new
  // interval counts from its end.
  if (enabled_ && !in_handler_) Start();
}

void Win32Timer::Tick() {
  // One shot at a time: the next starts when this handler is done.
  ::KillTimer(desktop_.MessageHwnd(), id_);
  const std::shared_ptr<bool> alive = alive_;
  in_handler_ = true;
  RunHandler(desktop_, on_timer_);
  if (!*alive) return;  // the handler destroyed this timer
  in_handler_ = false;
  if (enabled_) Start();
}

}  // namespace tockel::platform
