#pragma once
// The user's private runtime directory: where the clock keeps files that live
// for one run (the pixel font file). Private means that no other user can
// create, replace or read anything in it, so nobody can slip another file in
// under the name the program is about to register with the desktop.

#include <stdexcept>
#include <string>

namespace tockel::platform {

class RuntimeDirectoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns the directory with a trailing '/':
// - $XDG_RUNTIME_DIR when it is set, absolute, and a directory owned by this
//   user with mode 0700;
// - otherwise $TMPDIR (when absolute, else /tmp) + "/tockel-runtime-<uid>",
//   created with mode 0700 when missing. An existing one must be a real
//   directory (not a symbolic link) owned by this user with mode 0700.
// Throws RuntimeDirectoryError when the fallback cannot be created or is not
// private to this user, for instance because someone else created it first.
std::string PrivateRuntimeDirectory();

}  // namespace tockel::platform
