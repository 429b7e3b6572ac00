// tockel's command line: what each argument list prints and where it ends,
// the autostart entry it writes, and (on a freedesktop.org desktop) where that
// entry goes for a real user.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>

#include "test_files.h"
#endif

namespace tockel {
namespace {

// The autostart path every fake context hands over; help text, success messages and failure
// messages are all checked to name it.
constexpr const char* kAutostartFile = "/home/u/.config/autostart/tockel.desktop";

// A user whose files live in a map; write and remove can be made to fail.
struct FakeUser {
  // Maps each path to its text and stands in for the disk, so a test sees every write and removal
  // the command line makes.
  std::map<std::string, std::string> files;
  // When set, both callbacks throw before touching the map, with messages in the platform's
  // wording, so failure handling is checked without a real disk error.
  bool fail = false;

  // The callbacks capture this FakeUser by pointer, so the user must outlive the context and every
  // call made with it; with_autostart false leaves autostart_file unset, which turns the
  // --autostart option off.
  CommandLineContext Context(bool with_autostart = true) {
    CommandLineContext c;
    c.settings_location = "/home/u/.config/Quolmi/Tockel.conf";
    if (with_autostart) c.autostart_file = kAutostartFile;
    c.executable = "/usr/bin/tockel";
    c.write_file = [this](const std::string& path, const std::string& text) {
      if (fail) throw std::runtime_error("Cannot create file \"" + path + "\". No space left on device");
      files[path] = text;
    };
    c.remove_file = [this](const std::string& path) {
      if (fail) throw std::runtime_error("Cannot delete file \"" + path + "\". Permission denied");
      // erase returns how many entries went, 0 or 1 for a map, so removing an entry that is not
      // there yields false rather than an error.
      return files.erase(path) > 0;
    };
    return c;
  }
};

// status stays empty when HandleCommandLine lets the clock start; otherwise it holds the exit
// status.
struct Result {
  std::optional<int> status;
  std::string out, err;
};

// Runs the argument-list form with captured streams, so tests can compare the printed text
// exactly.
Result Call(const std::vector<std::string>& args, const CommandLineContext& context) {
  std::ostringstream out, err;
  Result r;
  r.status = HandleCommandLine(args, context, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLineTest, EachArgumentListEndsAsItShould) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    const char* out;  // a part of standard output, or "" for none at all
    const char* err;  // the first line of standard error, or "" for none at all
  };
  // For each row, out is a part to find anywhere in standard output, while err must equal the
  // whole first line of standard error.
  const std::vector<Case> cases = {
      // The clock starts: nothing, or only the desktop toolkit's own options.
      {{}, std::nullopt, "", ""},
      {{"-platform", "xcb"}, std::nullopt, "", ""},
      {{"--platform", "xcb", "-reverse"}, std::nullopt, "", ""},
      {{"-style=fusion", "-session", "1a2b", "-display", ":1"}, std::nullopt, "", ""},
      // Help and version, on standard output; help wins over version.
      {{"--help"}, 0, "Usage: tockel [--autostart on|off | --help | --version]\n", ""},
      {{"-h"}, 0, "Keys in the clock window:", ""},
      {{"--version", "--help"}, 0, "Usage: tockel", ""},
      {{"--version"}, 0, "Tockel 1.1\n", ""},
      // Usage errors: one line naming the fault, the usage, status 2; they win
      // over everything else on the line.
      {{"--bogus"}, 2, "", "tockel: unknown option: --bogus"},
      {{"clock.txt"}, 2, "", "tockel: unknown option: clock.txt"},
      {{"--help", "-x"}, 2, "", "tockel: unknown option: -x"},
      {{"--version", "--autostart", "maybe"}, 2, "", "tockel: --autostart needs on or off, not \"maybe\""},
      {{"--autostart"}, 2, "", "tockel: --autostart needs on or off"},
      {{"--autostart="}, 2, "", "tockel: --autostart needs on or off, not \"\""},
      {{"-platform"}, 2, "", "tockel: -platform needs a value"},
      {{"-reverse=1"}, 2, "", "tockel: unknown option: -reverse=1"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += " " + a;
    // Labels any failure with the command line, for example "tockel --help -x".
    SCOPED_TRACE("tockel" + line);
    // A fresh user per case, so a stray write in one case cannot hide behind another's.
    FakeUser user;
    const Result r = Call(c.args, user.Context());
    EXPECT_EQ(r.status, c.status);
    if (*c.out) {
      EXPECT_TRUE(Contains(r.out, c.out)) << r.out;
    } else {
      EXPECT_EQ(r.out, "");
    }
    if (*c.err) {
      // Takes the text up to the first newline; with no newline, find gives npos and substr keeps
      // the whole string.
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
      EXPECT_TRUE(Contains(r.err, "\nUsage: tockel [")) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    // No row here carries a valid --autostart value, so nothing may be written.
    EXPECT_TRUE(user.files.empty()) << "a file was written";
  }
}

TEST(CommandLineTest, VersionIsOneLine) {
  FakeUser user;
  EXPECT_EQ(Call({"--version"}, user.Context()).out, "Tockel 1.1\n");
}

TEST(CommandLineTest, HelpNamesTheKeysTheSettingsAndTheAutostartEntry) {
  FakeUser user;
  const std::string help = Call({"--help"}, user.Context()).out;
  for (const char* part : {"--autostart on", "--autostart off", "--version", "  h ", "  t ", "  c ", "z or -", "x or +",
                           "  [ ", "  ] ", "  o ", "Escape", "/home/u/.config/Quolmi/Tockel.conf", kAutostartFile}) {
    EXPECT_TRUE(Contains(help, part)) << part;
  }
  // Each help line, newline excluded, must fit in 79 columns; start moves just past each newline
  // found.
  for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
}

TEST(CommandLineTest, WithoutAutostartEntriesTheOptionIsUnknown) {
  FakeUser user;
  const CommandLineContext context = user.Context(/*with_autostart=*/false);
  // With no autostart file, help must not mention autostart at all, and --autostart is rejected
  // like any other unknown option.
  EXPECT_FALSE(Contains(Call({"--help"}, context).out, "autostart"));
  const Result r = Call({"--autostart", "on"}, context);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("tockel: unknown option: --autostart\n")) << r.err;
  EXPECT_TRUE(user.files.empty());
}

TEST(CommandLineTest, AutostartOnWritesTheEntryAndOffRemovesIt) {
  FakeUser user;
  const CommandLineContext context = user.Context();

  Result r = Call({"--autostart", "on"}, context);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(Contains(r.out, kAutostartFile)) << r.out;
  ASSERT_EQ(user.files.count(kAutostartFile), 1u);
  // The written text must be exactly AutostartEntry of the context's executable, with nothing
  // added by the command line.
  EXPECT_EQ(user.files[kAutostartFile], AutostartEntry("/usr/bin/tockel"));

  // Again: the same entry, still one file.
  EXPECT_EQ(Call({"--autostart=on"}, context).status, 0);
  // A second write to the same path replaces the map entry, so a count of one shows the "=on" form
  // targets the same file.
  EXPECT_EQ(user.files.size(), 1u);

  r = Call({"--autostart", "off"}, context);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.out, "removed " + std::string(kAutostartFile))) << r.out;
  EXPECT_TRUE(user.files.empty());

  // Off when it is already off is no error, and says so.
  r = Call({"--autostart=off"}, context);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.out, "there is no " + std::string(kAutostartFile))) << r.out;

  // The last of several --autostart options counts.
  EXPECT_EQ(Call({"--autostart", "off", "--autostart", "on"}, context).status, 0);
  EXPECT_EQ(user.files.size(), 1u);
}

TEST(CommandLineTest, AutostartFailuresAreOneMessageAndStatusOne) {
  FakeUser user;
  // The lambdas read fail when they are called, so both "on" and "off" fail in the loop below.
  user.fail = true;
  for (const char* value : {"on", "off"}) {
    const Result r = Call({"--autostart", value}, user.Context());
    EXPECT_EQ(r.status, 1) << value;
    EXPECT_EQ(r.out, "") << value;
    EXPECT_TRUE(r.err.starts_with("tockel: Cannot ")) << r.err;
    EXPECT_TRUE(Contains(r.err, kAutostartFile)) << r.err;
    // The error is one line: its only newline is the final character.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }

  FakeUser control;
  CommandLineContext context = control.Context();
  // A newline in the executable path cannot go on an Exec line, so "on" fails with status 1 and
  // the empty map shows nothing was written.
  context.executable = "/opt/odd\nname/tockel";
  const Result r = Call({"--autostart", "on"}, context);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "control character")) << r.err;
  EXPECT_TRUE(control.files.empty());
}

TEST(CommandLineTest, AutostartEntryQuotesThePathAsDesktopEntriesRequire) {
  // A plain path needs neither quotes nor escapes, and Icon holds kApplicationId.
  EXPECT_EQ(AutostartEntry("/usr/bin/tockel"),
            std::string("[Desktop Entry]\nType=Application\nName=Tockel\nComment=Desktop clock\n"
                        "Exec=/usr/bin/tockel\nIcon=") +
                kApplicationId + "\nTerminal=false\n");

  struct Case {
    const char* path;
    const char* exec;  // the Exec line as the file holds it
  };
  // A space forces quotes; '%' becomes "%%" with no quotes needed; a single quote forces quotes
  // but takes no backslash.
  const Case cases[] = {
      {"/home/a b/tockel", "Exec=\"/home/a b/tockel\""},
      {"/opt/100%/tockel", "Exec=/opt/100%%/tockel"},
      // Inside the quotes '"', '`', '$' and '\' take a backslash; then every
      // backslash is doubled once more by the file's own string escape.
      {"/x/a\"b`c$d\\e/tockel", "Exec=\"/x/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e/tockel\""},
      {"/x/it's/tockel", "Exec=\"/x/it's/tockel\""},
  };
  for (const Case& c : cases) {
    const std::string entry = AutostartEntry(c.path);
    EXPECT_TRUE(Contains(entry, std::string("\n") + c.exec + "\n")) << c.path << "\n" << entry;
  }
  // A tab is a control character, so it is rejected with invalid_argument instead of being
  // escaped.
  EXPECT_THROW(AutostartEntry("/opt/a\tb/tockel"), std::invalid_argument);
}

#if !defined(_WIN32)

using testing_files::ReadFile;
using testing_files::ScopedEnv;
using testing_files::ScratchDir;

// Drives the argc/argv form, which finds its paths and executable by itself; argv[0] is "tockel",
// and a null pointer ends the list as in main. Each pointer points into a string in args, which
// lives until the call returns.
Result CallMain(std::vector<std::string> args) {
  args.insert(args.begin(), "tockel");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  Result r;
  r.status = HandleCommandLine(static_cast<int>(args.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The real user's entry: under $XDG_CONFIG_HOME/autostart, made private when
// missing, starting this very program; a relative $XDG_CONFIG_HOME is ignored.
TEST(CommandLineTest, AutostartEntryGoesToTheUsersConfigurationDirectory) {
  ScratchDir dir;
  const std::string entry_name = std::string("autostart/") + kApplicationId + ".desktop";
  struct Where {
    std::optional<std::string> xdg;
    std::string config_home;
  };
  // Three cases: an absolute XDG_CONFIG_HOME is used as it is; a relative one and an unset one
  // both fall back to $HOME/.config.
  for (const Where& w : {Where{dir / "xdg", dir / "xdg"}, Where{std::string("relative/conf"), dir / "home/.config"},
                         Where{std::nullopt, dir / "home/.config"}}) {
    SCOPED_TRACE(w.xdg.value_or("(unset)"));
    ScopedEnv xdg("XDG_CONFIG_HOME", w.xdg);
    ScopedEnv home("HOME", dir / "home");
    const std::string file = w.config_home + "/" + entry_name;

    Result r = CallMain({"--autostart", "on"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string entry = ReadFile(file);
    // /proc/self/exe gives the test binary's own path; the expected line assumes this path needs
    // no quoting.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_TRUE(Contains(entry, "\nExec=" + self + "\n")) << entry;
    struct stat st {};
    ASSERT_EQ(::stat((w.config_home + "/autostart").c_str(), &st), 0);
    // The autostart directory the command created must be private, with permission bits 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Help names the settings file under the same configuration directory the entry went to.
    EXPECT_TRUE(Contains(CallMain({"--help"}).out, w.config_home + "/Quolmi/Tockel.conf"));

    r = CallMain({"--autostart", "off"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // The relative value must not have made a "relative" directory in the working directory.
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(CommandLineTest, AutostartEntryThatCannotBeWrittenIsReported) {
  ScratchDir dir;
  // A plain file sits where the autostart directory belongs, so either creating the directory or
  // creating the file inside it fails; both messages are accepted.
  testing_files::WriteFile(dir / "conf/autostart", "a file where the directory should be");
  ScopedEnv xdg("XDG_CONFIG_HOME", dir / "conf");
  const Result r = CallMain({"--autostart", "on"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("tockel: Cannot create file \"" + (dir / "conf/autostart/")) ||
              r.err.starts_with("tockel: Cannot create directory"))
      << r.err;
}

#endif

}  // namespace
}  // namespace tockel
