#pragma once

// Questions about a surface's net that other routines ask before they choose a
// road: non-empty spans, clamped ends, collapsed edges, flatness, the
// parallelogram and the single bi-Bezier patch.  Edges are numbered as in
// agSurface.h (AG_EDGE_VMIN ..).  Every question answers 0 for a missing
// surface or an edge number outside 0..3.

struct ag_surface;

// Spans of non-zero length in u (v): the span count when below 2, else the
// changes of knot double from node0 on.
int ag_n_spu_in_srf(ag_surface* srf);
int ag_n_spv_in_srf(ag_surface* srf);

// 1 when both u (v) end knots have the full multiplicity mu (mv); a degree of 1
// always has them.
int ag_q_srf_mek_u(ag_surface* srf);
int ag_q_srf_mek_v(ag_surface* srf);
// The multiplicity of the domain's end knot on the edge (at least 1).
int ag_srf_mek_mult(ag_surface* srf, int edge);

// 1 when the edge is collapsed to a point: by the pole flags alone when either
// is set (an edge of the other direction is then not collapsed), else when the
// end knot has full multiplicity and every control point of the edge lies
// within rounding of the box's size (AG_tol_dist without a valid box) of the
// edge's first one.
int ag_q_srf_sing(ag_surface* srf, int edge);
// 1 when an edge that is not marked collapsed has two neighbouring control
// points within tol of each other (or a homogeneous point of weight at most
// AG_tol_mach); ag_q_srf_sing_e takes rounding of the box's size, AG_tol_dist
// without a valid box.
int ag_q_srf_sing_e(ag_surface* srf, int edge);
int ag_q_srf_sing_eps(ag_surface* srf, int edge, double tol);

// 1 when every control point lies within tol of the tangent plane at the middle
// of the domain, whose point and unit normal go to P and N; 0 also for a
// procedural surface or when the normal cannot be had.
int ag_q_srf_plnr(ag_surface* srf, double* P, double* N, double tol);
// 1 when every control point lies within tol of the plane through P with unit
// normal N; *distance (when given) receives the last distance measured.
int ag_q_srf_on_pln(ag_surface* srf, const double* P, const double* N, double tol, double* distance);

// 1 when the four control points of a bilinear patch form a parallelogram: the
// squared lengths of opposite sides agree within AG_tol_dist.
int ag_q_pln_prll(ag_surface* srf);
// 1 when the surface is one bi-Bezier patch: one span each way, and type
// AG_BEZIER01 or clamped ends (the power forms are not).
int ag_q_biBez(ag_surface* srf);
