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
// - otherwise a directory of this run's own, made on the first call as
//   $TMPDIR (when absolute, else /tmp) + "/tockel-runtime-XXXXXX", the X's
//   random, with mode 0700; later calls return the same one while it exists.
//   A fixed name in a shared directory could be made first by anyone, as a
//   link or as a directory of theirs; a fresh random one cannot.
// Throws RuntimeDirectoryError ("Cannot create directory \"<path>\". <reason>")
// when it cannot be made.
std::string PrivateRuntimeDirectory();

// Removes the directory that PrivateRuntimeDirectory made for this run, and
// whatever is still in it; does nothing when it returned $XDG_RUNTIME_DIR or
// was never called. The program calls it once it is done with the directory:
// after the clock's close has withdrawn and deleted the font, before it ends.
// A run that is killed leaves its directory to the system's cleaning of /tmp.
void RemovePrivateRuntimeDirectory();

}  // namespace tockel::platform
