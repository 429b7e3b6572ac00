#pragma once
// The user's private runtime directory: where the clock keeps files that live
// for one run (the pixel font file) and where a later start finds the running
// clock. Private means that no other user can create, replace, read or reach
// anything in it, so nobody can slip another file in under the name the
// program is about to register with the desktop, nor answer in the running
// clock's place.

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
//   link or as a directory of theirs; a fresh random one cannot. The run
//   holds its directory open and locked; directories of this kind that runs
//   which died (kill -9, a lost X server) left there, this user's and locked
//   by no one, are removed before a new one is made.
// Throws RuntimeDirectoryError ("Cannot create directory \"<path>\". <reason>")
// when it cannot be made.
std::string PrivateRuntimeDirectory();

// Removes the file `name` that a run which died left in $XDG_RUNTIME_DIR, once
// per run and only while no other run of this user uses that directory (each
// run holds a shared lock on its "tockel.lock" from this call to its end).
// Only a regular file of this user goes; never through a link. Does nothing
// when the run has a directory of its own.
void RemoveLeftoverRunFile(const std::string& name);

// Deletes path when it names a file directly inside the directory this run
// made, relative to the directory the run opened: a link put in the
// directory's place since leads nowhere else. Returns false, doing nothing,
// for any other path.
bool DeleteRunFile(const std::string& path);

// Removes the directory that PrivateRuntimeDirectory made for this run, and
// whatever is still in it; does nothing when it returned $XDG_RUNTIME_DIR or
// was never called. The program calls it once it is done with the directory:
// after the clock's close has withdrawn and deleted the font, before it ends.
void RemovePrivateRuntimeDirectory();

// Where a clock of this user can be found by a later start on the same
// display: $XDG_RUNTIME_DIR when it is private (as above), else
// $TMPDIR (when absolute, else /tmp) + "/tockel-<uid>", made with mode 0700 on
// the first call and used only while it is this user's private directory and
// no link. Throws RuntimeDirectoryError when there is no such directory
// (another user made one of that name first, for example).
std::string RendezvousDirectory();

}  // namespace tockel::platform
