// The private runtime directory: the session's when it is private, else one
// made fresh for the run under a name nobody can guess, removed at its end.

#include "platform/posix/runtime_dir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "test_files.h"

namespace tockel::platform {
namespace {

using testing_files::kNobody;
using testing_files::ScopedEnv;
using testing_files::ScratchDir;
using testing_files::ReadFile;
using testing_files::WriteFile;

class RuntimeDirTest : public testing::Test {
 protected:
  ~RuntimeDirTest() override { RemovePrivateRuntimeDirectory(); }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  static std::string Refusal() {
    try {
      PrivateRuntimeDirectory();
    } catch (const RuntimeDirectoryError& e) {
      return e.what();
    }
    return "no error";
  }
  // A directory of this run: "tockel-runtime-" and six random characters.
  bool MadeForTheRun(const std::string& dir) const {
    const std::string prefix = scratch / "tockel-runtime-";
    return dir.size() == prefix.size() + 7 && dir.starts_with(prefix) && dir.back() == '/';
  }

  ScratchDir scratch;
  ScopedEnv tmpdir{"TMPDIR", scratch.path()};
};

TEST_F(RuntimeDirTest, APrivateSessionDirectoryIsUsedAndKept) {
  ::mkdir((scratch / "session").c_str(), 0700);
  ::chmod((scratch / "session").c_str(), 0700);
  ScopedEnv xdg("XDG_RUNTIME_DIR", scratch / "session");
  EXPECT_EQ(PrivateRuntimeDirectory(), scratch / "session/");
  RemovePrivateRuntimeDirectory();
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"session"}) << "nothing made, nothing removed";
}

TEST_F(RuntimeDirTest, OtherwiseAFreshPrivateDirectoryIsMadeForTheRunAndRemovedAtItsEnd) {
  ::mkdir((scratch / "open").c_str(), 0755);
  ::chmod((scratch / "open").c_str(), 0755);
  const std::optional<std::string> sessions[] = {std::nullopt, "", "relative/dir", scratch / "missing",
                                                 scratch / "open"};
  const mode_t old_umask = ::umask(0277);  // a umask that would take the owner's write right
  std::set<std::string> made;
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.value_or("unset"));
    ScopedEnv xdg("XDG_RUNTIME_DIR", session);
    const std::string dir = PrivateRuntimeDirectory();
    EXPECT_TRUE(MadeForTheRun(dir)) << dir;
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(PrivateRuntimeDirectory(), dir) << "the same for the whole run";
    WriteFile(dir + "left over", "x");
    RemovePrivateRuntimeDirectory();
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_TRUE(made.insert(dir).second) << "a new name for each run";
  }
  ::umask(old_umask);
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"open"});
}

// What someone else made beforehand, under the name a run used to take, is
// never used and never touched.
TEST_F(RuntimeDirTest, NothingOthersMadeBeforehandIsUsed) {
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  ::mkdir((scratch / "elsewhere").c_str(), 0700);
  const std::string old_name = scratch / ("tockel-runtime-" + std::to_string(::geteuid()));
  std::filesystem::create_symlink(scratch / "elsewhere", old_name);
  if (::geteuid() == 0) {
    ::mkdir((old_name + "-theirs").c_str(), 0777);
    ::chmod((old_name + "-theirs").c_str(), 0777);
    ASSERT_EQ(::chown((old_name + "-theirs").c_str(), kNobody, kNobody), 0);
  }
  const std::string dir = PrivateRuntimeDirectory();
  EXPECT_TRUE(MadeForTheRun(dir)) << dir;
  EXPECT_EQ(Mode(dir), 0700u);
  struct stat st {};
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(Mode(scratch / "elsewhere"), 0700u);
  EXPECT_TRUE(std::filesystem::is_empty(scratch / "elsewhere"));
}

TEST_F(RuntimeDirTest, AMissingParentIsReported) {
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv missing("TMPDIR", scratch / "missing");
  EXPECT_EQ(Refusal(),
            "Cannot create directory \"" + scratch / "missing/tockel-runtime-XXXXXX" + "\". No such file or directory");
}

// Directories that runs which died left behind go with the next one that
// makes its own; a run still alive holds its directory locked, and what is
// not ours, or not such a directory, stays.
TEST_F(RuntimeDirTest, DirectoriesOfRunsThatDiedAreRemovedAndNothingElse) {
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  WriteFile(scratch / "elsewhere/Commodore Pixeled.ttf", "theirs");
  const auto stale = [&](const std::string& name) {
    const std::string dir = scratch / ("tockel-runtime-" + name);
    ::mkdir(dir.c_str(), 0700);
    ::chmod(dir.c_str(), 0700);
    WriteFile(dir + "/Commodore Pixeled.ttf", "font");
    std::filesystem::create_symlink(scratch / "elsewhere", dir + "/a link");
    return dir;
  };
  stale("died01");
  const std::string alive = stale("alive1");
  const int held = ::open(alive.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::filesystem::create_symlink(scratch / "elsewhere", scratch / "tockel-runtime-link01");
  if (::geteuid() == 0) ASSERT_EQ(::chown(stale("theirs").c_str(), kNobody, kNobody), 0);

  const std::string made = PrivateRuntimeDirectory();
  std::vector<std::string> names = scratch.Names();
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"elsewhere", "tockel-runtime-alive1", "tockel-runtime-link01",
                                       made.substr(scratch.path().size() + 1, made.size() - scratch.path().size() - 2)};
  if (::geteuid() == 0) expected.push_back("tockel-runtime-theirs");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(ReadFile(alive + "/Commodore Pixeled.ttf"), "font");
  EXPECT_EQ(ReadFile(scratch / "elsewhere/Commodore Pixeled.ttf"), "theirs");
  ::close(held);
}

// Swapping the run's directory for a link to another directory since it was
// made changes nothing about what the run deletes.
TEST_F(RuntimeDirTest, TheRunDeletesInTheDirectoryItMadeNotWhereALinkLeads) {
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  const std::string dir = PrivateRuntimeDirectory();
  WriteFile(dir + "Commodore Pixeled.ttf", "ours");
  WriteFile(scratch / "victim/Commodore Pixeled.ttf", "theirs");
  const std::string no_slash = dir.substr(0, dir.size() - 1);
  std::filesystem::rename(no_slash, scratch / "moved");
  std::filesystem::create_symlink(scratch / "victim", no_slash);

  RemoveFile(dir + "Commodore Pixeled.ttf");
  EXPECT_FALSE(std::filesystem::exists(scratch / "moved/Commodore Pixeled.ttf")) << "the run's own file";
  RemovePrivateRuntimeDirectory();
  EXPECT_EQ(ReadFile(scratch / "victim/Commodore Pixeled.ttf"), "theirs");
  EXPECT_TRUE(std::filesystem::is_symlink(no_slash)) << "the link is not the run's directory";
}

// In the session's directory a font file that a run which died left goes at
// the next start, unless another run of ours still uses the directory; only
// a regular file of ours, never a link or what it leads to.
TEST_F(RuntimeDirTest, ALeftoverFileInTheSessionDirectoryGoesWhenNoOtherRunUsesIt) {
  const std::string session = scratch / "session";
  ::mkdir(session.c_str(), 0700);
  ::chmod(session.c_str(), 0700);
  ScopedEnv xdg("XDG_RUNTIME_DIR", session);
  const std::string font = session + "/Commodore Pixeled.ttf";

  WriteFile(font, "half a font");
  const int other_run = ::open((session + "/tockel.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(other_run, LOCK_SH), 0);
  RemoveLeftoverRunFile("Commodore Pixeled.ttf");
  EXPECT_TRUE(std::filesystem::exists(font)) << "another run of ours still uses it";
  RemovePrivateRuntimeDirectory();
  ::close(other_run);

  RemoveLeftoverRunFile("Commodore Pixeled.ttf");
  EXPECT_FALSE(std::filesystem::exists(font));
  RemovePrivateRuntimeDirectory();

  WriteFile(scratch / "elsewhere", "theirs");
  std::filesystem::create_symlink(scratch / "elsewhere", font);
  RemoveLeftoverRunFile("Commodore Pixeled.ttf");
  EXPECT_TRUE(std::filesystem::is_symlink(font));
  EXPECT_EQ(ReadFile(scratch / "elsewhere"), "theirs");
}

// The place where a later start finds the running clock: the session's
// directory, else one fixed per user that must be private and no link.
TEST_F(RuntimeDirTest, TheRendezvousIsAPrivateDirectoryOfThisUserOrNone) {
  const std::string fixed = scratch / ("tockel-" + std::to_string(::geteuid()));
  {
    ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    const mode_t old_umask = ::umask(0277);
    EXPECT_EQ(RendezvousDirectory(), fixed + "/");
    ::umask(old_umask);
    EXPECT_EQ(Mode(fixed), 0700u);
    EXPECT_EQ(RendezvousDirectory(), fixed + "/") << "found again by a later start";
  }
  ::mkdir((scratch / "session").c_str(), 0700);
  ::chmod((scratch / "session").c_str(), 0700);
  {
    ScopedEnv xdg("XDG_RUNTIME_DIR", scratch / "session");
    EXPECT_EQ(RendezvousDirectory(), scratch / "session/");
  }
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  const auto refused = [&] {
    try {
      RendezvousDirectory();
    } catch (const RuntimeDirectoryError& e) {
      return std::string(e.what());
    }
    return std::string("used");
  };
  const std::string not_private = "The directory \"" + fixed + "\" is not a private directory of this user.";
  ::chmod(fixed.c_str(), 0755);
  EXPECT_EQ(refused(), not_private) << "open to others";
  ::rmdir(fixed.c_str());
  std::filesystem::create_symlink(scratch / "session", fixed);
  EXPECT_EQ(refused(), not_private) << "a link, even to a private directory";
  if (::geteuid() == 0) {
    std::filesystem::remove(fixed);
    ::mkdir(fixed.c_str(), 0700);
    ASSERT_EQ(::chown(fixed.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(refused(), not_private) << "another user's";
  }
}

}  // namespace
}  // namespace tockel::platform
