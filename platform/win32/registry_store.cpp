#include "platform/win32/registry_store.h"

#include <cstdint>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

namespace {

// One session: at most one open key (the current key), closed when the
// session ends, also when an exception leaves the load or the save.
class RegistrySession : public SettingsStore {
 public:
  RegistrySession() = default;
  RegistrySession(const RegistrySession&) = delete;
  RegistrySession& operator=(const RegistrySession&) = delete;
  ~RegistrySession() override { CloseCurrent(); }

  // Paths are relative to HKEY_CURRENT_USER. A key that can be read but not
  // written still opens, so the load works; writes to it then fail.
  bool OpenKey(const std::string& path) override {
    const auto wide = WideOf(path);
    if (!wide) return false;
    HKEY key = nullptr;
    LONG result = ::RegOpenKeyExW(HKEY_CURRENT_USER, wide->c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (result == ERROR_ACCESS_DENIED) result = ::RegOpenKeyExW(HKEY_CURRENT_USER, wide->c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS) return false;
    CloseCurrent();
    current_ = key;
    return true;
  }

  // Missing parent keys are created too. The new key does not become the
  // current one: OpenKey does that.
  void CreateKey(const std::string& path) override {
    const auto wide = WideOf(path);
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (!wide || ::RegCreateKeyExW(HKEY_CURRENT_USER, wide->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_READ | KEY_WRITE, nullptr, &key, &disposition) != ERROR_SUCCESS)
      throw StoreError("Failed to create key " + path);
    ::RegCloseKey(key);
  }

  bool ValueExists(const std::string& name) override {
    const auto wide = WideOf(name);
    return current_ && wide &&
           ::RegQueryValueExW(current_, wide->c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  }

  // A buffer of exactly four bytes: longer data fails to arrive (ERROR_MORE_DATA),
  // which is "Failed to get data"; four bytes or fewer of another type are the
  // wrong type.
  std::int32_t ReadInteger(const std::string& name) override {
    const auto wide = WideOf(name);
    DWORD type = REG_NONE;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (!current_ || !wide ||
        ::RegQueryValueExW(current_, wide->c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
            ERROR_SUCCESS)
      throw StoreError("Failed to get data for '" + name + "'");
    if (type != REG_DWORD) throw StoreError("Invalid data type for '" + name + "'");
    return static_cast<std::int32_t>(data);
  }

  void Commit() override {}
  void WriteInteger(const std::string& name, std::int32_t value) override {
    const auto wide = WideOf(name);
    const DWORD data = static_cast<DWORD>(value);
    if (!current_ || !wide ||
        ::RegSetValueExW(current_, wide->c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) !=
            ERROR_SUCCESS)
      throw StoreError("Failed to set data for '" + name + "'");
  }

 private:
  void CloseCurrent() {
    if (current_) ::RegCloseKey(current_);
    current_ = nullptr;
  }

  HKEY current_ = nullptr;
};

}  // namespace

std::unique_ptr<SettingsStore> RegistrySettingsStore::Open() { return std::make_unique<RegistrySession>(); }

}  // namespace tockel::platform

