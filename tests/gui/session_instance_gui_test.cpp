// One clock per user and display: a later start is answered by the running
// clock and ends; a start that finds a clock that does not answer learns so
// in time; a peer that hangs up does not take the clock with it; a clock that
// crashed blocks no later start; and no other user can take the clock's
// place or reach it.

#include "platform/qt/session_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "core/test_files.h"

namespace tockel::platform {
namespace {

using testing_files::As;
using testing_files::InChild;
using testing_files::ScratchDir;
using Result = SessionInstance::Result;

// Connects to path as a later start would and hangs up at once, unanswered.
bool ConnectAndHangUp(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

class SessionInstanceTest : public testing::Test {
 protected:
  SessionInstanceTest() { ::chmod(scratch.path().c_str(), 0700); }

  // A later start's claim, made on another thread while this one runs the
  // first clock's events.
  Result LaterStart(int answer_ms = SessionInstance::kAnswerMs) {
    auto later = std::async(std::launch::async, [&] { return SessionInstance(dir(), "tockel-:7", answer_ms).Claim(); });
    while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
      QCoreApplication::processEvents();
    return later.get();
  }
  // Runs the first clock's events until it has been asked `count` times in
  // all, or ten seconds have passed.
  void AwaitAsked(int count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (asked < count && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents();
  }
  std::string dir() const { return scratch.path() + "/"; }

  ScratchDir scratch;
  int asked = 0;
};

TEST_F(SessionInstanceTest, ALaterStartIsAnsweredByTheFirstAndAsksItToTheFront) {
  SessionInstance first(dir(), "tockel-:7");
  ASSERT_EQ(first.Claim(), Result::kFirst);
  first.SetOnLaterStart([this] { ++asked; });
  EXPECT_EQ(LaterStart(), Result::kAnswered);
  EXPECT_EQ(asked, 1);
  SessionInstance other_display(dir(), "tockel-:8");
  EXPECT_EQ(other_display.Claim(), Result::kFirst) << "another display has its own clock";
}

// A start that gave up (or any peer of ours that hangs up) leaves a
// connection the clock answers into: that must not end the clock (SIGPIPE).
TEST_F(SessionInstanceTest, APeerThatHangsUpDoesNotEndTheClock) {
  SessionInstance first(dir(), "tockel-:7");
  ASSERT_EQ(first.Claim(), Result::kFirst);
  first.SetOnLaterStart([this] { ++asked; });
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ConnectAndHangUp(dir() + "tockel-:7.socket"));
  AwaitAsked(3);
  ASSERT_EQ(asked, 3);
  EXPECT_EQ(LaterStart(), Result::kAnswered);
}

// A clock that is stopped, or still busy starting, holds the display without
// answering: the later start learns that by its deadline and the clock is
// left as it is.
TEST_F(SessionInstanceTest, AClockThatDoesNotAnswerIsToldApartInTime) {
  SessionInstance first(dir(), "tockel-:7");
  ASSERT_EQ(first.Claim(), Result::kFirst);
  first.SetOnLaterStart([this] { ++asked; });
  SessionInstance later(dir(), "tockel-:7", 300);
  EXPECT_EQ(later.Claim(), Result::kNoAnswer);
  AwaitAsked(1);
  EXPECT_EQ(asked, 1) << "the clock answers the start that has gone, and lives on";
  EXPECT_EQ(LaterStart(), Result::kAnswered);
}

TEST_F(SessionInstanceTest, AClockThatEndedOrCrashedBlocksNoLaterStart) {
  {
    SessionInstance first(dir(), "tockel-:7");
    ASSERT_EQ(first.Claim(), Result::kFirst);
  }
  EXPECT_FALSE(std::filesystem::exists(dir() + "tockel-:7.socket")) << "an orderly end takes its socket along";
  // What a crash leaves: a socket file nobody listens on, a lock nobody holds.
  const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir() + "tockel-:7.socket";
  std::memcpy(address.sun_path, path.data(), path.size());
  ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(dead);
  SessionInstance next(dir(), "tockel-:7", 300);
  EXPECT_EQ(next.Claim(), Result::kFirst);
  next.SetOnLaterStart([this] { ++asked; });
  EXPECT_EQ(LaterStart(), Result::kAnswered);
}

TEST_F(SessionInstanceTest, AnotherUserCanNeitherTakeTheDisplayNorReachTheClock) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  SessionInstance first(dir(), "tockel-:7");
  ASSERT_EQ(first.Claim(), Result::kFirst);
  first.SetOnLaterStart([this] { ++asked; });
  const std::string socket_path = dir() + "tockel-:7.socket";
  EXPECT_EQ(InChild([&] { return ConnectAndHangUp(socket_path) ? "reached" : "refused"; }, As::kNobody), "refused");
  EXPECT_EQ(InChild([&] { return SessionInstance(dir(), "tockel-:9", 300).Claim() == Result::kFirst ? "took" : "no"; },
                    As::kNobody),
            "no");
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(LaterStart(), Result::kAnswered);
}

// The name becomes a socket's file name, which must fit in a socket address
// with its directory: a long display name is cut and told apart by a hash.
TEST(SessionInstanceNameTest, NamesOfEveryDisplayFitASocketAndStayApart) {
  const std::string long_socket = "/tmp/" + std::string(200, 'w');
  struct Case {
    const char* display;
    const char* wayland;
  } const cases[] = {{":0", nullptr}, {":0.1", nullptr}, {nullptr, "wayland-1"},
                     {nullptr, long_socket.c_str()}, {nullptr, (long_socket + "x").c_str()}};
  std::vector<std::string> names;
  for (const Case& c : cases) {
    const char* old_display = std::getenv("DISPLAY");
    const char* old_wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string keep_display = old_display ? old_display : "";
    const std::string keep_wayland = old_wayland ? old_wayland : "";
    c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
    c.wayland ? setenv("WAYLAND_DISPLAY", c.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
    names.push_back(SessionInstanceName());
    old_display ? setenv("DISPLAY", keep_display.c_str(), 1) : unsetenv("DISPLAY");
    old_wayland ? setenv("WAYLAND_DISPLAY", keep_wayland.c_str(), 1) : unsetenv("WAYLAND_DISPLAY");
  }
  EXPECT_EQ(names[0], "tockel-:0");
  EXPECT_EQ(names[1], "tockel-:0") << "a screen of the display is the same display";
  EXPECT_EQ(names[2], "tockel-wayland-wayland-1");
  for (const std::string& n : names) EXPECT_LE(n.size(), 60u) << n;
  EXPECT_NE(names[3], names[4]);
}

}  // namespace
}  // namespace tockel::platform
