// What the settings file costs at the largest size the store reads (1 MiB):
// the peak memory and the CPU time of a load (the clock's nine reads) and of a
// save (nine writes and one Commit), for a file of blank lines and for one of
// entries. Prints figures; it checks nothing. Build it as a Release target:
//   cmake --build <dir> --target settings_figures && <dir>/tests/settings_figures

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/ini_store.h"

namespace {

using tockel::platform::IniSettingsStore;

constexpr const char* kKey = "Software\\Quolmi\\Tockel";
constexpr const char* kNames[] = {"width",   "height",    "left",     "top",           "ontop",
                                  "version", "timecolor", "ShowTime", "alphablendvalue"};

long PeakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double CpuMilliseconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Measure(const char* what, const std::string& dir, const std::string& content) {
  std::filesystem::create_directories(dir + "/Quolmi");
  {
    std::ofstream out(dir + "/Quolmi/Tockel.conf", std::ios::binary | std::ios::trunc);
    out << content;
  }
  IniSettingsStore store(dir);
  const long peak_before = PeakKilobytes();
  double t = CpuMilliseconds();
  {
    auto s = store.Open();
    if (s->OpenKey(kKey))
      for (const char* name : kNames) {
        try {
          if (s->ValueExists(name)) s->ReadInteger(name);
        } catch (const std::exception&) {
        }
      }
  }
  const double load_ms = CpuMilliseconds() - t;
  const long peak_load = PeakKilobytes();
  t = CpuMilliseconds();
  {
    auto s = store.Open();
    if (!s->OpenKey(kKey)) {
      s->CreateKey(kKey);
      s->OpenKey(kKey);
    }
    for (const char* name : kNames) s->WriteInteger(name, 1);
    s->Commit();
  }
  const double save_ms = CpuMilliseconds() - t;
  std::printf("%-28s %8zu bytes  load %7.2f ms CPU, peak +%5ld KiB  save %7.2f ms CPU, peak +%5ld KiB\n", what,
              content.size(), load_ms, peak_load - peak_before, save_ms, PeakKilobytes() - peak_load);
}

}  // namespace

int main() {
  std::string dir = std::filesystem::temp_directory_path().string() + "/tockel-figures-XXXXXX";
  if (!::mkdtemp(dir.data())) return 1;
  const std::size_t size = std::size_t{1} << 20;
  const std::string header = "[Tockel]\n";
  Measure("1 MiB of blank lines", dir + "/blank", header + std::string(size - header.size(), '\n'));
  std::string entries = header;
  for (int i = 0; entries.size() < size - 32; ++i) entries += "value" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  Measure("1 MiB of entries", dir + "/entries", entries);
  std::filesystem::remove_all(dir);
  return 0;
}
