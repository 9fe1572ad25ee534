#pragma once

// What the face and shell entries need of the topology code: faces over
// surfaces, shells of faces, and joining faces and shells along shared edges.
// Their definitions in agShellJoin.cpp are placeholders that fail (no object,
// nothing joined), until the topology code brings its own; the edge curve of a
// trimming edge is read from the records as it is.

struct ag_face;
struct ag_shell;
struct ag_surface;
struct ag_curve;
struct ag_tedge;

// A face over the surface bounded by its parameter rectangle; null on failure.
ag_face* ag_face_srf(ag_surface* srf);
// A new shell holding the face; null on failure.
ag_shell* ag_sh_face(ag_face* face);
// Joins the face into the shell along the edges they share (overlap mode,
// samples per edge, edge and point tolerances): the number of edges joined.
int ag_sh_join_face_e(ag_shell* sh, ag_face* face, int overlap, int samples, double edgeTol, double pointTol);
// Moves the faces of b into a along shared edges; *count the edges joined.
int ag_sh_join_sh(ag_shell* a, ag_shell* b, int* count, double tol);
// Reverses the face's normal, and every normal of the shell.
void ag_face_trns(ag_face* face);
void ag_sh_flipnrm(ag_shell* sh);

// The 3-D curve of a trimming edge: its own, else its twin's; null for none.
ag_curve* ag_edge_of_te(ag_tedge* te);
