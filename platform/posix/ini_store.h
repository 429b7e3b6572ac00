#pragma once
// The settings store on desktops without a registry: one INI file per key.
// The key "Software\<Org>\<App>" lives in <config>/<Org>/<App>.conf, where
// <config> is $XDG_CONFIG_HOME (when absolute), else $HOME/.config. The file
// has one section named after the key's last component, "[<App>]", holding
// the values as decimal 32-bit numbers, one "name=value" a line:
//
//   [Tockel]
//   width=239
//   alphablendvalue=150
//
// Lines the store does not understand (comments, other sections, garbage) are
// kept as they are and otherwise ignored. Every write replaces the whole file
// atomically, so a crash or a full disk leaves the old file, never a torn one.

#include <memory>
#include <optional>
#include <string>

#include "core/settings_store.h"

namespace tockel::platform {

class IniSettingsStore : public SettingsStoreFactory {
 public:
  // The user's configuration directory from the environment, looked up at
  // every Open.
  IniSettingsStore() = default;
  // A fixed configuration directory instead (tests, portable installs).
  explicit IniSettingsStore(std::string config_home) : config_home_(std::move(config_home)) {}

  std::unique_ptr<SettingsStore> Open() override;

  // $XDG_CONFIG_HOME when absolute, else $HOME/.config (the password database's
  // home when $HOME is unset). No trailing '/'.
  static std::string UserConfigHome();

  // The file that holds key (a backslash-separated path), or nothing when the
  // path has no usable component or one that cannot be a file name.
  static std::optional<std::string> KeyFile(const std::string& config_home, const std::string& key);

 private:
  std::optional<std::string> config_home_;
};

}  // namespace tockel::platform
