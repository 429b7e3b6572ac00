#include "platform/qt/session_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tockel::platform {

namespace {

// How long a later start waits for the running clock's answer.
constexpr int kAnswerMs = 2000;

// An abstract address: a leading zero byte, then the name (no terminator).
socklen_t AbstractAddress(const std::string& name, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const std::size_t n = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Abstract names are open to every user of the machine: only a peer running
// as this user counts as a clock of ours, so nobody else can keep our clock
// from starting by taking its name first, or call it to the front.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == getuid();
}

}  // namespace

SessionInstance::SessionInstance(std::string name) : name_(std::move(name)) {}

SessionInstance::~SessionInstance() {
  notifier_.reset();
  if (listener_ >= 0) close(listener_);
}

bool SessionInstance::AnotherIsRunning() {
  // Two starts at once: the one that loses the bind finds the winner.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (AskRunning()) return true;
    const int fd = NewSocket();
    if (fd < 0) return false;
    sockaddr_un address;
    const socklen_t length = AbstractAddress(name_, address);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
      listener_ = fd;
      notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
      return false;
    }
    const int error = errno;
    close(fd);
    if (error != EADDRINUSE) return false;
  }
  return false;
}

// Connects to the running clock and waits for its one-byte answer, which it
// sends once it has been asked; the answer's absence (a clock that hangs)
// still counts as running.
bool SessionInstance::AskRunning() {
  const int fd = NewSocket();
  if (fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = AbstractAddress(name_, address);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || !PeerIsThisUser(fd)) {
    close(fd);
    return false;
  }
  pollfd p{fd, POLLIN, 0};
  char answer;
  if (poll(&p, 1, kAnswerMs) > 0) (void)!read(fd, &answer, 1);
  close(fd);
  return true;
}

void SessionInstance::Accept() {
  const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  if (!PeerIsThisUser(fd)) {
    close(fd);
    return;
  }
  if (on_later_start_) on_later_start_();
  const char answer = 'r';
  (void)!write(fd, &answer, 1);
  close(fd);
}

std::string SessionInstanceName() {
  // ":0" and ":0.0" are the same display to the user.
  std::string display;
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    display = d;
    if (const auto colon = display.rfind(':'); colon != std::string::npos)
      if (const auto dot = display.find('.', colon); dot != std::string::npos) display.erase(dot);
  } else if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) {
    display = std::string("wayland-") + w;
    // A relative name is a socket in the runtime directory, so compositors
    // of one user in two runtime directories can both be "wayland-1".
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); *w != '/' && run && *run) display += std::string("@") + run;
  }
  return "tockel-" + std::to_string(getuid()) + "-" + display;
}

}  // namespace tockel::platform
