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
// kept as they are and otherwise ignored. A byte order mark, blanks and control
// bytes around a header do not hide it, and text after its ']' is ignored.
//
// A session's writes are held until Commit, which replaces the whole file in one
// atomic write (platform/files.h), so a crash, a kill or a full disk leaves the
// old file, never a torn one or a mix of old and new values. Writes held for
// one key are dropped when the session opens another key's file.
//
// Only a regular file of at most 1 MiB is read, and its open never waits (a
// pipe in its place is not read). Anything else at the file's place is no key
// to OpenKey; CreateKey then makes it the session's key without values, and
// Commit replaces it: an unreadable file (left by root), a pipe, a link that
// leads nowhere or to something other than a file (/dev/null). A link to a
// file is written through. Commit never replaces a file bigger than 1 MiB: it
// holds something nobody has read. There, and wherever the file cannot be
// written, Commit throws "Failed to set data for '<the first name written>'";
// CreateKey throws "Failed to create key <path>" when a directory stands at the
// file's place or the directories above it cannot be made.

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
  // home when $HOME is unset or relative). No trailing '/'.
  static std::string UserConfigHome();

  // The file that holds key (a backslash-separated path), or nothing when the
  // path has no usable component or one that cannot be a file name.
  static std::optional<std::string> KeyFile(const std::string& config_home, const std::string& key);

 private:
  std::optional<std::string> config_home_;
};

}  // namespace tockel::platform
