// The private runtime directory the pixel font lives in: the session's when
// it is private, else one of our own that nobody else can have made first.

#include "platform/posix/runtime_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"

namespace tockel {
namespace {

using testing_files::ScopedEnv;
using testing_files::ScratchDir;
using testing_files::WriteFile;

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
