#pragma once

// Whether two touching surfaces coincide where they touch (an overlap rather
// than a crossing), and for pairs of analytic surfaces how they meet, in
// closed form from their property records (agSurfaceProperties.h).  Other
// surfaces are tested for planarity and then by second-order contact.

struct ag_cyl_props;
struct ag_sph_props;
struct ag_surface;

// Nonzero when S1 at uv1 and S2 at uv2 coincide: 1 from the closed forms or
// the planarity test, -1 when they agree to second order; 0 when they do not,
// or when *err was set (a property record or an evaluation failed).
int ag_xss_q_ov_pt(const double* uv1, ag_surface* S1, const double* uv2, ag_surface* S2, int* err, double eps);

// For analytic pairs (planes, cylinders, cones, spheres, tori): 1 when the two
// coincide within eps, 0 when they do not, are of different kinds, or a
// record is missing (*err set); -1 when either is not analytic.  *dev receives
// the deviation measured.
int ag_xss_q_spec_ov(ag_surface* S1, ag_surface* S2, double* dev, int* err, double eps);

// Two planes: 2 coincident within eps, 1 a line through P along the unit D,
// 0 no meeting (parallel apart, or neither reaches across the other's
// plane), -1 failure (a record missing, *err set, or a degenerate pair).
int ag_xss_plpl_typ(ag_surface* S1, ag_surface* S2, double* P, double* D, double* dev, int* err, double eps);

// Two cylinders: 0 no contact, 1 a general crossing, 2 one touching point T,
// 3 and 4 touching along the line P-Q (inside or outside, with the
// orientations), 5 two lines (P-Q along Dir1, L2a-L2b along Dir2), 6
// coincident within eps; *dev the deviation of a parallel pair.
int ag_xss_cycy_typ(const ag_cyl_props* c1, const ag_cyl_props* c2, double* P, double* Q, double* Dir1, double* L2a,
                    double eps, double* L2b, double* Dir2, double* T, double* dev);

// Two spheres: 0 apart inside one another or concentric, 1 apart, 2 touching
// at C (inside, or a vanishing circle), 3 touching at C (outside), 4
// coincident within eps, 5 a circle of centre C, plane normal N and radius
// *rad, with its kind on each sphere (ag_circ_sph_typ) in *type1 and *type2.
int ag_xss_spsp_typ(const ag_sph_props* s1, const ag_sph_props* s2, double* dev, double* C, double* N, double* rad,
                    double eps, int* type1, int* type2);

// A circle of centre C and unit plane normal N on the sphere: 2 a latitude
// (its plane across the pole axis), 3 a meridian (both poles within eps of
// its plane), 1 neither; tol bounds the angles.
int ag_circ_sph_typ(const ag_sph_props* s, const double* C, const double* N, double eps, double tol);

// The directions along which two touching surfaces part (2, 1 or 0), or -1
// when they agree to second order at the points, or when *err is set.
int ag_xss_n_ov_pt(const double* uv1, ag_surface* S1, const double* uv2, ag_surface* S2, int* err);
