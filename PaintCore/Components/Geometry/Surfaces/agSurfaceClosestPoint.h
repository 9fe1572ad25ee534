#pragma once

// The point of a surface nearest a 3-D point.  The global search visits the
// surface's patches nearest box first, drops those whose box lies beyond the
// best answer so far, starts each remaining patch from exact closest points on
// a few of its iso-curves and polishes the winner by the tangent-plane walk
// (agSurfaceDistance.h).  The local forms only walk from a given (u, v).
//
// Distances handed between these are squared, except the two that say
// otherwise.  A point that is not finite finds nothing.

struct ag_ob;
struct ag_surface;

// What the patch walk asks of each patch: given a bi-Bezier patch (over its
// span's knots), its data and P, the patch-relative (s, t) in [0, 1] of its
// answer and the squared distance; nonzero when it has an answer.
using agClsPatchFn = int (*)(ag_surface* patch, void* data, const double* P, double* st, double* d2);

// The patch walk: patches in order of the squared distance from P to their
// control points' box, skipping those beyond *d2 (in: a bound, or -1 or below
// for none; out: the best answer).  1 with uv and *d2 of the best answer under
// the bound, the surface's node left on its patch; else 0.  *error: 0, a
// failed Bezier conversion's code, or 3 when memory for the patch lists (26
// patches or more) is refused, which ends the search with 0.
int ag_cls_srf(ag_surface* srf, agClsPatchFn fn, void* data, const double* P, double* uv, double* d2, int* error);

// The per-patch function of the global search: a grid start on the patch's
// power form, then the tight tangent-plane walk on the patch, or the
// alternating iso-curve walk from the start when that fails.  The answer is
// the nearest of these to P, by the patch's own points, so never farther than
// the start.  Always 1.
int ag_cls_pt_Bezs(ag_surface* patch, void* data, const double* P, double* st, double* d2);

// Of a power-form patch over [0, 1]^2 (AG_POWER01): the best of the exact
// closest points on nu curves of constant u and nv of constant v, evenly
// spaced from 0 to 1 (one curve at 0).  (0, 0) and 999.9 when both counts are 0.
void ag_dm_pows_pt_grd(ag_surface* pow, const double* P, int nu, int nv, double* st, double* d2);

// Alternating projection on the iso-curves of a power-form patch (AG_POWER or
// AG_POWER01; uv in the patch's own parameters): at most `limit` rounds, each
// the closest v on the curve of constant u, then the closest u on the curve of
// constant v.  1 when a round moved the point by at most tol / 2, else 0; both
// leave the last uv and its squared distance.
int ag_dm_pows_pt_it(ag_surface* pow, const double* P, int limit, double* uv, double* d2, double tol);

// The global closest point: 1 with uv (snapped onto an end of the domain
// within AG_tol_mach10 of the end span's width), else 0.  The polish is kept
// only when it comes strictly nearer.  *error as for ag_cls_srf.
int ag_cls_pt_srf(ag_surface* srf, const double* P, double* uv, int* error);

// The tangent-plane walk from (*u, *v) inside the domain, or inside the box
// [lo, hi] (two parameters each): 1 when it converged, with the final (u, v)
// written back and the tangent-plane foot in F.  Inside the domain a walk
// that ends farther from P than its start leaves (u, v) at the start, with
// the surface point there in F; its answer is still the walk's.
int ag_cls_pt_srf_uv(ag_surface* srf, const double* P, double* u, double* v, double* F, double tol);
int ag_cls_pt_srf_pbox(ag_surface* srf, const double* P, double* u, double* v, const double* lo, const double* hi,
                       double tol, double* F);

// The walk of ag_cls_pt_srf_uv, then the signed distance of P along the unit
// normal at the final (u, v), whose point goes to F.  *error: 0; 1 no
// convergence, 2 no point or normal (both with 0); 3 a normal of reduced
// quality (the distance is still given).
double ag_dm_pt_srf_uv(ag_surface* srf, const double* P, double* F, double* u, double* v, int* error, double tol);

// How far P is from lying on the normal line of the surface at uv: the
// distance from P to that line, or to the surface point where the normal
// fails.  S and N (optional) receive the point and unit normal; -1 when the
// surface cannot be evaluated there.
double ag_pt_to_srf_error(const double* P, ag_ob* srf, const double* uv, double* S, double* N);
