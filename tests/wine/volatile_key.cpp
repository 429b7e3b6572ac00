// volatile_key PATH: creates HKEY_CURRENT_USER\PATH as a volatile key, one
// that lives only as long as the registry's server. Windows (and Wine) refuse
// to create a lasting key below it, so a program that saves below PATH fails
// to save. Exit status 1 when the key cannot be made.

#include <cstdio>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: volatile_key PATH\n");
    return 2;
  }
  const std::wstring path = tockel::platform::WideOrEmpty(argv[1]);
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
    return 1;
  ::RegCloseKey(key);
  return disposition == REG_CREATED_NEW_KEY ? 0 : 1;
}
