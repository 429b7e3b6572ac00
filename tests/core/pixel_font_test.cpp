// The pixel font file through the clock's creation and closing sequences (the
// private runtime directory it lives in has its own tests).

#include "clock/pixel_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clock/clock_window.h"
#include "program_run.h"
#include "platform/files.h"
#include "resources/resources.h"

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
  void RemoveFontFile(const std::string& path) override {
    FakeFontTable::RemoveFontFile(path);
    file_at_remove.push_back(platform::FileExists(path));
  }
  std::vector<bool> file_at_remove;
};

// One run of the program whose pixel font goes into dir.
struct ClockRun {
  ClockRun(MemoryStore& store, const std::string& dir)
      : run({.store = &store, .fonts = &fonts, .runtime_directory = [dir] { return dir; }}) {}
  void Close() { run.Close(); }

  CheckingFonts fonts;
  ProgramRun run;
  FakeDesktop& desktop = run.desktop;
};

std::string Resource() {
  const auto bytes = FindEmbeddedResource("TTF", "commie");
  return {bytes.begin(), bytes.end()};
}

class FontInstallTest : public testing::Test {
 protected:
  std::string Font() const { return scratch / kPixelFontFileName; }
  std::string Dir() const { return scratch.path() + "/"; }

  ScratchDir scratch;
  MemoryStore store;
};

TEST_F(FontInstallTest, FirstStartWritesTheResourceAndRegistersIt) {
  // The directory is used with or without its trailing separator.
  for (const std::string& dir : {scratch.path() + "/", scratch.path()}) {
    SCOPED_TRACE(dir);
    ClockRun run(store, dir);
    EXPECT_TRUE(run.desktop.errors.empty());
    EXPECT_EQ(run.fonts.log.at(0), "add " + scratch.path() + "/" + kPixelFontFileName);
    EXPECT_EQ(ReadFile(Font()), Resource());
    EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast"}));
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{kPixelFontFileName}) << "no temporary file stays";
    run.Close();
  }
}

TEST_F(FontInstallTest, AFileAlreadyThereIsRegisteredUnchanged) {
  WriteFile(Font(), "left by a run that did not close");
  ClockRun run(store, Dir());
  EXPECT_TRUE(run.desktop.errors.empty());
  EXPECT_EQ(ReadFile(Font()), "left by a run that did not close");
  EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast"}));
}

TEST_F(FontInstallTest, CloseWithdrawsTheRegistrationThenDeletesTheFile) {
  ClockRun run(store, Dir());
  run.Close();
  EXPECT_EQ(run.desktop.quits, 1);
  EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast", "remove " + Font(), "broadcast"}));
  EXPECT_EQ(run.fonts.file_at_remove, std::vector<bool>{true});
  EXPECT_FALSE(std::filesystem::exists(Font()));
}

TEST_F(FontInstallTest, AFailedSaveHasAlreadyRemovedTheFontAndTheClockRunsOn) {
  store.fail_write = "width";
  ClockRun run(store, Dir());
  run.Close();
  const std::string message = "Tockel: Failed to set data for 'width'";
  EXPECT_EQ(run.desktop.errors, std::vector<std::string>{message});
  EXPECT_EQ(run.desktop.quits, 0);
  EXPECT_FALSE(std::filesystem::exists(Font()));

  // Again: the font is not removed twice; the save fails once more, says so,
  // and this time the clock closes.
  run.Close();
  EXPECT_EQ(run.desktop.errors, (std::vector<std::string>{message, message}));
  EXPECT_EQ(run.desktop.quits, 1);
  EXPECT_EQ(run.fonts.log, (std::vector<std::string>{"add " + Font(), "broadcast", "remove " + Font(), "broadcast"}));
  EXPECT_EQ(run.fonts.file_at_remove, (std::vector<bool>{true}));
}

// Nothing is registered, the message says why, and the clock runs on without
// the pixel font: its settings still load and the close keeps them.
TEST_F(FontInstallTest, AFileThatCannotBeCreatedIsReportedAndTheSettingsStay) {
  WriteFile(scratch / "file", "a file where the directory must be");
  const std::pair<std::string, const char*> cases[] = {
      {scratch / "file/", "Not a directory"},
      {scratch / "missing/", "No such file or directory"},
  };
  store.Put("Software\\Quolmi\\Tockel", "version", 110);
  store.Put("Software\\Quolmi\\Tockel", "width", 400);
  for (const auto& [dir, reason] : cases) {
    ClockRun run(store, dir);
    ASSERT_GE(run.desktop.errors.size(), 1u);
    EXPECT_EQ(run.desktop.errors[0],
              "Tockel: Cannot create file \"" + dir + kPixelFontFileName + "\". " + reason + ".");
    EXPECT_TRUE(run.fonts.log.empty());
    EXPECT_EQ(run.run.clock().Render().TextFont.family, kPixelFontFamily);
    EXPECT_EQ(run.run.clock().Width(), 400);
    run.Close();
    EXPECT_EQ(run.desktop.quits, 1);
    EXPECT_EQ(store.Find("Software\\Quolmi\\Tockel", "width")->number, 400);
    EXPECT_TRUE(run.fonts.log.empty()) << "nothing to withdraw";
  }
}

TEST_F(FontInstallTest, AFullDiskLeavesNothingUnderTheFontsName) {
  {
    FileSizeLimit full_disk(1000);
    ClockRun run(store, Dir());
    EXPECT_EQ(run.desktop.errors, std::vector<std::string>{"Tockel: Stream write error."});
    EXPECT_TRUE(run.fonts.log.empty());
  }
  EXPECT_TRUE(scratch.Names().empty()) << "neither a torn font nor a temporary file";

  // So the next start writes the whole font instead of registering a torn one.
  ClockRun next(store, Dir());
  EXPECT_TRUE(next.desktop.errors.empty());
  EXPECT_EQ(ReadFile(Font()), Resource());
}

}  // namespace
}  // namespace tockel
