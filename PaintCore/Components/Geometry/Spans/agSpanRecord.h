#pragma once

// The forms of one curve span that the span-level intersections work on: the
// span as a plain Bezier, as a homogeneous Bezier and in power form, each made
// once on first request, with a halving subdivision tree bounded by capsules
// (agCap.h) that is built only along the branches a query enters.
//
// Ownership: the record owns its forms (a polynomial span keeps one object for
// both Bezier forms) and, while hold is nonzero, its cached tree.  A caller may
// hang a spline of its own into a form slot before use and must take it out
// (null the slot) before the record is freed.  Tree nodes carry reference
// counts: a node goes when its count is 0 and it has no parent; freeing a node
// first orphans its children and offers them, so a child still referenced
// survives as a root of its own.

struct ag_cap;
struct ag_spline;

// One node of the halving tree over [t0, t1].
struct ag_ss_tr
{
    double t0;
    double t1;
    int count;          // references held by running searches and the record
    ag_ss_tr* parent;   // null for a root or an orphan
    ag_ss_tr* left;     // [t0, midpoint], null until split
    ag_ss_tr* right;    // [midpoint, t1]
    ag_cap* cap;        // owned
};
using AG_SS_TR = ag_ss_tr;

struct ag_ply
{
    int dim;            // 2 or 3
    ag_spline* Bez;     // plain Bezier (rat 0 or 1), null until made
    ag_spline* Bezh;    // homogeneous Bezier (rat 0 or -1); Bez itself when polynomial
    ag_spline* pow;     // power form, always its own object
    ag_ss_tr* tree;     // cached root, or null
    int hold;           // references the record keeps on its cached root; 1 when new
};
using AG_PLY = ag_ply;

// A record of dimension dim without forms or tree, hold 1; null when memory is
// refused.
ag_ply* ag_bld_ply(int dim);
// Gives the forms back to the span store, releases the record's hold on its
// tree (which goes when nothing else holds it) and frees the record; nulls
// *ply.  Nothing for a missing handle or record.
void ag_db_ply(ag_ply** ply);

// The forms, made on demand from whichever form is present; null for a missing
// record, one without any form, or when a conversion fails.
ag_spline* ag_Bez_ply(ag_ply* ply);
ag_spline* ag_Bezh_ply(ag_ply* ply);
ag_spline* ag_pow_ply(ag_ply* ply);

// The tree's root over [0, 1] for a span of type AG_BEZIER01, else over the
// span's knots.  A cached root is returned (and forgotten when hold is 0: the
// caller then owns it).  *err: 0, or 1 when the root's capsule cannot be had
// (null returned).
ag_ss_tr* ag_tree_ply(ag_ply* ply, int* err);

// A node over [t0, t1] with the count and parent given, no children and a new
// capsule, a copy of src's when given; null when memory is refused.
ag_ss_tr* ag_bld_ss_tr(int count, ag_ss_tr* parent, const ag_cap* src, int dim, double t0, double t1);
// Frees the node and its free descendants when its count is 0 and it has no
// parent, nulling *node; otherwise nothing.
void ag_db_ss_tr(ag_ss_tr** node);
// Splits the node at its midpoint unless it has children, the children's
// capsules computed from the plain Bezier bez.  *err: 0, or 1 when they cannot
// be (the children stay attached) or memory is refused.
void ag_ss_tr_spl(ag_ss_tr* node, ag_spline* bez, int* err);

// 1 when P (dim values) lies within AG_tol_dist of the span, *t receiving its
// parameter (of the lower half where two halves hold it), else 0.  The tree is
// entered only where P is near the capsules, and a nearly straight node ends in
// at most 10 Newton steps.  *err: 0; 1 the tree could not be had; 2 a split
// failed (the answer is then 0).
int ag_pt_on_ply(ag_ply* ply, const double* P, double* t, int* err);
