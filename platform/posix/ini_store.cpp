#include "platform/posix/ini_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tockel::platform {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : key + '\\') {
    if (c != '\\') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

// The largest file the store reads: far more than any settings file needs,
// and small enough that a runaway file costs no noticeable memory or time.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

bool Oversized(const struct stat& st) { return static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize; }

// Bytes that may stand around a header without making it another line:
// blanks, control characters (a NUL left by a crash or a careless tool) and,
// at the start, a byte order mark that editors put before the first line.
std::string_view TrimHeader(std::string_view s) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const auto stray = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  };
  for (;;) {
    if (s.starts_with(kByteOrderMark))
      s.remove_prefix(kByteOrderMark.size());
    else if (!s.empty() && stray(s.front()))
      s.remove_prefix(1);
    else
      break;
  }
  while (!s.empty() && stray(s.back())) s.remove_suffix(1);
  return s;
}

// A header line "[name]", giving the name. Whatever follows the ']' (a
// comment, stray bytes) is ignored, so that a line any reader would take for
// our header is ours too, and a save never adds a second one.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  line = TrimHeader(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The whole file, or nothing when there is no regular file of at most
// kMaxFileSize bytes that can be read. The open does not wait: a pipe put in
// the file's place would otherwise block until someone writes into it.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || Oversized(st)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content;
  // The path may have been swapped for something else since the stat above.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !Oversized(st)) {
    // One byte more than allowed shows a file that grew past the limit.
    content.emplace(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    while (done < content->size()) {
      const ssize_t n = ::read(fd, content->data() + done, content->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) content.reset();
        break;
      }
      done += static_cast<std::size_t>(n);
      if (done > kMaxFileSize) {
        content.reset();
        break;
      }
      if (done == content->size()) content->resize(done + 4096);
    }
    if (content) content->resize(done);
  }
  ::close(fd);
  return content;
}

// True if path names a regular file too big to be read, which a save must not
// replace: it holds something, and nobody has seen what.
bool TooBigToRead(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && Oversized(st);
}

// Calls line(text, header) for each line of content, without its line end.
// header is the section's name when the line is a section header. Views into
// content only: a file of a million blank lines costs no more than its bytes.
template <typename F>
void ForEachLine(std::string_view content, F&& line) {
  while (!content.empty()) {
    const auto end = content.find('\n');
    const std::string_view text = content.substr(0, end);
    line(text, SectionHeader(text));
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
}

// Creates every missing directory on the way to dir, private to the user.
bool MakeDirectories(const std::string& dir) {
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    const std::string prefix = dir.substr(0, pos);
    if (prefix.empty()) continue;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

struct Entry {
  std::string_view name, value;
};

// A "name=value" line; comments, blank lines and lines without '=' are none.
std::optional<Entry> ParseEntry(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() == ';' || line.front() == '#') return std::nullopt;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const Entry e{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
  if (e.name.empty()) return std::nullopt;
  return e;
}

// A name the file can hold so that it reads back as the same name.
bool Representable(const std::string& name) {
  if (name.empty() || Trim(name).size() != name.size()) return false;
  if (name.front() == '[' || name.front() == ';' || name.front() == '#') return false;
  return name.find_first_of(std::string_view("=\n\r\0", 4)) == std::string::npos;
}

class IniSession : public SettingsStore {
 public:
  explicit IniSession(std::string config_home) : config_home_(std::move(config_home)) {}

  bool OpenKey(const std::string& path) override {
    const auto file = IniSettingsStore::KeyFile(config_home_, path);
    if (!file) return false;
    auto content = ReadWholeFile(*file);
    if (!content) return false;
    Open(*file, path, std::move(*content));
    return true;
  }

  void CreateKey(const std::string& path) override {
    const std::string failure = "Failed to create key " + path;
    const auto file = IniSettingsStore::KeyFile(config_home_, path);
    if (!file || !MakeDirectories(file->substr(0, file->rfind('/')))) throw StoreError(failure);
    // The key exists as soon as its file does; an empty one is a key without values.
    const int fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    // Whatever else stands there is replaced by the first save, except a directory.
    struct stat st {};
    if (::lstat(file->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) throw StoreError(failure);
    // A file that cannot be read is a key without values to this session.
    if (!open_) Open(*file, path, ReadWholeFile(*file).value_or(std::string()));
  }

  bool ValueExists(const std::string& name) override { return Pending(name) || Find(name); }

  std::int32_t ReadInteger(const std::string& name) override {
    if (const Write* w = Pending(name)) return w->value;
    const auto value = Find(name);
    if (!value) throw StoreError("Failed to get data for '" + name + "'");
    return ParseNumber(*value, name);
  }

  void WriteInteger(const std::string& name, std::int32_t value) override {
    if (!open_ || !Representable(name)) throw StoreError("Failed to set data for '" + name + "'");
    if (Write* w = Pending(name))
      w->value = value;
    else
      writes_.push_back({name, value});
  }

  void Commit() override {
    if (writes_.empty()) return;
    // All or none: a failed save leaves the session as the file still is.
    const std::vector<Write> writes = std::move(writes_);
    writes_.clear();
    const std::string failure = "Failed to set data for '" + writes.front().name + "'";
    if (TooBigToRead(file_)) throw StoreError(failure);
    std::string content = Merged(writes);
    try {
      WriteFileAtomically(file_, std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
    } catch (const std::runtime_error&) {
      throw StoreError(failure);
    }
    content_ = std::move(content);
  }

 private:
  struct Write {
    std::string name;
    std::int32_t value;
  };

  void Open(const std::string& file, const std::string& key, std::string content) {
    // Writes held for another key's file would land in the wrong place.
    if (file != file_) writes_.clear();
    file_ = file;
    section_ = SplitKey(key).back();
    content_ = std::move(content);
    open_ = true;
  }

  Write* Pending(const std::string& name) {
    const auto it = std::find_if(writes_.begin(), writes_.end(), [&](const Write& w) { return SameName(w.name, name); });
    return it == writes_.end() ? nullptr : &*it;
  }

  // The value of the first entry of that name in a section of ours.
  std::optional<std::string_view> Find(const std::string& name) const {
    std::optional<std::string_view> found;
    if (!open_) return found;
    bool ours = false;
    ForEachLine(content_, [&](std::string_view text, std::optional<std::string_view> header) {
      if (found) return;
      if (header) {
        ours = SameName(*header, section_);
      } else if (ours) {
        if (const auto e = ParseEntry(text); e && SameName(e->name, name)) found = e->value;
      }
    });
    return found;
  }

  // The file with the writes made: each replaces the first entry of its name
  // in a section of ours and keeps that entry's spelling, as a registry value
  // does when it is written under a name in other letter case. The others go
  // after the last entry of our first section (blank lines and comments after
  // it usually belong to the next section), or into a new section at the end
  // of the file. Every other line stays as it is, byte for byte.
  std::string Merged(const std::vector<Write>& writes) const {
    std::vector<bool> done(writes.size(), false);
    std::string out;
    out.reserve(content_.size() + 64 * writes.size() + section_.size() + 4);
    std::optional<std::size_t> insert_at;
    bool ours = false, in_first = false, seen_ours = false, last_blank = true;
    ForEachLine(content_, [&](std::string_view text, std::optional<std::string_view> header) {
      last_blank = Trim(text).empty();
      if (header) {
        ours = SameName(*header, section_);
        in_first = ours && !seen_ours;
        seen_ours = seen_ours || ours;
        out.append(text).push_back('\n');
        if (in_first) insert_at = out.size();
        return;
      }
      const auto e = ParseEntry(text);
      std::size_t i = writes.size();
      if (ours && e) {
        for (i = 0; i < writes.size(); ++i)
          if (!done[i] && SameName(e->name, writes[i].name)) break;
      }
      if (i < writes.size()) {
        done[i] = true;
        out.append(e->name).append("=").append(std::to_string(writes[i].value)).push_back('\n');
      } else {
        out.append(text).push_back('\n');
      }
      if (in_first && e) insert_at = out.size();
    });
    std::string added;
    for (std::size_t i = 0; i < writes.size(); ++i)
      if (!done[i]) added.append(writes[i].name).append("=").append(std::to_string(writes[i].value)).push_back('\n');
    if (insert_at) {
      out.insert(*insert_at, added);
    } else if (!added.empty()) {
      if (!last_blank) out.push_back('\n');
      out.append("[").append(section_).append("]\n").append(added);
    }
    return out;
  }

  // A decimal number with an optional sign. Text is the wrong type; a number
  // too big for 32 bits is data that does not fit, as over-long registry data.
  static std::int32_t ParseNumber(std::string_view text, const std::string& name) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw StoreError("Invalid data type for '" + name + "'");
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
      throw StoreError("Failed to get data for '" + name + "'");
    return static_cast<std::int32_t>(n);
  }

  std::string config_home_;
  bool open_ = false;
  std::string file_, section_;
  std::string content_;        // the file as read, or as last saved
  std::vector<Write> writes_;  // held until Commit, in the order made
};

}  // namespace

std::string IniSettingsStore::UserConfigHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  // A relative HOME would put the settings wherever the program was started.
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + "/.config";
}

std::optional<std::string> IniSettingsStore::KeyFile(const std::string& config_home, const std::string& key) {
  std::vector<std::string> parts = SplitKey(key);
  // The registry's "Software" level has no counterpart in a configuration directory.
  if (!parts.empty() && SameName(parts.front(), "Software")) parts.erase(parts.begin());
  if (parts.empty()) return std::nullopt;
  std::string file = config_home;
  for (const auto& p : parts) {
    if (p == "." || p == ".." || p.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
      return std::nullopt;
    file += '/' + p;
  }
  return file + ".conf";
}

std::unique_ptr<SettingsStore> IniSettingsStore::Open() {
  return std::make_unique<IniSession>(config_home_ ? *config_home_ : UserConfigHome());
}

}  // namespace tockel::platform
