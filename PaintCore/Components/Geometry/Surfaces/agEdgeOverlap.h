#pragma once

// Pieces of the test whether two trimming edges lie on each other, which the
// joining of faces along shared edges asks: whether an edge curve has shrunk
// to a point, and the nearest place on a pedge to a (u, v) that respects the
// surface's seams and collapsed sides, where one point of space has two
// parameter pairs.

struct ag_curve;
struct ag_surface;

// 1 when the curve's start, middle and end points lie within 1e-5 of each
// other (squared distances), 0 when not, -1 for a missing curve or one that
// cannot be evaluated.
int rma_crv_is_point(ag_curve* crv);

// The parameter of pcrv (a curve in srf's parameter plane) nearest to uv.
// Where uv lies off an end of a parameter direction (by more than 1e-6) but
// srf has the same point there (squared distance below 1e-10: a seam or a
// collapsed side), the pair with that end in its place is tried too and taken
// when pcrv passes nearer to it; u first, then v.  On failure *err = -1 and the
// result is 0.
double rma_pcrv_clspt_seam(ag_surface* srf, ag_curve* pcrv, const double* uv, int* err);
