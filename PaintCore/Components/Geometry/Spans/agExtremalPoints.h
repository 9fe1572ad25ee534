#pragma once

// The points of a spline where its projection on a direction, t -> C(t).d, has
// a local extremum, with the spline's ends: a list in which the projection is
// monotone between neighbours, so that curve fitting can cut a curve into
// pieces monotone in that direction.
//
// Codes of a point's sides (from: before it, to: after it):
//   1, -1   the projection rises, falls on that side
//   2, -2   the same, at a turning point inside a span or after a constant stretch
//   0       constant on that side (within AG_tol_dist per control-polygon step)
//   3       no curve on that side: the end of an open spline
//   -3      the seam of a closed spline lies on that side next to the point
//   -4      no span on that side (one span's answer); not yet known (in a list)

#include "agLimits.h"

struct ag_cnode;
struct ag_spline;

struct ag_bs_pt
{
    ag_bs_pt* next;   // circular, in increasing parameter
    ag_bs_pt* prev;
    ag_spline* bs;    // borrowed
    int from;
    int to;
    ag_cnode* node;   // the start of the span holding the point
    double t;
};
using AG_BS_PT = ag_bs_pt;

// Room for one span's answer: start, end and the zeros of a rational
// quotient's derivative numerator.
constexpr int AG_EXT_BEZ_MAX = 2 * AG_MAX_DEGREE + 2;

// The list for the direction d (the spline's dim values) into *list, null when
// there is none.  The spline is read, not changed; its current span is put back.
// *err: 0; 1 when a span cannot be had in Bezier form (also for a degree above
// AG_MAX_DEGREE, a dimension above 3, or a d or control point that is not
// finite), nothing listed then.  tol is not read: whether the spline is closed
// comes from its form.
void ag_ext_dir_bs(const double* d, ag_spline* bs, ag_bs_pt** list, int* err, double tol);

// One Bezier span whose first coordinate is the value examined: its start, its
// interior extrema in increasing order and its end into t, from and to
// (AG_EXT_BEZ_MAX room each), their number into *n (0 for a span that cannot
// be read).
void ag_ext_Bez(ag_spline* bez, double* t, int* from, int* to, int* n);

// Frees every point of the circular list at *list and nulls *list; nothing for
// a missing handle or list.
void ag_db_bs_pt(ag_bs_pt** list);
