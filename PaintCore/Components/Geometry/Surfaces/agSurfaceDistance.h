#pragma once

// The small iterations and closed forms that bring a point onto a surface or
// onto the meeting line of two surfaces, and the directions in which two
// touching surfaces part.  The closest-point searches seed these; the
// intersection code calls them directly.  Nothing here allocates.
//
// The iterations answer the number of evaluations used (1 to 17) on success
// and 0 on failure; the uv pairs then hold the last step applied.  A target or
// a parameter that is not finite fails at once.

struct ag_mmbox;
struct ag_spnode;
struct ag_srfdat;
struct ag_surface;

// The foot of the perpendicular from T, walked from sd's uv by tangent-plane
// projection: F receives the projection of T on the last tangent plane; sd's
// uv, P, Su and Sv follow the walk (and its box, when given, bounds it).
// tol > 0 (at least AG_tol_dist) stops once a step is within tol; tol <= 0 is
// the tight mode, which goes on while each step is below half the one before.
int ag_d_pt_srf_it(const double* T, ag_srfdat* sd, double* F, double tol);

// uv += duv: a periodic direction wraps by whole periods into its domain,
// then u and v are clamped to the box, or to the domain widened by
// AG_tol_knot.  In a periodic direction a parameter that is not finite, or a
// period that is not positive, is left as the step made it.
void ag_set_duv(double* uv, const double* duv, const ag_mmbox* box, const ag_surface* srf);

// The point X of the meeting curve of surfaces a and b nearest T, walked on
// the meeting lines of their tangent planes; both uv pairs follow.  Tangent
// planes that are parallel (or a vanishing normal) fail (0).
int ag_d_pt_ss_it(const double* T, ag_srfdat* a, ag_srfdat* b, double* X, double tol);

// The signed distance from P to a plane, plane quadrilateral, cylinder, cone,
// sphere or torus, from its property record: positive on the side the
// surface's outward normal points to.  Any other surface: *error 1 and 0.
double ag_d_pt_srf_spec(const double* P, ag_surface* srf, int* error);

// Where two surfaces touch (one tangent plane at S), the directions along
// which they part, from their order-2 grids at the point: 2 with both, 1 with
// one (T2 = T1), 0 when the contact is isolated and -1 when they agree to
// second order (both then zero).  *error takes a failed normalisation's
// status (result 0).
int ag_dir_xsrf_tan(ag_spnode* a, ag_spnode* b, double* T1, double* T2, int* error);
