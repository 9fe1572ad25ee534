#pragma once

// From a parameter of a trimming edge's model-space curve to the parameters
// of the same place on the edge's curve in its surface's parameter plane (its
// pedge), and on its twin's: the edge point is found on the surface near where
// the pedge's own parameter puts it (agSurfaceClosestPointDriver.h), and the
// pedge parameter nearest to that (u, v) is taken (agClosestPointDriver.h).  On
// a collapsed side of a surface the parameter along that side means nothing;
// it is taken from the pedge's point instead.

struct ag_tedge;

// t is a parameter of te's edge curve (its own, else its twin's); *t_te and
// *t_twin (each optional) receive the matching parameters of te's and its
// twin's pedge.  A trimming edge that runs against the curve (revedge) starts
// from -t.  A pedge parameter whose surface point lies farther from the edge
// point than max(AG_tol_dist, e_tol + pe_tol) is replaced by the global
// closest point on the pedge.  Returns 0 (a missing twin leaves *t_twin);
// -1, with nothing written, for a missing edge or a t that is not finite, a
// curve that cannot be evaluated, a pedge of another dimension than 2, a
// missing boundary, face, surface or pedge on the way, or a search that fails.
// Without any edge curve, *t_te = t and *t_twin = -t, and the result is -1
// when t_twin was given, else 0.
int rma_pedge_t_at_edge_t(ag_tedge* te, double* t_te, double* t_twin, double t);
