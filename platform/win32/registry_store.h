#pragma once
// The settings store on Windows: keys under HKEY_CURRENT_USER, values as
// REG_DWORD.

#include <memory>

#include "core/settings_store.h"

namespace tockel::platform {

class RegistrySettingsStore : public SettingsStoreFactory {
 public:
  std::unique_ptr<SettingsStore> Open() override;
};

}  // namespace tockel::platform

