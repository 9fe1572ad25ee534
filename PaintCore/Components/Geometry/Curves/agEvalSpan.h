#pragma once

// Evaluation of one span of a spline: the span that starts at the spline's
// current node (bs->node), without searching.  Results go to caller-supplied
// vectors of dim doubles, position first and then the derivatives in order; a
// null vector is skipped.  Rational spans come back in Euclidean coordinates.
// Derivatives of orders above the degree are zero vectors for polynomial spans;
// for rational spans they are the true derivatives of the quotient (zero again
// in the homogeneous form of ag_eval_hspan).  A spline of nine spans or more
// evaluates position and the first two derivatives inside a span from the
// span's kept Bezier form (agKeptSpanForms.h), made at the spline's first
// evaluation (its one allocation) and checked against the knots and points
// after each announced edit (AGI_bs_edited); elsewhere the span's knots and points are loaded from the end
// nearer to t for de Boor's triangle.  The work space lives on the stack up to
// 64 KiB; apart from the table of forms nothing comes from the heap.

struct AGI_kept_span;
struct ag_cpoint;
struct ag_spline;

// The span core: nd + 1 results into P[0..nd] (nd below 0 counts as 0).  0, or
// -1 for a parameter that is not finite, a span that is missing, short of nodes
// or empty, or a rational point whose weight at t is 0; -3 when a precision form
// fails; -4 for a missing spline.
int ag_eval_span_n(int nd, ag_spline* bs, double** P, double t);
int ag_eval_span_0(ag_spline* bs, double* P, double t);
int ag_eval_span_1(ag_spline* bs, double* P, double* D1, double t);
int ag_eval_span_2(ag_spline* bs, double* P, double* D1, double* D2, double t);
// The span core by de Boor's triangle alone, whatever Bezier forms the spline
// keeps (agKeptSpanForms.h): the form those are held to.  Homogeneous results of a
// rational spline when `homogeneous`, as ag_eval_hspan gives.
int AGI_eval_span_de_boor(int nd, ag_spline* bs, double** P, double t, int homogeneous);

// The same, the results going to the chain of points from out on (one point per
// order; the chain may end early).
int ag_eval_span(double t, int nd, ag_spline* bs, ag_cpoint* out);

// ag_eval_span_n and ag_eval_span on the span AGI_find_kept_span found
// (agKeptSpanForms.h), bs->node set to its node: the same results, from the
// span's form without looking it up again.
int AGI_eval_kept_span_n(int nd, ag_spline* bs, double** P, double t, const AGI_kept_span& kept);
int AGI_eval_kept_span(double t, int nd, ag_spline* bs, ag_cpoint* out, const AGI_kept_span& kept);

// The homogeneous coordinates (dim + 1 values per result) of a rational span:
// the coordinates times the weight, then the weight, and their derivatives,
// whichever form the spline stores; a polynomial span as ag_eval_span.
int ag_eval_hspan(double t, int nd, ag_spline* bs, ag_cpoint* out);

// A span in Bezier form; type 104 (AG_BEZIER01) is evaluated over the unit
// interval, its knots being set to 0 and 1 for the call and put back exactly.
// 1 when t lies in the span's interval, 0 outside it, -1 when the evaluation
// fails, -2 for a missing spline.
int ag_eval_Bez(double t, int nd, ag_spline* bs, ag_cpoint* out);

// The quotient rule of a rational span, in place: r holds nd + 1 homogeneous
// results (pointSize = dim + 1 apart), weights their last coordinates, inverse the
// factor taken for 1 / weight; afterwards the first dim values of each are the
// Euclidean position and derivatives.
void AGI_quotient_rule(double* r, int pointSize, const double* weights, int nd, int dim, double inverse);
