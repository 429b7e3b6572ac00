#pragma once
// The pixel font is installed as a file for the length of a run, because the
// desktop's font table registers files. The file goes to the user's private
// runtime directory, never straight into a shared temporary directory: there
// anyone could put a file of that name first, which the clock would then
// register as its own font and show in both windows, or a link that makes the
// clock write over another file. It is written under a temporary name and
// renamed, so under the font's name there is either the whole font or nothing,
// also after a full disk or a crash.

#include <string>

#include "platform/system.h"

namespace tockel {

// The family name inside our font file, by which both windows ask for it.
inline constexpr const char* kPixelFontFamily = "Commodore 64 Pixeled";

// The file's name in the runtime directory.
inline constexpr const char* kPixelFontFileName = "Commodore Pixeled.ttf";

class PixelFontFile {
 public:
  // Writes the font into directory (unless a file of its name is there: only
  // this user can have put it there, by a run that did not close or a second
  // copy still running), registers it and tells every window. A directory
  // without a trailing separator gets one. Throws what the file write throws
  // (FileCreateError, FileWriteError); then nothing is registered.
  PixelFontFile(platform::FontTable& fonts, std::string directory);
  // Removes the font if Remove has not.
  ~PixelFontFile();
  PixelFontFile(const PixelFontFile&) = delete;
  PixelFontFile& operator=(const PixelFontFile&) = delete;

  // Withdraws the registration, tells every window, then deletes the file:
  // the file goes only once no registration holds it. Only the first call acts.
  void Remove();

  const std::string& Path() const { return path_; }

 private:
  platform::FontTable& fonts_;
  // One spelling of the path for registering and withdrawing, so the font
  // table matches them without resolving doubled separators.
  std::string path_;
  bool installed_ = false;
};

}  // namespace tockel
