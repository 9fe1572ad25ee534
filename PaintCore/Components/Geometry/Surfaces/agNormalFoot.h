#pragma once

// The foot of the perpendicular from a point to a surface as a root of the
// normal equations: (u, v) where the surface normal passes through P, by
// damped Newton steps on |S - P|^2 / 2 with second derivatives, or through
// the library's iteration driver (agGenIter.h).  The point-on-surface tests
// confirm closest points with these.

struct ag_surface;

// From uv0 inside [lo, hi] (the domain when either is null): 0 when P lies on
// the normal line at the final (u, v) or on the surface itself (1-norm of
// S - P below AG_tol_dist), 1 when it does not or the Newton system is
// singular and no collapsed edge explains it, -1 without convergence in 10
// passes.  uv receives the final (u, v), S (optional) the point, N the unit
// normal and *residual the distance from P to the normal line (0 until a
// pass converges).  A point or start that is not finite gives -1 at once.
int ag_pt_nrm_srf_it3(ag_surface* srf, const double* P, const double* uv0, const double* lo, const double* hi,
                      double* uv, double* S, double* N, double* residual);
// The same over the whole domain, (u, v) in and out.
int ag_pt_nrm_srf_it2(ag_surface* srf, const double* P, double* u, double* v, double* residual);
// Through the iteration driver (20 steps): -1 when the driver fails, else its
// result (0 converged, 1 the steps ran out); (u, v) and the point S there are
// written.
int ag_pt_nrm_srf_it(ag_surface* srf, const double* P, double* u, double* v, double* S);
