#pragma once

// The forms of one surface patch that the span-patch intersections work on:
// the patch as a plain and as a homogeneous bi-Bezier and in power form, each
// made once on first request, with a quadtree of sub-patches bounded by slabs
// (agCake.h) that is split only where a query asks.
//
// Ownership as for the span record (agSpanRecord.h): the record owns its forms
// (one object for both Bezier forms of a polynomial patch) and, while hold is
// nonzero, its cached tree; a caller's own patch hung into a slot must be taken
// out before the record is freed.  A node goes when its count is 0 and it has
// no parent; freeing it orphans and offers its children first.

struct ag_cake;
struct ag_surface;

// One node of the quadtree over [umin, umax] x [vmin, vmax].
struct ag_patch_tr
{
    double umin, umax;
    double vmin, vmax;
    int count;                // references held on the node
    ag_patch_tr* parent;      // null for a root or an orphan
    // The quadrants, null until split, about the midpoints um and vm:
    // [umin, um] x [vmin, vm], [um, umax] x [vmin, vm], [um, umax] x [vm, vmax],
    // [umin, um] x [vm, vmax].
    ag_patch_tr* child[4];
    ag_cake* cake;            // owned
};
using AG_PATCH_TR = ag_patch_tr;

struct ag_biply
{
    ag_surface* Bez;    // plain bi-Bezier, null until made
    ag_surface* Bezh;   // homogeneous; Bez itself when polynomial both ways
    ag_surface* pow;    // power form, always its own object
    ag_patch_tr* tree;  // cached root, or null
    int hold;           // references the record keeps on its cached root; 1 when new
};
using AG_BIPLY = ag_biply;

// A record without forms or tree, hold 1; null when memory is refused.
ag_biply* ag_bld_biply();
// Gives the forms back to the patch store, releases the record's hold on its
// tree and frees the record; nulls *biply.  Nothing for a missing record.
void ag_db_biply(ag_biply** biply);

// The forms, made on demand; null for a missing record or one without the
// form they are made from (the homogeneous patch is made from Bez only).
ag_surface* ag_Bez_biply(ag_biply* biply);
ag_surface* ag_Bezh_biply(ag_biply* biply);
ag_surface* ag_pow_biply(ag_biply* biply);

// The quadtree's root over the plain patch; a cached root is returned (and
// forgotten when hold is 0: the caller then owns it).  *err is the caller's
// flag and is not set here.
ag_patch_tr* ag_tree_biply(ag_biply* biply, int* err);

// A root over the patch's parameter rectangle with its slab, or over [0, 1] x
// [0, 1] with the slab unset when bez is null; null when memory is refused.
ag_patch_tr* ag_sub_pat_init(ag_surface* bez);
// Splits the node into its four quadrants unless it has children, their slabs
// computed from srf.
void ag_sp2_spl(ag_patch_tr* node, ag_surface* srf);
// Frees the node and its free descendants when its count is 0 and it has no
// parent, nulling *node; otherwise nothing.
void ag_db_sp2_tr(ag_patch_tr** node);
