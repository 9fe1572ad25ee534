#pragma once

// What the joining entries need of the topology code: joining faces and shells
// along shared edges.  Their definitions in agShellJoin.cpp are placeholders
// that fail (nothing joined), until the topology code brings its own.

struct ag_face;
struct ag_shell;

// Joins the face into the shell along the edges they share (overlap mode,
// samples per edge, edge and point tolerances): the number of edges joined.
int ag_sh_join_face_e(ag_shell* sh, ag_face* face, int overlap, int samples, double edgeTol, double pointTol);
// Moves the faces of b into a along shared edges; *count the edges joined.
int ag_sh_join_sh(ag_shell* a, ag_shell* b, int* count, double tol);
