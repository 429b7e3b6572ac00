// The pixel font file through the clock's creation and closing sequences, and
// the private runtime directory it lives in.

#include "clock/pixel_font.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clock/clock_window.h"
#include "fakes.h"
#include "platform/files.h"
#include "platform/posix/runtime_dir.h"
#include "resources/resources.h"
#include "test_files.h"

namespace tockel {
namespace {

using namespace fakes;
using testing_files::FileSizeLimit;
using testing_files::ReadFile;
using testing_files::ScopedEnv;
using testing_files::ScratchDir;
using testing_files::WriteFile;

// Notes whether the file was still there when its registration was withdrawn.
class CheckingFonts : public FakeFontTable {
 public:
  void RemoveFontResource(const std::string& path) override {
    FakeFontTable::RemoveFontResource(path);
    file_at_remove.push_back(platform::FileExists(path));
  }
  std::vector<bool> file_at_remove;
};

struct ClockRun {
  explicit ClockRun(MemoryStore& store)
      : services{desktop, clock, fonts, store, &RuntimeDir, "https://quolmi.example.org/"} {
    form = std::make_unique<TtockelFORM>(services);
    platform::RunHandler(desktop, [&] { form->FormCreate(); });
    form->ShowAtStart();
  }
  void Close() {
    platform::RunHandler(desktop, [&] { form->Close(); });
  }

  FakeDesktop desktop;
  FixedClock clock{0};
  CheckingFonts fonts;
  ClockServices services;
  std::unique_ptr<TtockelFORM> form;
};

std::string Resource() {
  const auto bytes = FindResource("TTF", "commie");
  return {bytes.begin(), bytes.end()};
}

class FontInstallTest : public testing::Test {
 protected:
  FontInstallTest() { g_runtime_dir = scratch.path() + "/"; }
  std::string Font() const { return scratch / kPixelFontFile; }

  ScratchDir scratch;
  MemoryStore store;
};

TEST_F(FontInstallTest, FirstStartWritesTheResourceAndRegistersIt) {
  // The directory is used with or without its trailing separator.
  for (const std::string& dir : {scratch.path() + "/", scratch.path()}) {
    SCOPED_TRACE(dir);
    g_runtime_dir = dir;
    ClockRun run(store);
    EXPECT_TRUE(run.desktop.errors.empty());
    EXPECT_EQ(run.form->TempDir, scratch.path() + "/");
    EXPECT_EQ(ReadFile(Font()), Resource());
    EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast"}));
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{kPixelFontFile}) << "no temporary file stays";
    run.Close();
  }
}

TEST_F(FontInstallTest, AFileAlreadyThereIsRegisteredUnchanged) {
  WriteFile(Font(), "left by a run that did not close");
  ClockRun run(store);
  EXPECT_TRUE(run.desktop.errors.empty());
  EXPECT_EQ(ReadFile(Font()), "left by a run that did not close");
  EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast"}));
}

TEST_F(FontInstallTest, CloseWithdrawsTheRegistrationThenDeletesTheFile) {
  ClockRun run(store);
  run.Close();
  EXPECT_EQ(run.desktop.quits, 1);
  EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast", "remove " + Font(), "broadcast"}));
  EXPECT_EQ(run.fonts.file_at_remove, std::vector<bool>{true});
  EXPECT_FALSE(std::filesystem::exists(Font()));
}

TEST_F(FontInstallTest, AFailedSaveHasAlreadyRemovedTheFontAndTheClockRunsOn) {
  store.fail_write = "width";
  ClockRun run(store);
  run.Close();
  const std::string message = "Tockel: Failed to set data for 'width'";
  EXPECT_EQ(run.desktop.errors, std::vector<std::string>{message});
  EXPECT_EQ(run.desktop.quits, 0);
  EXPECT_FALSE(std::filesystem::exists(Font()));

  // Again: the removal repeats without effect and without a message of its own.
  run.Close();
  EXPECT_EQ(run.desktop.errors, (std::vector<std::string>{message, message}));
  EXPECT_EQ(run.desktop.quits, 0);
  EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast", "remove " + Font(), "broadcast",
                                                     "remove " + Font(), "broadcast"}));
  EXPECT_EQ(run.fonts.file_at_remove, (std::vector<bool>{true, false}));
}

// Nothing is registered and the creation sequence stops before the text font,
// the settings version and the load.
TEST_F(FontInstallTest, AFileThatCannotBeCreatedStopsTheCreation) {
  WriteFile(scratch / "file", "a file where the directory must be");
  const std::pair<std::string, const char*> cases[] = {
      {scratch / "file/", "Not a directory"},
      {scratch / "missing/", "No such file or directory"},
  };
  store.Put("Software\\Quolmi\\Tockel", "version", 110);
  store.Put("Software\\Quolmi\\Tockel", "width", 400);
  for (const auto& [dir, reason] : cases) {
    g_runtime_dir = dir;
    ClockRun run(store);
    EXPECT_EQ(run.desktop.errors,
              std::vector<std::string>{"Tockel: Cannot create file \"" + dir + kPixelFontFile + "\". " + reason + "."});
    EXPECT_TRUE(run.fonts.log.empty());
    EXPECT_EQ(run.form->render.TextFont.family, "");
    EXPECT_EQ(run.form->CurrentVersion, 0);
    EXPECT_EQ(run.form->Width(), 239);
  }
}

TEST_F(FontInstallTest, AFullDiskLeavesNothingUnderTheFontsName) {
  {
    FileSizeLimit full_disk(1000);
    ClockRun run(store);
    EXPECT_EQ(run.desktop.errors, std::vector<std::string>{"Tockel: Stream write error."});
    EXPECT_TRUE(run.fonts.log.empty());
  }
  EXPECT_TRUE(scratch.Names().empty()) << "neither a torn font nor a temporary file";

  // So the next start writes the whole font instead of registering a torn one.
  ClockRun next(store);
  EXPECT_TRUE(next.desktop.errors.empty());
  EXPECT_EQ(ReadFile(Font()), Resource());
}

// The runtime directory: the session's when it is private, else one of our own.
class RuntimeDirTest : public testing::Test {
 protected:
  std::string Fallback() const { return scratch / ("tockel-runtime-" + std::to_string(::geteuid())); }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  static std::string Refusal() {
    try {
      platform::PrivateRuntimeDirectory();
    } catch (const platform::RuntimeDirectoryError& e) {
      return e.what();
    }
    return "no error";
  }

  ScratchDir scratch;
  ScopedEnv tmpdir{"TMPDIR", scratch.path()};
};

TEST_F(RuntimeDirTest, APrivateSessionDirectoryIsUsed) {
  ::mkdir((scratch / "session").c_str(), 0700);
  ::chmod((scratch / "session").c_str(), 0700);
  ScopedEnv xdg("XDG_RUNTIME_DIR", scratch / "session");
  EXPECT_EQ(platform::PrivateRuntimeDirectory(), scratch / "session/");
  EXPECT_FALSE(std::filesystem::exists(Fallback()));
}

TEST_F(RuntimeDirTest, OtherwiseAPrivateDirectoryIsMadeInTheTemporaryDirectory) {
  ::mkdir((scratch / "open").c_str(), 0755);
  ::chmod((scratch / "open").c_str(), 0755);
  const std::optional<std::string> sessions[] = {std::nullopt, "", "relative/dir", scratch / "missing",
                                                 scratch / "open"};
  const mode_t old_umask = ::umask(0277);  // a umask that would take the owner's write right
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.value_or("unset"));
    ScopedEnv xdg("XDG_RUNTIME_DIR", session);
    EXPECT_EQ(platform::PrivateRuntimeDirectory(), Fallback() + "/");
    EXPECT_EQ(Mode(Fallback()), 0700u);
  }
  ::umask(old_umask);
}

TEST_F(RuntimeDirTest, AFallbackSomeoneElseMadeIsRefused) {
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  ::mkdir((scratch / "elsewhere").c_str(), 0700);
  struct Case {
    const char* what;
    // Makes the path; false when this test run cannot (only root can give a directory away).
    bool (*make)(const std::string& path, const std::string& elsewhere);
  };
  const Case cases[] = {
      {"open to all",
       [](const std::string& p, const std::string&) {
         return ::mkdir(p.c_str(), 0) == 0 && ::chmod(p.c_str(), 0777) == 0;
       }},
      {"open to the group",
       [](const std::string& p, const std::string&) {
         return ::mkdir(p.c_str(), 0) == 0 && ::chmod(p.c_str(), 0750) == 0;
       }},
      {"a link to a private directory",
       [](const std::string& p, const std::string& e) { return ::symlink(e.c_str(), p.c_str()) == 0; }},
      {"a file",
       [](const std::string& p, const std::string&) {
         WriteFile(p, "x");
         return true;
       }},
      {"another user's",
       [](const std::string& p, const std::string&) {
         return ::mkdir(p.c_str(), 0700) == 0 && ::chown(p.c_str(), 65534, 65534) == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Fallback());
    if (!c.make(Fallback(), scratch / "elsewhere")) {
      EXPECT_NE(::geteuid(), 0u) << "could not make the directory";
      continue;
    }
    EXPECT_EQ(Refusal(), "The directory \"" + Fallback() + "\" is not private to this user");
  }
  EXPECT_EQ(Mode(scratch / "elsewhere"), 0700u);
}

TEST_F(RuntimeDirTest, AnOwnFallbackIsUsedAgainAndAMissingParentIsReported) {
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(platform::PrivateRuntimeDirectory(), Fallback() + "/");
  WriteFile(Fallback() + "/kept", "x");
  EXPECT_EQ(platform::PrivateRuntimeDirectory(), Fallback() + "/");
  EXPECT_TRUE(std::filesystem::exists(Fallback() + "/kept"));

  ScopedEnv missing("TMPDIR", scratch / "missing");
  EXPECT_EQ(Refusal(), "Cannot create directory \"" + scratch / "missing/tockel-runtime-" +
                           std::to_string(::geteuid()) + "\". No such file or directory");
}

}  // namespace
}  // namespace tockel
