#pragma once

// The span tree by which intersections subdivide a curve: each node covers a set
// of consecutive splines of the curve, or of consecutive spans of one spline,
// with a box that holds that part of the curve.  Splitting a node halves its
// set, first by splines and, once a half holds one spline, by spans, until a
// node covers one span (a leaf).  A tree borrows the curve: it must not change
// while the tree lives.

struct ag_cnode;
struct ag_curve;
struct ag_mmbox;
struct ag_spline;

// Consecutive pieces of a curve starting at bs: n spans from node (spans of
// positive length, a multiple knot being one boundary) or, with node null, n
// splines along the ring.  index is the place of bs in the curve, from 1.
struct ag_scv_set
{
    ag_spline* bs;
    ag_cnode* node;
    int n;
    int index;
    int refine = 1;  // a leaf's: 1 until its box was replaced by its Bezier span's tighter box
};

// A node owns its set, its box and its children; a child points at its parent
// until it is detached.
struct ag_scv_tree
{
    ag_scv_set* set;
    ag_mmbox* box;       // of the node's dimension
    ag_scv_tree* parent;
    ag_scv_tree* child0; // both null until the node is split
    ag_scv_tree* child1;
    int keep;            // set: ag_scv_tr_del never frees the node
};

// The root covering the whole curve: its splines, or the spans of its only
// spline; the box is a copy of the curve's.  Null for a curve without splines or
// when memory is refused.
ag_scv_tree* ag_scv_tr_init(ag_curve* crv);

// Splits the node once and hands out its halves (a node split before gives the
// children it has): a set of splines into (n + 1) / 2 and the rest, a set of
// spans likewise by spans.  A half of one spline becomes the set of that
// spline's spans.  Each half's box (dimension dim) holds the control points of
// its part, in Euclidean coordinates.  Returns 1 with *status 1 and children[0]
// the node itself for a leaf (a set of at most one span), 0 with *status 2 and
// both halves, or -1 with *status 0 and nothing changed for a null argument, a
// dim that is not the curve's, a set that runs past its curve or refused memory.
int ag_scv_tr_spl(ag_scv_tree* node, int* status, ag_scv_tree* children[2], int dim);

// Frees the node with its subtrees, each child detached first; a kept node,
// or one that still has a parent, stays whole (a kept child is detached and
// stays).  Nothing for null.
void ag_scv_tr_del(ag_scv_tree* node, int dim);
