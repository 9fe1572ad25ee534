#pragma once

// Drawing.  The library draws nothing itself: display methods hand what they
// show to the display hook, which a host that shows geometry installs.  The
// program installs none.

// Receives a Bezier control polygon of n homogeneous points in space, four
// doubles each (x, y, z, weight): a straight segment for n = 2, a cubic for
// n = 4.  Its answer is the display's result.
using agDisplayHook = int (*)(int n, const double* points);
extern agDisplayHook ag_display_hook;  // null at load

// The display hook's answer for the polygon; -1 while no hook is set.
int ag_display_bez(int n, const double* points);
