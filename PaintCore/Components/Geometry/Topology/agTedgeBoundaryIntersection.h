#pragma once

// Where a trimming edge meets the boundary of a face: its 3-D edge against the
// 3-D edge of every boundary trimming edge of the face.  The trimming-edge/face
// intersection merges these points with the ones it finds inside the face.

struct ag_face;
struct ag_tedge;
struct ag_tefxdp;

// Into *list the circular list of meeting points in increasing t (null for
// none; the caller frees it with ag_db_tefxdpl), each of kind 1 with one
// datum naming the boundary edge met (bnd_te, bnd_t) and side codes 4 (the
// edges run together on that side) or 100 (not decided here).  eps is the
// curve-curve tolerance.  *list is left as it was when te has no 3-D edge.
// *status 0, or 2 after any failure, which also sets *err through ag_error;
// a failure returns no points and frees the ones made.
void ag_x_te_bnd_eps(ag_tedge* te, ag_face* face, ag_tefxdp** list, int* status, int* err, double eps);
