#include "clock/clock_settings.h"

#include <array>
#include <memory>

namespace tockel {

namespace {

struct NamedValue {
  StoredValue which;
  const char* name;
};

// The load's order: each value is applied as it is read, and the size first,
// so the position is taken for the window as it will stand.
constexpr std::array<NamedValue, 8> kReadOrder = {{
    {StoredValue::Width, "width"},
    {StoredValue::Height, "height"},
    {StoredValue::Top, "top"},
    {StoredValue::Left, "left"},
    {StoredValue::Opacity, "AlphaBlendValue"},
    {StoredValue::TimeColor, "timecolor"},
    {StoredValue::ShowTime, "ShowTime"},
    {StoredValue::OnTop, "ontop"},
}};

}  // namespace

void ClockSettings::Load(SettingsHolder& holder, const std::function<void(const std::string&)>& report) {
  const std::unique_ptr<platform::SettingsStore> store = store_.Open();
  if (!store->OpenKey(kSettingsKey)) {
    loaded_ = true;
    return;
  }
  try {
    if (store->ValueExists("version")) stored_version_ = store->ReadInteger("version");
  } catch (const platform::StoreError& e) {
    report(e.what());
  }
  loaded_ = true;
  if (stored_version_ < kSettingsVersion) return;
  for (const NamedValue& v : kReadOrder) {
    try {
      holder.ApplyStoredValue(v.which, store->ReadInteger(v.name));
    } catch (const platform::StoreError& e) {
      report(e.what());
    }
  }
}

void ClockSettings::Save(const SettingsHolder& holder) {
  const std::unique_ptr<platform::SettingsStore> store = store_.Open();
  if (!store->OpenKey(kSettingsKey)) {
    store->CreateKey(kSettingsKey);
    store->OpenKey(kSettingsKey);
  }
  // The save's own order: "left" before "top", "ontop" and "version" in the middle.
  store->WriteInteger("width", holder.ValueToStore(StoredValue::Width));
  store->WriteInteger("height", holder.ValueToStore(StoredValue::Height));
  store->WriteInteger("left", holder.ValueToStore(StoredValue::Left));
  store->WriteInteger("top", holder.ValueToStore(StoredValue::Top));
  store->WriteInteger("ontop", holder.ValueToStore(StoredValue::OnTop));
  store->WriteInteger("version", kSettingsVersion);
  store->WriteInteger("timecolor", holder.ValueToStore(StoredValue::TimeColor));
  store->WriteInteger("ShowTime", holder.ValueToStore(StoredValue::ShowTime));
  store->WriteInteger("alphablendvalue", holder.ValueToStore(StoredValue::Opacity));
  store->Commit();
}

}  // namespace tockel
