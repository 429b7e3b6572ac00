#pragma once
// The program's wiring in one place: the clock window and the help window,
// their menus, the tray icon and the timers (the clock's tick, the wave, the
// settings' save), made and connected in the order the program comes up. The
// desktop comes in through the services, so the same wiring runs on Qt, on
// Win32 and on the tests' fakes.

#include <memory>

#include "clock/clock_window.h"
#include "help/help_window.h"
#include "platform/desktop.h"

namespace tockel {

class Program {
 public:
  // Makes and creates both windows, the clock first and shown, the help
  // window second and hidden. A failure inside a window's creation is
  // reported and the window is shown all the same.
  explicit Program(ClockServices& services);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ClockWindow& Clock() { return clock_; }
  HelpWindow& Help() { return *help_; }

 private:
  platform::Clock& time_;
  ClockWindow clock_;
  std::unique_ptr<platform::PopupMenu> clock_menu_;
  std::unique_ptr<platform::TrayIcon> tray_;
  std::unique_ptr<platform::Timer> tick_;
  std::unique_ptr<HelpWindow> help_;
  std::unique_ptr<platform::PopupMenu> help_menu_;
  std::unique_ptr<platform::Timer> wave_timer_;
  // Writes the settings a moment after they change, beside the close's save.
  std::unique_ptr<platform::Timer> save_timer_;
};

}  // namespace tockel
