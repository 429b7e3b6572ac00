#pragma once
// The clock's settings: nine 32-bit values under one key of the user's store,
// read once at creation, written at the close and a moment after each change. A version value guards the
// load, so values an older settings layout wrote are not taken for current
// ones.

#include <cstdint>
#include <functional>
#include <string>

#include "core/settings_store.h"

namespace tockel {

inline constexpr const char* kSettingsKey = "Software\\Quolmi\\Tockel";
// The layout of the values this program reads and writes.
inline constexpr std::int32_t kSettingsVersion = 110;

// The values the clock keeps between runs.
enum class StoredValue { Width, Height, Top, Left, Opacity, TimeColor, ShowTime, OnTop };

// Where loaded values go and saved ones come from: the clock window.
class SettingsHolder {
 public:
  virtual ~SettingsHolder() = default;
  // Takes a loaded value at once, so the size runs the resize rule as it comes.
  virtual void ApplyStoredValue(StoredValue which, std::int32_t value) = 0;
  virtual std::int32_t ValueToStore(StoredValue which) const = 0;
};

class ClockSettings {
 public:
  explicit ClockSettings(platform::SettingsStoreFactory& store) : store_(store) {}

  // Reads the values of the current version into holder, each applied as it
  // is read. A value that cannot be read costs only itself: report gets the
  // store's message and the value keeps its default. Without the key, or with
  // an older version, nothing is applied. An error from the store itself
  // propagates, and the load then counts as not done.
  void Load(SettingsHolder& holder, const std::function<void(const std::string&)>& report);

  // Writes all nine values in one commit, whatever the load found, so one
  // successful save leaves a complete store of the current version. Throws
  // the store's StoreError when it cannot.
  void Save(const SettingsHolder& holder);

  // Whether a load has run to its end: a close saves only then, so settings
  // that were never read are never overwritten with defaults.
  bool Loaded() const { return loaded_; }
  // The version the store held; 0 without one.
  std::int32_t StoredVersion() const { return stored_version_; }

 private:
  platform::SettingsStoreFactory& store_;
  bool loaded_ = false;
  std::int32_t stored_version_ = 0;
};

}  // namespace tockel
