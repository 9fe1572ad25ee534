#pragma once

// The 3-D image on a surface of a curve in the surface's parameter plane.

struct ag_curve;
struct ag_surface;

// A new 3-D curve along pcrv on srf: straight one-span pieces along u or v
// become the surface's iso-curves over the piece, parametrised like it; every
// other spline is fitted within tol.  A closed pcrv whose image ends near its
// start is closed exactly.  *warn: 0; 1 when a fit reported trouble; 2 when
// the result is open.  Null without a surface or parameter curve, or when a
// piece could not be made.
ag_curve* ag_crv_srf_xyz_uv(ag_surface* srf, ag_curve* pcrv, int* warn, double tol);
