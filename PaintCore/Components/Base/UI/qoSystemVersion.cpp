/*
 * Answers 0, so a caller's test for a minimum positive version fails.
 */
#include "qoSystemVersion.h"

int _GetSystemVersion()
{
    return 0;
}
