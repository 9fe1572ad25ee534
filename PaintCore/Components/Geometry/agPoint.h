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
