#pragma once

// Every zero of a one-dimensional spline f, polynomial or rational: isolated
// zeros with the sign of f on either side and their order of contact, and whole
// intervals on which f vanishes, in increasing parameter order.  The sign pattern
// of the control values settles most spans without evaluation; only spans whose
// values change sign are converted to Bezier form and solved.

struct ag_spline;

// One zero, or one end of an interval of zeros.
struct ag_bspt
{
    ag_bspt* next;
    ag_bspt* prev;   // null on the list's head
    double t;
    int order;       // 0 simple; 1 touching (f' near 0, f'' not); 2 both near 0, and every interval end
    int side0;       // the sign of f just before t: 1, -1, -99 undetermined; 0 on interval ends
    int side1;       // the sign just after t, coded alike
    int pos;         // 0 inside a span; -1 an interior knot as a span's start, 1 as a span's end;
                     // -2 the domain's start, 2 its end (an interval starts negative, ends positive)
    int pt;          // 1 an isolated zero, 0 an interval end
};

// The zeros with the band sqrt(AG_tol_mach) * max(1, the range of f's values).
ag_bspt* ag_zeros_bs(ag_spline* S);
// The zeros of f within the band [-eps, eps]; null when there is none, the
// spline is missing or not one-dimensional, or a control value is not finite.
ag_bspt* ag_zeros_bs_tol(ag_spline* S, double eps);
// Frees the list that *list belongs to and nulls *list: 1 for an empty list, else 0.
int ag_db_bspt(ag_bspt** list);
