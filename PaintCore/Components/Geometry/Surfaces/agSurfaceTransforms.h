#pragma once

// Rigid, affine and projective changes of a surface, applied to its control
// points in place.  Each answers 0, or -1 with nothing changed for a missing
// surface or argument, dim < 1, mu + nu < 2 or mv + nv < 2, or a net short of
// a row or a control point.  Each releases the surface's sub-structure list
// (cached property records no longer fit).  A kept box moves with the points
// under scale and translate; mirror and transform mark it invalid, for the
// next ag_box to compute again.  Homogeneous points (a rational flag of -1) are
// changed as such.

struct ag_surface;

// Each point X becomes X + 2((P - X).N)N: the mirror in the plane through P
// with unit normal N.
int ag_mirror_srf(ag_surface* srf, const double* P, const double* N);
// Each point X becomes P + f(X - P).
int ag_scale_srf(ag_surface* srf, const double* P, double f);
// Each point X becomes X + D.
int ag_translate_srf(ag_surface* srf, const double* D);
// Each point (X, 1) becomes M (X, 1), M given as dim + 1 rows of dim + 1
// doubles.  A polynomial surface whose last row has an entry above AG_tol_dist
// among its first dim becomes rational with unit weights; otherwise its points
// are divided by M[dim][dim], and 0 there refuses it.  A rational surface is
// transformed in homogeneous form and comes back in its own storage, unless a
// new weight is not positive: it then stays homogeneous.
int ag_transform_srf(ag_surface* srf, const double* const* M);
