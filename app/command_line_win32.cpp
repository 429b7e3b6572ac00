// The command line's context on Windows: the settings live in the registry,
// and there are no autostart entries of the desktop entry kind, so
// --autostart is not an option here.

#include <string>
#include <vector>

#include "app/command_line.h"

namespace tockel {

std::optional<int> HandleCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLineContext context;
  context.settings_location = "the registry, HKEY_CURRENT_USER\\Software\\Quolmi\\Tockel";
  return HandleCommandLine(args, context, out, err);
}

}  // namespace tockel
