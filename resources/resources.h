#pragma once
// Resources compiled into the executable: the face and logo pictures (BMP),
// the icon (.ico) and the pixel font (TrueType). Found by type and name, both
// compared without regard to case, as "TTF"/"commie" finds the font.

#include <cstddef>
#include <span>
#include <string_view>

namespace tockel {

struct ResourceEntry {
  const char* type;  // the file's extension in capitals: "BMP", "ICO", "TTF"
  const char* name;  // the file's stem in capitals: "FACE", "LOGO", "TOCKEL", "COMMIE"
  std::span<const unsigned char> bytes;
};

// The bytes of a resource. Throws std::runtime_error("Resource <name> not found")
// when there is none of that type and name.
std::span<const unsigned char> FindEmbeddedResource(std::string_view type, std::string_view name);

}  // namespace tockel
