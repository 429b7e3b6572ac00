#pragma once
// The pixel font is installed as a file for the length of a run, because the
// desktop's font table registers files. The file goes to the user's private
// runtime directory (ClockServices::temp_directory), never straight into a
// shared temporary directory: there anyone could put a file of that name
// first, which the clock would then register as its own font and show in
// both windows, or a link that makes the clock write over another file. It is
// written under a temporary name and renamed, so under the font's name there
// is either the whole font or nothing, also after a full disk or a crash.

namespace tockel {

// The file's name in the runtime directory.
inline constexpr const char* kPixelFontFile = "Commodore Pixeled.ttf";

}  // namespace tockel
