#pragma once
// Waiting in the GUI tests: the event loop is spun until the condition holds,
// with a deadline, never for a fixed time.

#include <QApplication>
#include <QEventLoop>
#include <chrono>

namespace tockel::testing_gui {

// Spins the event loop until done() or two seconds have passed.
template <typename F>
bool WaitFor(F done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace tockel::testing_gui
