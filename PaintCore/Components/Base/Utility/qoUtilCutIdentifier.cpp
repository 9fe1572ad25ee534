#include "qoUtilCutIdentifier.h"

const char gCutIdentifier[13] = "201607010203";
