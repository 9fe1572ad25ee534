#pragma once

// The set-up of one leaf of a surface's span tree for the span-patch
// intersections: the leaf's patch as a Bezier surface in a patch record
// (agPatchRecord.h), parametrised like the surface it came from.

struct ag_biply;
struct ag_surface;
struct spa_tree;

// A new record in *biply whose Bezier form is the patch that the leaf `node`
// of srf's span tree stands for (type AG_BEZIER); srf's current node becomes
// the leaf's start.  On the leaf's first set-up its box is replaced by the
// patch's tighter one and the answer is 1; else 0.  *err: 0, or 1 when the
// patch cannot be made (the record, when it could be built, is in *biply all
// the same and the caller frees it with ag_db_biply), or for missing input.
int ag_pdat_s_init(spa_tree* node, ag_surface* srf, ag_biply** biply, int* err);
