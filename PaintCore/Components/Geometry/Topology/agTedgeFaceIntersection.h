#pragma once

// The intersection of one trimming edge with one face within a tolerance: the
// edge stands for its 3-D curve (its own or its twin's), or, when it is
// degenerate, for the point into which a collapsed side of its surface runs;
// the face for the part of its surface that its boundaries enclose.  The
// outer-shell test shoots a free straight edge along a face normal and counts
// these points.
//
// The answer is a circular list in increasing edge parameter; each point has
// kind 0 and a ring of face-side data whose side codes say how the edge
// passes the face on either side of the point: 0 nothing (the edge ends, or
// the stretch lies outside the face), 1 / -1 above / below the face (its
// normal flipped by flipnorm), 2 / -2 touching there or leaving the surface
// after an overlap, 3 on the face, 4 along the boundary edge bnd_te.

struct ag_face;
struct ag_tedge;
struct ag_tefxdp;

// *list receives the points (null for none; the caller frees it with
// ag_db_tefxdpl).  *status: 0; 1 a missing edge or face; for a degenerate
// edge 91 a face without surface, 92 a closest point or face classification
// that failed, 93 the pole branches failed; or a boundary pass's status.  *err
// the library's error cell: after an error in a called routine the answer is
// empty.  The tolerance is max(eps, AG_tol_dist).  The edge's e_tol is the
// same after the call as before, on every path.
void ag_x_te_face_eps(ag_tedge* te, ag_face* face, ag_tefxdp** list, int* status, int* err, double eps);
