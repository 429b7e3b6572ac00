#pragma once
// The settings store on Windows: keys under HKEY_CURRENT_USER, values as
// REG_DWORD. Built only for Windows; the Linux build uses ini_store.h.

#ifdef _WIN32

#include <memory>

#include "core/settings_store.h"

namespace tockel::platform {

class RegistrySettingsStore : public SettingsStoreFactory {
 public:
  std::unique_ptr<SettingsStore> Open() override;
};

}  // namespace tockel::platform

#endif  // _WIN32
