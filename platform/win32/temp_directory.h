#pragma once
// The user's temporary directory. On Windows it lies in the user's own
// profile, which other users cannot write to, so it serves as the private
// directory for files that live for one run (the pixel font).

#include <string>

namespace tockel::platform {

// The directory as the system reports it, ending in a backslash; empty when
// the system has none for us.
std::string UserTempDirectory();

}  // namespace tockel::platform
