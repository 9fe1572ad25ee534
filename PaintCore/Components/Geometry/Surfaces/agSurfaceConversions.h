#pragma once

// Conversions of a surface's span or patch between representations: one span
// as a bi-Bezier patch, Bezier and power (monomial) form, and the three
// storages of control points: polynomial, real coordinates with a weight
// (rational flag 1) and homogeneous (flag -1, coordinates times the weight).

struct ag_surface;

// The span whose lower left node is the surface's node as a bi-Bezier patch
// over the span's knots: into `patch` (which must have the surface's degrees
// and dim) or a new one.  The patch takes the surface's rational storage, its
// type, and the forms of directions of one span; its pole flags say which of
// the surface's collapsed edges it touches.  *error: 0, or 1 for a missing
// surface or node, a dim below 1, or a net short of the span's points (null
// then), 2 when a procedural definition cannot be copied.  An empty span gives
// null with error 0.  The surface is only read.
ag_surface* ag_srf_sp_to_Bez(ag_surface* srf, ag_surface* patch, int* error);

// Storage changes, in place; each marks the box invalid.  To real coordinates
// (flags -1 become 1; points of weight 0 or 1 are left as they are) and to
// homogeneous ones (1 becomes -1; points of weight 1 left).  ag_srf_to_rat gives
// a polynomial surface weights of 1 (flags 1): 0, or -1 when memory is refused
// (nothing changed).
void ag_srf_to_real(ag_surface* srf);
void ag_srf_to_hom(ag_surface* srf);
int ag_srf_to_rat(ag_surface* srf);

// A bi-Bezier patch in power form over [0, 1] x [0, 1]: the point (i, j) becomes
// the coefficient of s^i t^j, the type AG_POWER01 for AG_BEZIER01 patches, else
// AG_POWER.  A rational patch is turned into homogeneous coefficients, and its
// flags say so (-1).  Null for a missing patch or one that cannot be walked.
ag_surface* ag_srf_Bez_to_pow(ag_surface* patch);
// And back: type AG_BEZIER, flags and box as they are.  0, or -1 as above.
int ag_srf_pow_to_Bez(ag_surface* patch);
