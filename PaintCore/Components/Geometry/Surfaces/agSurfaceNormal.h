#pragma once

// Unit normals of 3-D surfaces.  Results: 0 a sound normal, 1 a normal from a
// nearly degenerate cross product (one factor negligible against the other,
// or the two nearly parallel), -1 no normal (N left zero).  All fail (-1) for a
// missing surface or N, a surface that is not 3-D, or a failed evaluation.
//
// Where Su x Sv vanishes on a collapsed edge (the pole flags, agSurface.h), the
// normal is the limit of Su x Sv from inside the domain: the surviving first
// derivative crossed with the mixed one.  A derivative counts as collapsed
// against the diagonal of the surface's box, worked out when it is not kept.

struct ag_surface;

// N from Su and Sv at (u, v); Suv (optional) is evaluated when an edge needs it.
int ag_eval_srf_nrm(ag_surface* srf, const double* Su, const double* Sv, const double* Suv, double* N, double u,
                    double v);
// The same after evaluating the point and the first derivatives (each output
// optional but N), at (u, v) or at the middle of the domain.
int ag_eval_srf_1_n(ag_surface* srf, double* P, double* Su, double* Sv, double* N, double u, double v);
int ag_eval_srf_0_n(ag_surface* srf, double* P, double* N, double u, double v);
int ag_eval_srf_norm_mid(ag_surface* srf, double* P, double* N);
