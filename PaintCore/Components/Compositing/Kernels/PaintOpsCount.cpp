/*
 * Defines the one shared counter, which starts at zero, no operation open.
 */
#include "PaintOpsCount.h"

int PaintOpsCount::sm_count = 0;
