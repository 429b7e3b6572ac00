// The command line's context on a freedesktop.org desktop: settings and the
// autostart entry under the user's configuration directory.

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "platform/files.h"
#include "platform/posix/ini_store.h"

namespace tockel {

namespace {

// The program's own file, so that the autostart entry starts this copy
// wherever it was installed or built.
std::string ThisExecutable(const char* argv0) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) return exe.string();
  const std::string name = argv0 ? argv0 : "";
  if (name.find('/') == std::string::npos) return "tockel";  // found through PATH
  return std::filesystem::absolute(name, ec).lexically_normal().string();
}

// Missing directories above path are made private to the user, as the
// configuration directory's rules ask.
void MakeParentDirectories(const std::string& path) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::filesystem::path at;
  for (const auto& part : dir) {
    at /= part;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST)
      throw std::runtime_error("Cannot create directory \"" + at.string() + "\". " + platform::ErrorDescription(errno));
  }
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::string config_home = platform::IniSettingsStore::UserConfigHome();

  CommandLineContext context;
  context.settings_location = "$XDG_CONFIG_HOME/Quolmi/Tockel.conf, here " +
                              platform::IniSettingsStore::KeyFile(config_home, "Software\\Quolmi\\Tockel").value_or("");
  context.autostart_file = config_home + "/autostart/" + kApplicationId + ".desktop";
  context.executable = ThisExecutable(argc > 0 ? argv[0] : nullptr);
  context.write_file = [](const std::string& path, const std::string& text) {
    MakeParentDirectories(path);
    platform::WriteFileAtomically(
        path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
  };
  context.remove_file = [](const std::string& path) {
    std::error_code ec;
    const bool removed = std::filesystem::remove(path, ec);
    if (ec) throw std::runtime_error("Cannot delete file \"" + path + "\". " + platform::ErrorDescription(ec.value()));
    return removed;
  };
  return HandleCommandLine(args, context, out, err);
}

}  // namespace tockel
