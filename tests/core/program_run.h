#pragma once
// One run of the whole program on fakes of the desktop, wired as the program
// wires itself: the clock window and the help window, their menus, the tray
// icon and the timers. Each run has its own runtime directory, removed last.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/program.h"
#include "fakes.h"
#include "test_files.h"

namespace tockel::fakes {

// A complete store of the current version holding the clock's defaults,
// with the given values put over them (names as the store spells them).
inline MemoryStore StoreWith(std::initializer_list<std::pair<const char*, std::int32_t>> values) {
  MemoryStore store;
  const char* key = "Software\\Quolmi\\Tockel";
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::int32_t>>{
           {"version", 110}, {"width", 239}, {"height", 239}, {"top", 246}, {"left", 386},
           {"AlphaBlendValue", 150}, {"timecolor", 1}, {"ShowTime", 0}, {"ontop", 0}})
    store.Put(key, name, value);
  for (const auto& [name, value] : values) store.Put(key, name, value);
  return store;
}

struct RunOptions {
  // The settings store; the run's own in-memory store when null.
  platform::SettingsStoreFactory* store = nullptr;
  // The font table; the run's own recording one when null.
  platform::FontTable* fonts = nullptr;
  int hour = 22, minute = 10, second = 30;
  bool tray = true;
  std::string site_url = "https://quolmi.example.org/tockel";
  // The runtime directory; the run's scratch directory when empty.
  std::function<std::string()> runtime_directory;
};

class ProgramRun {
 public:
  explicit ProgramRun(RunOptions options = {})
      : services_{desktop,
                  time,
                  options.fonts ? *options.fonts : fonts,
                  options.store ? *options.store : store,
                  options.runtime_directory ? options.runtime_directory
                                            : std::function<std::string()>([this] { return runtime.path() + "/"; }),
                  options.site_url} {
    desktop.has_tray = options.tray;
    time.Set(options.hour, options.minute, options.second);
    program = std::make_unique<Program>(services_);
  }

  ClockWindow& clock() { return program->Clock(); }
  HelpWindow& help() { return program->Help(); }
  FakeWindow& clock_window() { return *desktop.windows.at(0); }
  FakeWindow& help_window() { return *desktop.windows.at(1); }
  FakeMenu& clock_menu() { return *desktop.menus.at(0); }
  FakeMenu& help_menu() { return *desktop.menus.at(1); }
  FakeTimer& tick() { return *desktop.timers.at(0); }
  FakeTimer& wave_timer() { return *desktop.timers.at(1); }
  FakeTimer& save_timer() { return *desktop.timers.at(2); }

  // Types keys into the clock window, one handler each.
  void TypeInClock(const std::string& keys) {
    for (char k : keys) platform::RunHandler(desktop, [&] { clock().KeyPress(k); });
  }
  // Types one key into the help window; returns the key as the handler left it.
  char TypeInHelp(char k) {
    platform::RunHandler(desktop, [&] { help().KeyPress(k); });
    return k;
  }
  // Closes as "Quit" does, as an event handler.
  void Close() {
    platform::RunHandler(desktop, [&] { clock().Close(); });
  }

  testing_files::ScratchDir runtime;
  FakeDesktop desktop;
  FixedClock time{0};
  FakeFontTable fonts;
  MemoryStore store;

 private:
  ClockServices services_;

 public:
  std::unique_ptr<Program> program;
};

}  // namespace tockel::fakes
