#pragma once

// Edits of whole splines: copies, moving one record's contents into another,
// cutting at a parameter, trimming to a parameter interval, moving a domain end
// outwards or inwards, splitting into Bezier spans, making a spline rational,
// raising its degree and deriving its flags.  Every edit that changes points
// throws the kept box away.

struct ag_cnode;
struct ag_spline;

// A deep copy (knots with their sharing pattern in fresh doubles, points, the
// box when the source has one, the computed form), linked between next and prev
// in a ring (agLinks.h), or standing alone without them.  Precision forms are not
// copied.  Null for a missing or incomplete source, or when memory is refused.
ag_spline* ag_bs_copy(ag_spline* bs, ag_spline* next, ag_spline* prev);

// A takes over B's contents (nodes, box, flags) and keeps its own ring links; B
// is deleted and *B nulled.  Nothing for a missing spline or A == *B.
void ag_bs_transfer(ag_spline* A, ag_spline** B);

// Cuts the spline at t: the part before t as a new spline placed before it in
// its ring, the spline keeping the part after t; both end clamped, forms -2.
// Null for t at or before the start (within AG_tol_knot), the spline itself for t
// at or after the end; a periodic spline wraps t first.  Null also for a
// missing spline, a t that is not finite, or an end that cannot be clamped.
ag_spline* ag_bs_div(ag_spline* bs, double t);
// A new spline over [a, b] cut from a copy; null when a is at or after the end,
// or when nothing remains.  b at or after the end gives the piece from a on.
ag_spline* ag_bs_trim(ag_spline* bs, double a, double b);
// Moves the start to a and the end to b, in place (each move may be refused).
void ag_bs_end_trim(ag_spline* bs, double a, double b);

// Moves the start (the end) to x, outwards or inwards, with the end knot of full
// multiplicity at x; the polynomial of the first (last) span is kept, so the
// curve is unchanged on what remains of its domain.  1 done; 0 refused with
// nothing changed: a missing spline or node, x not finite, x not before the end
// of the first span (after the start of the last) by more than AG_tol_knot, or
// memory refused.
int ag_bs_xtd_left(ag_spline* bs, double x);
int ag_bs_xtd_right(ag_spline* bs, double x);

// The first and the last node of the spline's chain; null for a missing spline.
ag_cnode* ag_cnd_bs_left(ag_spline* bs);
ag_cnode* ag_cnd_bs_right(ag_spline* bs);

// Clamps both ends and raises every interior knot to multiplicity m, so that
// every span is a Bezier span.
void ag_bs_Bez_spans(ag_spline* bs);

// A polynomial spline becomes rational (rat 1) with weights 1; its derived data
// is dropped.  Nothing for a missing or rational spline, or when memory is
// refused (the spline then stays polynomial).
void ag_bs_make_rat(ag_spline* bs);

// A new spline of degree m + 1 tracing the same curve on the same domain: every
// distinct knot gains one in multiplicity, the end knots clamped first.  Type 0,
// no box; the input is not changed.  Null for a missing spline, a degree of
// AG_MAX_DEGREE already, a point of more than AG_MAX_DIM values, an end that
// cannot be clamped, or when memory is refused.
ag_spline* ag_bs_deg_up(ag_spline* bs);

// Raises the spline's degree to d in place, both ends clamped, then sets its
// flags: 0 done (at once when d is its degree); -1 d below its degree or above
// AG_MAX_DEGREE (nothing changes), or memory refused on the way; 1 an end could
// not be clamped; 2 a missing spline.
int ag_set_deg_bs(ag_spline* bs, int d);

// Sets ctype from the shape (1 a polynomial line of one span, 103 one Bezier
// segment, else 0), makes the weights positive when the start weight is
// negative (the curve stays) and puts node on node0.
void ag_set_flags_bs(ag_spline* bs);
