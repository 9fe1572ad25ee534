#pragma once

// The build's identification, taken from the source when the build is
// configured.  Constant arrays, set before any code runs, so that nothing
// depends on the order of static initialisation.
#include "qoUtilCutIdentifier.h"

// The time of the source (UTC; SOURCE_DATE_EPOCH when set, else the last
// commit's): year, month, day, hour and minute separated by blanks.
extern const char gBuildDate[];
// The short hash of the source revision, "unknown" outside a checkout.
extern const char gBuildChangeSet[];
// gCutIdentifier, the same date run together in 12 digits, is the engine's.
