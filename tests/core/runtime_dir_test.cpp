// The private runtime directory: the session's when it is private, else one
// made fresh for the run under a name nobody can guess, removed at its end.

#include "platform/posix/runtime_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "test_files.h"

namespace tockel::platform {
namespace {

using testing_files::kNobody;
using testing_files::ScopedEnv;
using testing_files::ScratchDir;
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

}  // namespace
}  // namespace tockel::platform
