#pragma once

// A spline's spans in their one-span (Bezier) form, kept in its sub list
// (AG_SUB_SPAN_FORMS), so that evaluating a span is one de Casteljau triangle
// instead of de Boor's, whose factors need m(m + 1) / 2 divisions.
//
// A span's form is made at the first evaluation in it, from the knots and
// points the span then has.  Writers of knots or points in place announce the
// edit (AGI_bs_edited); until the next announcement a kept form is used as it
// is, without reading the spline's nodes.  After one, a span's form is compared
// once with the spline's current knots and points, bit for bit, and made anew
// where any differs.  A change of degree, dimension, rational form, span count
// or first node drops the whole table.  Like the node chain's span index, the
// table holds node pointers, so an edit that frees or links nodes clears the
// sub list (as every edit of the chain does).
//
// Evaluations write the table (forms made, the span found last), as they write
// bs->node: one thread at a time per spline, as the library is used.

struct ag_cnode;
struct ag_ob;
struct ag_spline;

// The form of the span that starts at bs->node, for an evaluation at t: its
// degree + 1 Bezier points (each of the spline's point size, in homogeneous
// form for a rational spline: the coordinates times the weight, then the
// weight), valid until the spline's next evaluation or edit; *start receives
// the span's first knot and *inverse 1 / its length.  Null, with nothing else
// written, where the spline keeps no form for that span: a spline of fewer
// than kSpanFormMinSpans spans or with a precise form, a span whose knots fall
// or whose length is within AG_tol_mach of 0, nodes or data missing, memory
// refused; and for a t outside the span, where the form's triangle would
// extrapolate less accurately than de Boor's.  The caller then evaluates by
// de Boor.
const double* AGI_span_form(ag_spline* bs, double t, double* start, double* inverse);

// The span of t found from the knots the table keeps, without reading the
// chain: the spans' first knots and the domain's end, read anew after each
// announced edit.
struct AGI_kept_span
{
    ag_cnode* node;         // the node that starts the span
    const double* bezier;   // its form as AGI_span_form gives it; null where it has none
    double start, inverse;  // as AGI_span_form gives them, with the form
};

// True, with *kept filled in, where the spline keeps a table (as for
// AGI_span_form) whose knots are in order and t, after the shift into the
// domain of a periodic spline when `wrap` (written back), lies in the domain
// [a, b), and with `clearOfBreaks` more than (b - a) AG_tol_mach inside its
// span: the span is then the last node from node0 on whose knot is at most t,
// which every search of the chain finds.  The span's form is checked as by AGI_span_form;
// bs->node is the caller's to set.  False otherwise, t being shifted all the
// same: the caller then searches the chain.
bool AGI_find_kept_span(ag_spline* bs, double* t, bool wrap, bool clearOfBreaks, AGI_kept_span* kept);

// A cubic in the plane or in space (bs not null) evaluated at once from the
// kept form of t's span, found as AGI_find_kept_span finds it with
// clearOfBreaks, wrapping t into the domain for a periodic spline
// (ag_get_form_bs above 0): position, and the first derivative with nd 1, into P[0..nd]
// (null entries skipped), bs->node set to the span's node; the doubles of
// AGI_eval_kept_span_n on the span AGI_find_kept_span gives.  0, or -1 where
// a rational point's weight at t is 0.  Where that does not apply (other
// degrees, dimensions or orders, no kept form, t not clear of a break), the
// result of otherwise(bs, side, nd, P, t), called last so that the spline
// class's evaluation reaches the kept form without a frame of its own.
using AGI_eval_otherwise = int (*)(ag_spline* bs, int side, int nd, double** P, double t);
int AGI_eval_kept_cubic(ag_spline* bs, int side, int nd, double** P, double t, AGI_eval_otherwise otherwise);
// The spline class's evaluation from above (its eval_above slot, agObject.h):
// position into P and, where D1 is not null, the first derivative into D1 (P
// then skipped where null), with AGI_eval_kept_cubic's doubles and results
// where the kept cubic answers at once; elsewhere, a spline in a power or
// Bezier form included, the class's eval from above (side 1) answers.
int AGI_eval_kept_cubic_above(ag_ob* ob, double* P, double* D1, double t);

// Announces that the spline's knots or control points were written in place:
// called after the writes, or before them when nothing evaluates the spline
// in between; a change put back later is announced when made and when put
// back.  Every writer of a spline's nodes that keeps its sub list calls it, and
// so does the spline class's box deletion (ag_boxdel), which writers outside
// the library call after editing points.  Nothing for a null spline or one
// that keeps no table.
void AGI_bs_edited(ag_spline* bs);

// Splines shorter than this keep no table: most are the library's passing
// pieces (spans copied out, iso-curves), for which the table's allocation
// costs more than it saves.
constexpr int kSpanFormMinSpans = 9;
