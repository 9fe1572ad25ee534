#pragma once

#include <string>

// Folders only this user can reach: a real directory (no symbolic link),
// owned by the user, closed to group and others.  The same-user channel, the
// capture pasteboard and the design hand-off keep what they exchange in such
// folders, so that no other user can read, replace or redirect it.
namespace TpPrivateFolder {

// Empty when the folder at path (UTF-8) is private, else why it is not.
std::string whyNotPrivate(const std::string& path);

// Makes the folder with mode 0700 when it is missing, its parent existing;
// empty when it is private then, else why not.
std::string make(const std::string& path);

} // namespace TpPrivateFolder
