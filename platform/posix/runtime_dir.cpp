#include "platform/posix/runtime_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files.h"

namespace tockel::platform {

namespace {

constexpr mode_t kPrivate = 0700;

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

// $XDG_RUNTIME_DIR is set up by the login session; it is only used if it still
// looks the way the session made it.
bool UsableSessionDirectory(const std::string& dir) {
  if (dir.empty() || dir.front() != '/') return false;
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && IsPrivate(st);
}

std::string FallbackDirectory() {
  std::string base = Environment("TMPDIR");
  if (base.empty() || base.front() != '/') base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base != "/") base += '/';
  const std::string dir = base + "tockel-runtime-" + std::to_string(::geteuid());

  const bool created = ::mkdir(dir.c_str(), kPrivate) == 0;
  if (!created && errno != EEXIST)
    throw RuntimeDirectoryError("Cannot create directory \"" + dir + "\". " + ErrorDescription(errno));

  // In a shared directory like /tmp anyone may have made this name first: as a
  // symbolic link to somewhere else, or as a directory others can write into.
  // The checks run on the opened directory itself, so nothing can be swapped in
  // between checking and using; the sticky bit of /tmp keeps it ours afterwards.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const std::string refused = "The directory \"" + dir + "\" is not private to this user";
  if (fd < 0) throw RuntimeDirectoryError(refused);
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  // The umask may have taken bits from a directory we have just made ourselves.
  if (ok && created && st.st_uid == ::geteuid() && (st.st_mode & 0777) != kPrivate)
    ok = ::fchmod(fd, kPrivate) == 0 && ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!ok || !IsPrivate(st)) throw RuntimeDirectoryError(refused);
  return WithSlash(dir);
}

}  // namespace

std::string PrivateRuntimeDirectory() {
  const std::string session = Environment("XDG_RUNTIME_DIR");
  if (UsableSessionDirectory(session)) return WithSlash(session);
  return FallbackDirectory();
}

}  // namespace tockel::platform
