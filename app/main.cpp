// Tockel: a desktop clock that tells the time with the logo's two flags.
// Start-up: the command line, the application and its title, then the windows
// as the program wires them, then the event loop until the clock closes.

#include <iostream>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/program.h"
#ifdef _WIN32
#include "platform/win32/application_win32.h"
#include "platform/win32/registry_store.h"
#include "platform/win32/temp_directory.h"
namespace tockel::platform {
using Application = Win32Application;
using UserSettingsStore = RegistrySettingsStore;
// The user's own temporary directory is private to the user on Windows.
inline std::string RuntimeDirectory() { return UserTempDirectory(); }
inline void EndOfRun() {}
}  // namespace tockel::platform
#else
#include "clock/pixel_font.h"
#include "platform/posix/ini_store.h"
#include "platform/posix/runtime_dir.h"
#include "platform/qt/application_qt.h"
namespace tockel::platform {
using Application = QtApplication;
using UserSettingsStore = IniSettingsStore;
// A font file that a clock which died left there goes first, unless another
// clock of ours still uses it.
inline std::string RuntimeDirectory() {
  std::string directory = PrivateRuntimeDirectory();
  RemoveLeftoverRunFile(kPixelFontFileName);
  return directory;
}
// The font file is gone by now; a runtime directory made for this run goes too.
inline void EndOfRun() { RemovePrivateRuntimeDirectory(); }
}  // namespace tockel::platform
#endif

int main(int argc, char** argv) {
  using namespace tockel;
  // --help, --version and --autostart end here, before the desktop is touched.
  if (const std::optional<int> status = HandleCommandLine(argc, argv, std::cout, std::cerr)) return *status;
  platform::Application application(argc, argv);
  application.SetTitle("Tockel");
  platform::Desktop& desktop = application.desktop();
  // One clock per session: a second start brings the first to the front.
  if (application.AnotherClockRuns()) return 0;

  platform::UserSettingsStore settings;
  ClockServices services{desktop,  application.clock(), application.fonts(), settings, &platform::RuntimeDirectory,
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
  platform::EndOfRun();
  return status;
}
