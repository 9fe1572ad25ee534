#pragma once

#include <cstdint>
#include <string>

#include "PntCallBackTable.h"

// Host functions that the application installs in the engine's callback table.

// Physical memory of the machine, in kilobytes, as the system services see it
// (capped by the process's control group).
std::int64_t ZUZ_TP_TotalPhysicalMemory();
std::int64_t ZUZ_TP_AvailablePhysicalMemory();

// The image debug code; 0 keeps the flat memory image's instance trace silent.
int ZUZ_TP_CellDebug();

// The stem of the name of a new swap file: "<caches folder>/ZUZ", the caches
// folder being $XDG_CACHE_HOME, else ~/.cache; the temporary folder stands in
// when the caches folder is unknown or missing.  The swap file completes the
// stem to a unique name when it creates the file.
std::string ZUZ_GetSwapFileName();

// Fills the slots of table for which a host function exists here.
void PntInstallHostFunctions(PntCallBackTable& table);
