/*
 * Intersects one span of a curve with a plane, cylinder, cone, sphere or torus within eps. Along
 * the span the surface's implicit equation is a polynomial; its zeros and the extremes of its
 * value are candidates, and those whose points lie on the surface within eps become records.
 * Crossings with the surface's knot lines and the span's two ends add more. Once the records stand
 * in a list of their own, each gets codes for the side the curve comes from and goes to, which
 * depend on its neighbours, and the list is merged into the caller's.
 */
#include "agSpanAnalytic.h"

#include "agAllocate.h"
#include "agBuild.h"
#include "agControlPoint.h"
#include "agCurve.h"
#include "agCurveSurfaceList.h"
#include "agEval.h"
#include "agEvalEntries.h"
#include "agEvalSpan.h"
#include "agHeapSort.h"
#include "agIntersectionRecords.h"
#include "agIsoCurves.h"
#include "agPointOnSurface.h"
#include "agPolyZero.h"
#include "agPowerAlgebra.h"
#include "agSearch.h"
#include "agSpanMeet.h"
#include "agLineCirclePairs.h"
#include "agSpline.h"
#include "agSurface.h"
#include "agSurfaceDistance.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agSurfaceSetters.h"
#include "agSurfaceType.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A polynomial in power form on the span's [0, 1]: coefficients and degree
// (-1 the zero polynomial).  Room for the torus's products.
struct Poly
{
    // The largest use is the torus at degree p: F and w^4 both reach degree 4p, so F' w^4 reaches
    // 8p - 1 and needs 8p coefficients.
    double c[8 * AG_MAX_DEGREE + 2] = {};
    int deg = -1;
};

Poly product(const Poly& P, const Poly& Q)
{
    Poly R;
    ag_pow_PQ(P.c, P.deg, Q.c, Q.deg, R.c, &R.deg);
    return R;
}

Poly sum(const Poly& P, const Poly& Q)
{
    Poly R;
    ag_pow_PpP(P.c, P.deg, Q.c, Q.deg, R.c, &R.deg);
    return R;
}

Poly difference(const Poly& P, const Poly& Q)
{
    Poly R;
    ag_pow_PmQ(P.c, P.deg, Q.c, Q.deg, R.c, &R.deg);
    return R;
}

Poly scaled(const Poly& P, double a)
{
    Poly R;
    ag_pow_aP(P.c, P.deg, R.c, &R.deg, a);
    return R;
}

Poly derivative(const Poly& P)
{
    Poly R;
    ag_pow_der(P.c, P.deg, R.c, &R.deg);
    return R;
}

// The span's homogeneous quantity w_i f(P_i, w_i) of each Cartesian control
// point P_i of weight w_i, in power form.
template <typename F>
Poly quantity(ag_spline* span, F f)
{
    // f must be affine in P: only then are the values w f(P) the Bernstein coefficients of the
    // quantity along the span. Squares and higher forms have to be built from such parts with
    // product.
    Poly R;
    R.deg = span->degree;
    ag_cnode* n = span->node0;
    for (int i = 0; i <= span->degree && n; ++i, n = n->next) {
        double P[4] = {};
        const double w = ag_cp_cartesian(n->Pw, span->dim, span->rat, P);
        R.c[i] = w * f(P);
    }
    ag_get_pow_Bez(R.c, R.deg);
    return R;
}

// A polynomial span gets the constant 1 of degree 0, so that products with powers of the weight do
// not raise the degree.
Poly weight(ag_spline* span)
{
    if (span->rat == 0) {
        Poly one;
        one.deg = 0;
        one.c[0] = 1;
        return one;
    }
    return quantity(span, [](const double*) { return 1.0; });
}

Poly power(const Poly& P, int k)
{
    Poly R;
    R.deg = 0;
    R.c[0] = 1;
    for (int i = 0; i < k; ++i)
        R = product(R, P);
    return R;
}

// The zeros of P in [0, 1], mapped onto the span's domain; -1 when P
// vanishes (the absolute sum of its coefficients at most AG_tol_dist).
int zerosOf(ag_spline* span, const Poly& P, double* out)
{
    double sum = 0;
    for (int i = 0; i <= P.deg; ++i)
        sum += std::fabs(P.c[i]);
    if (P.deg < 0 || sum <= AG_tol_dist)
        return -1;
    int n = ag_ply_zero(P.c, P.deg, 1, 1, out, 0, 1);
    if (n < 0)
        return -1;
    ag_ply_zero_corr_x(span, P.c, P.deg, out, &n, 0, 1);
    return n;
}

// Both candidate arrays of F, with W = w^k.
void candidates(ag_spline* span, const Poly& F, int k, double* roots, int* nroots, double* ext, int* next)
{
    // F carries the weight to the power k, so the true value is F / w^k, and G is the numerator of
    // its derivative. Extremes are needed because a span may pass within eps without meeting the
    // surface: F = (t - 0.5)^2 + 0.01 with weight 1 has no zero, but G = 2(t - 0.5) gives t = 0.5.
    const Poly W = power(weight(span), k);
    const Poly G = difference(product(derivative(F), W), product(F, derivative(W)));
    *nroots = zerosOf(span, F, roots);
    *next = zerosOf(span, G, ext);
}

// x^2 + y^2 about the axis through A along a, with x and y.
struct Radial
{
    Poly x, y;
};

Radial radial(ag_spline* span, const double* A, const double* a)
{
    double e0[3], e1[3], e2[3];
    ag_V_basis_3d(a, e0, e1, e2);
    Radial r;
    // x and y carry the factor w, so x^2 + y^2 is w^2 times the squared distance from the axis,
    // and a squared radius compared with it needs the factor w^2 too.
    r.x = quantity(span, [&](const double* P) {
        double D[3];
        ag_V_AmB(P, A, D, 3);
        return ag_v_dot(D, e1, 3);
    });
    r.y = quantity(span, [&](const double* P) {
        double D[3];
        ag_V_AmB(P, A, D, 3);
        return ag_v_dot(D, e2, 3);
    });
    return r;
}

double spanStart(const ag_spline* span) { return *span->node0->t; }
double spanEnd(const ag_spline* span) { return *span->noden->t; }

// Makes the candidate at t into a record of the header when its point lies
// on the surface within eps: false on a failure.
bool recordAt(ag_spline* span, ag_xcs_header* header, double t)
{
    double P[3] = {}, u = 0, v = 0, dist = 0;
    if (ag_eval_span_0(span, P, t) < 0)
        return false;
    int error = 0;
    const int on = ag_pnt_on_srf_eps(header->srf, P, &u, &v, &dist, &error, header->eps);
    if (error)
        return false;
    // A candidate off the surface is dropped and is no failure: the implicit equation knows
    // nothing of the patch's limits, and an extreme may lie farther away than eps.
    if (!on)
        return true;
    int err = 0;
    ag_csxd* x = ag_bld_csxd_Bez(span, header->srf, &err, t, u, v);
    if (!x)
        return false;
    // A record that the list does not take is still owned here and has to be released.
    if (ag_csxd_add_data(x, header) == 0)
        ag_db_csxd_eps(&x);
    return true;
}

template <typename Props>
Props* propsOf(ag_xcs_header* header, int type)
{
    int error = 0;
    // The stored properties are untyped, so the type is checked before the cast. A surface of type
    // AG_SRF_PLNQUAD is accepted as a plane.
    const int have = ag_get_srf_type(header->srf);
    if (have != type && !(type == AG_SRF_PLANE && have == AG_SRF_PLNQUAD))
        return nullptr;
    return static_cast<Props*>(ag_get_srf_pro(header->srf, &error));
}

// The torus's implicit polynomial about centre Z, unit axis a, radii R, rho.
Poly torusF(ag_spline* span, const double* Z, const double* a, double R, double rho)
{
    Poly X[3];
    for (int k = 0; k < 3; ++k)
        X[k] = quantity(span, [&](const double* P) { return P[k] - Z[k]; });
    const Poly z = quantity(span, [&](const double* P) {
        double D[3];
        ag_V_AmB(P, Z, D, 3);
        return ag_v_dot(D, a, 3);
    });
    const Poly Q = sum(sum(product(X[0], X[0]), product(X[1], X[1])), product(X[2], X[2]));
    const Poly w2 = power(weight(span), 2);
    // F is Q^2 - 2(R^2 + rho^2) Q + 4 R^2 z^2 + (R^2 - rho^2)^2, with powers of w bringing each
    // term to the same degree. For R = 3, rho = 1 and a point on the outer equator, Q = 16 and z =
    // 0 give 256 - 320 + 0 + 64 = 0.
    Poly F = product(Q, Q);
    F = difference(F, scaled(product(Q, w2), 2 * (R * R + rho * rho)));
    F = sum(F, scaled(product(product(z, z), w2), 4 * R * R));
    const double c = R * R - rho * rho;
    F = sum(F, scaled(product(w2, w2), c * c));
    return F;
}

// The distinct knots of the surface in u (fixedV 0) or v, without those at
// a pole.
std::vector<double> knotLines(ag_surface* srf, int fixedV)
{
    std::vector<double> knots;
    ag_snode* n = srf->node0;
    ag_snode* last = srf->noden;
    const double end = fixedV ? *last->v : *last->u;
    for (; n; n = fixedV ? n->vnext : n->unext) {
        const double k = fixedV ? *n->v : *n->u;
        if (knots.empty() || k > knots.back())
            knots.push_back(k);
        if (k >= end)
            break;
    }
    // Pole codes 1, 2 and 3 drop the first line, the last or both, because there the isoparametric
    // curve shrinks to a point.
    const int pole = fixedV ? srf->polev : srf->poleu;
    if (!knots.empty() && (pole == 2 || pole == 3))
        knots.pop_back();
    if (!knots.empty() && (pole == 1 || pole == 3))
        knots.erase(knots.begin());
    return knots;
}

// Knot u (or v) of the patch holding the current node, at its start or end.
double patchKnot(ag_surface* srf, int dirV, bool atEnd)
{
    ag_snode* n = srf->node;
    const double k = dirV ? *n->v : *n->u;
    if (!atEnd)
        return k;
    // Nodes that repeat the knot are passed over until the value grows, so the end differs from
    // the start. Without a larger knot the start is returned.
    for (ag_snode* m = dirV ? n->vnext : n->unext; m; m = dirV ? m->vnext : m->unext) {
        const double km = dirV ? *m->v : *m->u;
        if (km > k)
            return km;
    }
    return k;
}

bool snap(double* x, double a, double b)
{
    if (std::fabs(*x - a) <= AG_tol_knot) {
        *x = a;
        return true;
    }
    if (std::fabs(*x - b) <= AG_tol_knot) {
        *x = b;
        return true;
    }
    return false;
}

// The unit normal at uv, whatever side the evaluation takes.
bool unitNormal(ag_surface* srf, const double* uv, double* N)
{
    return ag_eval2_normal(srf, AG_SIDE_RIGHT_UPPER, N, uv[0], uv[1]) >= 0;
}

// The side of the span away from record R towards the breakpoint before it
// (backwards) or after it: -1 below, 1 above, 0 within, -2 the span's end.
// *failed when a signed distance could not be had.
int sideCode(ag_spline* span, ag_xcs_header* H, ag_csxd* R, bool backwards, const double* roots, int nroots,
             const double* ext, int next, bool* failed)
{
    const double t0 = spanStart(span), t1 = spanEnd(span), tk = AG_tol_knot, m = AG_tol_machsqrt;
    const double eps = H->eps;
    if (backwards ? R->t < t0 + tk : R->t > t1 - tk)
        return -2;
    double C[3], D1[3];
    // The speed turns AG_tol_dist into a parameter width, so that breakpoints falling on R itself
    // are not taken as its neighbours. At speed 10 the width is a tenth of AG_tol_dist.
    ag_eval_span_1(span, C, D1, R->t);
    const double speed = ag_v_len(D1, span->dim < 3 ? span->dim : 3);
    // A span that stands still at R has no parameter width for eps.
    const double ttol = speed > AG_tol_dist ? AG_tol_dist / speed : AG_tol_knot;
    double I = backwards ? t0 : t1;
    auto consider = [&](double x) {
        if (backwards ? x < R->t - ttol && x > I : x > R->t + ttol && x < I)
            I = x;
    };
    for (int i = 0; i < nroots; ++i)
        consider(roots[i]);
    for (int i = 0; i < next; ++i)
        consider(ext[i]);
    bool fromRecord = false;
    double J = 0;
    ag_csxd* head = H->csxd0;
    if (head) {
        // The list is a ring ordered by t. Walking from the far end towards R and accepting each
        // record that is no farther than I, within AG_tol_knot, leaves the one nearest to R.
        ag_csxd* x = backwards ? head : head->prev;
        do {
            if (backwards ? !(x->t < R->t - ttol) : !(x->t > R->t + ttol))
                break;
            if (backwards ? x->t > I - tk : x->t < I + tk) {
                I = x->t;
                J = x->dist;
                fromRecord = true;
            }
            x = backwards ? x->next : x->prev;
        } while (x != (backwards ? head : head->prev));
    }
    double P[3] = {};
    ag_eval_span_0(span, P, I);
    int error = 0;
    double s = ag_d_pt_srf_spec(P, H->srf, &error);
    if (error) {
        *failed = true;
        return 0;
    }
    // The record's distance was measured to its own point on the patch, so its size is kept and
    // only the sign comes from the evaluation.
    if (fromRecord)
        s = s < 0 ? -std::fabs(J) : std::fabs(J);
    if (s < -eps)
        return -1;
    if (s > eps)
        return 1;
    // From here on the neighbour lies within eps. At an inner breakpoint this means that the curve
    // stays within tolerance; only at the span's end is a surface normal asked for a direction.
    const double end = backwards ? t0 : t1;
    if (std::fabs(I - end) >= tk)
        return 0;
    ag_csxd* E = backwards ? head : head->prev;
    double N[3];
    if (std::fabs(E->t - end) >= tk) {
        if (!unitNormal(H->srf, R->uv, N))
            return 0;
        double V[3];
        // V points from the span's end back to R, so a positive q puts the end on the negative
        // side of the normal, which is code -1.
        ag_V_AmB(R->C, P, V, 3);
        const double q = ag_v_dot(N, V, 3);
        // Mirrored at the span's end, the difference and the code both
        // change sign: one rule serves both ends.
        return q < -m ? 1 : q > m ? -1 : 0;
    }
    if (E->dist > eps) {
        if (!unitNormal(H->srf, E->uv, N))
            return 0;
        double V[3];
        ag_V_AmB(R->C, E->C, V, 3);
        const double q = ag_v_dot(N, V, 3);
        return q > 0 ? -1 : q < 0 ? 1 : 0;
    }
    return 0;
}

} // namespace

void ag_x_Bez_ipln_eps(ag_spline* span, const double* P0, const double* N, double* roots, int* nroots, double* ext,
                       int* next)
{
    const int dim = std::min(span->dim, 3);
    const Poly F = quantity(span, [&](const double* P) {
        double D[3] = {};
        ag_V_AmB(P, P0, D, dim);
        return ag_v_dot(D, N, dim);
    });
    candidates(span, F, 1, roots, nroots, ext, next);
}

void ag_x_Bez_icyl_eps(ag_spline* span, const double* A, const double* a, double* roots, int* nroots, double* ext,
                       int* next, double r)
{
    const Radial q = radial(span, A, a);
    const Poly w = weight(span);
    const Poly F = difference(sum(product(q.x, q.x), product(q.y, q.y)), scaled(product(w, w), r * r));
    candidates(span, F, 2, roots, nroots, ext, next);
}

void ag_x_Bez_icne_eps(ag_spline* span, const double* B, const double* a, double* roots, int* nroots, double* ext,
                       int* next, double r, double d)
{
    const Radial q = radial(span, B, a);
    const Poly z = quantity(span, [&](const double* P) {
        double D[3];
        ag_V_AmB(P, B, D, 3);
        return ag_v_dot(D, a, 3);
    });
    // With radius r at B and the apex at height d, the radius at height z is r(d - z)/d.
    // Multiplied out this is F = d^2(x^2 + y^2) - r^2(d - z)^2, where d takes a factor w since z
    // already has one. For r = 2, d = 4, z = 2 the radius is 1 and F = 16 - 16 = 0. The mirrored
    // half beyond the apex satisfies F as well, so recordAt has to sort out points off the patch.
    const Poly dwz = difference(scaled(weight(span), d), z);
    const Poly F = difference(scaled(sum(product(q.x, q.x), product(q.y, q.y)), d * d), scaled(product(dwz, dwz), r * r));
    candidates(span, F, 2, roots, nroots, ext, next);
}

void ag_x_Bez_pln_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err)
{
    *err = 0;
    auto* pro = propsOf<ag_pln_props>(header, AG_SRF_PLANE);
    if (!pro) {
        *err = 1;
        return;
    }
    ag_x_Bez_ipln_eps(span, pro->point, pro->normal, roots, nroots, ext, next);
    // For a span lying in the plane both counts are -1 and no record is made here; the records
    // then come from the knot lines and the span's ends.
    ag_Bez_iconic_eps(span, header, *nroots, roots, *next, ext, err);
}

void ag_x_Bez_cyl_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err)
{
    *err = 0;
    auto* pro = propsOf<ag_cyl_props>(header, AG_SRF_CYLINDER);
    if (!pro) {
        *err = 1;
        return;
    }
    ag_x_Bez_icyl_eps(span, pro->centre, pro->axis, roots, nroots, ext, next, pro->radius);
    ag_Bez_iconic_eps(span, header, *nroots, roots, *next, ext, err);
}

void ag_x_Bez_cne_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err)
{
    *err = 0;
    auto* pro = propsOf<ag_cne_props>(header, AG_SRF_CONE);
    if (!pro) {
        *err = 1;
        return;
    }
    // The record keeps the smaller circle first: the base is the larger one,
    // and the apex lies towards the smaller.
    const double small = pro->radius, large = pro->radius2;
    const double h = ag_v_dist(pro->centre, pro->centre2, 3);
    // Radii that differ by at most eps are treated as a cylinder, since the apex distance would
    // divide by nearly zero. Otherwise similar triangles give it: radii 1 and 3 at a height of 4
    // put the apex 4 * 3 / (3 - 1) = 6 from the larger circle, and the radius at height 4 is then
    // 3 * 2 / 6 = 1.
    if (large > header->eps + small) {
        double down[3];
        ag_V_neg(pro->axis, down, 3);
        ag_x_Bez_icne_eps(span, pro->centre2, down, roots, nroots, ext, next, large, h * large / (large - small));
    } else {
        ag_x_Bez_icyl_eps(span, pro->centre, pro->axis, roots, nroots, ext, next, small);
    }
    ag_Bez_iconic_eps(span, header, *nroots, roots, *next, ext, err);
}

void ag_x_Bez_sph_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err)
{
    *err = 0;
    auto* pro = propsOf<ag_sph_props>(header, AG_SRF_SPHERE);
    if (!pro) {
        *err = 1;
        return;
    }
    ag_x_Bez_isph_eps(span, pro->centre, roots, nroots, ext, next, pro->radius);
    ag_Bez_iconic_eps(span, header, *nroots, roots, *next, ext, err);
}

void ag_x_Bez_tor_eps(ag_spline* span, ag_xcs_header* header, double* roots, int* nroots, double* ext, int* next,
                      int* err)
{
    *err = 0;
    auto* pro = propsOf<ag_tor_props>(header, AG_SRF_TORUS);
    if (!pro) {
        *err = 1;
        return;
    }
    const Poly F = torusF(span, pro->centre, pro->axis, pro->major_radius, pro->minor_radius);
    candidates(span, F, 4, roots, nroots, ext, next);
    for (int i = 0; i < *next; ++i)
        ag_x_Bez_carc_corr(&ext[i], span, pro->centre, pro->axis, 6, pro->major_radius, 1e-9);
    ag_Bez_iconic_eps(span, header, *nroots, roots, *next, ext, err);
}

void ag_Bez_iconic_eps(ag_spline* span, ag_xcs_header* header, int nroots, const double* roots, int next,
                       const double* ext, int* err)
{
    *err = 0;
    for (int i = 0; i < nroots; ++i)
        if (!recordAt(span, header, roots[i]))
            *err = 2;
    for (int i = 0; i < next; ++i)
        if (!recordAt(span, header, ext[i]))
            *err = 2;
}

// A failure sets *err but success does not clear it, so the caller has to start it at 0.
void ag_Bez_srf_ends_eps(ag_spline* span, ag_xcs_header* header, int* err)
{
    for (double t : {spanStart(span), spanEnd(span)})
        if (!recordAt(span, header, t))
            *err = 2;
}

void ag_x_Bez_knt_eps(ag_spline* span, ag_xcs_header* header, int* err)
{
    *err = 0;
    ag_surface* srf = header->srf;
    ag_curve* crvA = ag_bld_crv(3);
    ag_curve* crvB = ag_bld_crv(3);
    if (!crvA || !crvB) {
        ag_db_crv(&crvA);
        ag_db_crv(&crvB);
        *err = 2;
        return;
    }
    crvB->bs0 = crvB->bs = span;
    crvB->nbs = 1;
    ag_xcc_header work{};
    work.eps = header->eps;
    work.crvA = crvA;
    work.crvB = crvB;
    ag_spline* iso = nullptr;
    for (int fixedV = 0; fixedV < 2; ++fixedV) {
        for (double k : knotLines(srf, fixedV)) {
            ag_spline* made = fixedV ? ag_bs_srf_v(srf, iso, k) : ag_bs_srf_u(srf, iso, k);
            if (!made)
                continue;
            iso = made;
            // The pair routine picks its method by ctype, so the curve has to be marked first. The
            // mark is made from the degree alone, which fits surfaces whose isoparametric curves
            // are lines or circles.
            iso->ctype = iso->degree == 1 ? AG_BS_LINE : AG_BS_CIRCLE;
            crvA->bs0 = crvA->bs = iso;
            crvA->nbs = 1;
            int pairErr = 0;
            work.ccxd0 = nullptr;
            ag_x_bs_bs_spec_eps(&work, &pairErr);
            if (pairErr)
                *err = 1;
            if (ag_ccxd* head = work.ccxd0) {
                ag_ccxd* x = head;
                do {
                    // s runs along the isoparametric curve and t along the span. On a line of
                    // constant u = k, s is the v parameter, and on a line of constant v it is u.
                    const double u = fixedV ? x->s : k, v = fixedV ? k : x->s;
                    int e = 0;
                    ag_csxd* rec = ag_bld_csxd_Bez(span, srf, &e, x->t, u, v);
                    if (!rec)
                        *err = 2;
                    else if (ag_csxd_add_data(rec, header) == 0)
                        ag_db_csxd_eps(&rec);
                    x = x->next;
                } while (x && x != head);
                ag_db_ccxdl_eps(&work.ccxd0);
            }
        }
    }
    // The curves only borrowed their splines. They are taken off before the release so that the
    // caller's span cannot go with crvB, and iso is released on its own.
    crvA->bs0 = crvA->bs = nullptr;
    crvA->nbs = 0;
    crvB->bs0 = crvB->bs = nullptr;
    crvB->nbs = 0;
    ag_db_bs(&iso);
    ag_db_crv(&crvA);
    ag_db_crv(&crvB);
}

// A null return means that there is no record. An *err of 1 comes with a usable record whose
// signed distance failed, and md_C_to_su and md_C_to_sv then keep their values from the
// allocation. The call moves the surface's current patch to (u, v).
ag_csxd* ag_bld_csxd_Bez(ag_spline* span, ag_surface* srf, int* err, double t, double u, double v)
{
    *err = 0;
    double range[4];
    if (ag_domain(srf, range) != 0)
        return nullptr;
    // Snapping to the domain comes before the patch search, so that a point a rounding error
    // outside an edge is looked up on the edge itself.
    snap(&u, range[0], range[2]);
    snap(&v, range[1], range[3]);
    if (ag_find_snode(srf, u, v) != 1)
        return nullptr;
    const double t0 = spanStart(span), t1 = spanEnd(span);
    const bool atT = snap(&t, t0, t1);
    if (t < t0 || t > t1)
        return nullptr;
    auto* x = AGI_alloc_record<ag_csxd>();
    if (!x)
        return nullptr;
    x->at_t_knot = atT ? 1 : 0;
    x->at_u_knot = snap(&u, patchKnot(srf, 0, false), patchKnot(srf, 0, true)) ? 1 : 0;
    x->at_v_knot = snap(&v, patchKnot(srf, 1, false), patchKnot(srf, 1, true)) ? 1 : 0;
    x->t = t;
    x->uv[0] = u;
    x->uv[1] = v;
    double D1[3] = {}, Su[3], Sv[3];
    ag_eval_span_1(span, x->C, D1, t);
    ag_spnode n[3];
    ag_eval_spsp(1, 1, srf, ag_set_sp1(&n[0], &n[1], &n[2], x->S, Su, Sv), u, v);
    double Nv[3], K[3];
    ag_V_AxB(Su, Sv, Nv);
    ag_V_AmB(x->C, x->S, K, 3);
    x->dist = ag_v_len(K, 3);
    double nlen = ag_v_len(Nv, 3);
    // At a pole Su x Sv has no usable length, and a unit normal from the evaluator takes its
    // place. If that fails too, nlen stays small and parallel becomes 0.
    if (nlen < AG_tol_mach10) {
        double N[3];
        if (ag_eval_srf_0_n(srf, nullptr, N, u, v) >= 0) {
            ag_V_copy(N, Nv, 3);
            nlen = 1;
        }
    }
    const double m = AG_tol_machsqrt, clen = ag_v_len(D1, 3);
    // The flags accept a product that is small in itself or small relative to the vector lengths.
    // For parallel, with |D1| = 100 and |Nv| = 10, the relative bound is 1000 m, so the test
    // depends on the angle and not on the parametrisation.
    const double cn = std::fabs(ag_v_dot(D1, Nv, 3)), kc = std::fabs(ag_v_dot(K, D1, 3));
    x->parallel = nlen > AG_tol_mach10 && (cn < m || cn < m * clen * nlen) ? 1 : 0;
    x->md_S_to_C = clen > AG_tol_mach10 && (kc < m || kc < m * clen) ? 1 : 0;
    int error = 0;
    // When the distance to the surface as a whole is no smaller than the one to the point found,
    // within tolerance, that point is a nearest one and both flags are set. Otherwise, as can
    // happen at a patch edge, K is tested against each direction by itself.
    const double signedDist = ag_d_pt_srf_spec(x->C, srf, &error);
    if (error) {
        *err = 1;
    } else if (std::fabs(signedDist) + AG_tol_mach10 > x->dist) {
        x->md_C_to_su = x->md_C_to_sv = 1;
    } else {
        const double su = ag_v_len(Su, 3), sv = ag_v_len(Sv, 3);
        const double ku = std::fabs(ag_v_dot(K, Su, 3)), kv = std::fabs(ag_v_dot(K, Sv, 3));
        x->md_C_to_su = su > AG_tol_mach10 && (ku < m || ku < m * su) ? 1 : 0;
        x->md_C_to_sv = sv > AG_tol_mach10 && (kv < m || kv < m * sv) ? 1 : 0;
    }
    x->from = x->to = -2;
    x->next = x->prev = x;
    return x;
}

void ag_x_Bez_srf_spec_eps(ag_spline* span, ag_xcs_header* header, int* err)
{
    *err = 0;
    ag_surface* srf = header->srf;
    const int type = ag_get_srf_type(srf);
    using Kind = void (*)(ag_spline*, ag_xcs_header*, double*, int*, double*, int*, int*);
    Kind kind = nullptr;
    switch (type) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD: kind = ag_x_Bez_pln_eps; break;
    case AG_SRF_CYLINDER: kind = ag_x_Bez_cyl_eps; break;
    case AG_SRF_CONE: kind = ag_x_Bez_cne_eps; break;
    case AG_SRF_SPHERE: kind = ag_x_Bez_sph_eps; break;
    case AG_SRF_TORUS: kind = ag_x_Bez_tor_eps; break;
    default: return;
    }
    // A separate list keeps the neighbours that sideCode sees to records of this span.
    ag_xcs_header H{};
    H.eps = header->eps;
    H.crv = header->crv;
    H.srf = srf;
    std::vector<double> roots(std::size_t(ag_analytic_roots(span->degree))), ext(roots.size());
    int nroots = 0, next = 0, e = 0;
    kind(span, &H, roots.data(), &nroots, ext.data(), &next, &e);
    // A failure does not stop the later steps, and the code of a later failure replaces an earlier
    // one.
    if (e)
        *err = 1;
    ag_x_Bez_knt_eps(span, &H, &e);
    if (e)
        *err = 2;
    e = 0;
    ag_Bez_srf_ends_eps(span, &H, &e);
    if (e)
        *err = 3;
    nroots = std::max(nroots, 0);
    next = std::max(next, 0);
    if (nroots >= 2)
        ag_heap_sort_d(roots.data(), nroots);
    if (next >= 2)
        ag_heap_sort_d(ext.data(), next);

    double range[4];
    const bool domain = ag_domain(srf, range) == 0;
    const double tk = AG_tol_knot, m = AG_tol_machsqrt;
    bool failed = false;
    if (ag_csxd* head = H.csxd0) {
        ag_csxd* R = head;
        do {
            bool fromSet = false, toSet = false;
            const bool atU0 = domain && std::fabs(R->uv[0] - range[0]) < tk;
            const bool atU1 = domain && std::fabs(R->uv[0] - range[2]) < tk;
            const bool atV0 = domain && std::fabs(R->uv[1] - range[1]) < tk;
            const bool atV1 = domain && std::fabs(R->uv[1] - range[3]) < tk;
            // Code 2 marks a side on which the curve is outside the surface's domain. At the low u
            // edge a tangent component of 0.5 along Su means that the curve enters there, so from
            // becomes 2 and to is left for sideCode; at the high edge the signs swap. At a corner
            // both directions are asked.
            if (R->parallel && (atU0 || atU1 || atV0 || atV1)) {
                double T[3], P[3], Su[3], Sv[3];
                if (ag_eval1_t(span, T, R->t) >= 0 && ag_eval_srf_1(srf, P, Su, Sv, R->uv[0], R->uv[1]) >= 0) {
                    const double dU = ag_v_dot(T, Su, 3), dV = ag_v_dot(T, Sv, 3);
                    auto edge = [&](bool low, double d) {
                        if (low ? d < -m : d > m) {
                            R->to = 2;
                            toSet = true;
                        }
                        if (low ? d > m : d < -m) {
                            R->from = 2;
                            fromSet = true;
                        }
                    };
                    if (atU0)
                        edge(true, dU);
                    if (atU1)
                        edge(false, dU);
                    if (atV0)
                        edge(true, dV);
                    if (atV1)
                        edge(false, dV);
                }
            }
            if (!fromSet)
                R->from = sideCode(span, &H, R, true, roots.data(), nroots, ext.data(), next, &failed);
            if (!toSet)
                R->to = sideCode(span, &H, R, false, roots.data(), nroots, ext.data(), next, &failed);
            R = R->next;
        } while (R && R != head);
    }
    if (failed)
        *err = 4;
    // The records pass to the caller's list first; the clean-up then works on the merged list,
    // where records of other spans may meet these.
    ag_csxd_mrg_eps(header, &H.csxd0);
    ag_ply_biply_clean(span, srf, &header->csxd0, header->eps);
}
