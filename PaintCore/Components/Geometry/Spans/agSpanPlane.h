#pragma once

// The parameter where the current span of a spline crosses a plane, from a
// guess: Newton steps on the signed distance f(t) = (P0 - X(t)).N, kept in the
// span, with the bracketing root finder once the sign has changed.  Used to put
// points found by coarser searches exactly on a plane.

struct ag_spline;

// The span is the one starting at bs->node (a power-form span, type AG_POWER
// or AG_POWER01, is evaluated as such); it is put back whatever happens.  P0
// and N (not necessarily unit) have the spline's dim values.  Returns the
// number of evaluations used (1 to 17) when |f| fell below tol or the root was
// bracketed, *t then holding the root and X the span's point there; 0 when the
// span runs parallel to the plane (*t kept, X the point last evaluated) or the
// evaluations ran out (*t kept, X the point at the guess).  Nothing is
// allocated.  A guess, point or normal that is not finite gives 0 at once.
int ag_x_esp_pln_it(ag_spline* bs, double* t, const double* P0, const double* N, double* X, double tol);
