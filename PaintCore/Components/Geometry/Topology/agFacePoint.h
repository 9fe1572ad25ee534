#pragma once

// Points against trimmed faces: whether a parameter point is inside a face
// (by the parity of an upward ray's crossings with each boundary), a point
// surely inside a face, and how a point of the face stands against the
// nearest trimming edge in 3-D.

struct ag_boundary;
struct ag_face;
struct ag_tedge;

// ag_bnd_active(face->ob, ...).
int ag_q_f_uv_act(ag_face* face, int* doubt, double u, double v);
// 1 when (u, v) lies inside the face whose boundary ring starts at bnd (the
// outer boundary, then the holes), 0 when not, negative when undecided (the
// point lies on a boundary).  A null ring admits every point.  *doubt is 0,
// or 1 when a ray met trouble.
int ag_bnd_active(ag_boundary* bnd, int* doubt, double u, double v);
// (u, v) against the one boundary of te: 1 inside what the boundary admits
// (outer 1: its inside; outer 0, a hole: its outside), 0 not, negative
// undecided.  Trouble sets *doubt to 1; nothing clears it.
int ag_q_uv_bnd(ag_tedge* te, int outer, int* doubt, double u, double v);

// A point surely inside the face, on the longest inside stretch of lines
// u = const (then v = const) spread over the outer boundary's box: 1 with u
// and v, or 0 when no stretch of squared length tol was found.  *doubt is 0,
// or 1 when a line met trouble.
int ag_uv_f_act(ag_face* face, double* u, double* v, int* doubt, double tol);

// How the face's point at uv stands against its nearest trimming edge, by
// the signed 3-D distance (positive on the face's side) to that edge's
// nearest point, with tol the band of "on the boundary" and eps a rounding
// band that grows with the face's size:
//   -4  the surface cannot be evaluated at uv (nothing else written);
//   -3 / 3  outside / inside, no edge within reach (ray parity), dist -1 / 1;
//   -2  distance below -tol, dist -1;   -1  in [-tol, -eps), dist the distance;
//    1  in [-eps, tol], dist the distance;   2  above tol, dist 1;
//    4  no edge within reach and the parity undecided, dist 0.
// point, te, t (3-D edge parameter) and tp (pedge parameter) describe the
// nearest boundary point.  *warn: 0; 1 the parity was undecided; 2 some
// edge's candidate failed and was dropped; 3 the parity met trouble (a later
// cause overwrites an earlier one).  *err receives the errors raised (4336).
void ag_act_pt_face(ag_face* face, const double* uv, int* status, double* point, ag_tedge** te, double* t, double tol,
                    double* tp, double* dist, int* warn, int* err);
