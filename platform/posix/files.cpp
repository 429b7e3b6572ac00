#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/posix/runtime_dir.h"

namespace tockel::platform {

namespace {

std::string CreateMessage(const std::string& path, int error_number) {
  return "Cannot create file \"" + path + "\". " + ErrorDescription(error_number);
}

// A symbolic link to a regular file is written through, as an editor would:
// the link stays and its target is replaced. Any other link is replaced by the
// file itself. Through a link that leads nowhere the file would appear
// wherever the link happens to name (a disk not mounted, a checkout since
// removed, a place someone else chose); through a link to a device, a pipe or
// a directory it would replace that, or fail for good, and /dev/null would
// swallow every save.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target(real);
  std::free(real);
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return path;
  return target;
}

// mkstemp's six characters are letters and digits.
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  constexpr std::size_t kRandom = 6;
  if (entry.size() != name.size() + 2 + kRandom || entry.front() != '.' || entry.substr(1, name.size()) != name ||
      entry[name.size() + 1] != '.')
    return false;
  const std::string_view random = entry.substr(name.size() + 2);
  return std::all_of(random.begin(), random.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// Removes the temporary files that earlier writes of name in dir left behind
// when they were killed before their rename. Only regular files of this user
// that no one holds locked: a write in progress holds its file locked from
// its creation to its rename (see CreateLockedTemporary).
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  const int dir_fd = ::dirfd(listing);
  while (const dirent* e = ::readdir(listing)) {
    if (!IsTemporaryOf(e->d_name, name)) continue;
    struct stat by_name {};
    if (::fstatat(dir_fd, e->d_name, &by_name, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(by_name.st_mode) ||
        by_name.st_uid != ::geteuid())
      continue;
    const int fd = ::openat(dir_fd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    // The name must still be the file that was checked, and no writer may hold it.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == by_name.st_dev && opened.st_ino == by_name.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      (void)::unlinkat(dir_fd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(listing);
}

// Creates a fresh temporary file from pattern (ending in "XXXXXX") and locks
// it, so that RemoveStaleTemporaries of another writer leaves it alone. That
// one may have taken the file in the instant between its creation and the
// lock; then it has unlinked it or is about to, and another name is tried.
// Returns the descriptor and the file's name, or -1 with errno set.
int CreateLockedTemporary(const std::string& pattern, std::string& temporary) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    temporary = buffer.data();
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    } else if (errno != EWOULDBLOCK) {
      return fd;  // no file locks here (some network file systems): the write goes on unlocked
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Removes the half-written temporary file, so nothing of it stays on disk.
[[noreturn]] void AbandonWrite(int fd, const std::string& temporary) {
  const int error_number = errno;
  if (fd >= 0) ::close(fd);
  ::unlink(temporary.c_str());
  throw FileWriteError(error_number);
}

// Writes every byte to fd; false with errno set when the system takes no more.
bool WriteAll(int fd, std::span<const unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string ErrorDescription(int error_number) {
  std::string text = std::generic_category().message(error_number);
  while (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  return text;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// WriteFileAtomically, with the permissions a file that did not exist gets.
void ReplaceFile(const std::string& path, std::span<const unsigned char> bytes, mode_t new_file_mode) {
  const std::string target = ResolveTarget(path);

  // The new file keeps the old one's permissions.
  struct stat old {};
  const bool keep_mode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // The temporary file sits beside the target so that the rename stays within
  // one file system and is atomic; the leading dot keeps it out of listings.
  const auto slash = target.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  RemoveStaleTemporaries(DirectoryOf(target), name);
  std::string temporary;
  const int fd = CreateLockedTemporary(prefix + "." + name + ".XXXXXX", temporary);
  if (fd < 0) throw FileCreateError(CreateMessage(path, errno));

  if (!WriteAll(fd, bytes)) AbandonWrite(fd, temporary);
  // A failed chmod only leaves the file private, which does no harm.
  if (keep_mode)
    (void)::fchmod(fd, old.st_mode & 07777);
  else if (new_file_mode != 0600)
    (void)::fchmod(fd, new_file_mode);
  // Some file systems report a full disk only when the data is flushed.
  if (::fsync(fd) != 0) AbandonWrite(fd, temporary);

  // Still open, so still locked: no other writer takes it for a stale one.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    ::close(fd);
    throw FileCreateError(CreateMessage(path, error_number));
  }
  ::close(fd);
  // Makes the rename itself survive a crash; the file is complete either way.
  const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

// A new file is private (mkstemp's 0600).
void WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes) { ReplaceFile(path, bytes, 0600); }

void WriteOutputFile(const std::string& path, std::span<const unsigned char> bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
    // A new picture is as readable as any program's output: what the umask
    // leaves of 0666. Reading the umask sets it, so it is put back at once.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    ReplaceFile(path, bytes, 0666 & ~mask);
    return;
  }
  // Opened without O_CREAT: should the thing have gone in the meantime, no
  // stray file takes its place.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw FileCreateError(CreateMessage(path, errno));
  if (!WriteAll(fd, bytes)) {
    const int error_number = errno;
    ::close(fd);
    throw FileWriteError(error_number);
  }
  if (::close(fd) != 0 && errno != EINTR) throw FileWriteError(errno);
}

void RemoveFile(const std::string& path) {
  if (!DeleteRunFile(path)) (void)::unlink(path.c_str());
}

}  // namespace tockel::platform
