#pragma once

// The parameter where a curve lying on a surface, given in the surface's
// parameter plane, crosses a plane in space, from a guess: Newton steps on the
// signed distance f(t) = (P0 - S(C(t))).N, with the bracketing root finder
// once the sign has changed.  A closed curve may wrap from one end to the
// other, once.

struct ag_curve;
struct ag_surface;

// crv is a curve of dimension 2 in srf's parameters; P0 and N (not
// necessarily unit) are 3-D.  Returns the number of evaluations used (1 to
// 17) when |f| fell below tol or the root was bracketed, else 0 (the curve
// runs parallel to the plane, an open curve's step left it at an end where it
// stood, or the evaluations ran out).  *t always receives the last parameter,
// uv the curve's point there and S its surface point.  Input that is not
// finite gives 0 at once with nothing written.
int ag_x_pecrv_pln_it(ag_surface* srf, ag_curve* crv, double* t, const double* P0, const double* N, double* uv,
                      double tol, double* S);
