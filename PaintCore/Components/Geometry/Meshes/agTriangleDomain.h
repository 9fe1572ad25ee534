#pragma once

// The parameter triangle u >= 0, v >= 0, u + v <= 1 of mesh faces and of
// triangular patches.

#include "agTolerance.h"

#include <initializer_list>

// Where (u, v) lies, with w = 1 - u - v: 1 inside (u, v and w above the knot
// tolerance), 2 on the boundary, 3 just outside (a coordinate below 0 by no
// more than the tolerance), 0 outside.
inline int AGI_triangle_location(double u, double v)
{
    const double w = 1.0 - u - v;
    const double e = AG_tol_knot;
    if (u > e && v > e && w > e)
        return 1;
    for (double x : {u, v, w})
        if (x < -e || x > 1.0 + e)
            return 0;
    if (u < 0.0 || v < 0.0 || w < 0.0)
        return 3;
    return 2;
}
