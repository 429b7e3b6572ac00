// The registry store against the real registry (Wine's, in the test prefix):
// what RegQueryValueExW answers for each type and size, mapped to the store's
// messages.

#include "platform/win32/registry_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace tockel::platform {
namespace {

// Each test works under its own key of HKEY_CURRENT_USER, named with the process id, and removes
// the key before and after the test. Values left by an earlier run, or by another test process
// running at the same time, then never reach the reads.
class RegistryStoreTest : public testing::Test {
 protected:
  const std::string path = "Software\\Quolmi\\TockelTest" + std::to_string(::GetCurrentProcessId());
  const std::wstring wide_path = std::wstring(path.begin(), path.end());

  void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, wide_path.c_str()); }
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, wide_path.c_str()); }

  // Creates the key if it is missing and stores the bytes as given, under the given registry type.
  // A failed ASSERT here returns from Put, not from the test.
  void Put(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, wide_path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    ::RegCloseKey(key);
  }

  // Opens a fresh store on the key and reads the value as an integer. Returns the StoreError's
  // message, or "no error" when the read succeeds. The key must already exist, else the EXPECT
  // fails.
  std::string ReadError(const std::string& name) {
    RegistrySettingsStore factory;
    auto s = factory.Open();
    EXPECT_TRUE(s->OpenKey(path));
    try {
      s->ReadInteger(name);
    } catch (const StoreError& e) {
      return e.what();
    }
    return "no error";
  }
};

// As the expectations show, a REG_SZ holding "7" and a four-byte REG_BINARY both get the type
// message. A longer string, an eight-byte binary, a REG_QWORD and a missing value all get the data
// message.
TEST_F(RegistryStoreTest, WrongTypesAndSizesGiveTheTwoMessages) {
  Put(L"sz7", REG_SZ, {'7', 0, 0, 0});  // "7" in UTF-16: four bytes
  Put(L"hello", REG_SZ, {'h', 0, 'e', 0, 'l', 0, 'l', 0, 'o', 0, 0, 0});
  Put(L"bin4", REG_BINARY, {1, 2, 3, 4});
  Put(L"bin8", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8});
  Put(L"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(ReadError("sz7"), "Invalid data type for 'sz7'");
  EXPECT_EQ(ReadError("bin4"), "Invalid data type for 'bin4'");
  EXPECT_EQ(ReadError("hello"), "Failed to get data for 'hello'");
  EXPECT_EQ(ReadError("bin8"), "Failed to get data for 'bin8'");
  EXPECT_EQ(ReadError("qword"), "Failed to get data for 'qword'");
  EXPECT_EQ(ReadError("missing"), "Failed to get data for 'missing'");
}

TEST_F(RegistryStoreTest, CreatesWritesAndReadsBackWithoutRegardToCase) {
  RegistrySettingsStore factory;
  {
    auto s = factory.Open();
    // SetUp has removed the key, so OpenKey fails until CreateKey has run.
    EXPECT_FALSE(s->OpenKey(path));
    s->CreateKey(path);
    ASSERT_TRUE(s->OpenKey(path));
    s->WriteInteger("alphablendvalue", 145);
    s->WriteInteger("left", -300);
    s->Commit();
  }
  // The second store is opened after the first has committed. It finds both values under other
  // spellings, and the -300 comes back signed.
  auto s = factory.Open();
  ASSERT_TRUE(s->OpenKey(path));
  EXPECT_TRUE(s->ValueExists("AlphaBlendValue"));
  EXPECT_FALSE(s->ValueExists("version"));
  EXPECT_EQ(s->ReadInteger("AlphaBlendValue"), 145);
  EXPECT_EQ(s->ReadInteger("LEFT"), -300);
}

}  // namespace
}  // namespace tockel::platform
