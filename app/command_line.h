#pragma once
// tockel's command line, decided before any window or desktop connection
// exists: --help and --version print and end the program, --autostart on|off
// writes or removes the user's autostart entry and ends it, an unknown option
// prints the usage on standard error and ends it with status 2. Anything else
// (no options, or only the desktop toolkit's own, such as -platform or
// -session) starts the clock.

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace tockel {

// The desktop's name for the program (reverse domain name, set once in the
// top CMakeLists): its menu entry, its icon in the icon theme and its
// autostart entry are all named after it.
inline constexpr const char* kApplicationId = TOCKEL_APP_ID;

// What the command line needs from this user's system.
struct CommandLineContext {
  // Where the settings live, as one line of the help text.
  std::string settings_location;
  // The user's autostart entry (a desktop entry file), or empty where the
  // desktop has no such entries: --autostart is then an unknown option.
  std::string autostart_file;
  // The absolute path of this program, started by the autostart entry.
  std::string executable;
  // Replaces the file at path with text, creating its directory; throws
  // std::exception with a message that names the path on failure.
  std::function<void(const std::string& path, const std::string& text)> write_file;
  // Removes the file at path: true if it was there, false if it was not;
  // throws std::exception on failure.
  std::function<bool(const std::string& path)> remove_file;
};

// args are the arguments after the program's name. Returns the exit status
// when the program should end now, nothing when the clock should start.
std::optional<int> HandleCommandLine(std::span<const std::string> args, const CommandLineContext& context,
                                     std::ostream& out, std::ostream& err);

// The same for main(), with the context of this process and its user.
// Defined per operating system.
std::optional<int> HandleCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);

// The autostart entry that starts the program at executable: a desktop entry
// whose Exec line quotes and escapes the path as desktop entries require.
// Throws std::invalid_argument for a path with control characters, which no
// Exec line can hold.
std::string AutostartEntry(const std::string& executable);

}  // namespace tockel
