#pragma once
// Qt's own messages, less one that tells the user nothing: without
// $XDG_RUNTIME_DIR, Qt warns at every start that it falls back to a directory
// of its own, although the programs keep their files in their own private
// directory (or none at all). A fatal error of Qt's (a platform plugin that
// cannot be found or started) becomes one line and status 1 instead of an
// abort. Every other message passes unchanged.

namespace tockel::platform {

// Before the application object exists.
void InstallMessageFilter();

}  // namespace tockel::platform
