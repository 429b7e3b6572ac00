// Files on Windows. Error numbers here are the system's (GetLastError), and
// their descriptions come from the system in its own language.

#include "platform/files.h"

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

namespace {

std::string CreateMessage(const std::string& path, DWORD error) {
  return "Cannot create file \"" + path + "\". " + ErrorDescription(static_cast<int>(error));
}

// The directory part of path including its last separator ("" for a bare name).
std::wstring DirectoryOf(const std::wstring& path) {
  const auto at = path.find_last_of(L"\\/");
  return at == std::wstring::npos ? std::wstring(L".\\") : path.substr(0, at + 1);
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  void Close() {
    if (valid()) ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

// Writes every byte to file; false with GetLastError set when it takes no more.
bool WriteAll(HANDLE file, std::span<const unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1U << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return false;
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

std::string ErrorDescription(int error_number) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error_number), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string description = n > 0 && text ? Utf8Of(std::wstring(text, n)) : "System error " + std::to_string(error_number);
  if (text) ::LocalFree(text);
  while (!description.empty() && (description.back() == ' ' || description.back() == '.' ||
                                  description.back() == '\r' || description.back() == '\n'))
    description.pop_back();
  return description;
}

bool FileExists(const std::string& path) {
  const auto wide = WideOf(path);
  if (!wide) return false;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The bytes go to a new file of a unique name beside the target (so the
// final move stays on one volume), are flushed, and the file is then moved
// over the target in one step. A link at path is replaced, not written
// through: the only file we write lives in the user's own temporary
// directory, where nobody else makes links.
void WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes) {
  const auto wide = WideOf(path);
  if (!wide) throw FileCreateError(CreateMessage(path, ERROR_INVALID_NAME));
  wchar_t temporary[MAX_PATH + 1] = {};
  if (::GetTempFileNameW(DirectoryOf(*wide).c_str(), L"tck", 0, temporary) == 0)
    throw FileCreateError(CreateMessage(path, ::GetLastError()));

  Handle file(::CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temporary);
    throw FileCreateError(CreateMessage(path, error));
  }
  if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
    const DWORD error = ::GetLastError();
    file.Close();
    ::DeleteFileW(temporary);
    throw FileWriteError(static_cast<int>(error));
  }
  file.Close();
  if (!::MoveFileExW(temporary, wide->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temporary);
    throw FileCreateError(CreateMessage(path, error));
  }
}

void WriteOutputFile(const std::string& path, std::span<const unsigned char> bytes) {
  if (const auto wide = WideOf(path)) {
    // Opened only if it exists; a console, a pipe or NUL is written to as it is.
    Handle existing(::CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (existing.valid() && ::GetFileType(existing.get()) != FILE_TYPE_DISK) {
      if (!WriteAll(existing.get(), bytes)) throw FileWriteError(static_cast<int>(::GetLastError()));
      return;
    }
  }
  WriteFileAtomically(path, bytes);
}

void RemoveFile(const std::string& path) {
  if (const auto wide = WideOf(path)) ::DeleteFileW(wide->c_str());
}

}  // namespace tockel::platform
