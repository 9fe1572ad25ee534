#pragma once

// Knot insertion into splines and the clamping of the ends (a knot's
// multiplicity is in agKnotShare.h).
// Inserting a knot leaves the curve as it was: it adds nodes, recomputes the
// neighbouring control points, raises span_count and throws the kept box away.
// Every node of a multiple knot shares one knot double, so a new knot that lands
// on an existing one (within the tolerance eps) raises that knot's multiplicity
// instead of adding a separate knot next to it.

struct ag_cnode;
struct ag_spline;

// Inserts t k times into the spline, periodic splines (ag_q_bsp answers 2)
// across their seam, others as open ones; the number of knots inserted, 0 when
// none.  When some were and t lies in the domain, node becomes the last node
// whose knot is at most t (noden at the domain's end), and a Bezier type
// (AG_BEZIER, AG_BEZIER01) becomes AG_BS_GENERAL.
int ag_bs_add_knot(int k, ag_spline* bs, double t, double eps);
// As ag_bs_add_knot with eps = AG_tol_knot, leaving node and ctype as the
// insertion leaves them.
int ag_bs_add_kn(int k, ag_spline* bs, double t);

// The open insertion.  t must lie inside the domain by at least eps (and at all
// when eps is 0); a knot within eps of t takes its place, and only the copies
// missing to multiplicity k are inserted.  0 inserts nothing: a t that is not
// finite, k outside 1..degree + 1, a knot of multiplicity k or more there
// already, or memory refused (the spline is then as it was).  node is left at
// the node before the inserted run.
int ag_bs_add_kn_eps(int k, ag_spline* bs, double t, double eps);
// The periodic insertion: t (wrapped into the domain) and its periodic images
// are inserted together, so that the control points and knot intervals still
// repeat across the seam, and span_count grows by the count inserted once.
// Away from the seam it is the open insertion.  0 as for that.
int ag_bsp_add_kn_eps(int k, ag_spline* bs, double t, double eps);

// Clamps the start (side -1), the end (1) or both (0): the end knot gets full
// multiplicity while the curve stays as it is inside the domain, and form 2
// becomes 1.  0 done; 1 a bad side, a missing spline or degree below 1; 2 the
// start cannot be clamped (missing nodes, an over-multiple knot, a first span
// shorter than AG_tol_knot, or the end move refused); 3 the same at the end.
// Both ends are tested before anything changes.
int ag_bs_mek(ag_spline* bs, int side);
