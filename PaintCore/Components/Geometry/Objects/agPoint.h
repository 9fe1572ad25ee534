#pragma once

// The point object (class AG_POINT): a point of any dimension.  Its box, when it
// has one, is a record whose min and max both point at the coordinates.

#include "agObject.h"

struct ag_point : ag_ob
{
    int dim;
    ag_mmbox* box;
    double* array;  // dim doubles, null for dim 0; owned
};

// A new point of dim coordinates (a negative dim counts as 0).  The point takes
// the array as it is, without copying, and its delete frees it as ag_al_dbl(dim)
// memory: a caller that lends an array of its own (one on the stack, say) sets
// the point's array to null before deleting the point.  Without an array a
// zeroed one is allocated for dim > 0.  Null for an array given with dim 0, or
// when memory is refused (a given array then stays the caller's).
ag_point* ag_bld_pt(int dim, double* array);
