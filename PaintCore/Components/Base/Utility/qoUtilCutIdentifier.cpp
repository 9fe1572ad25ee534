#include "qoUtilCutIdentifier.h"

// DEVURO_CUT_IDENTIFIER comes from the build, from the source's time.
const char gCutIdentifier[13] = DEVURO_CUT_IDENTIFIER;
