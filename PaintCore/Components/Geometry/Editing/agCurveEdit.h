#pragma once

// Assembling and editing curves: a curve is a ring of splines laid end to end in
// parameter.  These routines wrap a spline into a curve, append, combine and
// copy, shift parameters, reverse, join neighbouring splines into one, cut
// curves at a parameter (a spline is cut by ag_bs_div, agSplineEdit.h) and step
// from span to span across the splines.  Whatever links splines keeps the parametrisation continuous: each
// spline's start knot is made its predecessor's end knot by shifting its knots.

struct ag_cnode;
struct ag_crvs;
struct ag_crvs_list;
struct ag_curve;
struct ag_spline;

// Adds x to every knot of the spline once (shared doubles once); its derived
// data is dropped first.  A shift of exactly 0 (or not finite) changes nothing.
void AGI_bs_shift(ag_spline* bs, double x);

// A new curve holding the spline (and the ring it is in); null without one.
ag_curve* ag_crv_bs(ag_spline* bs);
// Appends the spline, with the ring it belongs to, after the curve's last spline;
// every appended spline after the curve's first is shifted to start where its
// predecessor ends.  The curve's box is dropped and its form becomes -2.
void ag_crv_app_bs(ag_curve* crv, ag_spline* bs);
// A deep copy of the curve's splines into target (a new curve when null), whose
// own splines are deleted first; the target, or null when memory is refused.
ag_curve* ag_crv_copy(ag_curve* crv, ag_curve* target);
// Moves B's splines after A's (B shifted to continue A unless A's form is -1);
// A, or a copy of B when A is missing, or A when B is.
ag_curve* ag_crv_combine(ag_curve* A, ag_curve* B);
// Appends a list node holding the curve; the node, or null.
ag_crvs* ag_crvl_app_crv(ag_crvs_list* list, ag_curve* crv);

// Shifts the first spline to start at t0 and every other to start where the one
// before it ends; the spline form shifts the spline alone.
void ag_crv_re_par(ag_curve* crv, double t0);
void ag_bs_re_par(ag_spline* bs, double t0);
// Shifts every spline by -(a + b), [a, b] the curve's domain: the domain becomes
// [-b, -a].
void ag_crv_rev_par(ag_curve* crv);
// The curve's domain from its first spline's start to its last one's end: 0, or
// -1 for a missing curve, first spline, knot or output.
int ag_dom_def_crv(ag_curve* crv, double range[2]);

// Reverses the spline's direction; its domain [a, b] becomes [-b, -a], so that
// the reversed C_r satisfies C_r(-t) = C(t).  0, -1 missing spline or nodes, -2
// no spans.
int ag_bs_rev_dir(ag_spline* bs);
// Reverses every spline and the order of the ring; the domain becomes [-b, -a].
void ag_crv_rev_dir(ag_curve* crv);
// Reverses the curve keeping its domain [a, b].
void ag_crv_dir_rev(ag_curve* crv);

// Joins B to A's end unconditionally: both joint ends are clamped, B is shifted
// to continue A and its weights scaled to meet A's, and B's nodes follow A's with
// a knot of multiplicity m at the joint.  B is deleted and *B nulled.  0 joined;
// -1 nothing done: a spline missing, the same twice, of another dimension,
// degree or rational form, or an end that cannot be clamped.
int ag_bs_merge_no_form(ag_spline* A, ag_spline** B);
// ag_bs_merge_no_form, then A's new form; 0 when nothing was joined.
int ag_bs_merge(ag_spline* A, ag_spline** B);
// Joins B to A when they meet (A's end within AG_tol_dist of B's start), both
// open (form 0), with the same degree and rational form: the joined form (0 open,
// 1 closed, 2 periodic).  -2 missing, other dimensions, apart or not open; -1
// other degrees or rational forms; both untouched then.
int ag_bs_tmerge(ag_spline* A, ag_spline** B);
// Joins every pair of neighbours that ag_bs_tmerge accepts, sets the form (the
// spline's when one remains, else -1 when a pair was refused as apart or not
// open, or a join closed, else 0) and re-parametrises to start at t0.
void ag_crv_bs_merge(ag_curve* crv, double t0);
// One spline equal to the whole curve (degrees raised to the highest, rational
// when any is), made from a copy; the curve is untouched.  Splines that cannot
// be joined stay linked in the result's ring.  Null for a missing or empty curve.
ag_spline* ag_bs_crv(ag_curve* crv);

// Joins neighbours (not the last with the first) that meet with tangent
// continuity, equalising their degrees and rational forms first.
void ag_crv_merge_bs_G1(ag_curve* crv);
// Cuts splines at interior knots where the tangent breaks; the number of cuts.
int ag_crv_split_bs_G1(ag_curve* crv);

// Cuts the curve at t: a new curve with the splines before t, the curve keeping
// the rest.  Null when the cut falls on the curve's start or t lies outside its
// domain by more than AG_tol_knot; the curve itself when it falls on the end.
ag_curve* ag_crv_div(ag_curve* crv, double t);

// The span before (after) the one at the curve's bs and its node, across the
// splines: 1, or 0 at the start (end) of an open curve with the outputs holding
// the current spline and node.  The curve's state is left as it was.  A missing
// curve gives 0 with both outputs null.
int ag_prev_span_crv(ag_curve* crv, ag_spline** bs, ag_cnode** node);
int ag_next_span_crv(ag_curve* crv, ag_spline** bs, ag_cnode** node);
