#pragma once

// The store of per-span scratch records.  Code that converts one span at a time
// takes a one-span spline (or a one-patch surface) of a degree and point size,
// uses it briefly and gives it back; the store keeps returned records, with
// their nodes, knots and control-point arrays in place, for the next request of
// the same key, and keeps boxes by dimension.
//
// Keys: degree 0..AG_MAX_DEGREE (in u and in v for patches) and point size 0..4
// (dim, plus one when rational); at most 10 records per key and 660 boxes per
// dimension 1..4.  Anything else is built new and freed on return.  The store
// is used only while the lock hooks are set, and every access to it happens
// between ag_lock and ag_unlock; without them records are always built new.
// Each part of the store comes into being with its first return and registers
// its clean-up then (ag_ws_log), so that ag_cleanup frees everything kept.

struct ag_mmbox;
struct ag_spline;
struct ag_surface;

// A one-span spline of degree m over [0, 1] (knots 0 and 1, each shared by its
// end's nodes), with node at node0, an empty box and the given rat, dim and
// ctype; its control points hold whatever they held.  Null for a degree outside
// 1..AG_MAX_DEGREE, a dimension outside 1..AG_MAX_DIM or when memory is refused.
ag_spline* ag_Bez_get(int degree, int rat, int ctype, int dim);
// Gives the record back to the store, or frees it (also a record that is not
// one clamped span any more); nulls *bs; 0.
int ag_Bez_ret(ag_spline** bs);

// A one-patch surface over [0, 1] x [0, 1] with an empty box, the given flags and
// dim; null as for ag_Bez_get.
ag_surface* ag_get_bi_Bez(int udegree, int vdegree, int ratu, int ratv, int dim);
// Gives the patch back to the store, or frees it; nulls *srf.
void ag_ret_bi_Bez(ag_surface** srf);

// Gives the box of dimension dim back to the store, or frees it; nulls *box.
void ag_ret_box(ag_mmbox** box, int dim);

// The clean-ups: each frees everything its part of the store keeps and marks
// that part absent, so that the next return creates it again.
void ag_Bez_store_free();
void ag_bi_Bez_free();
void ag_free_box_store();
