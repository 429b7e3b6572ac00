// The settings file on Linux: where the key lives, how values read and write,
// what a damaged file or an unwritable location gives, and that a failed write
// leaves the old file whole.

#include "platform/posix/ini_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <variant>

#include "test_files.h"

namespace tockel::platform {
namespace {

using testing_files::FileSizeLimit;
using testing_files::ReadFile;
using testing_files::ScopedEnv;
using testing_files::ScratchDir;
using testing_files::WriteFile;

constexpr const char* kKey = "Software\\Quolmi\\Tockel";

std::string StoreMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const StoreError& e) {
    return e.what();
  }
  return "no error";
}

class IniStoreTest : public testing::Test {
 protected:
  std::string File() const { return dir / "Quolmi/Tockel.conf"; }
  std::unique_ptr<SettingsStore> OpenKey() {
    auto s = store.Open();
    EXPECT_TRUE(s->OpenKey(kKey));
    return s;
  }

  ScratchDir dir;
  IniSettingsStore store{dir.path()};
};

TEST(IniStorePaths, KeyBecomesAFileUnderTheConfigDirectory) {
  EXPECT_EQ(IniSettingsStore::KeyFile("/c", kKey), "/c/Quolmi/Tockel.conf");
  EXPECT_EQ(IniSettingsStore::KeyFile("/c", "software\\Quolmi\\Tockel\\"), "/c/Quolmi/Tockel.conf");
  for (const char* bad : {"Software", "", "Software\\..\\Tockel", "Software\\a/b\\Tockel", "Software\\.\\x"})
    EXPECT_EQ(IniSettingsStore::KeyFile("/c", bad), std::nullopt) << bad;

  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/conf");
    EXPECT_EQ(IniSettingsStore::UserConfigHome(), "/xdg/conf");
  }
  // A relative XDG_CONFIG_HOME is not used, as the base directory rules say.
  ScopedEnv xdg("XDG_CONFIG_HOME", "relative");
  ScopedEnv home("HOME", "/home/someone/");
  EXPECT_EQ(IniSettingsStore::UserConfigHome(), "/home/someone/.config");
}

TEST_F(IniStoreTest, MissingKeyIsCreatedPrivateAndEmpty) {
  auto s = store.Open();
  EXPECT_FALSE(s->OpenKey(kKey));
  EXPECT_FALSE(s->ValueExists("width"));
  EXPECT_EQ(StoreMessage([&] { s->ReadInteger("width"); }), "Failed to get data for 'width'");
  EXPECT_EQ(StoreMessage([&] { s->WriteInteger("width", 1); }), "Failed to set data for 'width'");

  s->CreateKey(kKey);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "Quolmi").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadFile(File()), "");
  ASSERT_TRUE(s->OpenKey(kKey));
  EXPECT_FALSE(s->ValueExists("width"));

  // Creating an existing key leaves its values alone.
  s->WriteInteger("width", 5);
  store.Open()->CreateKey(kKey);
  EXPECT_EQ(OpenKey()->ReadInteger("width"), 5);
}

TEST_F(IniStoreTest, WritesOneSectionOfDecimalNumbersAndReadsThemBack) {
  {
    auto s = store.Open();
    s->CreateKey(kKey);
    ASSERT_TRUE(s->OpenKey(kKey));
    s->WriteInteger("width", 239);
    s->WriteInteger("left", -2147483647 - 1);
    s->WriteInteger("top", 2147483647);
    s->WriteBool("ontop", true);
  }
  EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=239\nleft=-2147483648\ntop=2147483647\nontop=1\n");
  auto s = OpenKey();
  EXPECT_TRUE(s->ValueExists("WIDTH"));
  EXPECT_EQ(s->ReadInteger("Width"), 239);
  EXPECT_EQ(s->ReadInteger("left"), -2147483647 - 1);
  EXPECT_EQ(s->ReadInteger("top"), 2147483647);
  EXPECT_TRUE(s->ReadBool("ontop"));
}

// What one line in the section reads as: a number, or the store's message.
TEST_F(IniStoreTest, ValuesReadAsNumbersOrFailWithTheStoreMessages) {
  struct Case {
    const char* file;
    std::variant<std::int32_t, const char*> expected;
  };
  const char* invalid = "Invalid data type for 'width'";
  const char* failed = "Failed to get data for 'width'";
  const Case cases[] = {
      {"[Tockel]\nwidth=5000\n", 5000},
      {"[Tockel]\n  width =  -1  \n", -1},
      {"[Tockel]\r\nWIDTH=+7\r\n", 7},
      {"[tockel]\nWidth=8", 8},
      {"[Tockel]\nwidth=3\nwidth=4\n", 3},  // the first of two spellings wins
      {"[Tockel]\nwidth=blue\n", invalid},
      {"[Tockel]\nwidth=\n", invalid},
      {"[Tockel]\nwidth=1.5\n", invalid},
      {"[Tockel]\nwidth=0x10\n", invalid},
      {"[Tockel]\nwidth=12 34\n", invalid},
      {"[Tockel]\nwidth=-\n", invalid},
      {"[Tockel]\nwidth=2147483648\n", failed},
      {"[Tockel]\nwidth=-2147483649\n", failed},
      {"[Tockel]\nwidth=4294967296\n", failed},
      {"[Tockel]\nwidth=99999999999999999999999999\n", failed},
      {"width=5\n[Tockel]\n", failed},             // before the section
      {"[Tockel]\n[Other]\nwidth=5\n", failed},    // in another section
      {"[Tockel]\n;width=5\n#width=5\n", failed},  // comments
      {"[Tockel]\nwidth\n", failed},               // no '='
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(File(), c.file);
    auto s = OpenKey();
    if (const auto* n = std::get_if<std::int32_t>(&c.expected)) {
      EXPECT_TRUE(s->ValueExists("width"));
      EXPECT_EQ(StoreMessage([&] { EXPECT_EQ(s->ReadInteger("width"), *n); }), "no error");
    } else {
      EXPECT_EQ(StoreMessage([&] { s->ReadInteger("width"); }), std::get<const char*>(c.expected));
    }
  }
}

TEST_F(IniStoreTest, WriteKeepsEveryOtherLineAndAnExistingSpelling) {
  WriteFile(File(), "; written by hand\n[Tockel]\nAlphaBlendValue = 10\ncolour=blue\n\n[Other]\nwidth=1\ngarbage\n");
  auto s = OpenKey();
  s->WriteInteger("alphablendvalue", 200);
  s->WriteInteger("width", 5);
  EXPECT_EQ(ReadFile(File()),
            "; written by hand\n[Tockel]\nAlphaBlendValue=200\ncolour=blue\nwidth=5\n\n[Other]\nwidth=1\ngarbage\n");

  // No section of ours yet: one is added at the end.
  WriteFile(File(), "[Other]\nx=1");
  OpenKey()->WriteInteger("width", 6);
  EXPECT_EQ(ReadFile(File()), "[Other]\nx=1\n\n[Tockel]\nwidth=6\n");
}

TEST_F(IniStoreTest, NamesTheFileCannotHoldAreRefused) {
  store.Open()->CreateKey(kKey);
  auto s = OpenKey();
  for (const char* name : {"", "a=b", " width", "[x]", ";x", "two\nlines"})
    EXPECT_EQ(StoreMessage([&] { s->WriteInteger(name, 1); }), "Failed to set data for '" + std::string(name) + "'");
  EXPECT_EQ(ReadFile(File()), "");
}

// Random bytes as a file: reading never crashes and gives a number or a store
// message; a write afterwards reads back and keeps the bytes that were there.
TEST_F(IniStoreTest, DamagedFilesNeverCrashAndStayWritable) {
  std::mt19937 random(20260613);
  const std::string alphabet = std::string("[]=;#\n\r -+0123456789abcTOCKELwidth\t") + '\0' + '\xff';
  for (int round = 0; round < 300; ++round) {
    std::string content;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i)
      content += round % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() & 0xFF);
    if (round % 3 == 0) content = "[Tockel]\n" + content;
    WriteFile(File(), content);
    auto s = OpenKey();
    for (const char* name : {"width", "WIDTH", "tockel", ""}) {
      try {
        s->ValueExists(name);
        s->ReadInteger(name);
      } catch (const StoreError&) {
      }
    }
    s->WriteInteger("width", round);
    EXPECT_EQ(OpenKey()->ReadInteger("width"), round) << testing::PrintToString(content);
    const std::string after = ReadFile(File());
    std::size_t pos = 0;
    for (std::size_t start = 0; start < content.size();) {
      const auto end = std::min(content.find('\n', start), content.size());
      const std::string line = content.substr(start, end - start);
      // Lines are kept in order; only a line of ours called "width" may change.
      if (line.find('=') == std::string::npos) {
        pos = after.find(line, pos);
        ASSERT_NE(pos, std::string::npos) << testing::PrintToString(line);
      }
      start = end + 1;
    }
  }
}

TEST_F(IniStoreTest, KeyCannotBeCreatedWhereAFileSitsInTheWay) {
  WriteFile(dir / "Quolmi", "a file, not a directory");
  auto s = store.Open();
  EXPECT_FALSE(s->OpenKey(kKey));
  EXPECT_EQ(StoreMessage([&] { s->CreateKey(kKey); }), "Failed to create key Software\\Quolmi\\Tockel");

  IniSettingsStore under_a_file(dir / "Quolmi/config");
  EXPECT_EQ(StoreMessage([&] { under_a_file.Open()->CreateKey(kKey); }),
            "Failed to create key Software\\Quolmi\\Tockel");

  // A directory in place of the file is no key either, and cannot become one.
  std::filesystem::create_directories(dir / "other/Quolmi/Tockel.conf");
  IniSettingsStore dir_in_the_way(dir / "other");
  EXPECT_FALSE(dir_in_the_way.Open()->OpenKey(kKey));
  EXPECT_EQ(StoreMessage([&] { dir_in_the_way.Open()->CreateKey(kKey); }),
            "Failed to create key Software\\Quolmi\\Tockel");
}

TEST_F(IniStoreTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old = "[Tockel]\nwidth=239\n; a comment long enough to pass the limit below\n";
  WriteFile(File(), old);
  auto s = OpenKey();
  {
    FileSizeLimit full_disk(32);
    EXPECT_EQ(StoreMessage([&] { s->WriteInteger("height", 239); }), "Failed to set data for 'height'");
  }
  EXPECT_EQ(ReadFile(File()), old);
  EXPECT_EQ(dir.Names("Quolmi"), std::vector<std::string>{"Tockel.conf"});
  // The session still holds the file as it is on disk.
  EXPECT_FALSE(s->ValueExists("height"));
  s->WriteInteger("left", 1);
  EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=239\nleft=1\n; a comment long enough to pass the limit below\n");
}

TEST_F(IniStoreTest, LinkedFileIsWrittenThroughTheLink) {
  WriteFile(dir / "dotfiles/tockel.conf", "[Tockel]\nwidth=1\n");
  std::filesystem::create_directories(dir / "Quolmi");
  std::filesystem::create_symlink(dir / "dotfiles/tockel.conf", File());
  OpenKey()->WriteInteger("width", 2);
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_EQ(ReadFile(dir / "dotfiles/tockel.conf"), "[Tockel]\nwidth=2\n");
}

}  // namespace
}  // namespace tockel::platform
