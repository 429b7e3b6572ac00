// Tockel: a desktop clock that tells the time with the logo's two flags.
// Start-up: the application, its title, the clock window (the main window),
// then the help window, hidden; then the event loop until the clock closes.

#include "clock/clock_window.h"
#include "help/help_window.h"
#ifdef _WIN32
#include "platform/win32/application_win32.h"
#include "platform/win32/registry_store.h"
#include "platform/win32/temp_directory.h"
namespace tockel::platform {
using Application = Win32Application;
using UserSettingsStore = RegistrySettingsStore;
inline std::string RuntimeDirectory() { return UserTempDirectory(); }
}  // namespace tockel::platform
#else
#include "platform/posix/ini_store.h"
#include "platform/posix/runtime_dir.h"
#include "platform/qt/application_qt.h"
namespace tockel::platform {
using Application = QtApplication;
using UserSettingsStore = IniSettingsStore;
inline std::string RuntimeDirectory() { return PrivateRuntimeDirectory(); }
}  // namespace tockel::platform
#endif

int main(int argc, char** argv) {
  using namespace tockel;
  platform::Application Application(argc, argv);
  Application.SetTitle("Tockel");
  platform::Desktop& desktop = Application.desktop();

  platform::UserSettingsStore settings;
  ClockServices services{desktop,  Application.clock(), Application.fonts(), settings, &platform::RuntimeDirectory,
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

  return Application.Run();
}
