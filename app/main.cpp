// Tockel: a desktop clock that tells the time with the logo's two flags.
// Start-up: the application and its title, then the windows as the program
// wires them, then the event loop until the clock closes.

#include <iostream>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/posix/ini_store.h"
#include "platform/posix/runtime_dir.h"
#include "platform/qt/application_qt.h"

int main(int argc, char** argv) {
  using namespace tockel;
  // --help, --version and --autostart end here, before the desktop is touched.
  if (const std::optional<int> status = HandleCommandLine(argc, argv, std::cout, std::cerr)) return *status;
  platform::QtApplication application(argc, argv);
  application.SetTitle("Tockel");
  platform::Desktop& desktop = application.desktop();
  // One clock per session: a second start brings the first to the front.
  if (application.AnotherClockRuns()) return 0;

  platform::IniSettingsStore settings;
  ClockServices services{desktop,  application.clock(), application.fonts(), settings, &platform::PrivateRuntimeDirectory,
                         TOCKEL_SITE_URL};
  Program program(services);
  ClockWindow& clock = program.Clock();

  // The end of the session (logout, a closed terminal, Ctrl+C) closes the
  // clock as "Quit" does: the font goes, the settings are saved.
  application.SetSessionEndHandler([&] { platform::RunHandler(desktop, [&] { clock.Close(); }); });
  // A later start asks for what a left click on the tray icon does.
  application.SetLaterStartHandler(
      [&] { platform::RunHandler(desktop, [&] { clock.OnTrayClick(platform::MouseButton::Left); }); });

  const int status = application.Run();
  // The font file is gone by now; a runtime directory made for this run goes too.
  platform::RemovePrivateRuntimeDirectory();
  return status;
}
