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

// The whole file, or nothing when there is no readable regular file.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> content;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    content.emplace();
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        content.reset();
        break;
      }
      if (n == 0) break;
      content->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return content;
}

std::vector<std::string> SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const auto end = content.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(content.substr(start));
      break;
    }
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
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

// A header line "[name]", giving the name.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trim(line.substr(1, line.size() - 2));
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
    file_ = *file;
    section_ = SplitKey(path).back();
    lines_ = SplitLines(*content);
    open_ = true;
    return true;
  }

  void CreateKey(const std::string& path) override {
    const std::string failure = "Failed to create key " + path;
    const auto file = IniSettingsStore::KeyFile(config_home_, path);
    if (!file || !MakeDirectories(file->substr(0, file->rfind('/')))) throw StoreError(failure);
    // The key exists as soon as its file does; an empty one is a key without values.
    const int fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    if (!FileExists(*file)) throw StoreError(failure);
  }

  bool ValueExists(const std::string& name) override { return Find(lines_, name).has_value(); }

  std::int32_t ReadInteger(const std::string& name) override {
    const auto line = Find(lines_, name);
    if (!line) throw StoreError("Failed to get data for '" + name + "'");
    return ParseNumber(ParseEntry(lines_[*line])->value, name);
  }

  void Commit() override {}
  void WriteInteger(const std::string& name, std::int32_t value) override {
    const std::string failure = "Failed to set data for '" + name + "'";
    if (!open_ || !Representable(name)) throw StoreError(failure);
    std::vector<std::string> lines = lines_;
    if (const auto line = Find(lines, name)) {
      // An existing entry keeps its spelling, as a registry value does when it
      // is written under a name in other letter case.
      lines[*line] = std::string(ParseEntry(lines[*line])->name) + "=" + std::to_string(value);
    } else {
      Insert(lines, name + "=" + std::to_string(value));
    }
    std::string content;
    for (const auto& l : lines) content += l + '\n';
    try {
      WriteFileAtomically(file_, std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
    } catch (const std::runtime_error&) {
      throw StoreError(failure);
    }
    lines_ = std::move(lines);
  }

 private:
  // The line of the first entry of that name in our section.
  std::optional<std::size_t> Find(const std::vector<std::string>& lines, const std::string& name) const {
    if (!open_) return std::nullopt;
    bool ours = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (const auto header = SectionHeader(lines[i])) {
        ours = SameName(*header, section_);
      } else if (ours) {
        if (const auto e = ParseEntry(lines[i]); e && SameName(e->name, name)) return i;
      }
    }
    return std::nullopt;
  }

  // A new entry goes after the last entry of our first section (blank lines
  // and comments after it usually belong to the next section), or into a new
  // section at the end of the file.
  void Insert(std::vector<std::string>& lines, const std::string& entry) const {
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto header = SectionHeader(lines[i]);
      if (header && at) break;
      if (header && SameName(*header, section_))
        at = i + 1;
      else if (at && ParseEntry(lines[i]))
        at = i + 1;
    }
    if (at) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*at), entry);
      return;
    }
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + section_ + "]");
    lines.push_back(entry);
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
  std::vector<std::string> lines_;  // the file as read, without line ends
};

}  // namespace

std::string IniSettingsStore::UserConfigHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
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
