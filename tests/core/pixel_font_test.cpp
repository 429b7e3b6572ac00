// The pixel font file through the clock's creation and closing sequences (the
// private runtime directory it lives in has its own tests).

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
#include "resources/resources.h"
#include "test_files.h"

namespace tockel {
namespace {

using namespace fakes;
using testing_files::FileSizeLimit;
using testing_files::ReadFile;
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

}  // namespace
}  // namespace tockel
