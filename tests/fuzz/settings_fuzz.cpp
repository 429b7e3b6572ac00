// The settings file under a fuzzer. Whatever bytes the file holds: loading the
// clock's nine values never crashes, hangs or fails otherwise than with the
// store's messages; a save of the nine through one Commit succeeds (a file
// over 1 MiB is refused and left as it was); loading again gives the nine
// values back; every line that was not one of the nine is still there, in its
// order; and the save never adds a second section of the clock's.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/ini_store.h"

namespace {

using tockel::platform::IniSettingsStore;
using tockel::platform::SettingsStore;
using tockel::platform::StoreError;

constexpr const char* kKey = "Software\\Quolmi\\Tockel";
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

// The clock's values as its save spells them, and as its load does.
constexpr const char* kSaveNames[] = {"width",   "height",    "left",     "top",           "ontop",
                                      "version", "timecolor", "ShowTime", "alphablendvalue"};
constexpr const char* kLoadNames[] = {"width",   "height",    "left",     "top",            "ontop",
                                      "version", "timecolor", "ShowTime", "AlphaBlendValue"};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "settings_fuzz: %s\n", what.c_str());
  std::abort();
}

// One directory for the whole run, in memory where the system has it: a save
// flushes to the disk, and a fuzzer saves many thousand times.
const std::string& Directory() {
  // Never destroyed, so that the removal at exit can still name it.
  static const std::string& dir = *new std::string([] {
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/tockel-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch directory in " + base);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Directory(), ec);
    });
    return pattern;
  }());
  return dir;
}

std::vector<std::string_view> Lines(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    const auto end = content.find('\n');
    lines.push_back(content.substr(0, end));
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A line the save may rewrite: "<one of the nine>=...".
bool OneOfTheNine(std::string_view line) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = TrimBlanks(line.substr(0, eq));
  for (const char* n : kSaveNames)
    if (SameName(name, n)) return true;
  return false;
}

// A line that reads as a "[Tockel]" header: blanks, control bytes and a byte
// order mark before it, and anything after the ']', ignored.
bool ClockHeader(std::string_view line) {
  for (;;) {
    if (line.starts_with("\xEF\xBB\xBF"))
      line.remove_prefix(3);
    else if (!line.empty() && (static_cast<unsigned char>(line.front()) <= 0x20 || line.front() == 0x7F))
      line.remove_prefix(1);
    else
      break;
  }
  if (line.empty() || line.front() != '[') return false;
  const auto close = line.find(']');
  return close != std::string_view::npos && SameName(TrimBlanks(line.substr(1, close - 1)), "Tockel");
}

std::size_t ClockHeaders(std::string_view content) {
  std::size_t n = 0;
  for (const auto line : Lines(content)) if (ClockHeader(line)) ++n;
  return n;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, std::string_view content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) Fail("cannot write " + path);
}

bool IsStoreMessage(const std::string& message, const char* name) {
  const std::string quoted = "'" + std::string(name) + "'";
  return message == "Failed to get data for " + quoted || message == "Invalid data type for " + quoted;
}

// Nine values from the input, the extremes among them now and then.
std::vector<std::int32_t> ValuesFor(std::string_view input) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : input) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::vector<std::int32_t> values;
  for (int i = 0; i < 9; ++i) {
    h = h * 6364136223846793005ull + 1442695040888963407ull;
    const auto bits = static_cast<std::uint32_t>(h >> 32);
    switch (h & 7) {
      case 0: values.push_back(INT32_MIN); break;
      case 1: values.push_back(INT32_MAX); break;
      default: values.push_back(static_cast<std::int32_t>(bits)); break;
    }
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string file = Directory() + "/Quolmi/Tockel.conf";
  WriteAll(file, input);
  IniSettingsStore store(Directory());

  // Load, as the clock does, reading every value that exists.
  {
    const auto s = store.Open();
    const bool opened = s->OpenKey(kKey);
    if (size > kMaxFileSize && opened) Fail("a file over 1 MiB was read");
    for (const char* name : kLoadNames) {
      try {
        if (s->ValueExists(name)) s->ReadInteger(name);
      } catch (const StoreError& e) {
        if (!IsStoreMessage(e.what(), name)) Fail(std::string("unexpected message: ") + e.what());
      }
    }
  }

  // Save the nine through one Commit.
  const std::vector<std::int32_t> values = ValuesFor(input);
  try {
    const auto s = store.Open();
    if (!s->OpenKey(kKey)) {
      s->CreateKey(kKey);
      s->OpenKey(kKey);
    }
    for (std::size_t i = 0; i < values.size(); ++i) s->WriteInteger(kSaveNames[i], values[i]);
    s->Commit();
    if (size > kMaxFileSize) Fail("a file over 1 MiB was overwritten");
  } catch (const StoreError& e) {
    if (size <= kMaxFileSize) Fail(std::string("the save failed: ") + e.what());
    if (std::string(e.what()) != "Failed to set data for 'width'") Fail(std::string("unexpected message: ") + e.what());
    if (ReadAll(file) != input) Fail("a refused save changed the file");
    return 0;
  }

  // Load again: the nine values, by the load's spellings.
  {
    const auto s = store.Open();
    if (!s->OpenKey(kKey)) Fail("the saved file does not open");
    for (std::size_t i = 0; i < values.size(); ++i) {
      try {
        if (s->ReadInteger(kLoadNames[i]) != values[i]) Fail(std::string("wrong value for ") + kLoadNames[i]);
      } catch (const StoreError& e) {
        Fail(std::string("the saved value does not read back: ") + e.what());
      }
    }
  }

  // Every other line survives, in its order, and no second header appears.
  const std::string saved = ReadAll(file);
  const auto after = Lines(saved);
  std::size_t at = 0;
  for (const auto line : Lines(input)) {
    if (OneOfTheNine(line)) continue;
    while (at < after.size() && after[at] != line) ++at;
    if (at == after.size()) Fail("a line was lost");
    ++at;
  }
  const std::size_t before_headers = ClockHeaders(input);
  if (ClockHeaders(saved) > (before_headers == 0 ? 1 : before_headers)) Fail("a second [Tockel] section was added");
  return 0;
}
