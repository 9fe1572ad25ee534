#pragma once

// The subdivision tree of one bi-Bezier patch, as the point test of a patch
// (agPointOnPatch.h) descends it: each node holds a sub-patch over a box of
// the patch's parameters and a thickened rectangle that holds the sub-patch's
// control points, with how far the net strays from the plane through its
// corners.  Nodes are split into four on demand and stay attached to their
// parents, so that later searches reuse the subdivisions.
//
// This stands in for the patch record's own tree with its normal cakes, which
// the span and patch kernels bring; it answers the same questions.

struct ag_surface;

struct ag_sp2_tree
{
    double umin, umax, vmin, vmax;
    int refs;                  // references taken by searches in progress
    ag_sp2_tree* parent;
    ag_sp2_tree* child[4];     // owned; null until split
    ag_surface* patch;         // owned: the sub-patch, parametrised over the box
    // The thickened rectangle: corner O, unit directions U and V in its plane
    // and N across it, its widths along U and V, its half thickness, and the
    // largest distance of a control point from the bilinear patch of the
    // corners over the larger width (0 for a plane quadrilateral).
    double O[3], U[3], V[3], N[3];
    double widthU, widthV, thickness, flatness;
};

// The root over a bi-Bezier patch of dimension 3 (a copy of it is kept); null
// for another shape or when memory is refused.
ag_sp2_tree* ag_sp2_tr_init(ag_surface* patch);
// Splits the node into four at the middle of its box, (low u, low v), (high u,
// low v), (low u, high v), (high u, high v); a node split before keeps its
// children.  0, or -1 when memory is refused (nothing kept).
int ag_sp2_spl(ag_sp2_tree* node);
// Frees the node and its subtree when nothing references it and it has no
// parent; nulls *node then.
void ag_db_sp2_tr(ag_sp2_tree** node);
// 1 when P (3 values) lies within eps of the thickened rectangle: its squared
// distance from the rectangle at most (eps + thickness)^2; a and b receive
// P's coordinates along U and V, kept within the widths.  Else 0.
int ag_q_pt_on_sp2(const ag_sp2_tree* node, const double* P, double eps, double* a, double* b);
