#pragma once
// The program's application object on Windows: the message loop and the real
// desktop, clock and font table that the windows are given.

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/system.h"

namespace tockel::platform {

class Win32Application {
 public:
  Win32Application(int& argc, char** argv);
  ~Win32Application();

  // The title is the caption of message boxes and the name the desktop shows.
  void SetTitle(const std::string& title);

  Desktop& desktop();
  Clock& clock();
  FontTable& fonts();

  // True when this user's session already runs a clock, which is then
  // brought to the front; the caller ends at once.
  bool AnotherClockRuns();
  // What closes the clock when Windows ends the session.
  void SetSessionEndHandler(std::function<void()> on_end);
  // What a later start asks of this clock: to come to the front.
  void SetLaterStartHandler(std::function<void()> on_start);

  // Runs the message loop until Desktop::Quit; returns the exit status.
  int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tockel::platform
