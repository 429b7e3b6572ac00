#include "platform/qt/session_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/files.h"

namespace tockel::platform {

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Address(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// The directory is private already; the peer's user is checked all the same,
// so that a directory shared by mistake still lets no one else in.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == geteuid();
}

// Waits for events on fd until the deadline; false when it passed first.
bool WaitFor(int fd, short events, long long deadline_ms) {
  for (;;) {
    const long long left = deadline_ms - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

}  // namespace

SessionInstance::SessionInstance(std::string directory, std::string name, int answer_ms)
    : lock_path_(directory + name + ".lock"), socket_path_(directory + name + ".socket"), answer_ms_(answer_ms) {}

SessionInstance::~SessionInstance() {
  notifier_.reset();
  if (listener_ >= 0) {
    // Still under the lock, so the file is this clock's own.
    (void)unlink(socket_path_.c_str());
    close(listener_);
  }
  if (lock_ >= 0) close(lock_);
}

SessionInstance::Result SessionInstance::Unknown(const std::string& what, int error_number) {
  problem_ = what + ErrorDescription(error_number);
  return Result::kUnknown;
}

SessionInstance::Result SessionInstance::Claim() {
  sockaddr_un address;
  if (!Address(socket_path_, address)) return Unknown("The path \"" + socket_path_ + "\" is too long. ", ENAMETOOLONG);
  lock_ = open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (lock_ < 0) return Unknown("Cannot open file \"" + lock_path_ + "\". ", errno);
  const long long deadline = NowMs() + answer_ms_;
  for (;;) {
    if (flock(lock_, LOCK_EX | LOCK_NB) == 0) {
      if (Listen()) return Result::kFirst;
      return Unknown("Cannot listen at \"" + socket_path_ + "\". ", errno);
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return Unknown("Cannot lock file \"" + lock_path_ + "\". ", errno);
    switch (AskRunning(deadline)) {
      case Ask::kAnswered:
        return Result::kAnswered;
      case Ask::kNoAnswer:
        return Result::kNoAnswer;
      case Ask::kNobody:
        // The holder is between its lock and its listening, or just ended.
        if (NowMs() >= deadline) return Result::kNoAnswer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        break;
    }
  }
}

bool SessionInstance::Listen() {
  // A socket file left by a clock that died; the lock says none listens now.
  (void)unlink(socket_path_.c_str());
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address;
  Address(socket_path_, address);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0) {
    const int error = errno;
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
    errno = error;
    return false;
  }
  notifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
  return true;
}

// Connects to the running clock without blocking and waits for its one-byte
// answer, which it sends once it has been asked.
SessionInstance::Ask SessionInstance::AskRunning(long long deadline_ms) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Ask::kNobody;
  sockaddr_un address;
  Address(socket_path_, address);
  Ask result = Ask::kNoAnswer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // A full queue (EAGAIN) belongs to a clock that does not accept: a busy
    // one, which the deadline covers.
    result = errno == EAGAIN ? Ask::kNoAnswer : Ask::kNobody;
    if (result == Ask::kNoAnswer) {
      close(fd);
      while (NowMs() < deadline_ms) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return result;
    }
  } else if (!PeerIsThisUser(fd)) {
    result = Ask::kNobody;
  } else if (WaitFor(fd, POLLIN, deadline_ms)) {
    char answer;
    result = recv(fd, &answer, 1, 0) == 1 ? Ask::kAnswered : Ask::kNobody;
  }
  close(fd);
  return result;
}

void SessionInstance::Accept() {
  for (;;) {
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    if (PeerIsThisUser(fd)) {
      if (on_later_start_) on_later_start_();
      // A start that has given up and gone must not take the clock with it.
      const char answer = 'r';
      (void)!send(fd, &answer, 1, MSG_NOSIGNAL);
    }
    close(fd);
  }
}

std::string SessionInstanceName() {
  std::string display;
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    display = d;
    if (const auto colon = display.rfind(':'); colon != std::string::npos)
      if (const auto dot = display.find('.', colon); dot != std::string::npos) display.erase(dot);
  } else if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) {
    // A relative name is a socket in the runtime directory, where the
    // clock's own socket goes too: compositors of one user in two runtime
    // directories can both be "wayland-1" without meeting here.
    display = std::string("wayland-") + w;
  }
  // A display's name may hold a path ("unix/:0", a Wayland socket's).
  for (char& c : display)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '.' || c == '-' || c == '_')) c = '_';
  // A socket's path has room for little more than 100 bytes: a long name
  // (an absolute Wayland socket's) is known by a hash of itself instead.
  constexpr std::size_t kLongestName = 40;
  if (display.size() > kLongestName) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (const char c : display) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    display = display.substr(0, kLongestName - 17) + "-" + hex;
  }
  return "tockel-" + display;
}

}  // namespace tockel::platform
