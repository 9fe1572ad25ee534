#pragma once

// The set-up of one leaf of a curve's span tree (agSpanTree.h) for the
// span-level intersections: the leaf's span as a Bezier in a span record
// (agSpanRecord.h), parametrised like the spline it came from.

struct ag_ply;
struct ag_scv_tree;

// A new record in *out whose plain Bezier form is the span that the leaf
// `node` stands for (type AG_BEZIER, over the span's own knots; a homogeneous
// spline's span is made plain); the spline's current node becomes the span's
// start.  On the leaf's first set-up its box is replaced by the Bezier's
// tighter one and the answer is 1; else 0.  *err: 0, or 1 when the span cannot
// be made (the record, when it could be built, is in *out all the same and the
// caller frees it with ag_db_ply), for missing input or for a node that covers
// more than one span.
int ag_pdat_c_init(ag_scv_tree* node, ag_ply** out, int* err);
