// One clock per user and display: a process of another user that has taken
// the name first neither stops this user's clock from starting nor counts as
// a running clock, while this user's own running clock does.

#include "platform/qt/session_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace tockel::platform {
namespace {

constexpr uid_t kNobody = 65534;

// A child that holds the abstract name as user `uid`; killed by the destructor.
class NameHolder {
 public:
  NameHolder(const std::string& name, uid_t uid) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (setgid(kNobody) != 0 || setuid(uid) != 0) _exit(1);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + 1, name.data(), name.size());
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
      if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0) _exit(1);
      (void)!write(ready[1], "r", 1);
      for (;;) pause();
    }
    close(ready[1]);
    char c = 0;
    held_ = read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~NameHolder() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

TEST(SessionInstanceTest, OnlyAClockOfThisUserCountsAsRunning) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  const std::string name = "tockel-test-" + std::to_string(getpid());
  {
    NameHolder other(name, kNobody);
    ASSERT_TRUE(other.Held());
    SessionInstance ours(name);
    EXPECT_FALSE(ours.AnotherIsRunning()) << "another user's process kept the clock from starting";
  }
  SessionInstance first(name);
  ASSERT_FALSE(first.AnotherIsRunning());
  SessionInstance second(name);
  EXPECT_TRUE(second.AnotherIsRunning());
}

}  // namespace
}  // namespace tockel::platform
