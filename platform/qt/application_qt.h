#pragma once
// The program's application object on Qt: the event loop and the real
// desktop, clock and font table that the windows are given.

#include <functional>
#include <memory>
#include <string>

#include "platform/desktop.h"
#include "platform/system.h"

namespace tockel::platform {

class QtApplication {
 public:
  QtApplication(int& argc, char** argv);
  ~QtApplication();

  // The title is the caption of message boxes and the name the desktop shows.
  void SetTitle(const std::string& title);

  Desktop& desktop();
  Clock& clock();
  FontTable& fonts();

  // What ends the program when the session ends (SIGTERM, SIGHUP, SIGINT,
  // the session manager): the program's own close, as its "Quit" does.
  // Called on the GUI thread between events; not again while it runs nor
  // once the program is ending. An end heard while the program was still
  // starting (from the application object's making on) is answered here, at
  // once.
  void SetSessionEndHandler(std::function<void()> handler);

  // One clock per user and display: true when one runs already, which has
  // then been asked to come to the front (the program should end, status 0,
  // before it makes any window); false when this is the first. When a clock
  // runs but does not answer in time, or whether one runs cannot be told,
  // says so in one line on standard error and ends the process, status 1.
  bool AnotherClockRuns();
  // What this first clock does when a later start asks it to come to the
  // front; called on the GUI thread between events, once the loop runs.
  void SetLaterStartHandler(std::function<void()> handler);

  // Runs the event loop until Desktop::Quit; returns the exit status.
  int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tockel::platform
