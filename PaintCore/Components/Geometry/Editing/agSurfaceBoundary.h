#pragma once

// The boundary of a face that covers a whole surface.  It stands above the
// record builders (agBuild.h), since it takes the edge curves of the surface and
// reverses the parameter-plane curve of a seam.

struct ag_boundary;
struct ag_surface;

// The outer boundary of the surface's whole parameter rectangle: four trimming
// edges, with their 3-D curves when with_edges is set; null without a surface.
ag_boundary* ag_bld_srf_bnd(ag_surface* srf, int with_edges);
