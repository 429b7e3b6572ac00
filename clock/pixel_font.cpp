/*
 * Writes the embedded pixel font into a directory, registers it with the font table and announces
 * the change; Remove, also run by the destructor, undoes this once.
 */
#include "clock/pixel_font.h"

#include <span>
#include <utility>

#include "platform/files.h"
#include "resources/resources.h"

namespace tockel {

namespace {

std::string WithSeparator(std::string dir) {
  // An empty directory stays empty, so the path is then the file name alone.
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

}  // namespace

PixelFontFile::PixelFontFile(platform::FontTable& fonts, std::string directory)
    : fonts_(fonts), path_(WithSeparator(std::move(directory)) + kPixelFontFileName) {
  const std::span<const unsigned char> font = FindEmbeddedResource("TTF", "commie");
  // A file already there is used as it is, not rewritten.
  if (!platform::FileExists(path_)) platform::WriteFileAtomically(path_, font);
  fonts_.AddFontFile(path_);
  fonts_.BroadcastFontChange();
  installed_ = true;
}

PixelFontFile::~PixelFontFile() { Remove(); }

void PixelFontFile::Remove() {
  if (!installed_) return;
  installed_ = false;
  fonts_.RemoveFontFile(path_);
  fonts_.BroadcastFontChange();
  platform::RemoveFile(path_);
}

}  // namespace tockel
