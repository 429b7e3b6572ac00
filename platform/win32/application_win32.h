#pragma once
// The program's application object on Windows: the message loop and the real
// desktop, clock and font table that the windows are given.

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

  // Runs the message loop until Desktop::Quit; returns the exit status.
  int Run();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tockel::platform
