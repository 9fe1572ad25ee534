#pragma once

// Surface nets for the tests of routines that work on a surface's records.

struct ag_surface;
struct ag_snode;

// Frees a net built by ag_bld_srf, each shared knot double once, then the
// record: the stand-in surface class frees only the record.
void agFreeSurface(ag_surface* srf);

// Gives every column (direction 0) or row (1) of a net without knots a fresh
// double of the given value, counted from the grid corner.
void agFillKnots(ag_surface* srf, int direction, const double* values);
