#pragma once

// Sewing faces into shells: which faces are offered to the face-face join, in
// which orientation, and how the rings change afterwards; and how a trimming
// edge's geometry is defined.

#include "agTopologyRecords.h"

// Joins b into a along their free edges, within max(AG_tol_dist, tol): the
// number of trimming-edge pairs joined.  When positive, b's faces have moved
// into a and b is left empty, still the caller's.  *err is set to 0.
int ag_sh_join_sh(ag_shell* a, ag_shell* b, int* err, double tol);
// Joins the face into the shell, first turning it (flipnorm) to the
// orientation that matches more of the shell's edges.  The sum of the face
// join's results; the face is in the shell exactly when its owner is the shell.
// An empty shell takes the face and gives -1.  opt_a and opt_b are the face
// join's options, which the present face join does not take.  *err is set to 0.
int ag_sh_join_face_e(ag_shell* shell, ag_face* face, int opt_a, int opt_b, int* err, double tol1, double tol2);

// How the trimming edge's geometry is defined: 1 by its exact 3-D curve, 2 by
// its exact pedge, 3 by its twin's exact pedge, 4 by the curve within its
// tolerance, 5 by the curve alone (no face), 6 as where the two faces'
// surfaces meet at a crease.
int ag_def_tedge(ag_tedge* te);
