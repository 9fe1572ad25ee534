#pragma once

// The verified analytic type of a surface and its property record
// (agSurfaceProperties.h), kept on the surface's sub-structure list by kind
// (AG_SUB_SURFACE_PLANE .. AG_SUB_SURFACE_REVOLUTION, agSubStructure.h) once
// built.  Nothing refreshes a kept record when the net changes: whatever
// changes the net's structure clears the list.

#include "agSurfaceProperties.h"

struct ag_surface;

// A type code and the property record of that type.
struct ag_srf_props
{
    int type;
    union {
        ag_pln_props pln;  // AG_SRF_PLANE and AG_SRF_PLNQUAD
        ag_cyl_props cyl;
        ag_cne_props cne;
        ag_sph_props sph;
        ag_tor_props tor;
        ag_srv_props srv;
    };
};
using SRF_PROPS = ag_srf_props;

// The surface's type when its net has the shape its stype says: for a plane,
// plane quadrilateral, cylinder, cone, sphere, torus or surface of revolution
// the kept record is looked up, or built and kept; 0 when it cannot be built
// (nothing is kept, so the next call tries again).  A procedural surface is of
// type 0; any other code comes as stored.  0 for a missing surface.
int ag_get_srf_type(ag_surface* srf);
// The kept or newly built record of the surface's type (cast it by the type),
// or null for another type or when it cannot be built.  *error (when given)
// is set to 0.
void* ag_get_srf_pro(ag_surface* srf, int* error);
// Writes the type code and builds the record of that type into out, without
// keeping it: 1 when built, else 0.  A surface of revolution's views are then
// the caller's to free (ag_db_srv_views).
int ag_pro_srf(ag_surface* srf, ag_srf_props* out);
