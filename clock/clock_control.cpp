#include "clock/clock_control.h"

namespace tockel {

std::string VisitCaption(const std::string& site_url) {
  std::string host = site_url;
  if (const auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
  if (const auto end = host.find_first_of("/:?#"); end != std::string::npos) host.erase(end);
  return "Visit " + host;
}

}  // namespace tockel
