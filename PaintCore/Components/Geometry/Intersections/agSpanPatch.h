#pragma once

// One polynomial curve span (agSpanRecord.h) against one bi-polynomial patch
// (agPatchRecord.h): the leaf pair of the curve-surface subdivision.  The span
// is first intersected with the patch's four boundary curves and its ends are
// tested on the patch; then interior points come from a recursion over the
// span's capsule tree and the patch's slab quadtree, ending in derivative
// iterations in (t, u, v) at flat pairs, or, when the span runs within the
// patch between the points found, from a search started at a few places.
// Last, side codes are estimated by sampling the span between the points and
// the list is cleaned.
//
// Side codes of the records while this runs: 99 not classified yet; 0, -1, 1
// between two points from a sample at their middle; the provisional -4 (the
// span's end), -3 (below), 3 (above) and 4 (within) at the first and last
// points from a sample beyond them, which the curve-surface driver makes
// definite.

struct ag_biply;
struct ag_ccxd;
struct ag_csxd;
struct ag_patch_tr;
struct ag_ply;
struct ag_pt_sply;
struct ag_ss_tr;

// The request of one pair, filled and owned by the caller.
struct ag_ply_biply_pair
{
    double eps;       // the intersection tolerance, AG_tol_dist included
    ag_ply* ply;      // the span; t refers to it
    ag_biply* biply;  // the patch; (u, v) refer to it
    ag_csxd* csxd0;   // the results, circular and ordered by t; null on entry, the caller's afterwards
};
using AG_PLY_BIPLY_PAIR = ag_ply_biply_pair;

// The error code of a subdivision that the host asked to stop.
constexpr int AG_SPAN_PATCH_STOPPED = 5836;

// Every intersection of the request's span and patch into its list.  *err: 0;
// AG_SPAN_PATCH_STOPPED when the host asked to stop; otherwise the nonzero code
// of the step that failed (1 when a form, a tree, a record or a closest point
// could not be had).  Records found before a failure stay in the list.
void ag_x_ply_biply_eps(ag_ply_biply_pair* req, int* err);

// The span against one boundary curve of the patch: side 0 the edge v = vmin
// (running in u), 1 u = umax (in v), 2 v = vmax (in u), 3 u = umin (in v).
// *list receives the curve-curve records (s on the span, t on the edge), or
// null; a collapsed edge gives none.  *err: 0, or the code of the failed step.
void ag_x_ply_bnd_eps(ag_ply* ply, ag_biply* biply, int side, ag_ccxd** list, int* err, double eps);

// The stages after the boundary crossings: records of the four boundary lists
// (in side order) and of the span's ends found on the patch (start and end may
// be null), the interior points, the side codes and the clean-up.  A nonzero
// analytic mode intersects the span in closed form when the patch is a plane,
// cylinder, cone, sphere or torus.  *err as for ag_x_ply_biply_eps.
void ag_x_ply_biply_eps_ge(ag_ply_biply_pair* req, const ag_pt_sply* start, const ag_pt_sply* end,
                           ag_ccxd* const lists[4], int analytic, int* err);

// The recursion over the node pair at depth (from 0): 1 when some branch of it
// reached the depth limit (16) and stopped there, its sibling pairs visited
// all the same; else 0.  *err is set and the recursion ends when the host asks
// to stop (asked every 500 visits) or a step fails.
int ag_x_ply_biply_tree(ag_ply_biply_pair* req, ag_ss_tr* c, ag_patch_tr* s, int depth, int* err);

// The point search over the node pair from the middle and both ends of the
// span node; each point found is recorded.
void ag_x_ply_biply_ov(ag_ply_biply_pair* req, ag_ss_tr* c, ag_patch_tr* s);

// A new record (a ring of one) of the span at t against the patch at (u, v),
// each snapped to the ends of its range within AG_tol_knot, moved off a
// collapsed edge, with its points, distance and flags, side codes 99; null
// when the span or patch cannot be evaluated or memory is refused.
ag_csxd* ag_bld_csxd_ply(ag_ply* ply, ag_biply* biply, double t, double u, double v);

// Puts the record (a ring of one) into the request's list in t order: 1; or
// merges it into a listed record within AG_tol_knot in t, u and v (its flags
// and its classified side codes passed on): 0, and the caller frees it.
int ag_csxd_ins_pair(ag_csxd* rec, ag_ply_biply_pair* req);
