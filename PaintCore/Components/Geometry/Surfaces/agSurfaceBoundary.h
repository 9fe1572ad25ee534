#pragma once

// The boundary of a face that covers a whole surface, made of the surface's
// edge curves (agIsoCurves.h); the far edge of a closed direction is the seam
// twin of its near edge, its parameter-plane curve reversed.  A trimming edge
// made without a 3-D curve says revedge 0 all the same: the flag is 0 or 1, and
// the check and the stream refuse anything else.

struct ag_boundary;
struct ag_surface;

// The outer boundary of the surface's whole parameter rectangle: four trimming
// edges, with their 3-D curves when with_edges is set; null without a surface.
ag_boundary* ag_bld_srf_bnd(ag_surface* srf, int with_edges);
