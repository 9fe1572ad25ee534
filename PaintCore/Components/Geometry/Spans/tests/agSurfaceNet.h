#pragma once

// Surface nets for the tests of routines that work on a surface's records.

struct ag_surface;

// Gives every column (direction 0) or row (1) of a net without knots a fresh
// double of the given value, counted from the grid corner.
void agFillKnots(ag_surface* srf, int direction, const double* values);
