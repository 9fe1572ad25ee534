#pragma once

// A control point in plain coordinates, whatever its storage: polynomial (rat
// 0), coordinates with a separate weight (rat 1) or coordinates multiplied by
// the weight (rat -1).  Code that reads control points goes through this one
// reading, so that a weight is never divided out of a point that does not
// carry it.

// Writes the dim Cartesian coordinates of the control point Pw into P and
// returns its weight (1 for a polynomial point).  A rat -1 point of weight 0
// is copied as it is stored.
double ag_cp_cartesian(const double* Pw, int dim, int rat, double* P);
