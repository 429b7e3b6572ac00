#include "platform/qt/session_end.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace tockel::platform {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGHUP, SIGINT};

// The socket the signal handler writes to; -1 when none is watched.
volatile std::sig_atomic_t g_write_end = -1;

extern "C" void OnSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  // A full socket already holds a request: dropping this byte loses nothing.
  if (g_write_end >= 0) (void)!write(g_write_end, &byte, 1);
  errno = saved;
}

void Catch(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> on_end, std::function<bool()> ending)
    : on_end_(std::move(on_end)), ending_(std::move(ending)) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) == 0) {
    notifier_ = std::make_unique<QSocketNotifier>(sockets_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
      char bytes[64];
      while (read(sockets_[0], bytes, sizeof bytes) > 0) {
      }
      Request();
    });
    g_write_end = sockets_[1];
    Catch(&OnSignal);
  }
  // Qt 6 has no fallback of its own here (Qt 5 closed every window and
  // cancelled the logout if one refused), so nothing holds the logout up.
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { Request(); });
}

SessionEnd::~SessionEnd() {
  Catch(SIG_DFL);
  g_write_end = -1;
  notifier_.reset();
  for (int fd : sockets_)
    if (fd >= 0) close(fd);
}

void SessionEnd::Request() {
  if (running_ || (ending_ && ending_())) return;
  running_ = true;
  on_end_();
  running_ = false;
}

}  // namespace tockel::platform
