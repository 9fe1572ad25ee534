/*
 * Holds the process-wide display hook and forwards control polygons to it.
 */
#include "agDisplay.h"

agDisplayHook ag_display_hook = nullptr;

int ag_display_bez(int n, const double* points)
{
    return ag_display_hook ? ag_display_hook(n, points) : -1;
}
