// The clock's settings: nine 32-bit values under one key of the user's store,
// read once at creation and written once at close. A version value guards the
// load, so values an older settings layout wrote are not taken for current ones.

#include <cstdint>
#include <memory>

#include "clock/clock_window.h"

namespace tockel {

namespace {
constexpr const char* kSettingsKey = "Software\\Quolmi\\Tockel";
}  // namespace

// Each value is applied as soon as it is read, so when one is missing or of the
// wrong type the ones before it stay and the ones after keep their defaults.
// No value is range-checked: the resize rule squares and limits the size, and
// the opacity is taken as stored.
void TtockelFORM::ReadDaRegistry() {
  const std::unique_ptr<platform::SettingsStore> reg = services_.settings.Open();
  if (!reg->OpenKey(kSettingsKey)) return;
  if (reg->ValueExists("version")) StoredVersion = reg->ReadInteger("version");
  if (StoredVersion < CurrentVersion) return;
  SetWidth(reg->ReadInteger("width"));
  SetHeight(reg->ReadInteger("height"));
  SetTop(reg->ReadInteger("top"));
  SetLeft(reg->ReadInteger("left"));
  SetAlphaBlendValue(static_cast<std::uint8_t>(reg->ReadInteger("AlphaBlendValue") & 0xFF));
  render.TimeColor = reg->ReadInteger("timecolor");
  render.ShowTime = reg->ReadBool("ShowTime");
  OnTop = reg->ReadBool("ontop");
}

// All nine values every time, whatever the load found, so one successful close
// leaves a complete store of the current version. The order is the save's own
// ("left" before "top", "ontop" and "version" in the middle).
void TtockelFORM::SaveSettings() {
  const std::unique_ptr<platform::SettingsStore> reg = services_.settings.Open();
  if (!reg->OpenKey(kSettingsKey)) {
    reg->CreateKey(kSettingsKey);
    reg->OpenKey(kSettingsKey);
  }
  reg->WriteInteger("width", Width());
  reg->WriteInteger("height", Height());
  reg->WriteInteger("left", Left());
  reg->WriteInteger("top", Top());
  reg->WriteBool("ontop", OnTop);
  reg->WriteInteger("version", CurrentVersion);
  reg->WriteInteger("timecolor", render.TimeColor);
  reg->WriteBool("ShowTime", render.ShowTime);
  reg->WriteInteger("alphablendvalue", AlphaBlendValue());
  reg->Commit();
}

}  // namespace tockel
