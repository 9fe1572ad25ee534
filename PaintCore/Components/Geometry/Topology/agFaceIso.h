#pragma once

// Iso-parameter curves of a trimmed face: the line of constant u (or v) on the
// face's surface, cut to the pieces that lie inside the face's boundary.

struct ag_curve;
struct ag_face;
struct ag_surface;

// A new curve of the surface's dimension with one spline per piece of the line
// of constant u inside the face (each running in v over its piece, of the
// surface's v degree), or null when the line misses the face, the boundary
// cannot be cut (*error then holds the intersection's code) or memory is
// refused.  ag_crv_vface is the same with u and v exchanged.
ag_curve* ag_crv_uface(ag_surface* srf, ag_face* face, int* error, double u);
ag_curve* ag_crv_vface(ag_surface* srf, ag_face* face, int* error, double v);
