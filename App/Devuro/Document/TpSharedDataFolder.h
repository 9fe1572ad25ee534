#pragma once

#include "qoIString.h"

// The application's shared data folder (the product configuration's shared
// path, under $XDG_DATA_HOME or ~/.local/share), which holds the auto-save
// folder "Autosave" and the flipbooks' "workingFolder".
namespace TpSharedDataFolder {

// The folder, made with its parents when missing; empty when there is no
// product configuration or no user data folder.
qoString::IString path();
// A folder of that name inside it, made when missing; empty as above.
qoString::IString subFolder(const qoString::IString& name);

} // namespace TpSharedDataFolder
