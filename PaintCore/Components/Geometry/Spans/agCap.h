#pragma once

// The capsule of a piece of a Bezier curve span: every point of the piece lies
// within `radius` of the axis segment from `origin` to origin + length
// direction.  Subdivision searches over curve spans prune with it, cheaply
// against points, against other capsules and against the slab of a patch
// (agCake.h).

struct ag_spline;

struct ag_cap
{
    double origin[3];     // start of the axis segment (the first dim values used)
    double direction[3];  // unit axis direction
    double length;        // of the axis segment
    double radius;
    // 0 for a straight piece; 1 - c when the control polygon runs monotonically
    // along the axis, c the smallest squared cosine between a leg and the axis;
    // 3 when it does not run monotonically (no bound on the turning).
    double cone_measure;
};
using CAP = ag_cap;

// A capsule from the memory hooks, its contents unset; null when refused.
ag_cap* ag_bld_cap();
// Frees the capsule and nulls *cap; nothing for a missing handle or capsule.
void ag_db_cap(ag_cap** cap);
// Copies length, radius, cone measure and dim values of origin and direction
// into `to`, or into a new capsule when `to` is null: the copy, null when
// memory is refused or `from` is missing.
ag_cap* ag_cap_copy(const ag_cap* from, ag_cap* to, int dim);

// 1 when P lies within tol of the capsule, else 0.
int ag_q_pt_on_cap(const ag_cap* cap, const double* P, int dim, double tol);
// The distance between the two capsules, 0 when they meet.
double ag_d_cap2(const ag_cap* a, const ag_cap* b, int dim);

// The capsules of the n pieces [t[i], t[i + 1]] of a one-span Bezier spline
// into caps[0 .. n - 1].  The parameters are the span's own, or of [0, 1] for
// type AG_BEZIER01; a first one at or before the start, or a last one at or
// after the end, takes the span from that end.  A span carrying a precision
// form is capped from its exact curve.  *status: 0 done; 1 a piece of a
// precision form could not be capped, 2 a rational piece has a weight below
// AG_tol_mach10, each also reported as error 5010 through the error hook (the
// caps before it stay filled); -1 for a missing span, array or status, n
// below 1, or a dimension outside 1..3 (nothing filled).
void ag_Bez_caps(ag_spline* bez, int n, const double* t, ag_cap** caps, int* status);
