#pragma once
// A per-user store of typed 32-bit values under keys, as the clock's settings
// need it. Value names match without regard to case. The failures carry the
// messages the user sees:
//   "Failed to get data for '<name>'"  - missing, or data longer than 4 bytes
//   "Invalid data type for '<name>'"   - present with 4 bytes or fewer, not a 32-bit number
//   "Failed to create key <path>"
//   "Failed to set data for '<name>'"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace tockel::platform {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An open session on the store; closed when destroyed, also on the way out of an exception.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Opens an existing key (backslash-separated path); false leaves nothing open.
  virtual bool OpenKey(const std::string& path) = 0;
  // Creates the key and its parents if missing; throws StoreError when it cannot.
  // A store may also make it the session's key for writes when none is open
  // (the INI file does, so that a file it could not read is replaced at Commit).
  virtual void CreateKey(const std::string& path) = 0;
  virtual bool ValueExists(const std::string& name) = 0;
  virtual std::int32_t ReadInteger(const std::string& name) = 0;
  bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
  // Creates or replaces the value as a 32-bit number. A store may hold the
  // writes of a session back until Commit; the registry writes at once.
  virtual void WriteInteger(const std::string& name, std::int32_t value) = 0;
  void WriteBool(const std::string& name, bool v) { WriteInteger(name, v ? 1 : 0); }
  // Makes every write of this session durable together, all or none, so a
  // crash never leaves a mix of old and new values. Throws StoreError ("Failed
  // to set data for '<the first name written>'") when it cannot.
  virtual void Commit() = 0;
};

// Opens a session on the user's store, root: the current user.
class SettingsStoreFactory {
 public:
  virtual ~SettingsStoreFactory() = default;
  virtual std::unique_ptr<SettingsStore> Open() = 0;
};

}  // namespace tockel::platform
