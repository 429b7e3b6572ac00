#include "clock/pixel_font.h"

#include <span>
#include <string>

#include "clock/clock_window.h"
#include "platform/files.h"
#include "resources/resources.h"

namespace tockel {

namespace {

// One spelling of the path for both registering and withdrawing, so the
// font table matches them without having to resolve doubled separators.
std::string FontPath(const std::string& dir) { return dir + kPixelFontFile; }

}  // namespace

void TtockelFORM::InstallPixelFont() {
  const std::span<const unsigned char> font = FindResource("TTF", "commie");
  TempDir = services_.temp_directory();
  if (!TempDir.empty() && TempDir.back() != '/' && TempDir.back() != '\\') TempDir += '/';
  const std::string path = FontPath(TempDir);
  // A file left by a run that did not close, or by a second copy still
  // running, is used as it is: only this user can have put it there.
  if (!platform::FileExists(path)) platform::WriteFileAtomically(path, font);
  services_.fonts.AddFontResource(path);
  services_.fonts.BroadcastFontChange();
}

void TtockelFORM::RemovePixelFont() {
  // Without a directory nothing was installed, and the bare name would point
  // into the working directory.
  if (TempDir.empty()) return;
  const std::string path = FontPath(TempDir);
  // The file is deleted only once no registration holds it.
  services_.fonts.RemoveFontResource(path);
  services_.fonts.BroadcastFontChange();
  platform::DeleteFile(path);
}

}  // namespace tockel
