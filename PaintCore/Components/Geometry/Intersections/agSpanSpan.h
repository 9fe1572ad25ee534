#pragma once

// The intersection of two curve spans within a distance tolerance: every place
// where the spans meet or come within eps, as AG_CCXD records in a circular
// list ordered by s on the first span.  An overlap is the stretch between a
// record with `to` 0 and the next with `from` 0; `from` and `to` are 1 where the
// spans are apart on that side and -1 at an end of span A.
//
// The work goes: spans that only share an end point; the same curve; a box
// test; a line or circular-arc span against any span in closed form; every
// other pair by its tangency, a closest-approach iteration or the subdivision
// of both spans (agSpanPairs.h); then a final pass that tells crossings from
// overlaps and drops far and duplicate records.

struct ag_ccxd;
struct ag_ply;
struct ag_spline;
struct ag_xcc_header;

// A request, filled and owned by the caller (usually on its stack).
struct ag_ply_pair
{
    double eps;      // distance tolerance
    ag_ply* plyA;    // s refers to it
    ag_ply* plyB;    // t refers to it
    ag_ccxd* ccxd0;  // the results; null on entry, the caller's afterwards
    int stopped;     // set when the host asked the subdivision to stop
};
using AG_PLY_PAIR = ag_ply_pair;

// Fills the request's list.  *err: 0; 1 the end-point analysis failed; 2 the
// same-curve test failed; 3 the general intersection failed (records found
// before stay).
void ag_x_ply_ply_eps(ag_ply_pair* req, int* err);

// 1 when the spans meet only at a shared end point, recorded as the whole
// list; -1 when they share one but need the other tests; 0 when they share
// none.  *err 1 when a span's end tangent cannot be had, 2 when the record
// cannot be built (0 returned).
int ag_x_ply_ply_end_on(ag_ply_pair* req, int* err);

// 1 when the two spans are one curve (either way round), recorded as one
// overlap from end to end; else 0.  *err 1 when a record cannot be built.
int ag_x_ply_ply_q_same(ag_ply_pair* req, int* err);

// End-point answers of the driver: whether an end of one span lies on the
// other, at the other's nearer end (t1) or at a foot inside it (t2).
struct ag_ply_end_on
{
    int found1;
    double t1;
    int found2;
    double t2;
};

// The general intersection and the final pass, with the four end answers (A
// start, A end, B start, B end; each may be null).  *err: 0; 1 the closed-form
// routine failed; 2 the end intake failed; 3 the subdivision failed; 4 the
// closest approach failed; 5 its record cannot be built.
void ag_x_ply_ply_ge(ag_ply_pair* req, const ag_ply_end_on* eA0, const ag_ply_end_on* eA1, const ag_ply_end_on* eB0,
                     const ag_ply_end_on* eB1, int* err);

// A new record (a ring of one) at (s, t), each snapped to its span's end within
// AG_tol_knot, with its points, distance, knot, tangent and foot flags; null
// when a span cannot be evaluated or memory is refused.  *err is set to 0.
ag_ccxd* ag_st_to_ply_plyd(ag_ply_pair* req, int* err, double s, double t);

// Puts rec (a ring of one) into the request's list, ordered by s then t, or
// merges it into a record within ts in s and tt in t (its knot and foot flags
// and its definite side codes passed on): 1 inserted, 0 merged (the caller
// frees rec).
int ag_ply_pair_ins(ag_ply_pair* req, ag_ccxd* rec, double ts, double tt);

// The side of the plane through P with normal N on which the span's control
// points lie, leaving out the first (side -1) or the last (side 1): 1, -1, 0
// (mixed or touching) or -2 (nothing examined).
int ag_q_bs_pl(const double* P, const double* N, ag_spline* bs, int side);

// A line (type 1) or circular-arc (type 3) span A or B against the other, into
// *out as a list with its flags: 1 handled; 0 not applicable or refused.
// *err 1 when the flags cannot be had.
int ag_x_Bez_Bez_spec_eps_noend(ag_spline* A, ag_spline* B, int typeA, int typeB, ag_ccxd** out, int* err,
                                double eps);
// The interior crossings of span K with the line span L (the circle of the
// arc span R), appended to the header's list; swap 1 when K is span B.  1 for
// spans of other dimensions, 2 when R is not a circle, else 0.
int ag_x_Bez_line_eps_noend(ag_spline* K, ag_spline* L, ag_xcc_header* header, int swap);
int ag_x_Bez_carc_eps_noend(ag_spline* K, ag_spline* R, ag_xcc_header* header, int swap);

// The span's type for the closed-form routines: 1 for a polynomial line
// without a precision form, else its ctype (3 a circular arc).
int ag_ply_span_type(ag_spline* bs);
