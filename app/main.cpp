// Tockel: a desktop clock that tells the time with the logo's two flags.
// Start-up: the application, its title, the clock window (the main window),
// then the help window, hidden; then the event loop until the clock closes.

#include "clock/clock_window.h"
#include "help/help_window.h"
#include "platform/posix/ini_store.h"
#include "platform/qt/application_qt.h"
#include "platform/posix/runtime_dir.h"

int main(int argc, char** argv) {
  using namespace tockel;
  platform::QtApplication Application(argc, argv);
  Application.SetTitle("Tockel");
  platform::Desktop& desktop = Application.desktop();
  // One clock per session: a second start brings the first to the front.
  if (Application.AnotherClockRuns()) return 0;

  platform::IniSettingsStore settings;
  ClockServices services{desktop,  Application.clock(), Application.fonts(), settings, &platform::PrivateRuntimeDirectory,
                         TOCKEL_SITE_URL};

  // A failure inside a window's creation is reported and the window is shown
  // all the same.
  TtockelFORM tockelFORM(services);
  platform::RunHandler(desktop, [&] { tockelFORM.FormCreate(); });
  platform::RunHandler(desktop, [&] { tockelFORM.ShowAtStart(); });

  // Second, so that the pixel font the clock installs exists for its text.
  TForm2 Form2(services, tockelFORM);
  platform::RunHandler(desktop, [&] { Form2.FormCreate(); });
  tockelFORM.SetHelpWindow(&Form2);

  // The end of the session (logout, a closed terminal, Ctrl+C) closes the
  // clock as "Quit" does: the font goes, the settings are saved.
  Application.SetSessionEndHandler([&] { platform::RunHandler(desktop, [&] { tockelFORM.Close(); }); });
  // A later start asks for what a left click on the tray icon does.
  Application.SetLaterStartHandler(
      [&] { platform::RunHandler(desktop, [&] { tockelFORM.JvTrayIcon1Click(platform::MouseButton::Left); }); });

  return Application.Run();
}
