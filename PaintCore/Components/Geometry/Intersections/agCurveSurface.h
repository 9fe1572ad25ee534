#pragma once

// The intersection of a 3-D curve with a surface within the tolerance of a
// curve-surface header, added to the header's list (agCurveSurfaceList.h) in
// the order of the curve parameter with final side codes (-2 curve end, -1
// below, 0 within, 1 above, 2 across the surface's domain boundary).  Planes,
// cylinders, cones, spheres and tori meet each Bezier span of the curve in
// closed form (agSpanAnalytic.h); any other surface is subdivided against the
// curve over the span trees of both (agSpanTree.h, agSurfaceSpanTree.h) down
// to single span-patch pairs (agSpanPatch.h).
//
// Trees a caller keeps: a surface met by many curves (or a curve met by many
// surfaces) is subdivided once when the caller hands the place of its tree to
// every call.  The nodes' busy counts (a curve node's keep, a surface node's
// use_count) are raised while a call visits them and are back to what they
// were when it returns, on every path; the caller frees a kept tree with
// ag_scv_tr_del or ag_spa_tr_del.

struct ag_spline;
struct ag_scv_tree;
struct ag_xcs_header;
struct spa_tree;

// ag_x_crv_srf_dat without kept trees.
void ag_x_crv_srf_eps(ag_xcs_header* header, int* status);

// Intersects the header's crv with its srf within its eps into its list,
// which is added to, never cleared.  ctree and stree are optional places of
// the curve's and the surface's span trees: one holding null receives a tree
// built for the call; one holding a tree has it reused, with the splits and
// tightened boxes of earlier calls.  *status: 0 success (also for a missing
// header, curve or surface, or boxes apart); 1 a span on the closed-form road
// failed; 2 the subdivision failed or the host asked it to stop, or the curve
// or the surface is not 3-D (nothing done).  Records found before a failure
// stay in the list, with their final side codes.
void ag_x_crv_srf_dat(ag_xcs_header* header, int* status, ag_scv_tree** ctree, spa_tree** stree);

// Every Bezier span of bs against the header's analytic surface, into the
// header.  *err: 0, or 1 when a span failed (the others still ran).  The
// spline's current span is put back to its first.
void ag_x_bs_srf_spec_eps(ag_spline* bs, ag_xcs_header* header, int* err);

// The subdivision road.  A tree whose keep flag is above 0 is left in its
// place for later calls; otherwise the place receives null and the tree is
// freed when the call ends.  *err is not cleared: a failure sets it (the code
// of the step that failed, 5836 when the host asked to stop) and ends the
// subdivision.
void ag_crvsrf_x_eps(ag_xcs_header* header, ag_scv_tree** ctree, spa_tree** stree, int keep_c, int keep_s, int* err);
