#pragma once

#include "qoFilename.h"

namespace qoOS {

// The user's home folder: $HOME, else the password entry's; empty when
// neither is known.
Filename getUserHomeDirectory();

// The user's folder for lasting application data: $XDG_DATA_HOME, else
// ~/.local/share, joined with the application's folder name when one is given.
// Empty when no home folder is known.  The folder is not created.
Filename getUserDataDirectory(qoString::IString const& appFolder);

// The same for caches: $XDG_CACHE_HOME, else ~/.cache.
Filename getUserCachesDirectory(qoString::IString const& appFolder);

// The same for settings: $XDG_CONFIG_HOME, else ~/.config.
Filename getUserConfigDirectory(qoString::IString const& appFolder);

// The same for state that outlives a run but is not worth keeping (crash data):
// $XDG_STATE_HOME, else ~/.local/state.
Filename getUserStateDirectory(qoString::IString const& appFolder);

} // namespace qoOS
