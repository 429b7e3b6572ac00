#include "platform/posix/runtime_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/files.h"

namespace tockel::platform {

namespace {

constexpr mode_t kPrivate = 0700;

// The directory this run made, without its trailing '/'; empty when none.
std::mutex g_mutex;
std::string g_made;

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

bool StillOurs(const std::string& dir) {
  struct stat st {};
  return !dir.empty() && ::lstat(dir.c_str(), &st) == 0 && IsPrivate(st);
}

std::string MakeRunDirectory() {
  std::string base = Environment("TMPDIR");
  if (base.empty() || base.front() != '/') base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base != "/") base += '/';
  const std::string pattern = base + "tockel-runtime-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr)
    throw RuntimeDirectoryError("Cannot create directory \"" + pattern + "\". " + ErrorDescription(errno));
  const std::string dir(buffer.data());

  // The umask may have taken bits from the 0700 mkdtemp asks for.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  const bool ok = fd >= 0 && ::fchmod(fd, kPrivate) == 0 && ::fstat(fd, &st) == 0 && IsPrivate(st);
  const int error_number = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    ::rmdir(dir.c_str());
    throw RuntimeDirectoryError("Cannot create directory \"" + dir + "\". " + ErrorDescription(error_number));
  }
  return dir;
}

}  // namespace

std::string PrivateRuntimeDirectory() {
  const std::string session = Environment("XDG_RUNTIME_DIR");
  if (UsableSessionDirectory(session)) return WithSlash(session);
  const std::lock_guard lock(g_mutex);
  if (!StillOurs(g_made)) g_made = MakeRunDirectory();
  return WithSlash(g_made);
}

void RemovePrivateRuntimeDirectory() {
  const std::lock_guard lock(g_mutex);
  if (g_made.empty()) return;
  const std::string dir = std::move(g_made);
  g_made.clear();
  // Only the directory itself, never where a link in its place would lead;
  // nobody else can have put anything into it.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !IsPrivate(st)) {
    ::close(fd);
    return;
  }
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* e = ::readdir(listing)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") (void)::unlinkat(fd, e->d_name, 0);
  }
  ::closedir(listing);
  (void)::rmdir(dir.c_str());
}

}  // namespace tockel::platform
