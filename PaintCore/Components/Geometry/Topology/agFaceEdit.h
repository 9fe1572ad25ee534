#pragma once

// Whole-face and whole-shell edits: a face over a surface and a shell around a
// face, the normal flip of a shell, the exchange of u and v on a face, the
// normal form of a face's edge parameters, and the continuity flag gcon of
// trimming edges.  A null argument does nothing (or gives null, or -1).

#include "agTopologyRecords.h"

// A face over the whole surface, which it takes over (not copied): its end
// knots are made of full multiplicity first, a periodic form becoming closed.
ag_face* ag_face_srf(ag_surface* srf);
// A new shell, without owner, holding the face's ring; its outer flag is then
// decided (agShellOuter.h).
ag_shell* ag_sh_face(ag_face* face);

// Reverses every face's normal and negates the shell's outer flag.
void ag_sh_flipnrm(ag_shell* sh);
// Exchanges u and v on the face: the surface is transposed and every boundary
// ring reversed, so the outer boundary stays counter-clockwise.  This reverses
// the face's orientation: a face in a shell toggles flipnorm, or its twins run
// the same way.  Every gcon of the face and its twins is reset.
void ag_face_trns(ag_face* face);
// Prepares the pedges for tessellation, then makes every 3-D curve start at 0
// (a trimming edge without twin is turned to run along its curve) and every
// pedge start at 0 when it runs along its curve, end at 0 when against.
// Stops when *err is set.
void ag_face_re_par(ag_face* face, int* err);

// Resets gcon to -1: kind 2 everywhere but where it is -2, kind 1 on trimming
// edges without twin, any other kind on every trimming edge and its twin.
void ag_reset_face_gcon(ag_face* face, int kind);
// The continuity across the trimming edge, stored in it and its twin: 1 when
// the faces' normals agree at both ends and the middle of the 3-D curve, 0 when
// they do not, -1 when it cannot be told.  A known gcon is returned as it is.
int ag_gcon_of_te(ag_tedge* te, int* err);
