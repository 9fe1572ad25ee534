#pragma once

// Derivatives of what is built from surface derivatives: products, squared
// lengths, square roots and quotients of derivative grids (Leibniz), offset
// surfaces, curves on surfaces (the chain rule), the inverse of a planar map,
// the height of a surface over its tangent plane, the foot of the normal from
// a moving point and the curve common to two surfaces.  Iterations on curves
// on surfaces, offsets and trimming edges take their derivatives from here.
//
// A derivative grid of orders (a, b) (agSurfaceEval.h) holds the derivatives
// (i, j) with i <= a, j <= b and i + j <= max(a, b); a scalar array holds
// values f[i][j] over the same set.  Curve derivative lists are point chains
// (agCpList.h) whose k-th point is the k-th derivative.  Nothing here
// allocates.  Errors go through the error hook (agHooks.h) with occurrence 1,
// class 904 and severity 2, into *error; the outputs are then incomplete.

struct ag_cpoint;
struct ag_spnode;

// Errors.
constexpr int AG_ERR_D2_DIVIDE = 4191;  // a quotient by a value near 0
constexpr int AG_ERR_D2_SQRT = 4195;    // the square root of a value below AG_tol_mach

// The highest order of the offset's work grids.
constexpr int AG_D2_MAX_ORDER = 8;

// R = derivatives of A x B (3-D).
void ag_D2_AxB(ag_spnode* A, ag_spnode* B, ag_spnode* R, int a, int b);
// q = derivatives of A . A.
void ag_D2_len2(ag_spnode* A, double* const* q, int a, int b, int dim);
// q = derivatives of sqrt(f); AG_ERR_D2_SQRT when f[0][0] < AG_tol_mach.
void ag_D2_sqrt(double* const* f, double* const* q, int a, int b, int* error);
// R = derivatives of A / f (R may be A); AG_ERR_D2_DIVIDE when |f[0][0]| <
// (|A|_1 + AG_tol_mach) AG_tol_mach at (0, 0).
void ag_D2_Adf(ag_spnode* A, double* const* f, ag_spnode* R, int a, int b, int dim, int* error);

// R = derivatives of the offset S + d N (3-D), N the unit normal Su x Sv / |Su
// x Sv|, on the side of -N when reverse is set; the surface grid S holds
// orders one higher.  The errors of the square root and quotient; *error 1
// (nothing written) for orders above AG_D2_MAX_ORDER.
void ag_D2_off(ag_spnode* S, int reverse, ag_spnode* R, int a, int b, int* error, double d);

// The derivatives 0 .. n of S(u(t), v(t)) into R, from the curve's list uv
// (u and v the first two values of each point) and the surface grid S of
// order min(n, 4); orders above 4 come as zero vectors.
void ag_D2_crv_srf(ag_cpoint* uv, ag_spnode* S, ag_cpoint* R, int n, int dim);

// The inverse (u, v) = G(x, y) of the planar map (x, y) = F(u, v), F an order-2
// grid whose vectors carry x and y first: into G's first-order nodes (ux, vx)
// and (uy, vy), into its second-order nodes (uxx, vxx), (uxy, vxy), (uyy,
// vyy).  0, or 1 when the map is singular.
int ag_D2_inv2(ag_spnode* F, ag_spnode* G);

// The second derivatives of the surface's height h(x, y) = n . (S - S0) over
// the plane of the orthonormal axes p and q through S0, n the unit normal, from
// the order-2 grid S: f[2][0] = hxx, f[1][1] = hxy, f[0][2] = hyy, and 0 in
// f[0][0], f[0][1], f[1][0].  A singular frame gives zeros.
void ag_der2_srf_tan_fr(ag_spnode* S, const double* p, const double* q, const double* n, double* const* f);

// The foot S(u(t), v(t)) of the normal from the moving point K(t) (3-D), the
// surface grid S at the foot holding orders up to a + 1 and K's list the
// orders 0 .. a (a at most 3): into uv (when given) the derivatives (u, v) of
// orders 1 .. a, into P (when given) the foot and its derivatives 0 .. a, into
// r (when given) S - K and its derivatives.
void ag_D_prj_cv_sf_nm(ag_cpoint* K, ag_spnode* S, ag_cpoint* uv, ag_cpoint* P, ag_cpoint* r, int a);

// The curve common to two surfaces (3-D) through their common point, with q .
// P(t) growing at rate 1, from the order-2 grids S1 and S2: for a of 0 the
// midpoint of the two points into P, else S1's point and the derivatives of
// orders 1 .. min(a, 2).  *error: 0, or 1 when the tangent system is singular
// (only the point written).
void ag_D_sxs(ag_spnode* S1, ag_spnode* S2, ag_cpoint* P, const double* q, int a, int* error);
// The same curve parametrised by the reference curve C (its list of orders 0
// .. a + 1), with the point of P projecting onto C's: the orders 0 .. a into
// P.  *error 2 (nothing written) for a of 3 or more, else that of ag_D_sxs or
// of the reparametrisation.
void ag_D_sxs_prj_cv(ag_spnode* S1, ag_spnode* S2, ag_cpoint* C, ag_cpoint* P, int a, int* error);
