#pragma once

// The refinement of a contact between a curve span and a surface patch, as
// the curve-surface intersection asks for it after a start estimate
// (agContactStart.h): the point where the curve touches the surface, or passes
// it at a stationary distance.  With Q(t) the curve, S(u, v) the surface and
// E = Q - S, derivative steps in (t, u, v) solve
//   Q'.(Su x Sv) = 0   (the curve's tangent lies in the tangent plane),
//   E.Su = 0, E.Sv = 0 (E is normal to the surface).
// Each parameter is kept in its range.  Where the system is singular (a
// straight span over a flat patch, say), the alternating correction of the
// intersection code moves the pair instead.

struct ag_spline;
struct ag_surface;

// pow is the span in power form (types AG_POWER and AG_POWER01), bipow the
// patch in power form; the ranges are [lo, hi] pairs and (t, u, v) hold the
// start and receive the parameters reached.  At most maxSteps steps; the
// iteration also ends when it stalls (from the third step, no parameter
// clamped, both points moved by less than AG_tol_dist and the last step more
// than a quarter of the one before).  Returns 1 when the final curve and
// surface points lie within tol (the surface point then in S, when given), 0
// when they do not (S written as well), when the correction fails or for a
// missing span, patch or range or a start that is not finite, and -1 when the
// iteration sticks to the ranges' boundary: after the second step, a step
// below 100 AG_tol_knot that clamps the same parameters to the same ends as
// the step before.
int ag_ext_crv_srf_it(ag_spline* pow, ag_surface* bipow, int maxSteps, const double* trange, const double* urange,
                      const double* vrange, double tol, double* t, double* u, double* v, double* S);
