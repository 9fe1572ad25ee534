#pragma once

// One Bezier span (a one-span spline) against a plane, cylinder, cone,
// sphere or torus.  The surface becomes its implicit equation and the span,
// read in Cartesian form with its weights, turns it into one polynomial F in
// the span's parameter: its zeros are the crossing candidates, and the zeros
// of the numerator G of the derivative of the implicit function along the
// span the touching candidates.  Candidates on the surface within the
// header's eps become curve-surface records, with the span's ends and its
// crossings with the surface's knot lines; then each record's side codes are
// decided from the span between the candidates.
//
// Candidate arrays hold parameters of the span's domain; a count of -1 says
// that the polynomial vanishes along the whole span (the span lies in the
// surface, or the implicit function is constant along it).

#include "agLimits.h"

struct ag_csxd;
struct ag_spline;
struct ag_surface;
struct ag_xcs_header;

// Room each candidate array needs for a span of degree m: the zeros of a
// polynomial of the torus's degree 8m, with both ends.
constexpr int ag_analytic_roots(int m) { return 8 * m + 2; }
constexpr int AG_ANALYTIC_MAX_ROOTS = ag_analytic_roots(AG_MAX_DEGREE);

// The candidate arrays alone: the plane through P0 with unit normal N, the
// cylinder of axis point A, unit axis a and radius r, and the cone whose base
// circle of radius r lies about B, its apex at distance d along the unit axis a.
void ag_x_Bez_ipln_eps(ag_spline* span, const double* P0, const double* N, double* roots, int* nroots, double* ext,
                       int* next);
void ag_x_Bez_icyl_eps(ag_spline* span, const double* A, const double* a, double* roots, int* nroots, double* ext,
                       int* next, double r);
void ag_x_Bez_icne_eps(ag_spline* span, const double* B, const double* a, double* roots, int* nroots, double* ext,
                       int* next, double r, double d);

// Candidates against the header's surface of that type, made into records of
// the header.  *err: 0; 1 the surface has no properties of the type; 2 a
// record could not be made.  A cone whose radii differ by at most eps is
// taken as a cylinder; a torus's touching candidates are refined on its
// centre circle.
void ag_x_Bez_pln_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err);
void ag_x_Bez_cyl_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err);
void ag_x_Bez_cne_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err);
void ag_x_Bez_sph_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err);
void ag_x_Bez_tor_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err);

// Records of the candidates whose points lie on the surface within eps
// (skipping a count of -1); *err 0, or 2 when a test or a record failed.
void ag_Bez_iconic_eps(ag_spline* span, ag_xcs_header* header, int nroots, const double* roots, int next,
                       const double* ext, int* err);
// Records of the span's ends that lie on the surface; *err 2 on failure, else
// left as it is.
void ag_Bez_srf_ends_eps(ag_spline* span, ag_xcs_header* header, int* err);
// Records where the span crosses the surface's knot lines (none at a pole);
// *err 0, 1 when a curve pair failed, 2 when a record could not be made.
void ag_x_Bez_knt_eps(ag_spline* span, ag_xcs_header* header, int* err);

// A record of the span at t against srf at (u, v), each snapped to the ends
// of its range within AG_tol_knot, with its knot, tangency and distance
// flags and side codes -2; null when (u, v) is outside the surface or t
// outside the span, or memory is refused.  *err 0, or 1 when the signed
// distance could not be had (both distance flags then 0).
ag_csxd* ag_bld_csxd_Bez(ag_spline* span, ag_surface* srf, int* err, double t, double u, double v);

// Every intersection of the span with the header's analytic surface (types
// plane, plane quadrilateral, cylinder, cone, sphere, torus; nothing for any
// other), with side codes -2 to 2, merged into the header's list, which is
// then cleaned.  *err 0, or the last of: 1 the candidates failed, 2 the knot
// lines, 3 the ends, 4 a side code lacked a signed distance (it is 0).
void ag_x_Bez_srf_spec_eps(ag_spline* span, ag_xcs_header* header, int* err);
