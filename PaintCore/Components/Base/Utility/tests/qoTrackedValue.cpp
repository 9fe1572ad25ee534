/*
 * Defines the static counters of TrackedValue, with throwing switched off.
 */
#include "qoTrackedValue.h"

int TrackedValue::sm_live = 0;
int TrackedValue::sm_copiesUntilThrow = -1;
