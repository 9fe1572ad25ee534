#pragma once

// The subdivision tree of one bi-Bezier patch, as the point test of a patch
// (agPointOnPatch.h) descends it: each node holds a sub-patch over a box of
// the patch's parameters and its slab (agCake.h).  Nodes are split into four
// on demand and stay attached to their parents, so that later searches reuse
// the subdivisions.
//
// This stands in for the patch record's own tree, which the span and patch
// kernels bring; it answers the same questions.

#include "agCake.h"

struct ag_surface;

struct ag_sp2_tree
{
    double umin, umax, vmin, vmax;
    int refs;                  // references taken by searches in progress
    ag_sp2_tree* parent;
    ag_sp2_tree* child[4];     // owned; null until split
    ag_surface* patch;         // owned: the sub-patch, parametrised over the box
    ag_cake cake;              // the sub-patch's slab
};

// The root over a bi-Bezier patch of dimension 3 (a copy of it is kept, a
// rational one in homogeneous storage); null for another shape, a patch
// without slab or when memory is refused.
ag_sp2_tree* ag_sp2_tr_init(ag_surface* patch);
// Splits the node into four at the middle of its box, (low u, low v), (high u,
// low v), (low u, high v), (high u, high v); a node split before keeps its
// children.  0, or -1 when memory is refused or a slab cannot be had
// (nothing kept).
int ag_sp2_spl(ag_sp2_tree* node);
// Frees the node and its subtree when nothing references it and it has no
// parent; nulls *node then.
void ag_db_sp2_tr(ag_sp2_tree** node);
// 1 when P (3 values) lies within eps of the node's slab; a and b then receive
// the oblique coordinates of P's nearest point of the slab's mid-plane
// parallelogram along its two axes (within its extents).  Else 0.
int ag_q_pt_on_sp2(const ag_sp2_tree* node, const double* P, double eps, double* a, double* b);
