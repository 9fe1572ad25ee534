#pragma once

// Evaluation of surfaces: the point at (u, v) and its partial derivatives up to
// the orders asked, nu in u and nv in v with M = max(nu, nv); the derivatives
// made are every (i, j) with i <= nu, j <= nv and i + j <= M.  Outputs hold the
// dim Euclidean coordinates of each derivative, never a weight.
//
// Two ways of handing over the outputs:
// - a derivative grid (agSurfaceRecords.h): the node i steps along unext and j
//   steps along vnext from the origin receives the derivative (i, j); order-1 to
//   order-3 grids come from agSurfaceSetters.h;
// - an evaluation list: one pointer per derivative made, for j = 0 .. nv and
//   within it i = 0 .. min(nu, M - j) (for nu = nv = 2: S, Su, Suu, Sv, Suv, Svv).
// A null pointer, or a grid node without a point, is a derivative not wanted.
//
// Results: only negative ones are failures.  The entries that search the span
// answer the inside flag: 1 when (u, v), after a closed direction's shift by
// whole periods, lies in the domain, 0 when it lies outside and the nearest span
// was extrapolated.  They fail (-1, nothing written, the surface untouched) for
// a missing surface or domain, a u or v that is not finite, or what the
// evaluator cannot do: a stored point of more than four doubles (dim above 4,
// or above 3 when rational), M above 32, or rational derivatives of total
// order above 4.  Evaluation moves the surface's node to the span used; each
// search starts from where the last one ended.  Nothing is allocated for
// degrees and orders up to 8.

struct ag_ob;
struct ag_spnode;
struct ag_surface;

// Into a derivative grid, after the period shift and the span search.
int ag_eval_srf(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v);
// Into an evaluation list, on the span whose lower left node is the surface's
// node (the caller has set it, with ag_find_snode): 0, or -1 as above and also
// when the span's neighbourhood runs off the net.
int ag_eval_bisp(int nu, int nv, ag_surface* srf, double** list, double u, double v);
// Into a derivative grid on the surface's current span, as ag_eval_bisp.
int ag_eval_spsp(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v);
// The point, and the point with its first derivatives (each output optional).
// A plain bilinear patch (agPlanePatch.h) is blended from its corners instead.
int ag_eval_srf_0(ag_surface* srf, double* P, double u, double v);
int ag_eval_srf_1(ag_surface* srf, double* P, double* Su, double* Sv, double u, double v);

// A patch in power form (types AG_POWER and AG_POWER01) into a derivative grid:
// its control points are the coefficients of s^i t^j, with s and t the
// parameters over the first span (AG_POWER) or u and v themselves (AG_POWER01).
// 0, or -1 for a missing patch or node0, a stored point of more than four
// doubles or M above 32; rational patches have no order limit.
int ag_eval_bipow(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v);

// The quadrants of the class's evaluation slot: from which side of a knot line
// the derivatives are taken.
enum agSurfaceSide
{
    AG_SIDE_RIGHT_UPPER = 1,  // +u, +v
    AG_SIDE_LEFT_UPPER = 2,   // -u, +v
    AG_SIDE_LEFT_LOWER = 3,   // -u, -v
    AG_SIDE_RIGHT_LOWER = 4,  // +u, -v
};
// The surface class's evaluation slot (ag_eval2_n, agEvalEntries.h): orders n
// and n into `out`, ordered by total order and within it by falling u order (S;
// Su, Sv; Suu, Suv, Svv; ...).  On a knot line the span on the side asked is
// used; from the left at umin of a closed direction, the last span at umax (and
// so in v).  1 when u (v) lies on the span's first knot in a direction of
// degree 1, where the first derivatives jump; else 0; -1 as above.
int ag_eval2_n_srf(ag_ob* srf, int side, int n, double** out, double u, double v);

// The parameters (s, t) of [0, 1] x [0, 1] mapped onto the domain as uv, and
// back.  ag_uv_to_uv01 writes 0.5 for a direction whose domain has length 0 and
// then answers 1, else 0; both fail (-1, nothing written) without a domain.
int ag_uv01_to_uv(const double* st, ag_surface* srf, double* uv);
int ag_uv_to_uv01(double* st, ag_surface* srf, const double* uv);
