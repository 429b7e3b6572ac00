// The settings file on Linux: where the key lives, how values read and write,
// what a damaged file or an unwritable location gives, and that a failed write
// leaves the old file whole.

#include "platform/posix/ini_store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <variant>

#include "test_files.h"

namespace tockel::platform {
namespace {

using testing_files::As;
using testing_files::FileSizeLimit;
using testing_files::InChild;
using testing_files::kNobody;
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

// The clock's save: opens the key, or creates it when it cannot be opened,
// writes and commits. Gives the store's message, or "no error".
std::string SaveWidth(SettingsStoreFactory& factory, std::int32_t width) {
  return StoreMessage([&] {
    auto s = factory.Open();
    if (!s->OpenKey(kKey)) {
      s->CreateKey(kKey);
      s->OpenKey(kKey);
    }
    s->WriteInteger("width", width);
    s->Commit();
  });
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

// The base directory rules: a relative HOME is no home either, and the
// password database says where the user's home is.
TEST(IniStorePaths, ARelativeHomeIsIgnored) {
  ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const std::string from_database = std::string(pw->pw_dir) + "/.config";
  for (const std::optional<std::string>& home : {std::optional<std::string>("relative/home"),
                                                 std::optional<std::string>("."), std::optional<std::string>(""),
                                                 std::optional<std::string>()}) {
    ScopedEnv scoped_home("HOME", home);
    EXPECT_EQ(IniSettingsStore::UserConfigHome(), from_database) << home.value_or("unset");
  }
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
  s->Commit();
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
    s->Commit();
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
  s->Commit();
  EXPECT_EQ(ReadFile(File()),
            "; written by hand\n[Tockel]\nAlphaBlendValue=200\ncolour=blue\nwidth=5\n\n[Other]\nwidth=1\ngarbage\n");

  // No section of ours yet: one is added at the end.
  WriteFile(File(), "[Other]\nx=1");
  s = OpenKey();
  s->WriteInteger("width", 6);
  s->Commit();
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
    s->Commit();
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
    s->WriteInteger("height", 239);
    s->WriteInteger("top", 1);
    EXPECT_EQ(StoreMessage([&] { s->Commit(); }), "Failed to set data for 'height'");
  }
  EXPECT_EQ(ReadFile(File()), old);
  EXPECT_EQ(dir.Names("Quolmi"), std::vector<std::string>{"Tockel.conf"});
  // The session still holds the file as it is on disk: a failed save is none of its values.
  EXPECT_FALSE(s->ValueExists("height"));
  EXPECT_FALSE(s->ValueExists("top"));
  s->WriteInteger("left", 1);
  s->Commit();
  EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=239\nleft=1\n; a comment long enough to pass the limit below\n");
}

TEST_F(IniStoreTest, LinkedFileIsWrittenThroughTheLink) {
  WriteFile(dir / "dotfiles/tockel.conf", "[Tockel]\nwidth=1\n");
  std::filesystem::create_directories(dir / "Quolmi");
  std::filesystem::create_symlink(dir / "dotfiles/tockel.conf", File());
  auto s = OpenKey();
  s->WriteInteger("width", 2);
  s->Commit();
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_EQ(ReadFile(dir / "dotfiles/tockel.conf"), "[Tockel]\nwidth=2\n");
}

// Nothing reaches the file before Commit, and then every value at once.
TEST_F(IniStoreTest, WritesWaitForCommitAndLandTogether) {
  const std::string old = "[Tockel]\nwidth=1\n";
  WriteFile(File(), old);
  {
    auto s = OpenKey();
    s->WriteInteger("width", 2);
    s->WriteInteger("height", 3);
    EXPECT_EQ(s->ReadInteger("WIDTH"), 2) << "a session reads its own writes";
    EXPECT_TRUE(s->ValueExists("height"));
    EXPECT_EQ(ReadFile(File()), old);
  }
  EXPECT_EQ(ReadFile(File()), old) << "a session that ends without Commit writes nothing";
  auto s = OpenKey();
  s->WriteInteger("width", 2);
  s->WriteInteger("height", 3);
  s->WriteInteger("Width", 4);  // the same value again: one line, the first spelling
  s->Commit();
  EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=4\nheight=3\n");
  s->Commit();  // nothing left to write
  EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=4\nheight=3\n");
}

// A save that was killed leaves its temporary file beside the settings file;
// the next save removes it, and nothing that is not such a file of ours.
TEST_F(IniStoreTest, TemporariesLeftByAKilledSaveGoAtTheNextSave) {
  WriteFile(File(), "[Tockel]\nwidth=1\n");
  const std::string q = dir / "Quolmi/";
  WriteFile(q + ".Tockel.conf.a1B2c3", "[Tockel]\nwid");
  WriteFile(q + ".Tockel.conf.ZZ9yy0", "");
  std::vector<std::string> kept = {".Tockel.conf.a1B2c", ".Tockel.conf.a1B2c3d", ".Tockel.conf.a1B2c3~",
                                   "Tockel.conf.a1B2c3", ".Other.conf.a1B2c3",   ".Tockel.conf.a-B2c3",
                                   ".tockel.conf.a1B2c3"};
  for (const auto& name : kept) WriteFile(q + name, "not ours");
  kept.push_back("Tockel.conf");
  WriteFile(dir / "elsewhere", "linked to");
  kept.push_back(".Tockel.conf.Link01");
  std::filesystem::create_symlink(dir / "elsewhere", q + kept.back());
  kept.push_back(".Tockel.conf.Dir001");
  std::filesystem::create_directory(q + kept.back());
  // Another save, still running: it holds its file locked.
  kept.push_back(".Tockel.conf.Busy01");
  WriteFile(q + kept.back(), "[Tockel]\n");
  const int busy = ::open((q + kept.back()).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  if (::geteuid() == 0) {
    kept.push_back(".Tockel.conf.Nobody");
    WriteFile(q + kept.back(), "another user's");
    ASSERT_EQ(::chown((q + kept.back()).c_str(), kNobody, kNobody), 0);
  }

  EXPECT_EQ(SaveWidth(store, 2), "no error");
  ::close(busy);
  std::vector<std::string> names = dir.Names("Quolmi");
  std::sort(names.begin(), names.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names, kept);
  EXPECT_EQ(ReadFile(dir / "elsewhere"), "linked to");
  EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=2\n");
}

// A link that leads nowhere, or to something that is not a file, is replaced
// by the settings file; what it pointed to stays as it was.
TEST_F(IniStoreTest, SavesReplaceLinksThatLeadToNoFile) {
  std::filesystem::create_directories(dir / "Quolmi");
  std::filesystem::create_directories(dir / "a directory");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::pair<const char*, std::string> links[] = {
      {"nowhere", dir / "missing/tockel.conf"},
      {"nowhere, in a directory that exists", dir / "tockel.conf"},
      {"a pipe", dir / "pipe"},
      {"a directory", dir / "a directory"},
  };
  for (const auto& [what, target] : links) {
    SCOPED_TRACE(what);
    std::filesystem::remove(File());
    std::filesystem::create_symlink(target, File());
    // In a child, as reading through a link to a pipe could wait for a writer.
    EXPECT_EQ(InChild([&] { return SaveWidth(store, 5); }, As::kSelf), "no error");
    EXPECT_FALSE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=5\n");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "a directory"));
  EXPECT_FALSE(std::filesystem::exists(dir / "tockel.conf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// After a run under sudo the file belongs to root and only root can read it;
// the user's directory is still the user's, so the save replaces the file. A
// link to /dev/null is replaced too, not written through.
TEST_F(IniStoreTest, FilesTheUserCannotReadOrWriteThroughAreReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can leave a file the user cannot read";
  WriteFile(File(), "[Tockel]\nwidth=1\n");
  ASSERT_EQ(::chmod(File().c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "other/Quolmi");
  std::filesystem::create_symlink("/dev/null", dir / "other/Quolmi/Tockel.conf");
  for (const char* d : {"", "/Quolmi", "/other", "/other/Quolmi"})
    ASSERT_EQ(::chown((dir.path() + d).c_str(), kNobody, kNobody), 0) << d;
  IniSettingsStore to_null(dir / "other");

  EXPECT_EQ(InChild([&] { return SaveWidth(store, 5) + ", " + SaveWidth(to_null, 6); }, As::kNobody),
            "no error, no error");
  EXPECT_EQ(ReadFile(File()), "[Tockel]\nwidth=5\n");
  struct stat st {};
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFile(dir / "other/Quolmi/Tockel.conf"), "[Tockel]\nwidth=6\n");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A pipe is not read (nor waited on). A file of more than 1 MiB is not read
// either, and the save leaves it alone rather than replace what it could not read.
TEST_F(IniStoreTest, OnlyFilesUpToAMebibyteAreReadAndABiggerOneIsKept) {
  std::filesystem::create_directories(dir / "Quolmi");
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  EXPECT_EQ(InChild([&] { return std::string(store.Open()->OpenKey(kKey) ? "opened" : "not opened"); }, As::kSelf),
            "not opened");
  std::filesystem::remove(File());

  const std::string head = "[Tockel]\nwidth=5\n";
  std::string big = head + std::string((1u << 20) - head.size(), '\n');
  WriteFile(File(), big);
  EXPECT_EQ(OpenKey()->ReadInteger("width"), 5);
  big += ';';
  WriteFile(File(), big);
  auto s = store.Open();
  EXPECT_FALSE(s->OpenKey(kKey));
  EXPECT_EQ(StoreMessage([&] { s->ReadInteger("width"); }), "Failed to get data for 'width'");
  EXPECT_EQ(SaveWidth(store, 6), "Failed to set data for 'width'");
  EXPECT_TRUE(ReadFile(File()) == big) << "the big file is unchanged";
}

// A byte order mark, or stray bytes around the header, do not hide the
// section: it is read and written in place, never joined by a second one.
TEST_F(IniStoreTest, TheSectionIsFoundPastAByteOrderMarkAndStrayBytes) {
  const std::string headers[] = {
      "\xEF\xBB\xBF[Tockel]", std::string("[Tockel]\0", 9), std::string("\0[Tockel]\r", 10),
      "[Tockel] ; the clock", "\t[TOCKEL]\x7F",
  };
  for (const auto& header : headers) {
    SCOPED_TRACE(testing::PrintToString(header));
    WriteFile(File(), header + "\nwidth=5\n");
    EXPECT_EQ(StoreMessage([&] { EXPECT_EQ(OpenKey()->ReadInteger("width"), 5); }), "no error");
    EXPECT_EQ(SaveWidth(store, 6), "no error");
    EXPECT_EQ(ReadFile(File()), header + "\nwidth=6\n");
  }
}

}  // namespace
}  // namespace tockel::platform
