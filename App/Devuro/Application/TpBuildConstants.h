#pragma once

// The build's identification, fixed when the build is configured.  Constant
// arrays, set before any code runs, so that nothing depends on the order of
// static initialisation.
//
// The build's date and time (UTC; SOURCE_DATE_EPOCH when set): year, month,
// day, hour and minute separated by blanks.
extern const char gBuildDate[];
// The short hash of the source revision, "unknown" outside a checkout.
extern const char gBuildChangeSet[];
// The same date run together in 12 digits.
extern const char gCutIdentifier[];
