// version_info FILE: prints what the shell reads from a program file, one
// "Name=Value" a line (UTF-8): the version record's fixed part, its
// translation and its strings, then each image of the icon group "MAINICON"
// as "Icon=WIDTHxHEIGHT BITS SIZE SUM" (SUM: of its bytes).
// Exit status 1 when the file has no version record or no such icon.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_api.h"

namespace {

#pragma pack(push, 2)
// One entry of an icon group resource, packed to 2 bytes so that it takes 14 bytes. id names the
// icon resource that holds this image's bytes.
struct IconGroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
// A header of three WORDs followed by count entries. The loop indexes entries up to count.
struct IconGroup {
  WORD reserved, type, count;
  IconGroupEntry entries[1];
};
#pragma pack(pop)

// A width or height byte of 0 stands for 256 pixels, so 0 prints as 256 and 48 prints as 48.
unsigned Side(BYTE b) { return b == 0 ? 256 : b; }

}  // namespace

int main(int argc, char** argv) {
  using tockel::platform::Utf8Of;
  if (argc != 2) {
    std::fprintf(stderr, "usage: version_info FILE\n");
    return 2;
  }
  const std::wstring file = tockel::platform::WideOrEmpty(argv[1]);
  DWORD ignored = 0;
  // The size query gives 0 when the file has no version record; the empty vector then ends the
  // program with 1.
  std::vector<BYTE> record(::GetFileVersionInfoSizeW(file.c_str(), &ignored));
  if (record.empty() || !::GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(record.size()), record.data()))
    return 1;
  void* value = nullptr;
  UINT length = 0;
  // The root path "\\" gives the fixed part. A value shorter than VS_FIXEDFILEINFO counts as no
  // record.
  if (!::VerQueryValueW(record.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return 1;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // Each version is two DWORDs split into 16-bit halves. For example, MS 0x00010002 and LS
  // 0x00030004 print as 1.2.3.4.
  std::printf("Fixed.FileVersion=%u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
              HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  std::printf("Fixed.ProductVersion=%u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS),
              LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
              LOWORD(fixed->dwProductVersionLS));
  std::printf("Fixed.FlagsMask=0x%lx\nFixed.Flags=%lu\nFixed.OS=0x%lx\nFixed.Type=%lu\nFixed.Subtype=%lu\n",
              fixed->dwFileFlagsMask, fixed->dwFileFlags, fixed->dwFileOS, fixed->dwFileType, fixed->dwFileSubtype);
  // The translation is a language word followed by a code page word, printed in hex as in
  // 0409/04e4.
  if (::VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    const auto* pair = static_cast<const WORD*>(value);
    std::printf("Translation=%04x/%04x\n", pair[0], pair[1]);
  }
  for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                             L"LegalTrademarks", L"OriginalFilename", L"ProductName", L"ProductVersion", L"Comments"}) {
    // Only the 040904E4 string table is searched. A key absent there prints nothing, and an empty
    // value prints as "Name=".
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + key;
    if (::VerQueryValueW(record.data(), path.c_str(), &value, &length))
      std::printf("%s=%s\n", Utf8Of(key).c_str(), Utf8Of(length ? static_cast<const wchar_t*>(value) : L"").c_str());
  }

  // The file is loaded as data and image resources only, so none of its code runs. 14 and 3 are
  // the resource types for icon groups and icons.
  const HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  const HRSRC group_resource = module ? ::FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)) : nullptr;
  if (!group_resource) return 1;
  const auto* group = static_cast<const IconGroup*>(::LockResource(::LoadResource(module, group_resource)));
  // A missing or unloadable image prints a size of 0 and a sum of 0 instead of ending the program.
  for (WORD i = 0; group && i < group->count; ++i) {
    const IconGroupEntry& e = group->entries[i];
    const HRSRC image = ::FindResourceW(module, MAKEINTRESOURCEW(e.id), MAKEINTRESOURCEW(3));
    const auto* bytes = image ? static_cast<const unsigned char*>(::LockResource(::LoadResource(module, image))) : nullptr;
    const DWORD size = image ? ::SizeofResource(module, image) : 0;
    unsigned long sum = 0;
    for (DWORD b = 0; bytes && b < size; ++b) sum += bytes[b];
    std::printf("Icon=%ux%u %u %lu %lu\n", Side(e.width), Side(e.height), e.bits, static_cast<unsigned long>(size), sum);
  }
  // The status is 0 even when the group could not be locked and no icons were printed.
  return 0;
}
