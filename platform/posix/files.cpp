#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace tockel::platform {

namespace {

std::string CreateMessage(const std::string& path, int error_number) {
  return "Cannot create file \"" + path + "\". " + ErrorDescription(error_number);
}

// A symbolic link is written through, as an editor would: the link stays and
// its target is replaced. A dangling link is replaced by the file itself.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target(real);
  std::free(real);
  return target;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Removes the half-written temporary file, so nothing of it stays on disk.
[[noreturn]] void AbandonWrite(int fd, const std::string& temporary) {
  if (fd >= 0) ::close(fd);
  ::unlink(temporary.c_str());
  throw FileWriteError("Stream write error");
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

void WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes) {
  const std::string target = ResolveTarget(path);

  // The new file keeps the old one's permissions; a new file is private (mkstemp's 0600).
  struct stat old {};
  const bool keep_mode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  // The temporary file sits beside the target so that the rename stays within
  // one file system and is atomic; the leading dot keeps it out of listings.
  const auto slash = target.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern = prefix + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) throw FileCreateError(CreateMessage(path, errno));
  const std::string temporary(buffer.data());

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) AbandonWrite(fd, temporary);
    done += static_cast<std::size_t>(n);
  }
  // A failed chmod only leaves the file private, which does no harm.
  if (keep_mode) (void)::fchmod(fd, old.st_mode & 07777);
  // Some file systems report a full disk only when the data is flushed.
  if (::fsync(fd) != 0) AbandonWrite(fd, temporary);
  if (::close(fd) != 0) AbandonWrite(-1, temporary);

  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    throw FileCreateError(CreateMessage(path, error_number));
  }
  // Makes the rename itself survive a crash; the file is complete either way.
  const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

void DeleteFile(const std::string& path) { (void)::unlink(path.c_str()); }

}  // namespace tockel::platform
