/*
 * Looks up an embedded resource by a linear scan of the resource table, matching type and name
 * without regard to case.
 */
#include "resources/resources.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace tockel {

extern const ResourceEntry kResources[];
extern const std::size_t kResourceCount;

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}
}  // namespace

std::span<const unsigned char> FindEmbeddedResource(std::string_view type, std::string_view name) {
  for (std::size_t i = 0; i < kResourceCount; ++i) {
    const ResourceEntry& r = kResources[i];
    // The first matching entry wins, so a duplicate later in the table is never returned.
    if (SameIgnoringCase(r.type, type) && SameIgnoringCase(r.name, name)) return r.bytes;
  }
  throw std::runtime_error("Resource " + std::string(name) + " not found");
}

}  // namespace tockel
