#pragma once

// The point of a surface nearest a 3-D point through a quadtree over its spans
// that a caller may keep between queries.  Each node holds the box of its
// region's control points (of the exact Bezier patch for a single span) and,
// per query, the distance from P to that box (a lower bound) and to its
// farthest corner (an upper bound).  Regions whose lower bound passes the best
// distance so far are dropped; the single spans that survive are solved by a
// grid start and a bounded Newton iteration in parameter space with line
// searches, kept inside the span's parameter box by an active set.
//
// Distances here are plain lengths, except f = |S - P|^2 of the iteration.
// Nodes are split lazily, where the search goes; the boxes depend only on the
// surface, so a tree is rebuilt (reuse_tree 0) after the surface changes.

struct ag_snode;
struct ag_surface;

struct AS_ST
{
    double bmin[3], bmax[3];
    double dmin, dmax;
    double uvbox[4];   // a leaf's (umin, vmin, umax, vmax); zero elsewhere
    int kind;          // 2 leaf; -1 not split; 0 split, not fully; 1 split fully; -2 empty
    int bez;           // a leaf's box: -1 of its Bezier patch, 1 of its control points
    int state;         // 0 fresh, 1 candidate, 2 chosen, 3 improved the answer, -1 dropped
    int nu, nv;        // spans of the region
    ag_snode* corner;  // the net node starting the region
    AS_ST* parent;
    AS_ST* child[4];   // (low u, low v), (high u, low v), (high u, high v), (low u, high v)
};

// The iteration's data at a trial point: point, first derivatives, unit
// normal, the gradient of f and f itself.
struct AS_LEAF
{
    double S[3], Su[3], Sv[3], N[3];
    double g[2];
    double f;
};

// The search: 1 when a point nearer than *bound was found, with *bound and uv
// updated.  Without keep_bound the bound is the search's own (the caller's value
// is ignored); with it, only points nearer than the caller's bound count.  With
// reuse_tree and a tree in *tree, that tree is searched again; otherwise any
// tree there is freed and a new one built.  0 when P is
// not finite, when nothing was found, or when memory for a node is refused
// (the tree in *tree is still whole for as_db_st).
int as_clsp_srf_tree(ag_surface* srf, const double* P, double* bound, AS_ST** tree, int keep_bound, int reuse_tree,
                     double* uv);

// Frees the whole tree and clears the pointer.
void as_db_st(AS_ST** tree);

// The tree's steps, in the order of a query.  Pruning counts a node as beyond
// the bound when dmin >= 1.000001 x bound, so that ties are not split again.
// as_st_init and as_st_bld give 0, or -1 when memory for a node is refused.
int as_st_init(AS_ST** tree, ag_surface* srf, const double* P, double* bound, int keep_bound, int reuse_tree);
int as_st_bld(AS_ST** slot, AS_ST* parent, ag_surface* srf, int nu, int nv, ag_snode* corner);
void as_st_dist(AS_ST* node, const double* P);
void as_st_reset(AS_ST* node);
// Re-bounds a kept tree for a new point: 1 when some child is a candidate.
int as_st_prune(AS_ST* node, const double* P, double* bound);
// Best-first splitting on box bounds: 1 when the node keeps a live child, -1
// when memory for a node is refused.
int as_st_expand(AS_ST* node, ag_surface* srf, const double* P, double* bound);
void as_st_mark(AS_ST* node, double* bound);
// The exact search in the chosen leaves: 1 when this subtree improved *bound.
int as_st_clsp_walk(ag_surface* srf, AS_ST* node, const double* P, int udeg, int vdeg, double* bound, double* uv);

// The leaf solver on the parameter box (umin, vmin, umax, vmax) of one span of
// degrees a and b: 1 with (u, v) and the distance, 0 for no answer.
int as_clsp_bisp(ag_surface* srf, const double* box, const double* P, int a, int b, double* u, double* v, double* d);
// The Newton iteration from (u, v) on f, at most 40 passes; c divides the
// first march step.  1 converged, 0 not in 40 passes (d untouched), -1 the
// start could not be evaluated.
int as_clsp_bisp_it(ag_surface* srf, const double* box, const double* P, double* u, double* v, int c, double* d);
// A march from (u, v) along the unit direction: 1 hit P, 0 moved, -1 did not
// move or failed.
int as_clsp_dir_march(double* u, double* v, const double* P, ag_surface* srf, const double* box, double* dir,
                      AS_LEAF* data, int c);
// A march along the ray with a growing bracket, first step h: 3 hit P, 2
// stopped at the box's edge, 1 a minimum or flat, -1 failure or uphill start.
int as_clsp_pspace_ray(double* u, double* v, double* dir, const double* P, ag_surface* srf, const double* box,
                       double h, AS_LEAF* data);
// The cubic line search on the bracket [lo, hi] of the ray from (u, v), which
// is moved to the answer, whose data go to *loData: 1 or 3 done, -1 no
// bracket, -2 an evaluation failed.
int as_clsp_ray_min(double* u, double* v, const double* dir, const double* P, ag_surface* srf, AS_LEAF* loData,
                    double lo, double hi, double loSlope, double hiSlope, AS_LEAF* hiData);
// One trial at t = c (or c lo + (1 - c) hi when fractional) that narrows the
// bracket: 3 hit P or 1 a flat slope (both with lo = hi = t), 1 also for a
// bracket narrowed below AG_tol_machsqrt, 0 narrowed, -1 downhill yet higher
// than lo (taken as hi), -2 the evaluation failed.
int as_clsp_ray_step(const double* dir, const double* P, ag_surface* srf, int fractional, double* lo, double* hi,
                     double u0, double v0, double c, double* loSlope, double* hiSlope, AS_LEAF* loData,
                     AS_LEAF* hiData, int* hitHigh);
