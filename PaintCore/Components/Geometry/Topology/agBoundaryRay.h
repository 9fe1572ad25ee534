#pragma once

// Where axis-parallel lines of the parameter plane meet a face's boundaries:
// the upward half-line from a point against one trimming edge (a parity
// count), and the full lines u = const and v = const against every boundary
// of a ring, as sorted crossing values.  Pedges are taken as monotone in u and
// in v spline by spline, as the tessellation preparation leaves them.

#include "agTopologyRecords.h"

struct ag_cp_list;
struct ag_spline;

// The crossings of {(u, w): w > v} with te's pedge, or -1 when (u, v) lies on
// it.  *doubt is 0, or 1, 2 or 3 when some spline could not be handled (it
// then counts 0).
int ag_x_bnd_ray(ag_tedge* te, int* doubt, double u, double v);

// The line u = const against every boundary of the ring from bnd: crossing
// values (v) go into *crossings, sorted, so that they bound the line's
// stretches inside the face in pairs; the ends of boundary pieces lying on the
// line, and points where the boundary touches it, go into *edges in pairs.  A
// null list address is a list not wanted.  Values are clamped into the face
// surface's v range.  *doubt is 0, or 1 when some spline could not be handled.
// The _eps form stops (1) as soon as a value within eps of stop is recorded.
int ag_x_bnd_rayu(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double u);
int ag_x_bnd_rayu_eps(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double u,
                      double eps, double stop);
// The same for the line v = const, with u values.
int ag_x_bnd_rayv(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double v);
int ag_x_bnd_rayv_eps(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double v,
                      double eps, double stop);

// 1 when the (monotone) spline crosses the line u = const, with the crossing's
// v and spline parameter t; else 0.  *doubt is 0, or 2 when the crossing
// cannot be solved (a leg along the line, or not exactly one root).
int ag_x_bs_rayu_v(ag_spline* bs, double* v, double* t, int* doubt, double u);
int ag_x_bs_rayv_u(ag_spline* bs, double* u, double* t, int* doubt, double v);

// Records what happens where the line u = a passes through the end point of
// the spline bs of te's pedge: a crossing, a touch, or a piece along the line.
// 1 when a recorded value lies within eps of stop.
int ag_x_bs_rayu_e(ag_spline* bs, ag_tedge* te, ag_cp_list** crossings, ag_cp_list** edges, double a, double eps,
                   double stop);
int ag_x_bs_rayv_e(ag_spline* bs, ag_tedge* te, ag_cp_list** crossings, ag_cp_list** edges, double a, double eps,
                   double stop);
