#pragma once

// Newton iterations that refine a good start into the nearest points of a
// trimming edge and a point, of two trimming edges, of a trimming edge and a
// surface, and into the point where a trimming edge runs tangent to a surface
// at extreme distance; and the search along a pedge for the parameter whose
// surface point is nearest a 3-D point.  Trimming edges are evaluated at
// parameters of their 3-D edge (ag_eval_te).  "Step" is the sum of the
// absolute parameter changes of one update; a clamp flag is -1 at the low
// end of a range, 1 at the high end, 0 inside.

struct ag_surface;
struct ag_tedge;

// Nearest point of te to P from *t within range[0 .. 1]: 1 converged or
// stopped at an end of the range, 0 not (also on an evaluation error, which
// *err holds).  Q receives te's point at the last evaluated parameter.
int ag_md_pt_te_it(const double* P, ag_tedge* te, int max_iter, const double* range, double* t, double* Q,
                   int* err);

// Refines *t1 and *t2 towards the nearest points of the two trimming edges
// (at most ten updates, each parameter kept in its edge's domain); Q1 and Q2
// (optional) receive the points.  Always 0; an evaluation error ends the
// refinement with *err set.
int ag_md_te_te_it(ag_tedge* te1, ag_tedge* te2, double* t1, double* t2, double* Q1, double* Q2, int* err);

// Nearest points of te and srf from (t, u, v) within the ranges: 1 converged,
// -1 stopped at the end of a range (the point on the other side then lies
// over the clamped one), 0 not converged or singular.  Q and S receive the
// points.
int ag_md_te_srf_it(ag_tedge* te, ag_surface* srf, int max_iter, const double* trange, const double* urange,
                    const double* vrange, double* t, double* u, double* v, double* Q, double* S, int* err);
// The same for a point where te's tangent lies in the surface's tangent
// plane, at a distance extreme along the edge.
int ag_ext_te_srf_it(ag_tedge* te, ag_surface* srf, int max_iter, const double* trange, const double* urange,
                     const double* vrange, double* t, double* u, double* v, double* Q, double* S, int* err);

// The pedge parameter of te whose point on te's face surface is nearest P,
// searched from *tp (a parameter of the 3-D edge, negated first when te runs
// against it, unless given_on_pedge is set): 1 with *tp and the pedge point
// uv (2 doubles), else 0 with both unchanged.
int ag_md_pebs_pt_it(const double* P, ag_tedge* te, double* tp, double* uv, int given_on_pedge);
