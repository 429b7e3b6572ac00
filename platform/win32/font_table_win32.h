#pragma once
// The system's font table: a registered font file is available to every
// program of the user's session by its family name until it is withdrawn.

#include <string>

#include "platform/system.h"

namespace tockel::platform {

class Win32FontTable final : public FontTable {
 public:
  void AddFontFile(const std::string& path) override;
  void RemoveFontFile(const std::string& path) override;
  // Tells every top-level window; a window that does not answer within a
  // second is passed over, so a hung program cannot hang the clock.
  void BroadcastFontChange() override;
};

}  // namespace tockel::platform
