#pragma once

// The span tree of a surface: a two-way tree over ranges of non-empty spans,
// each node with the box of the control points that govern its range, grown
// on demand as a subdivision search asks for children.  The tree points into
// the surface's net and must not outlive it or a change of its structure.

struct ag_mmbox;
struct ag_snode;
struct ag_surface;

// A range of spans: from the node that starts its first non-empty span, n_u by
// n_v non-empty spans.
struct spa_range
{
    ag_snode* start;
    int n_u;
    int n_v;
    int refine;  // 1 until a leaf's box was replaced by its Bezier patch's tighter box
};

struct spa_tree
{
    spa_range* range;   // owned
    ag_mmbox* box;      // owned
    int dim;            // the box's, the surface's dimension
    spa_tree* parent;
    spa_tree* child1;   // owned, with child2; made by the first split
    spa_tree* child2;
    int use_count;      // raised by the searches while they visit the node
};
using SPA_RANGE = spa_range;
using SPA_TREE = spa_tree;

// The root over the whole surface, with a copy of the surface's box; null for
// a surface without spans or box, or when memory is refused.
spa_tree* ag_spa_tr_init(ag_surface* srf);
// The node's children, made on the first call: the direction with more spans
// (u on ties) is halved, the first child taking (n + 1) / 2 of them.  A leaf
// (at most one span each way) answers 1 with *count 1 and itself in nodes[0];
// otherwise 0 with *count 2 and the children.  -1 when memory is refused or the
// net cannot be walked (no children are kept then).
int ag_spa_tr_spl(ag_surface* srf, spa_tree* node, int* count, spa_tree** nodes);
// Deletes a root that no search uses, with its subtree; nothing for a node that
// has a parent or is in use.  A child in use at that moment survives as a root
// of its own.  Nulls *node when the node is gone.
void ag_spa_tr_del(spa_tree** node);

// base plus the node steps along u (v) from start that pass k non-empty spans;
// base for k <= 0.
int ag_n_snd_in_spu(ag_snode* start, int k, int base);
int ag_n_snd_in_spv(ag_snode* start, int k, int base);
