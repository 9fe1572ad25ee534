#pragma once

#include <string>

#include <sys/types.h>

// The files a writer keeps beside its target until the target is whole:
// ".<name>.XXXXXX" in the target's folder (six letters or digits), or for a
// name too long for that ".<start of name>~<hash of name>.XXXXXX", so that
// every name the file system takes has temporaries it takes too.  The open
// file that made one holds it locked (flock) for as long as its writer lives,
// so that one a killed writer left is told from one a running writer holds.
// Paths and names are in the system's bytes (UTF-8 here).
namespace qoOS {

// The start of target's temporary names, "<folder>/.<stem>.", which six
// letters or digits end; empty when target's name is longer than its folder
// takes.
std::string temporaryStart(const std::string& target);

// target's path with suffix added to its name, the name shortened as above
// where the whole would be longer than target's folder takes: for
// temporaries of a naming of their own.
std::string suffixedBeside(const std::string& target, const std::string& suffix);

// Removes the stale temporaries of target, then makes one and locks it.  Its
// descriptor (close-on-exec, so that no program started meanwhile inherits
// the lock), which keeps the lock while it or a duplicate of it is open; path
// names the file.  -1 with errno on failure, ENAMETOOLONG when target's name
// is longer than its folder takes.
int openTemporaryBeside(const std::string& target, std::string& path);

// The permission bits of a new file: 0666 less the process's umask, which
// a temporary made private (0600) takes before it replaces a target that
// had none.
mode_t newFileMode();

// Removes the temporary files of this naming in folder and, with below, in
// the folders under it, that no writer holds: what killed writers left.
// Links are not followed.
void removeStaleTemporaries(const std::string& folder, bool below);

} // namespace qoOS
