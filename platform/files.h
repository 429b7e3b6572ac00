#pragma once
// Whole-file writes that never leave a torn file behind: the bytes go to a
// temporary file in the same directory, are flushed to the disk and only then
// renamed over the target. A reader sees the old file or the new one, never a
// part of either, also after a crash or on a full disk.

#include <span>
#include <stdexcept>
#include <string>

namespace tockel::platform {

// The file (or its temporary sibling) could not be created. The message is
// "Cannot create file \"<path>\". <the system's description of the error>".
class FileCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Not every byte reached the disk (full disk, quota, I/O error): "Stream write error".
class FileWriteError : public std::runtime_error {
 public:
  explicit FileWriteError(int error_number) : std::runtime_error("Stream write error"), error_number_(error_number) {}
  // The system's error number (errno, or GetLastError on Windows), for a
  // tool that tells its user why; 0 when the system gave none.
  int ErrorNumber() const { return error_number_; }

 private:
  int error_number_;
};

// True if a regular file (following symbolic links) exists at path.
bool FileExists(const std::string& path);

// Replaces (or creates) the file at path with exactly bytes. A symbolic link at
// path to a regular file is followed, so the link stays and its target gets the
// new content; a link that leads nowhere or to anything else (a device such as
// /dev/null, a pipe, a directory) is itself replaced by the file, and what it
// pointed to is left alone. Whatever else stands at path is replaced, except a
// directory. The new file keeps the old one's permissions; a new one is private.
// On failure the temporary file is removed and the old file is untouched.
// Temporary files that earlier writes to the same file left when they were
// killed (".<name>.XXXXXX" beside it, this user's, not locked by a write still
// running) are removed first.
// Throws FileCreateError or FileWriteError.
void WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes);

// Writes bytes to path as a program's output file. What cannot be replaced by
// a file (a terminal, a pipe, a device such as /dev/full or NUL) is written
// to directly; anything else is replaced as WriteFileAtomically replaces it,
// so a write that cannot finish leaves the earlier file whole; but a new
// file gets the permissions the umask leaves of 0666, as any program's output.
// Throws FileCreateError or FileWriteError.
void WriteOutputFile(const std::string& path, std::span<const unsigned char> bytes);

// Deletes the file if it can; failures are ignored.
void RemoveFile(const std::string& path);

// The system's description of an error number, without trailing blanks and periods.
std::string ErrorDescription(int error_number);

}  // namespace tockel::platform
