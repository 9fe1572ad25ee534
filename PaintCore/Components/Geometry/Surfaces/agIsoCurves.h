#pragma once

// Curves taken from a surface: the iso-parameter curve at a fixed u or v, the
// four edge curves in space and in the parameter plane, the iso-curves of a
// power-form patch, and two array routines that evaluate one span of a surface
// along one direction.  Edges are numbered as in agSurface.h (AG_EDGE_VMIN ..).
// Curves returned belong to the caller.

struct ag_curve;
struct ag_snode;
struct ag_spline;
struct ag_surface;

// The curve along v at the fixed u (along u at the fixed v): of the other
// direction's degree, spans, knots and rational flag, into bs when given (it
// must have that shape already) or a new spline.  A parameter within
// AG_tol_knot of a knot is moved onto it; at a knot of full multiplicity the
// curve is a row of control points.  A closed direction takes the parameter
// into its domain by whole periods; beyond the domain by more than AG_tol_knot
// the result is null, as for a missing surface or a parameter that is not
// finite.  Homogeneous surfaces are combined as such.  The surface's node moves.
ag_spline* ag_bs_srf_u(ag_surface* srf, ag_spline* bs, double u);
ag_spline* ag_bs_srf_v(ag_surface* srf, ag_spline* bs, double v);
// Both, by the fixed direction: 0 a fixed u, 1 a fixed v.
ag_spline* ag_bs_srf_u_v(int fixedV, ag_surface* srf, ag_spline* bs, double x);

// The array routines work on points of four doubles each (x, y, z, w), so a
// point has at most four stored values: 0, or -1 for a dim above 4 (above 3
// when rational), a negative degree or a missing node or point.
// Loads the degree + 1 control points from `start` along u (alongU set) or v
// into coef: point i into slot i (forward) or slot degree - i; a rational
// point goes in homogeneous form, its weight in the fourth value.
int ag_ld_uv_coef(int degree, ag_snode* start, int forward, int rational, int alongU, double* coef, int dim);
// De Boor's triangle on such points at x: t holds the knots indexed from the
// span's start (t[0]; t[1 - degree] .. t[degree] are read), and the last
// `skip` levels are left out (x's multiplicity as a knot).  P receives the dim
// coordinates, divided by the weight (unless it is 0) and followed by it when
// rational.  The points are worked on in place.
int ag_eval_sp_ary(int skip, const double* t, double* coef, int degree, int rational, double* P, double x, int dim);

// The iso-curve of a power-form patch (AG_POWER or AG_POWER01) at u (v): one
// power-form span of the same type over the other direction's domain, into bs
// (which gets the type) or a span from the store.  Null for a missing patch.
ag_spline* ag_bs_pow_u(ag_surface* srf, ag_spline* bs, double u);
ag_spline* ag_bs_pow_v(ag_surface* srf, ag_spline* bs, double v);

// The straight line of the edge in the parameter plane, as a 2-D spline of type
// AG_BS_LINE and one span, with its box; edges AG_EDGE_VMAX and AG_EDGE_UMIN
// run backwards (from umax, from vmax).  Null for a missing surface or domain
// or another edge number.
ag_spline* ag_bs_srf_uv_e(ag_surface* srf, int edge);
ag_curve* ag_crv_srf_uv_e(ag_surface* srf, int edge);
// The edge of a 3-D surface in space, with clamped ends: the row (column) of
// control points when the end knot has full multiplicity, else the iso-curve;
// edges AG_EDGE_VMAX and AG_EDGE_UMIN come reversed, still starting at umin
// (vmin).  Typed AG_BS_LINE for degree 1, AG_BS_CIRCLE for degree 2 on a
// cylinder, cone, sphere or torus, else by its shape.  Null for a collapsed
// edge, a surface that is not 3-D, or as for the parameter-plane edge.
ag_spline* ag_bs_srf_e(ag_surface* srf, int edge);
ag_curve* ag_crv_srf_e(ag_surface* srf, int edge);
