#pragma once

// The general case of the span-span intersection (agSpanSpan.h): pairs of
// nodes of the two spans' capsule trees (agSpanRecord.h) are walked, pairs
// whose capsules are apart dropped, curved pairs split, and nearly straight
// pairs finished by a closest-approach iteration whose result is recorded;
// the final pass of the span-span intersection removes what lies farther than
// eps.  For nearly tangent spans the iteration steps by modelling both curves
// as graphs over their common tangent.

struct ag_ply_pair;
struct ag_spline;
struct ag_ss_tr;

// The pair recursion on node a of span A and node b of span B, adding records
// to the request's list.  *err (cleared by the caller, never here): 1 the
// approach of a crossing pair failed or a capsule is degenerate; 2 the approach
// of a touching pair failed or its record cannot be built; 3 a node cannot be
// split, or the intervals fell below AG_tol_dist undecided; 4 the host asked
// to stop (polled every 5000 calls, counted over all requests).  An abort ends
// the whole walk; other errors only the pair.
void ag_x_ply_ply_pairs(ag_ply_pair* req, ag_ss_tr* a, ag_ss_tr* b, int* err);

// The closest approach of the power-form spans A (s) and B (t): at most 10
// steps, damped in the first three, from (s0, t0) within [slo, shi] x [tlo,
// thi].  1 when the connecting vector ends perpendicular to both tangents
// (within AG_tol_dist), else 0; *s and *t receive the last values and *tolS,
// *tolT the tolerances for inserting a record there.  *err 1 when the step of
// nearly parallel tangents failed.
int ag_ply_ply_approach(ag_spline* powA, ag_spline* powB, double* s, double* t, double* tolS, double* tolT,
                        double slo, double shi, double tlo, double thi, double s0, double t0, int* err);

// From the points and derivatives 0 .. n (n <= 3; each dim values) of two
// curves at their parameters, the parameter increments to their nearest
// meeting point, or else to their closest approach, between xlo and xhi along
// the common tangent.  Both increments stay 0 when the points coincide or on
// failure; *err 1 when a tangent or the frame cannot be formed.
void ag_md_inc_cxc(double* const* c1, double* const* c2, int dim, int n, double* du1, double* du2, double xlo,
                   double xhi, int* err);
