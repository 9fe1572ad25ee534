#pragma once

// The surface class (AG_SURFACE, record ag_surface in agSurfaceRecords.h): a
// tensor-product B-spline or power-form surface of degrees mu, mv with nu by nv
// spans, stored as a net of linked nodes.
//
// The net is a full grid of nu + 2mu - 1 columns by nv + 2mv - 1 rows.
// Counting from node0 (column 0, row 0), columns run from 1 - mu to nu + mu - 1
// and rows from 1 - mv to nv + mv - 1; column i carries the u knot t(i), row j
// the v knot s(j), and every node of a column (row) points at the column's
// (row's) one knot double.  A multiple knot is a run of columns (rows) sharing
// one double: multiplicities never exceed the degree, and distinct consecutive
// knots differ by more than AG_tol_knot.  The nodes at column and row 0 or above
// hold the (nu + mu) by (nv + mv) control points; the mu - 1 columns left of
// node0 and the mv - 1 rows below it hold knots only.  noden sits at column nu,
// row nv; the domain is [t(0), t(nu)] x [s(0), s(nu)].  Span k in u is
// [t(k), t(k + 1)] and uses the control columns k .. k + mu.
//
// Control points: dim coordinates, then the weight when either rational flag is
// set; with a flag of -1 the coordinates are stored multiplied by the weight.
// A closed or periodic direction (form 1 or 2) is evaluated periodically.
// The pole flags mark collapsed edges: 1 the start edge of the direction, 2 the
// end edge, 3 both.

#include "agSurfaceRecords.h"

struct ag_class_record;
struct ag_spline;

// Surface type codes (stype).  The power and Bezier forms share the spline's
// codes (AG_POWER 101, AG_POWER01 102, AG_BEZIER 103, AG_BEZIER01 104,
// AG_POWER_STD 105, agSpline.h).
enum
{
    AG_SRF_GENERAL = 0,
    AG_SRF_PLANE = 1,
    AG_SRF_CYLINDER = 2,
    AG_SRF_CONE = 3,
    AG_SRF_SPHERE = 4,
    AG_SRF_TORUS = 5,
    AG_SRF_REVOLUTION = 6,
    AG_SRF_TAB_CYL = 7,
    AG_SRF_RULED = 8,
    AG_SRF_GEN_QUAD = 9,
    AG_SRF_C2_CUBIC = 10,
    AG_SRF_PLNQUAD = 21,  // planar bilinear quadrilateral that is no parallelogram
    AG_SRF_TRISRF = 30,
};
// The print form's name of a type code: "nothing special", "PLANE", ...,
// "?UNKNOWN?" for a code without one.
const char* AGI_srf_type_name(int stype);

// The edges of the parameter rectangle, counter-clockwise from the bottom.
enum agSurfaceEdge
{
    AG_EDGE_VMIN = 0,  // v = vmin
    AG_EDGE_UMAX = 1,  // u = umax
    AG_EDGE_VMAX = 2,  // v = vmax
    AG_EDGE_UMIN = 3,  // u = umin
};

// A spline with the surface's structure in u (v): degree, span count, rational
// flag, form and a copy of the knots with their sharing, of dimension dim (the
// surface's for 0); the control points are left for the caller.  Null for a
// missing surface or net, a negative dim, or when memory is refused.
ag_spline* ag_bld_bs_srf_u(ag_surface* srf, int dim);
ag_spline* ag_bld_bs_srf_v(ag_surface* srf, int dim);

// Displays the surface by its iso-parameter curves (ag_display_pob2), then the
// four boundary curves u = umin, v = vmin, u = umax, v = vmax one at a time,
// each deleted after use: the first display's result, or -1 when the domain
// cannot be read or a boundary curve could not be displayed.
int ag_display_srf(ag_surface* srf);

// Registers the class with its slots: the ones of this file (creation and
// deletion, size, the box, dimension, domain, the point test, the closest
// point, the parameter position, span counts and knot values, iso-curves and
// display), the transforms (agSurfaceTransforms.h), evaluation (agSurfaceEval.h),
// check and compare (agSurfaceCheck.h), the print and stream forms
// (agSurfaceStream.h) and the copy (agSurfaceKnots.h).
void ag__register_SURFACE_ID(ag_class_record** table);
