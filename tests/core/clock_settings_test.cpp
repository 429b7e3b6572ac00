// The clock's settings through its creation and closing sequences: the
// version gate, what a bad value mid-way leaves applied, the values taken as
// stored, the save's names and order and its failures, on the in-memory store
// and on the INI file the Linux build uses.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clock/clock_window.h"
#include "program_run.h"
#include "platform/posix/ini_store.h"

namespace tockel {
namespace {

using namespace fakes;
using testing_files::ReadFile;
using testing_files::ScratchDir;
using testing_files::WriteFile;

constexpr const char* kKey = "Software\\Quolmi\\Tockel";
const std::vector<std::string> kWriteOrder = {"width",     "height",   "left",           "top", "ontop", "version",
                                              "timecolor", "ShowTime", "alphablendvalue"};

// One run of the program on fakes, at a quarter past three, on the given store.
struct ClockRun : ProgramRun {
  explicit ClockRun(platform::SettingsStoreFactory& store)
      : ProgramRun({.store = &store, .hour = 3, .minute = 15, .second = 0}) {}
  FakeWindow& window() { return clock_window(); }
};

// What the window shows of the settings, after it has come up.
struct Shown {
  int width, height, left, top, alpha, time_color;
  bool show_time, on_top;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.width << "x" << s.height << " at " << s.left << "," << s.top << " alpha " << s.alpha << " colour "
              << s.time_color << " text " << s.show_time << " on top " << s.on_top;
  }
};
const Shown kDefaults{239, 239, 386, 246, 150, 1, false, false};

Shown ShownBy(ClockRun& r) {
  const ClockWindow& f = r.clock();
  return {f.Width(), f.Height(), f.Left(), f.Top(), f.Opacity(), f.TimeColor(), f.ShowTime(), f.OnTop()};
}

// The stored values by name in small letters: an existing value keeps its
// spelling when the save writes it under another.
std::map<std::string, std::int32_t> Stored(MemoryStore& store) {
  std::map<std::string, std::int32_t> values;
  for (const auto& [name, v] : store.keys[kKey].values) {
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    values[lower] = v.number;
  }
  return values;
}

std::map<std::string, std::int32_t> Saved(const Shown& s) {
  return {{"width", s.width},
          {"height", s.height},
          {"left", s.left},
          {"top", s.top},
          {"ontop", s.on_top ? 1 : 0},
          {"version", 110},
          {"timecolor", s.time_color},
          {"showtime", s.show_time ? 1 : 0},
          {"alphablendvalue", s.alpha}};
}

// A complete store of the current version, all values off their defaults.
MemoryStore CompleteStore() {
  MemoryStore store;
  for (const auto& [name, value] : std::vector<std::pair<const char*, std::int32_t>>{{"version", 110},
                                                                                     {"width", 400},
                                                                                     {"height", 400},
                                                                                     {"top", 5},
                                                                                     {"left", 7},
                                                                                     {"AlphaBlendValue", 99},
                                                                                     {"timecolor", 4},
                                                                                     {"ShowTime", 1},
                                                                                     {"ontop", 1}})
    store.Put(kKey, name, value);
  return store;
}
const Shown kComplete{400, 400, 7, 5, 99, 4, true, true};

class SettingsTest : public testing::Test {
 protected:
  ScratchDir scratch;
};

TEST_F(SettingsTest, WithoutAKeyTheDefaultsStandAndCloseWritesAllNine) {
  MemoryStore store;
  ClockRun run(store);
  EXPECT_TRUE(run.desktop.errors.empty());
  EXPECT_EQ(ShownBy(run), kDefaults);
  EXPECT_EQ(run.clock().Settings().StoredVersion(), 0);
  EXPECT_TRUE(store.keys.empty()) << "the load must not create the key";

  run.Close();
  EXPECT_TRUE(run.desktop.errors.empty());
  EXPECT_EQ(run.desktop.quits, 1);
  EXPECT_EQ(store.writes, kWriteOrder);
  EXPECT_EQ(Stored(store), Saved(kDefaults));
}

TEST_F(SettingsTest, OnlyAVersionOfAtLeast110Loads) {
  const std::optional<std::int32_t> versions[] = {std::nullopt, 0, 109, -110, INT32_MIN, 110, 111, 200, INT32_MAX};
  for (const auto& version : versions) {
    SCOPED_TRACE(version ? std::to_string(*version) : "no version");
    MemoryStore store = CompleteStore();
    if (version)
      store.Put(kKey, "version", *version);
    else
      store.keys[kKey].values.erase("version");
    const bool loads = version && *version >= 110;

    ClockRun run(store);
    EXPECT_TRUE(run.desktop.errors.empty());
    EXPECT_EQ(run.clock().Settings().StoredVersion(), version.value_or(0));
    const Shown expected = loads ? kComplete : kDefaults;
    EXPECT_EQ(ShownBy(run), expected);
    EXPECT_EQ(run.window().on_top, expected.on_top);

    run.Close();
    EXPECT_EQ(Stored(store), Saved(expected));
  }
}

// Values are taken as stored: only the byte of the opacity, any non-zero
// switch, and the resize rule's limits on the size.
TEST_F(SettingsTest, LoadedValuesAreTakenAsStored) {
  struct Case {
    std::vector<std::pair<const char*, std::int32_t>> stored;
    int size, alpha;
    bool show_time, on_top;
    std::int32_t time_color = 4;
  };
  const Case cases[] = {
      {{{"AlphaBlendValue", 300}}, 400, 44, true, true},
      {{{"AlphaBlendValue", -1}}, 400, 255, true, true},
      {{{"AlphaBlendValue", 15}}, 400, 15, true, true},
      {{{"AlphaBlendValue", 255}}, 400, 255, true, true},
      {{{"ShowTime", 2}, {"ontop", -7}}, 400, 99, true, true},
      {{{"ShowTime", 0}, {"ontop", 0}}, 400, 99, false, false},
      {{{"width", 5000}, {"height", 20}}, 1000, 99, true, true},
      {{{"width", 2000}, {"height", 500}}, 1000, 99, true, true},
      {{{"width", 10}, {"height", 10}}, 32, 99, true, true},
      {{{"width", 300}, {"height", 900}}, 300, 99, true, true},
      {{{"timecolor", 99}}, 400, 99, true, true, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stored));
    MemoryStore store = CompleteStore();
    for (const auto& [name, value] : c.stored) store.Put(kKey, name, value);
    ClockRun run(store);
    const Shown expected{c.size, c.size, 7, 5, c.alpha, c.time_color, c.show_time, c.on_top};
    EXPECT_TRUE(run.desktop.errors.empty());
    EXPECT_EQ(ShownBy(run), expected);
    run.Close();
    EXPECT_EQ(Stored(store), Saved(expected));  // switches saved as 0 or 1
  }
}

// A bad value costs only itself: its message, as the load spells its name,
// and its default; every other value loads, and the creation goes on to its
// first frame and the stay-on-top step.
TEST_F(SettingsTest, ABadValueCostsOnlyItself) {
  struct Case {
    const char* name;
    std::optional<MemoryStore::Value> value;  // none: missing
    const char* message;
    Shown expected;
  };
  const MemoryStore::Value short_blob{false, 0, 4}, long_blob{false, 0, 8};
  const Case cases[] = {
      {"width", std::nullopt, "Failed to get data for 'width'", {239, 239, 7, 5, 99, 4, true, true}},
      {"top", short_blob, "Invalid data type for 'top'", {400, 400, 7, 246, 99, 4, true, true}},
      {"AlphaBlendValue", long_blob, "Failed to get data for 'AlphaBlendValue'", {400, 400, 7, 5, 150, 4, true, true}},
      {"timecolor", std::nullopt, "Failed to get data for 'timecolor'", {400, 400, 7, 5, 99, 1, true, true}},
      {"timecolor", short_blob, "Invalid data type for 'timecolor'", {400, 400, 7, 5, 99, 1, true, true}},
      {"ShowTime", long_blob, "Failed to get data for 'ShowTime'", {400, 400, 7, 5, 99, 4, false, true}},
      {"ontop", std::nullopt, "Failed to get data for 'ontop'", {400, 400, 7, 5, 99, 4, true, false}},
      // Without a readable version nothing else is taken for current.
      {"version", short_blob, "Invalid data type for 'version'", kDefaults},
      {"version", long_blob, "Failed to get data for 'version'", kDefaults},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    MemoryStore store = CompleteStore();
    if (c.value)
      store.Set(kKey, c.name, *c.value);
    else
      store.keys[kKey].values.erase(c.name);

    ClockRun run(store);
    EXPECT_EQ(run.desktop.errors, std::vector<std::string>{"Tockel: " + std::string(c.message)});
    EXPECT_EQ(ShownBy(run), c.expected);
    EXPECT_EQ(run.window().on_top, c.expected.on_top);
    EXPECT_GE(run.window().presents, 1);

    // The next close writes all nine, so the message does not come again.
    run.Close();
    EXPECT_EQ(Stored(store), Saved(c.expected));
    ClockRun again(store);
    EXPECT_TRUE(again.desktop.errors.empty());
    EXPECT_EQ(ShownBy(again), c.expected);
  }
}

// A store that fails as a whole while the load reads it: nothing was loaded,
// so the close must not write the defaults over what the store holds.
TEST_F(SettingsTest, ACloseNeverSavesOverSettingsThatWereNotLoaded) {
  struct BrokenStore : platform::SettingsStoreFactory {
    std::unique_ptr<platform::SettingsStore> Open() override {
      ++opens;
      throw std::runtime_error("the store is broken");
    }
    int opens = 0;
  } broken;
  ClockRun run(broken);
  EXPECT_EQ(run.desktop.errors, std::vector<std::string>{"Tockel: the store is broken."});
  EXPECT_FALSE(run.clock().Settings().Loaded());
  run.TypeInClock("c]");
  run.save_timer().fire();  // nor does a write after a change
  run.Close();
  EXPECT_EQ(broken.opens, 1) << "the store was opened to save";
  EXPECT_EQ(run.desktop.quits, 1);
}

// An opacity below the dimmest the keys reach would leave a clock nobody can
// see; the byte is still taken as stored above that.
TEST_F(SettingsTest, AStoredOpacityBelowFifteenIsRaisedToFifteen) {
  const struct {
    std::int32_t stored;
    int shown;
  } cases[] = {{256, 15}, {0, 15}, {14, 15}, {15, 15}, {16, 16}, {300, 44}};
  for (const auto& c : cases) {
    MemoryStore store = CompleteStore();
    store.Put(kKey, "AlphaBlendValue", c.stored);
    ClockRun run(store);
    EXPECT_EQ(run.clock().Opacity(), c.shown) << c.stored;
  }
}

TEST_F(SettingsTest, AFailedSaveKeepsTheClockOnceAndTheNextCloseEndsItAllTheSame) {
  struct Case {
    bool fail_create;
    std::optional<std::string> fail_write;
    const char* message;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {true, std::nullopt, "Tockel: Failed to create key Software\\Quolmi\\Tockel.", {}},
      {false, "ontop", "Tockel: Failed to set data for 'ontop'", {"width", "height", "left", "top"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    MemoryStore store;
    store.fail_create = c.fail_create;
    store.fail_write = c.fail_write;
    ClockRun run(store);
    run.Close();
    EXPECT_EQ(run.desktop.errors, std::vector<std::string>{c.message});
    EXPECT_EQ(run.desktop.quits, 0);
    EXPECT_EQ(store.writes, c.written);  // the values before the failure stay written
    run.Close();
    EXPECT_EQ(run.desktop.errors, (std::vector<std::string>{c.message, c.message}));
    EXPECT_EQ(run.desktop.quits, 1);
  }
}

// The same sequences on the settings file of the Linux build.
class IniSettingsTest : public SettingsTest {
 protected:
  std::string File() const { return scratch / "config/Quolmi/Tockel.conf"; }
  platform::IniSettingsStore store{scratch / "config"};
};

TEST_F(IniSettingsTest, FirstCloseWritesTheFileAndTheNextStartRestoresIt) {
  {
    ClockRun first(store);
    EXPECT_EQ(ShownBy(first), kDefaults);
    first.Close();
    EXPECT_TRUE(first.desktop.errors.empty());
  }
  EXPECT_EQ(ReadFile(File()),
            "[Tockel]\nwidth=239\nheight=239\nleft=386\ntop=246\nontop=0\nversion=110\ntimecolor=1\nShowTime=0\n"
            "alphablendvalue=150\n");
  {
    ClockRun second(store);
    for (char key : std::string("tco]z")) second.clock().KeyPress(key);
    second.Close();
  }
  ClockRun third(store);
  EXPECT_TRUE(third.desktop.errors.empty());
  EXPECT_EQ(ShownBy(third), (Shown{263, 263, 386, 246, 145, 2, true, true}));
}

TEST_F(IniSettingsTest, NamesInOtherLetterCaseAreFoundAndKeepTheirSpelling) {
  WriteFile(File(),
            "[TOCKEL]\nVERSION=110\nWIDTH=300\nHEIGHT=300\nTOP=1\nLEFT=2\nalphablendvalue=77\nTIMECOLOR=3\n"
            "SHOWTIME=1\nONTOP=1\n");
  ClockRun run(store);
  EXPECT_TRUE(run.desktop.errors.empty());
  EXPECT_EQ(ShownBy(run), (Shown{300, 300, 2, 1, 77, 3, true, true}));
  run.clock().SetLeft(20);
  run.Close();
  EXPECT_EQ(ReadFile(File()),
            "[TOCKEL]\nVERSION=110\nWIDTH=300\nHEIGHT=300\nTOP=1\nLEFT=20\nalphablendvalue=77\nTIMECOLOR=3\n"
            "SHOWTIME=1\nONTOP=1\n");
}

TEST_F(IniSettingsTest, TextAndOverlongNumbersGiveTheStoreMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"blue", "Tockel: Invalid data type for 'timecolor'"},
      {"4294967296", "Tockel: Failed to get data for 'timecolor'"},
  };
  for (const auto& [value, message] : cases) {
    WriteFile(File(), std::string("[Tockel]\nversion=110\nwidth=300\nheight=300\ntop=1\nleft=2\n") +
                          "AlphaBlendValue=77\ntimecolor=" + value + "\nShowTime=1\nontop=1\n");
    ClockRun run(store);
    EXPECT_EQ(run.desktop.errors, std::vector<std::string>{message});
    EXPECT_EQ(ShownBy(run), (Shown{300, 300, 2, 1, 77, 1, true, true}));
    run.Close();
    EXPECT_EQ(run.desktop.errors.size(), 1u);
    EXPECT_EQ(run.desktop.quits, 1);
  }
}

TEST_F(IniSettingsTest, AChangeIsWrittenWhileTheClockRuns) {
  ClockRun run(store);
  run.TypeInClock("cct");
  run.save_timer().fire();
  EXPECT_EQ(ReadFile(File()),
            "[Tockel]\nwidth=239\nheight=239\nleft=386\ntop=246\nontop=0\nversion=110\ntimecolor=3\nShowTime=1\n"
            "alphablendvalue=150\n");
  EXPECT_TRUE(run.desktop.errors.empty());
  EXPECT_EQ(run.desktop.quits, 0);
}

TEST_F(IniSettingsTest, AnUnwritableLocationKeepsTheClockRunning) {
  WriteFile(scratch / "config/Quolmi", "a file where the directory must be");
  ClockRun run(store);
  EXPECT_TRUE(run.desktop.errors.empty());
  run.TypeInClock("c");
  run.save_timer().fire();
  EXPECT_TRUE(run.desktop.errors.empty()) << "a write after a change says nothing";
  run.Close();
  EXPECT_EQ(run.desktop.errors, std::vector<std::string>{"Tockel: Failed to create key Software\\Quolmi\\Tockel."});
  EXPECT_EQ(run.desktop.quits, 0);
  run.Close();
  EXPECT_EQ(run.desktop.quits, 1) << "the second request ends the clock";
}

}  // namespace
}  // namespace tockel
