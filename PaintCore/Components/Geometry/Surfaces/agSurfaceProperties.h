#pragma once

// What a surface of an analytic type (its stype: plane, cylinder, cone,
// sphere, torus, surface of revolution) is in closed form: centre, axis,
// radii and the side its normal points to, read off the control net and
// verified against the surface.  Distances, point tests and intersections of
// such surfaces use these instead of iterating on the spline.
//
// The circles are read from the net's rows or columns (agNetLineView.h), one
// to four circular spans each (a fifth fails the record), their conic data in
// `conics`; a record's circle is the one of the line's first span.  `orient`
// is +1 when the surface normal points away from the axis (or centre), -1
// when it points towards it.  Every record begins with the surface it was
// read from.

#include "agConic.h"
#include "agNetLineView.h"

struct ag_surface;

constexpr int AG_PRO_CONICS = 5;

struct ag_pln_props
{
    ag_surface* srf;
    int orient;         // +1 as built
    int parallelogram;  // 1 when opposite sides of the net are equal
    double point[3];
    double axis1[3];    // the net's sides from the first corner; zero for AG_SRF_PLNQUAD
    double axis2[3];
    double normal[3];
    double g11, g22, g12, gdet;  // axis products, gdet = g12^2 - g11 g22
};

struct ag_cyl_props
{
    ag_surface* srf;
    int kind;           // 1 the circles run along v, 2 along u
    int orient;
    int n_spans;
    double centre[3];   // of the first circle
    double centre2[3];  // centre plus the axis vector
    double axis[3];     // unit
    double radius;
    double length;      // of the axis vector
    ag_conic_props conics[AG_PRO_CONICS];
};

struct ag_cne_props
{
    ag_surface* srf;
    // Circles along u with the smaller at vmin (0) or at vmax (2); along v with
    // the smaller at umin (3) or at umax (1).
    int kind;
    int orient;
    int n_spans;
    double centre[3];   // of the smaller end circle, the apex when there is one
    double centre2[3];  // of the larger
    double axis[3];     // unit, from centre to centre2
    double radius;      // the smaller, 0 at an apex
    double radius2;
    double length;      // between the centres
    ag_conic_props conics[AG_PRO_CONICS];
};

struct ag_sph_props
{
    ag_surface* srf;
    int kind;           // 1 the u rows circle the axis and the v columns are meridians, 2 the other way
    int orient;
    int n_u_spans;
    int n_v_spans;
    double centre[3];
    double axis[3];
    double ref_dir[3];  // unit, across the axis towards the reference line of the net
    double u_centre[3];
    double v_centre[3];
    double radius;
    double u_radius;
    double v_radius;
    ag_conic_props u_conics[AG_PRO_CONICS];
    ag_conic_props v_conics[AG_PRO_CONICS];
};

struct ag_tor_props
{
    ag_surface* srf;
    int kind;           // 1 the u rows circle the axis, 2 the v columns do
    int orient;
    int n_u_spans;
    int n_v_spans;
    double centre[3];
    double axis[3];
    double major_radius;
    double minor_radius;
    double ref_dir[3];  // unit, from the centre towards the first tube circle
    double u_centre[3];
    double v_centre[3];
    double u_radius;
    double v_radius;
    ag_conic_props u_conics[AG_PRO_CONICS];
    ag_conic_props v_conics[AG_PRO_CONICS];
};

// A surface of revolution has no orientation of its own.  Its two views are
// the first row and column off any pole, each with a node array of its own:
// ag_db_srv_views frees them.
struct ag_srv_props
{
    ag_surface* srf;
    int kind;           // 1 the u rows are the circles of revolution, 2 the v columns are
    int n_spans;
    double centre[3];
    double axis[3];
    double ref_dir[3];
    double radius;
    ag_line_view u_view;
    ag_line_view v_view;
    ag_conic_props conics[AG_PRO_CONICS];
};

using PLN_PROPS = ag_pln_props;
using CYL_PROPS = ag_cyl_props;
using CNE_PROPS = ag_cne_props;
using SPH_PROPS = ag_sph_props;
using TOR_PROPS = ag_tor_props;
using SRV_PROPS = ag_srv_props;

// The builders: 1 with the record filled, 0 (the record partly filled) when
// the surface does not have the type's shape within the tolerances, or is
// missing, not 3-D or procedural.  Each but the surface of revolution's checks
// the surface's point and normal at the middle of its domain against the
// record.
int ag_set_pro_pln(ag_surface* srf, ag_pln_props* pro);
int ag_set_pro_cyl(ag_surface* srf, ag_cyl_props* pro);
int ag_set_pro_cne(ag_surface* srf, ag_cne_props* pro);
int ag_set_pro_sph(ag_surface* srf, ag_sph_props* pro);
int ag_set_pro_tor(ag_surface* srf, ag_tor_props* pro);
// On success the views' node arrays are the caller's; on failure they are
// freed.
int ag_set_pro_srv(ag_surface* srf, ag_srv_props* pro);

// Frees the node arrays of a surface of revolution's views and nulls them.
void ag_db_srv_views(ag_srv_props* pro);
// The sub-structure store's release of a surface-of-revolution record (kind
// AG_SUB_SURFACE_REVOLUTION) of `size` bytes: the views' node arrays, then the
// record; *data nulled.
void ag_db_srf_rev_pro(void** data, int size);
