/*
 * Decides what tockel does with its arguments before any window exists. Parse walks the arguments
 * once. It records --help, --version and the last --autostart value, steps over the desktop
 * toolkit's own options together with their values, and throws UsageError on anything else.
 * HandleCommandLine turns the resulting Action into output and an exit status, or into nullopt
 * when the clock should start. Whether --autostart is accepted at all depends on the context's
 * autostart_file being non-empty, and that same test shapes the usage and help text.
 * AutostartEntry builds the entry's text, escaping the executable path in two layers: first for
 * the Exec syntax, then for the entry's string value.
 */
#include "app/command_line.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <string_view>

namespace tockel {

namespace {

// The usage line offers --autostart only under the same condition on which Parse accepts it.
std::string Usage(const CommandLineContext& context) {
  return context.autostart_file.empty() ? "Usage: tockel [--help | --version]\n"
                                        : "Usage: tockel [--autostart on|off | --help | --version]\n";
}

// The desktop toolkit reads these from the command line itself (a session
// manager restarts a program with -session, users pass -platform or -display),
// so they start the clock like no options at all. Each takes a value unless
// marked.
struct ToolkitOption {
  std::string_view name;
  bool takes_value;
};
constexpr std::array<ToolkitOption, 16> kToolkitOptions{{
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowicon", true},
    {"-qwindowtitle", true},
    {"-session", true},
    {"-display", true},
    {"-geometry", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-nograb", false},
    {"-dograb", false},
}};

// The toolkit treats "--name" as "-name", and "-style=x" as "-style x".
const ToolkitOption* FindToolkitOption(std::string_view arg, bool& value_attached) {
  // Only one dash is dropped, so "--style=fusion" becomes "-style=fusion" and then the name
  // "-style" with value_attached true.
  if (arg.starts_with("--")) arg.remove_prefix(1);
  const auto eq = arg.find('=');
  value_attached = eq != std::string_view::npos;
  if (value_attached) arg = arg.substr(0, eq);
  for (const auto& o : kToolkitOptions) {
    // A flag that takes no value matches only without an "=value", so "-reverse=1" is reported as
    // an unknown option.
    if (o.name == arg && (o.takes_value || !value_attached)) return &o;
  }
  return nullptr;
}

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Action { kRunClock, kHelp, kVersion, kAutostartOn, kAutostartOff };

// Any bad argument throws, even after --help: "--help --bogus" ends with status 2, not the help
// text.
Action Parse(std::span<const std::string> args, bool autostart_available) {
  bool help = false, version = false;
  Action autostart = Action::kRunClock;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--version") {
      version = true;
    } else if (autostart_available && (a == "--autostart" || a.starts_with("--autostart="))) {
      std::string_view value;
      if (a == "--autostart") {
        if (i + 1 >= args.size()) throw UsageError("--autostart needs on or off");
        // The next argument is taken as the value whatever it is, so "--autostart --help" reports
        // "--help" as a bad value.
        value = args[++i];
      } else {
        // "--autostart=on" leaves "on". "--autostart=" leaves an empty value, which is rejected
        // below.
        value = a.substr(std::string_view("--autostart=").size());
      }
      if (value == "on") {
        autostart = Action::kAutostartOn;
      } else if (value == "off") {
        autostart = Action::kAutostartOff;
      } else {
        throw UsageError("--autostart needs on or off, not \"" + std::string(value) + "\"");
      }
    } else {
      bool value_attached = false;
      const ToolkitOption* o = FindToolkitOption(a, value_attached);
      if (!o) throw UsageError("unknown option: " + std::string(a));
      if (o->takes_value && !value_attached) {
        if (i + 1 >= args.size()) throw UsageError(std::string(a) + " needs a value");
        // The value token is skipped unchecked: "-session abc" consumes "abc".
        ++i;
      }
    }
  }
  // Help wins over version, and both win over --autostart, regardless of argument order. A later
  // --autostart overrides an earlier one.
  if (help) return Action::kHelp;
  if (version) return Action::kVersion;
  return autostart;
}

void PrintHelp(const CommandLineContext& context, std::ostream& out) {
  out << Usage(context)
      << "\n"
         "Tockel tells the time with a logo whose two flags are its hands: the\n"
         "blue flag the hour, the red flag the minute. Without options it starts\n"
         "the clock.\n"
         "\n";
  if (!context.autostart_file.empty()) {
    out << "  --autostart on   start the clock with the desktop from now on\n"
           "  --autostart off  no longer start it with the desktop\n";
  }
  out << "  --help           show this help\n"
         "  --version        show the version\n"
         "\n"
         "Keys in the clock window:\n"
         "  h        help window            t        time text on or off\n"
         "  c        next time colour       o        stay on top, or not\n"
         "  z or -   dimmer                 x or +   brighter\n"
         "  [        smaller                ]        bigger\n"
         "  Escape   hide the help window if it is shown, else close the clock\n"
         "Drag the clock with the left mouse button. The right button, or the\n"
         "tray icon, opens the menu.\n"
         "\n"
         "Settings are saved a moment after each change and when the clock closes, in\n"
         "  "
      << context.settings_location << "\n";
  if (!context.autostart_file.empty()) out << "The autostart entry is\n  " << context.autostart_file << "\n";
}

// The Exec value of a desktop entry for one argument: quoted when it holds a
// character the entry's command syntax reserves, with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled (it starts field codes).
std::string ExecArgument(const std::string& arg) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  // An empty argument is quoted to "" so that it still counts as one argument.
  const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
  std::string s;
  if (quote) s += '"';
  for (const char c : arg) {
    // Backslash escapes are added only inside quotes, since unquoted arguments hold none of these
    // characters.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) s += '\\';
    s += c;
    // A '%' is doubled whether quoted or not, for example "50%" becomes "50%%".
    if (c == '%') s += '%';
  }
  if (quote) s += '"';
  return s;
}

// A desktop entry's string value: its own escape for the backslash.
std::string EntryValue(const std::string& text) {
  std::string s;
  for (const char c : text) {
    // This is the second layer over ExecArgument's output. For example, the path /a b\c first
    // becomes "/a b\\c" in quotes, then "/a b\\\\c" here.
    if (c == '\\') s += '\\';
    s += c;
  }
  return s;
}

}  // namespace

std::string AutostartEntry(const std::string& executable) {
  for (const char c : executable) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes 0x00 to 0x1F and 0x7F are rejected. Bytes of 0x80 and above, as in UTF-8 paths, pass.
    if (u < 0x20 || u == 0x7F)
      throw std::invalid_argument("the program's path holds a control character, which an autostart entry cannot hold");
  }
  return std::string("[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Tockel\n"
                     "Comment=Desktop clock\n"
                     "Exec=") +
         EntryValue(ExecArgument(executable)) +
         "\n"
         "Icon=" +
         kApplicationId +
         "\n"
         "Terminal=false\n";
}

std::optional<int> HandleCommandLine(std::span<const std::string> args, const CommandLineContext& context,
                                     std::ostream& out, std::ostream& err) {
  Action action;
  try {
    // --autostart counts as an option only when the platform supplied an autostart file path.
    action = Parse(args, !context.autostart_file.empty());
  } catch (const UsageError& e) {
    err << "tockel: " << e.what() << "\n"
        << Usage(context) << "Try \"tockel --help\" for the keys and where the settings are kept.\n";
    // Status 2 marks a bad command line; the usage is repeated on err after the specific message.
    return 2;
  }
  switch (action) {
    case Action::kRunClock:
      return std::nullopt;
    case Action::kHelp:
      PrintHelp(context, out);
      return 0;
    case Action::kVersion:
      out << "Tockel " << TOCKEL_VERSION << "\n";
      return 0;
    case Action::kAutostartOn:
      try {
        // A failure of write_file or of AutostartEntry becomes status 1 with its message, and
        // nothing is printed on out.
        context.write_file(context.autostart_file, AutostartEntry(context.executable));
      } catch (const std::exception& e) {
        err << "tockel: " << e.what() << "\n";
        return 1;
      }
      out << "Tockel will start with the desktop: wrote " << context.autostart_file << "\n";
      return 0;
    case Action::kAutostartOff:
      try {
        // A missing entry is not an error: both outcomes end with status 0 and only the message
        // differs.
        if (context.remove_file(context.autostart_file)) {
          out << "Tockel will no longer start with the desktop: removed " << context.autostart_file << "\n";
        } else {
          out << "Tockel does not start with the desktop: there is no " << context.autostart_file << "\n";
        }
      } catch (const std::exception& e) {
        err << "tockel: " << e.what() << "\n";
        return 1;
      }
      return 0;
  }
  // Reached only if action held a value outside the enum; the clock then starts.
  return std::nullopt;
}

}  // namespace tockel
