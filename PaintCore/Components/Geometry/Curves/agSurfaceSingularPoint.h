#pragma once

// Whether a parameter pair lies on a collapsed edge of a surface (its pole
// flags, agSurfaceRecords.h), where Su x Sv vanishes and the normal is a limit.
// It lives beside the normal entries, which ask it before trusting a cross
// product, and reads only the surface's record.

struct ag_ob;
struct ag_surface;

// Flags of the four edges in the order of agSurfaceEdge (v = vmin, u = umax,
// v = vmax, u = umin): 1 when (uv[0], uv[1]) lies within AG_tol_knot of that
// edge and the edge is collapsed.  A closed direction's two edges are one
// seam, so either sets both.  1 when any flag is set, else 0.  A surface
// without poles (or a missing one) answers 0 and leaves the flags as they are.
int ag_q_srf_singular_pt(ag_surface* srf, const double* uv, int* flags);
// The same for a surface object or for the surface of a face; 0 (flags left)
// for any other object.
int ag_q_ob_singular_pt(ag_ob* ob, int* flags, double u, double v);
