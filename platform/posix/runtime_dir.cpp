#include "platform/posix/runtime_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tockel::platform {

namespace {

constexpr mode_t kPrivate = 0700;
constexpr std::string_view kRunPrefix = "tockel-runtime-";
constexpr std::size_t kRandomLength = 6;  // mkdtemp's X's

// The directory this run made: its path without the trailing '/', its name in
// its parent, and both held open (the directory also locked, which marks it
// in use). Empty and -1 when none.
struct RunDirectory {
  std::string path;
  std::string name;
  int parent = -1;
  int fd = -1;
};

std::mutex g_mutex;
RunDirectory g_made;
// The lock file in $XDG_RUNTIME_DIR this run holds shared; -1 when none.
int g_session_lock = -1;
bool g_leftovers_checked = false;

std::string Environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool IsPrivate(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) == kPrivate;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// $XDG_RUNTIME_DIR is set up by the login session; it is only used if it still
// looks the way the session made it.
bool UsableSessionDirectory(const std::string& dir) {
  if (dir.empty() || dir.front() != '/') return false;
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && IsPrivate(st);
}

std::string TemporaryBase() {
  std::string base = Environment("TMPDIR");
  if (base.empty() || base.front() != '/') base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

// The name under parent is still the directory that fd holds.
bool StillThere(int parent, const std::string& name, int fd) {
  struct stat by_name {}, held {};
  return ::fstatat(parent, name.c_str(), &by_name, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
         SameFile(by_name, held) && IsPrivate(by_name);
}

// The names in the directory fd, "." and ".." left out.
std::vector<std::string> Names(int fd) {
  std::vector<std::string> names;
  const int listing_fd = ::dup(fd);
  if (listing_fd < 0) return names;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return names;
  }
  // A dup shares its offset with fd, which may have been listed before.
  ::rewinddir(listing);
  while (const dirent* e = ::readdir(listing)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

// Empties the directory fd (named name in parent) and removes it, all relative
// to the descriptors: files and links in it go (a link itself, never its
// target); a subdirectory, which no run puts there, stays and keeps it.
void EmptyAndRemove(int parent, const std::string& name, int fd) {
  for (const std::string& entry : Names(fd)) {
    struct stat st {};
    if (::fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
      (void)::unlinkat(fd, entry.c_str(), 0);
  }
  if (StillThere(parent, name, fd)) (void)::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

bool IsRunDirectoryName(std::string_view name) {
  return name.size() == kRunPrefix.size() + kRandomLength && name.starts_with(kRunPrefix);
}

// Directories of earlier runs of this user that no live run holds locked.
void RemoveStaleRunDirectories(int parent) {
  for (const std::string& name : Names(parent)) {
    if (!IsRunDirectoryName(name)) continue;
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (StillThere(parent, name, fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) EmptyAndRemove(parent, name, fd);
    ::close(fd);
  }
}

void Forget(RunDirectory& dir) {
  if (dir.fd >= 0) ::close(dir.fd);
  if (dir.parent >= 0) ::close(dir.parent);
  dir = {};
}

RunDirectory MakeRunDirectory() {
  const std::string base = TemporaryBase();
  const std::string pattern = (base == "/" ? base : base + '/') + std::string(kRunPrefix) + "XXXXXX";
  RunDirectory made;
  made.parent = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (made.parent < 0)
    throw RuntimeDirectoryError("Cannot create directory \"" + pattern + "\". " + ErrorDescription(errno));
  RemoveStaleRunDirectories(made.parent);

  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    const int error_number = errno;
    Forget(made);
    throw RuntimeDirectoryError("Cannot create directory \"" + pattern + "\". " + ErrorDescription(error_number));
  }
  made.path = buffer.data();
  made.name = made.path.substr(made.path.rfind('/') + 1);

  // The umask may have taken bits from the 0700 mkdtemp asks for.
  made.fd = ::openat(made.parent, made.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  const bool ok = made.fd >= 0 && ::fchmod(made.fd, kPrivate) == 0 && ::fstat(made.fd, &st) == 0 &&
                  IsPrivate(st) && ::flock(made.fd, LOCK_EX | LOCK_NB) == 0;
  const int error_number = errno;
  if (!ok) {
    (void)::unlinkat(made.parent, made.name.c_str(), AT_REMOVEDIR);
    const std::string path = made.path;
    Forget(made);
    throw RuntimeDirectoryError("Cannot create directory \"" + path + "\". " + ErrorDescription(error_number));
  }
  return made;
}

}  // namespace

std::string PrivateRuntimeDirectory() {
  const std::string session = Environment("XDG_RUNTIME_DIR");
  if (UsableSessionDirectory(session)) return WithSlash(session);
  const std::lock_guard lock(g_mutex);
  if (g_made.fd < 0 || !StillThere(g_made.parent, g_made.name, g_made.fd)) {
    Forget(g_made);
    g_made = MakeRunDirectory();
  }
  return WithSlash(g_made.path);
}

void RemoveLeftoverRunFile(const std::string& name) {
  const std::string session = Environment("XDG_RUNTIME_DIR");
  if (!UsableSessionDirectory(session) || name.empty() || name.find('/') != std::string::npos) return;
  const std::lock_guard lock(g_mutex);
  if (g_leftovers_checked) return;
  g_leftovers_checked = true;
  const int dir = ::open(session.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  g_session_lock = ::openat(dir, "tockel.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat st {};
  if (g_session_lock >= 0) {
    // Alone: no other run of ours is using the file, whatever state it is in.
    if (::flock(g_session_lock, LOCK_EX | LOCK_NB) == 0) {
      if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
          st.st_uid == ::geteuid())
        (void)::unlinkat(dir, name.c_str(), 0);
    }
    // Shared from now on, so a later run leaves this run's file alone.
    while (::flock(g_session_lock, LOCK_SH) != 0 && errno == EINTR) {
    }
  }
  ::close(dir);
}

bool DeleteRunFile(const std::string& path) {
  const std::lock_guard lock(g_mutex);
  if (g_made.fd < 0) return false;
  const std::string dir = WithSlash(g_made.path);
  if (!path.starts_with(dir)) return false;
  const std::string name = path.substr(dir.size());
  if (name.empty() || name.find('/') != std::string::npos) return false;
  (void)::unlinkat(g_made.fd, name.c_str(), 0);
  return true;
}

void RemovePrivateRuntimeDirectory() {
  const std::lock_guard lock(g_mutex);
  if (g_session_lock >= 0) ::close(g_session_lock);
  g_session_lock = -1;
  g_leftovers_checked = false;
  if (g_made.fd < 0) return;
  // Nobody else can have put anything into it; a link put in its place is
  // never followed.
  EmptyAndRemove(g_made.parent, g_made.name, g_made.fd);
  Forget(g_made);
}

std::string RendezvousDirectory() {
  const std::string session = Environment("XDG_RUNTIME_DIR");
  if (UsableSessionDirectory(session)) return WithSlash(session);
  const std::string dir = TemporaryBase() + "/tockel-" + std::to_string(::geteuid());
  if (::mkdir(dir.c_str(), kPrivate) == 0) {
    // The umask may have taken bits from the 0700 asked for.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      (void)::fchmod(fd, kPrivate);
      ::close(fd);
    }
  } else if (errno != EEXIST) {
    throw RuntimeDirectoryError("Cannot create directory \"" + dir + "\". " + ErrorDescription(errno));
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !IsPrivate(st))
    throw RuntimeDirectoryError("The directory \"" + dir + "\" is not a private directory of this user.");
  return WithSlash(dir);
}

}  // namespace tockel::platform
