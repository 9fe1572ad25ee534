#pragma once

// Whether a 3-D point lies on a surface, and at which (u, v).  Analytic
// surfaces answer in closed form from their property records
// (agSurfaceType.h): the point splits into an axial and a radial part, and the
// parameters come from inverting the record's circles; other surfaces go
// through the global closest point and the normal-foot iteration.
//
// The exact tests assume the point is on the surface and check and invert;
// the tolerance tests first project it onto the analytic surface and report
// its signed distance.  Every test answers 1 or 0 (never fails otherwise);
// outputs may hold partial values, the axial parameter being written before
// the radial inversion.  A point that is not finite, a missing or degenerate
// record, or a surface of another type gives 0.

struct ag_conic_props;
struct ag_srv_props;
struct ag_surface;

// The parameter of P on the first of n conic spans that holds it: its
// barycentric coordinates in the span's control triangle must be positive and
// satisfy the conic's equation within tol.  Near a span's ends a refined
// formula keeps the parameter accurate.  1 with *t, else 0.
int ag_pt_on_bs_con(const ag_conic_props* conics, int n, const double* P, double* t, double tol);

// Dispatch: the exact test of the surface's analytic type, or the general
// path, whose normal-foot result goes to *error.  1 when P is within tol.
int ag_pt_on_srf(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol);

// The exact tests (tol: the distance from the plane, or the tolerance of the
// conic equation).  ag_pnt_on_plq moves P onto the patch's plane and answers
// 1 for a regular solution, 2 to 5 when P is the collapsed corner of the
// edge v = 0, u = 1, v = 1 or u = 0.
int ag_pnt_on_pln(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol);
int ag_pnt_on_plq(ag_surface* srf, double* P, double* u, double* v, double tol);
int ag_pnt_on_cyl(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol);
int ag_pnt_on_cne(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol);
int ag_pnt_on_sph(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol);
int ag_pnt_on_tor(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol);

// The tolerance tests: *dist the signed distance (negative inside a sphere,
// cylinder or torus tube; a cone's is unsigned), and when it is within tol
// the point projected onto the surface is inverted by the exact test.
int ag_pnt_on_srf_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol);
int ag_pt_on_pln_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol);
int ag_pt_on_cyl_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol);
int ag_pt_on_cne_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol);
int ag_pt_on_sph_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol);
int ag_pt_on_tor_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol);
