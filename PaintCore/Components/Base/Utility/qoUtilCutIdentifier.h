#ifndef QOUTILCUTIDENTIFIER_H
#define QOUTILCUTIDENTIFIER_H

// The build's cut identifier, a date and time as 12 digits (the build's own,
// written when it is configured); crash reports carry it as part of the build
// version.
extern const char gCutIdentifier[13];

#endif
