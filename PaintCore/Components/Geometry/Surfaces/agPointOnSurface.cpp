/*
 * Decides whether a 3-D point lies on a surface and at which parameters, by inverting the known
 * shapes in closed form and searching for the closest point on the others. ag_pt_on_srf dispatches
 * on the surface type; the shape tests split the point into axial and radial parts or plane
 * coordinates, and the round directions end in ag_pt_on_bs_con, which inverts a chain of conic
 * spans. ag_pnt_on_srf_eps serves wider tolerances: its helpers project the point onto the ideal
 * shape, report the distance, and pass the projected point to the same shape tests with
 * AG_tol_dist. Parameters may have been written even when the answer is 0.
 */
#include "agPointOnSurface.h"

#include "agConic.h"
#include "agEvalEntries.h"
#include "agNetWalk.h"
#include "agNormalFoot.h"
#include "agSolve.h"
#include "agSurface.h"
#include "agSurfaceClosestPoint.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agSurfaceProperties.h"
#include "agSurfaceRecords.h"
#include "agSurfaceType.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <cmath>

namespace {

bool finite3(const double* P)
{
    return P && std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]);
}

// The parameter rectangle of the whole surface, read from its first and last nodes.
struct Domain
{
    double u0, u1, v0, v1;
};

bool domainOf(const ag_surface* srf, Domain* d)
{
    if (!srf || !srf->node0 || !srf->noden || !srf->node0->u || !srf->noden->u)
        return false;
    *d = Domain{*srf->node0->u, *srf->noden->u, *srf->node0->v, *srf->noden->v};
    return true;
}

// x snapped onto an end of [lo, hi] within eps; false when it lies outside.
bool snapInside(double* x, double lo, double hi, double eps)
{
    // Snapping comes before the range test, so a value that rounding put just below lo counts as
    // lo. A value farther out is left as it is and refused.
    if (std::fabs(*x - lo) <= eps)
        *x = lo;
    else if (std::fabs(*x - hi) <= eps)
        *x = hi;
    return *x >= lo && *x <= hi;
}

// The record of the surface when it is of the given type.
template <typename T>
T* record(ag_surface* srf, int type, int* error)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    // A type mismatch returns null with the error at 0, so callers can tell it from a failure to
    // get the properties. The type check is also what makes the cast below valid.
    if (!srf || ag_get_srf_type(srf) != type)
        return nullptr;
    return static_cast<T*>(ag_get_srf_pro(srf, err));
}

// The fraction along the span from the barycentric weights of its start and
// end control points.
double generalFraction(const ag_conic_props& c, double b0, double b2)
{
    // On a rational quadratic, b0 : b2 is w0 (1-x)^2 : w2 x^2, so the two roots are in the ratio
    // (1-x) : x. With unit weights, x = 0.25 has b0 = 0.5625 and b2 = 0.0625, giving a = 0.75, b =
    // 0.25 and x = 0.25 again.
    const double a = std::sqrt(c.w2 * b0), b = std::sqrt(c.w0 * b2);
    if (b0 >= 0.5)
        return b2 == 0.0 ? 0.0 : b / (a + b);
    return b0 == 0.0 ? 1.0 : 1.0 - a / (a + b);
}

// Near an end the square roots of the general formula lose digits; this
// works from P's position along the end's control leg instead.  False leaves
// the choice to the general formula.
bool endFraction(const ag_conic_props& c, const double* P, bool atStart, double* x)
{
    // Both ends share one computation: e marks the near end, f the far one, and E is the control
    // leg at the near end. The result is mirrored at the bottom when the near end is the span's
    // end.
    const double* Pe = atStart ? c.P0 : c.P2;
    const double* Pf = atStart ? c.P2 : c.P0;
    const double* E = atStart ? c.A : c.B;
    const double we = atStart ? c.w0 : c.w2, wf = atStart ? c.w2 : c.w0, w1 = c.w1;
    const double EE = ag_v_dot(E, E, 3);
    if (EE < AG_tol_dist2)
        return false;
    // q is 0 at the end point and 1 level with P1, measured along the leg. Below AG_tol_knot the
    // point counts as the end itself; from 0.25 on the general formula takes over.
    const double s = ag_v_difdot(P, c.P1, E, 3) / EE, q = 1.0 - s;
    if (q < AG_tol_knot) {
        *x = atStart ? 0.0 : 1.0;
        return true;
    }
    if (q > 1.0 - AG_tol_knot || q >= 0.25)
        return false;
    // With perpendicular unit legs and all weights 1, q = 0.1 gives y = 0.1, cc = 1, B = 1.9 and z
    // about 0.526. Then f is about 0.0513, which is 1 - sqrt(0.9), the exact fraction for that
    // point.
    const double y = q * we / (q * we + (1.0 - q) * w1);
    const double cc = -ag_v_difdot(Pf, Pe, E, 3) / EE;
    const double B = 2.0 * (1.0 - q) * w1 * w1 + q * we * wf * cc;
    if (std::fabs(B) < AG_tol_mach10)
        return false;
    double z = (q * q * we * wf + w1 * w1 * (1.0 - q * q)) / B;
    // Keeps z and 1 - z from going negative, as both end up under square roots.
    z = z < 0.0 ? 0.0 : (z > 1.0 ? 1.0 : z);
    const double g = std::sqrt(we * z);
    const double H =
        std::sqrt((1.0 - z) * ((wf * y + w1 * (1.0 - y)) * y + (w1 * y + we * (1.0 - y)) * (1.0 - y)));
    if (!(H + g > 0.0))
        return false;
    const double f = y * g / (H + g);
    *x = atStart ? f : 1.0 - f;
    return true;
}

double clipNegligible(double b)
{
    // Lets a point on a side of the control triangle survive rounding: -5e-8 becomes 0, while
    // -2e-7 stays negative and makes the caller skip the span.
    return b > -1e-7 && b < 0.0 ? 0.0 : b;
}

// Profile then rotation, for spheres (pole allowed) and tori.
struct Revolved
{
    const double* centre;
    const double* axis;
    const double* ref;
    // Centre and radius of the circle that the rotation spans describe. It need not be the circle
    // through P, so P's direction is rescaled onto it.
    const double* rotCentre;
    double rotRadius;
    const ag_conic_props* profile;
    int nProfile;
    const ag_conic_props* rotation;
    int nRotation;
    // Which parameter the profile drives: true gives v to the profile and u to the rotation, false
    // the reverse.
    bool profileIsV;
};

// Inverts the two directions one after the other: P is turned about the axis into the profile's
// half-plane for one parameter, then its direction is put on the rotation circle for the other.
// The profile parameter is stored before the rotation is tried.
int revolvedOn(const Revolved& r, const double* P, double* u, double* v, double tol, bool sphere)
{
    double w[3], R[3];
    ag_V_AmB(P, r.centre, w, 3);
    const double t = ag_v_dot(w, r.axis, 3);
    ag_V_ApbB(w, r.axis, R, 3, -t);
    const double rho = std::sqrt(ag_v_dot(R, R, 3));
    // On the axis there is no radial direction to find a rotation from. A sphere's pole is handled
    // further down, a torus gives up here.
    if (!sphere && rho == 0.0)
        return 0;
    double Q[3];
    // With the centre at the origin, axis z and ref x, P = (3, 4, 2) has t = 2 and rho = 5 and
    // turns into Q = (5, 0, 2).
    for (int k = 0; k < 3; ++k)
        Q[k] = r.centre[k] + rho * r.ref[k] + t * r.axis[k];
    double tp = 0.0;
    if (ag_pt_on_bs_con(r.profile, r.nProfile, Q, &tp, tol) != 1)
        return 0;
    (r.profileIsV ? *v : *u) = tp;
    double& rot = r.profileIsV ? *u : *v;
    // At a pole each rotation gives the same point, so the start of the first rotation span is
    // taken. This also avoids dividing by a tiny rho below.
    if (sphere && rho < AG_tol_machsqrt) {
        rot = r.profile[0].t0;
        return 1;
    }
    for (int k = 0; k < 3; ++k)
        Q[k] = r.rotCentre[k] + (r.rotRadius / rho) * R[k];
    return ag_pt_on_bs_con(r.rotation, r.nRotation, Q, &rot, tol);
}

}  // namespace

// Writes P in barycentric coordinates of each span's control triangle and accepts the first span
// whose conic equation b0 b2 = k b1^2 holds. A joint between two spans is therefore found as the
// end of the earlier one. P is expected in the conics' plane: a component across it drops out of
// the dot products, which is why callers flatten the point first.
int ag_pt_on_bs_con(const ag_conic_props* conics, int n, const double* P, double* t, double tol)
{
    if (!conics || !finite3(P) || !t)
        return 0;
    for (int i = 0; i < n; ++i) {
        const ag_conic_props& c = conics[i];
        // A zero determinant means the two control legs do not span a plane, and the divisions
        // below need it nonzero.
        if (c.det == 0.0)
            continue;
        double d[3];
        ag_V_AmB(P, c.P1, d, 3);
        const double e1 = ag_v_dot(d, c.A, 3), e2 = ag_v_dot(d, c.B, 3);
        const double b0 = clipNegligible((c.AB * e2 - c.BB * e1) / c.det);
        const double b2 = clipNegligible((c.AB * e1 - c.AA * e2) / c.det);
        const double b1 = clipNegligible(1.0 - b0 - b2);
        // Negative weights put P outside the triangle. tol is compared with the barycentric
        // residual, not with a length. A tiny b0 + b2 means P sits at the middle control point,
        // where r has no value.
        if (b0 < 0.0 || b1 < 0.0 || b2 < 0.0 || std::fabs(b0 * b2 - c.k * b1 * b1) > tol || b0 + b2 < AG_tol_mach10)
            continue;
        const double r = b2 / (b0 + b2);
        double x = 0.0;
        // In the outer hundredth at either end the leg formula is tried first; when it declines,
        // the general one still gives an answer.
        if (!((r < 0.01 && endFraction(c, P, true, &x)) || (r > 0.99 && endFraction(c, P, false, &x))))
            x = generalFraction(c, b0, b2);
        double param = c.t0 + x * (c.t1 - c.t0);
        // Snapping to the exact knot makes results at a span's ends reproducible.
        if (std::fabs(param - c.t0) <= AG_tol_knot)
            param = c.t0;
        else if (std::fabs(param - c.t1) <= AG_tol_knot)
            param = c.t1;
        *t = param;
        return 1;
    }
    return 0;
}

int ag_pnt_on_pln(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol)
{
    Domain dom;
    auto* p = record<ag_pln_props>(srf, AG_SRF_PLANE, error);
    if (!p || !finite3(P) || !u || !v || p->gdet == 0.0 || !domainOf(srf, &dom))
        return 0;
    double d[3];
    ag_V_AmB(P, p->point, d, 3);
    // A pure distance check. The offset across the plane does not disturb the coordinates below,
    // since both axes lie in it.
    if (std::fabs(ag_v_dot(d, p->normal, 3)) > tol)
        return 0;
    const double du = ag_v_dot(d, p->axis1, 3), dv = ag_v_dot(d, p->axis2, 3);
    // The axes may be oblique and of any length, so their 2x2 Gram system is solved instead of
    // just dividing. With g11 = 4, g22 = 9, g12 = 0 and du = 2, s = 18 / 36 = 0.5.
    const double G = p->g11 * p->g22 - p->g12 * p->g12;
    const double s = (p->g22 * du - p->g12 * dv) / G, t = (p->g11 * dv - p->g12 * du) / G;
    *u = dom.u0 + s * (dom.u1 - dom.u0);
    *v = dom.v0 + t * (dom.v1 - dom.v0);
    const bool inU = snapInside(u, dom.u0, dom.u1, (dom.u1 - dom.u0) * AG_tol_knot);
    // Evaluated apart from the u test, so that v is snapped even when u turns out to be outside.
    const bool inV = snapInside(v, dom.v0, dom.v1, (dom.v1 - dom.v0) * AG_tol_knot);
    return inU && inV ? 1 : 0;
}

namespace {

double triple(const double* a, const double* b, const double* c)
{
    double x[3];
    ag_V_AxB(a, b, x);
    return ag_v_dot(x, c, 3);
}

// The roots in [0, 1] first of L s^2 + M s + K = 0: the chosen one and an
// alternative (when two); the count of roots, 0 when none.
int bilinearRoot(double L, double M, double K, double* s, double* alt)
{
    // With L negligible the equation is linear, as for parallel opposite sides. If M is negligible
    // against K as well there is no usable root, which also covers all three being 0.
    if (std::fabs(M) * AG_tol_mach10 >= std::fabs(L)) {
        if (std::fabs(M) <= AG_tol_mach10 * std::fabs(K))
            return 0;
        *s = *alt = -K / M;
        return 1;
    }
    double z[2];
    const int n = ag_quad_zero(z, L, M, K);
    // A root in [0, 1] is preferred, the first one when both qualify. The other is handed back as
    // the alternative because the caller may find that it is the one that fits.
    if (n == 2) {
        if (z[0] >= 0.0 && z[0] <= 1.0) {
            *s = z[0];
            *alt = z[1];
        } else if (z[1] >= 0.0 && z[1] <= 1.0) {
            *s = z[1];
            *alt = z[0];
        } else if (z[0] > 1.0) {
            *s = z[0];
            *alt = z[1];
        } else {
            *s = z[1];
            *alt = z[0];
        }
        return 2;
    }
    *s = *alt = n == 1 ? z[0] : -M / (2.0 * L);
    return 1;
}

}  // namespace

// Inverts a planar bilinear patch by solving one quadratic for s and one for t. P is overwritten
// with its projection on the plane, so callers pass a copy. Returns 1 for an ordinary hit, 2 to 5
// when P is the corner into which a side has collapsed, and 0 otherwise.
int ag_pnt_on_plq(ag_surface* srf, double* P, double* u, double* v, double tol)
{
    Domain dom;
    if (!srf || !finite3(P) || !u || !v || srf->dim != 3 || !domainOf(srf, &dom))
        return 0;
    *u = *v = 1e15;
    ag_snode* n = srf->nu == 1 && srf->nv == 1 ? srf->node0 : (srf->node ? srf->node : srf->node0);
    if (!n || !n->unext || !n->vnext || !n->unext->vnext)
        return 0;
    double P00[3], P10[3], P01[3], P11[3];
    if (!AGI_srf_real_point(srf, n->Pw, P00) || !AGI_srf_real_point(srf, n->unext->Pw, P10) ||
        !AGI_srf_real_point(srf, n->vnext->Pw, P01) || !AGI_srf_real_point(srf, n->unext->vnext->Pw, P11))
        return 0;
    double M[3], N[3];
    if (ag_eval_srf_norm_mid(srf, M, N) < 0)
        return 0;
    // Names the collapsed side: 2 for P00 = P10, 3 for P10 = P11, 4 for P11 = P01, 5 for P01 =
    // P00. The second pair of tests can overwrite the first.
    int code = 0;
    if (ag_q_V_equal(P00, P10, 3))
        code = 2;
    else if (ag_q_V_equal(P10, P11, 3))
        code = 3;
    if (ag_q_V_equal(P11, P01, 3))
        code = 4;
    else if (ag_q_V_equal(P01, P00, 3))
        code = 5;
    const double off = ag_v_difdot(P, M, N, 3);
    const bool farOff = std::fabs(off) > tol;
    // Offsets within the rounding of P's own size are not removed. farOff was settled before this,
    // so projecting P does not hide that it was too far away.
    if (std::fabs(off) > std::sqrt(ag_v_dot(P, P, 3)) * AG_tol_mach)
        ag_V_ApbB(P, N, P, 3, -off);
    const double u0 = *n->u, u1 = *n->unext->u, v0 = *n->v, v1 = *n->vnext->v;
    double s = 0.0, t = 0.0;
    int result = 1;
    const double* corner = code == 3 ? P10 : (code == 4 ? P01 : P00);
    // At a collapsed corner one parameter is arbitrary and the quadratics degenerate, so fixed
    // corner values are used.
    if (code != 0 && ag_q_V_equal(P, corner, 3)) {
        s = code == 3 ? 1.0 : 0.0;
        t = code == 4 ? 1.0 : 0.0;
        result = code;
        *u = u0 + s * (u1 - u0);
        *v = v0 + t * (v1 - v0);
    } else {
        double E0[3], E1[3], F0[3], F1[3], a[3], b[3], c[3];
        ag_V_AmB(P10, P00, E0, 3);
        ag_V_AmB(P11, P01, E1, 3);
        ag_V_AmB(P01, P00, F0, 3);
        ag_V_AmB(P11, P10, F1, 3);
        ag_V_AmB(P00, P, a, 3);
        ag_V_AmB(P01, P, b, 3);
        ag_V_AmB(P10, P, c, 3);
        double sAlt = 0.0, tAlt = 0.0;
        // For a given s, P must lie on the line joining the points at s on the two opposite sides,
        // which makes a cross product along N vanish. On the unit square with P = (0.25, 0.5), L =
        // 0, M = 1 and K = -0.25, so s = 0.25.
        const int ns = bilinearRoot(triple(E0, E1, N), triple(a, E1, N) + triple(E0, b, N), triple(a, b, N), &s, &sAlt);
        const int nt = bilinearRoot(triple(F0, F1, N), triple(a, F1, N) + triple(F0, c, N), triple(a, c, N), &t, &tAlt);
        if (ns == 0 || nt == 0)
            result = 0;
        *u = u0 + s * (u1 - u0);
        *v = v0 + t * (v1 - v0);
        // s and t were chosen independently and need not belong to the same point. The pair is
        // evaluated, and if it misses P by more than tol the other combinations compete on
        // distance.
        if (result && (ns == 2 || nt == 2)) {
            const double us[2] = {*u, u0 + sAlt * (u1 - u0)}, vs[2] = {*v, v0 + tAlt * (v1 - v0)};
            double S[3];
            double best = ag_eval_srf_0(srf, S, us[0], vs[0]) < 0 ? 1e300 : ag_v_dist2(S, P, 3);
            if (best > tol * tol)
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j) {
                        if ((i == 0 && j == 0) || (i == 1 && ns < 2) || (j == 1 && nt < 2))
                            continue;
                        if (ag_eval_srf_0(srf, S, us[i], vs[j]) >= 0 && ag_v_dist2(S, P, 3) < best) {
                            best = ag_v_dist2(S, P, 3);
                            *u = us[i];
                            *v = vs[j];
                        }
                    }
        }
    }
    const bool inU = snapInside(u, dom.u0, dom.u1, (dom.u1 - dom.u0) * AG_tol_knot);
    const bool inV = snapInside(v, dom.v0, dom.v1, (dom.v1 - dom.v0) * AG_tol_knot);
    return !inU || !inV || farOff ? 0 : result;
}

int ag_pnt_on_cyl(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol)
{
    Domain dom;
    auto* c = record<ag_cyl_props>(srf, AG_SRF_CYLINDER, error);
    if (!c || !finite3(P) || !u || !v || !(c->length > 0.0) || !domainOf(srf, &dom))
        return 0;
    double w[3];
    ag_V_AmB(P, c->centre, w, 3);
    const double t = ag_v_dot(w, c->axis, 3), f = t / c->length;
    const bool alongU = c->kind == 1;
    double& axial = alongU ? *u : *v;
    double& round = alongU ? *v : *u;
    const double lo = alongU ? dom.u0 : dom.v0, hi = alongU ? dom.u1 : dom.v1;
    // With length 4, a domain of 0 to 2 and t = 1, f is 0.25 and the axial parameter 0.5.
    axial = lo + f * (hi - lo);
    if (!snapInside(&axial, lo, hi, (hi - lo) * AG_tol_knot))
        return 0;
    double Q[3];
    // Drops P along the axis into the plane of the base circle. The radius has no test of its own
    // here: the conic equation of the spans settles it.
    ag_V_ApbB(w, c->axis, Q, 3, -t);
    ag_V_ApB(c->centre, Q, Q, 3);
    return ag_pt_on_bs_con(c->conics, c->n_spans, Q, &round, tol);
}

int ag_pnt_on_cne(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol)
{
    Domain dom;
    auto* c = record<ag_cne_props>(srf, AG_SRF_CONE, error);
    if (!c || !finite3(P) || !u || !v || !(c->length > 0.0) || !domainOf(srf, &dom))
        return 0;
    double first[3], last[3];
    if (!AGI_srf_real_point(srf, srf->node0->Pw, first) || !AGI_srf_real_point(srf, srf->noden->Pw, last))
        return 0;
    // The axial positions of the first and last control points show whether the parameter runs
    // with the axis or against it.
    const double a1 = ag_v_difdot(first, c->centre, c->axis, 3), a2 = ag_v_difdot(last, c->centre, c->axis, 3);
    double w[3];
    ag_V_AmB(P, c->centre, w, 3);
    const double h = c->length, t = ag_v_dot(w, c->axis, 3);
    const bool alongU = c->kind == 1 || c->kind == 3;
    double& axial = alongU ? *u : *v;
    double& round = alongU ? *v : *u;
    const double lo = alongU ? dom.u0 : dom.v0, hi = alongU ? dom.u1 : dom.v1;
    // With h = 4, a domain of 0 to 2 and t = 1 this gives 0.5 along the axis and 1.5 against it.
    axial = a2 > a1 ? lo + t * (hi - lo) / h : hi + t * (lo - hi) / h;
    const double snap = (hi - lo) * AG_tol_knot;
    if (!snapInside(&axial, lo, hi, snap))
        return 0;
    double R[3];
    ag_V_ApbB(w, c->axis, R, 3, -t);
    const double rho = std::sqrt(ag_v_dot(R, R, 3));
    // The radius expected at height t is interpolated between the end circles: radius 3, radius2
    // 1, h 4 and t 1 give 2.5. This limit is fixed and does not follow tol.
    if (std::fabs(rho - (c->radius2 * t + c->radius * (h - t)) / h) > 1e-7)
        return 0;
    if (rho < snap) {
        // Only an apex lies on the axis.
        if (!(c->radius < snap))
            return 0;
        // At the apex the round parameter is arbitrary, so the start of its domain is used.
        round = alongU ? dom.v0 : dom.u0;
        return 1;
    }
    double Q[3];
    // P's direction is projected onto the larger end circle, where the spans are matched; the
    // smaller one may have shrunk to a point.
    if (c->radius > c->radius2)
        ag_V_ApbB(c->centre, R, Q, 3, c->radius / rho);
    else
        ag_V_ApbB(c->centre2, R, Q, 3, c->radius2 / rho);
    return ag_pt_on_bs_con(c->conics, c->n_spans, Q, &round, tol);
}

int ag_pnt_on_sph(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol)
{
    auto* s = record<ag_sph_props>(srf, AG_SRF_SPHERE, error);
    if (!s || !finite3(P) || !u || !v)
        return 0;
    const bool k1 = s->kind == 1;
    // For kind 1, u is the rotation and v the profile; otherwise they change places. Each pair of
    // centre, radius and spans has to switch together.
    const Revolved r{s->centre,         s->axis,      s->ref_dir,   k1 ? s->u_centre : s->v_centre,
                     k1 ? s->u_radius : s->v_radius,  k1 ? s->v_conics : s->u_conics,
                     k1 ? s->n_v_spans : s->n_u_spans, k1 ? s->u_conics : s->v_conics,
                     k1 ? s->n_u_spans : s->n_v_spans, k1};
    return revolvedOn(r, P, u, v, tol, true);
}

int ag_pnt_on_tor(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol)
{
    auto* s = record<ag_tor_props>(srf, AG_SRF_TORUS, error);
    if (!s || !finite3(P) || !u || !v)
        return 0;
    const bool k1 = s->kind == 1;
    // Same layout as for the sphere; the false below makes a point on the axis a miss instead of a
    // pole.
    const Revolved r{s->centre,         s->axis,      s->ref_dir,   k1 ? s->u_centre : s->v_centre,
                     k1 ? s->u_radius : s->v_radius,  k1 ? s->v_conics : s->u_conics,
                     k1 ? s->n_v_spans : s->n_u_spans, k1 ? s->u_conics : s->v_conics,
                     k1 ? s->n_u_spans : s->n_v_spans, k1};
    return revolvedOn(r, P, u, v, tol, false);
}

int ag_pt_on_srf(ag_surface* srf, const double* P, double* u, double* v, int* error, double tol)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (!srf || !finite3(P) || !u || !v)
        return 0;
    switch (ag_get_srf_type(srf)) {
    case AG_SRF_PLANE:
        return ag_pnt_on_pln(srf, P, u, v, err, tol);
    case AG_SRF_CYLINDER:
        return ag_pnt_on_cyl(srf, P, u, v, err, tol);
    case AG_SRF_CONE:
        return ag_pnt_on_cne(srf, P, u, v, err, tol);
    case AG_SRF_SPHERE:
        return ag_pnt_on_sph(srf, P, u, v, err, tol);
    case AG_SRF_TORUS:
        return ag_pnt_on_tor(srf, P, u, v, err, tol);
    case AG_SRF_PLNQUAD: {
        // ag_pnt_on_plq moves its point onto the plane, so it works on a copy and the caller's P
        // stays as it was. Its codes 2 to 5 are passed on, so a hit is any nonzero value.
        double Q[3] = {P[0], P[1], P[2]};
        return ag_pnt_on_plq(srf, Q, u, v, tol);
    }
    default:
        break;
    }
    double uv[2];
    if (ag_cls_pt_srf(srf, P, uv, err) != 1)
        return 0;
    *u = uv[0];
    *v = uv[1];
    double S[3], N[3];
    // The closest point is accepted as it stands when its error is small enough; otherwise it
    // becomes the start of the refinement below.
    const double e = ag_pt_to_srf_error(P, srf, uv, S, N);
    if (e >= 0.0 && e <= AG_tol_dist10)
        return ag_v_dist(P, S, 3) < tol ? 1 : 0;
    double foot[2], residual = 0.0;
    const int r = ag_pt_nrm_srf_it3(srf, P, uv, nullptr, nullptr, foot, S, N, &residual);
    *err = r;
    if (r != 0 || residual > AG_tol_dist10)
        return 0;
    *u = foot[0];
    *v = foot[1];
    return ag_v_dist(P, S, 3) < tol ? 1 : 0;
}

int ag_pt_on_pln_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol)
{
    const int type = srf ? ag_get_srf_type(srf) : 0;
    auto* p = type == AG_SRF_PLANE || type == AG_SRF_PLNQUAD ? record<ag_pln_props>(srf, type, error) : nullptr;
    if (!p || !finite3(P) || !dist)
        return 0;
    // Signed along the normal. It is stored before the tolerance test, so a caller learns the
    // distance of a point that is too far away as well.
    const double d = ag_v_difdot(P, p->point, p->normal, 3);
    *dist = d;
    if (std::fabs(d) > tol)
        return 0;
    double Q[3];
    ag_V_ApbB(P, p->normal, Q, 3, -d);
    // The projected point needs just the tight tolerance, and the quad's corner codes are reduced
    // to 1.
    return type == AG_SRF_PLANE ? ag_pnt_on_pln(srf, Q, u, v, error, AG_tol_dist)
                                : (ag_pnt_on_plq(srf, Q, u, v, AG_tol_dist) != 0 ? 1 : 0);
}

int ag_pt_on_sph_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol)
{
    auto* s = record<ag_sph_props>(srf, AG_SRF_SPHERE, error);
    if (!s || !finite3(P) || !dist)
        return 0;
    // The distance is negative inside the sphere: radius 5 and l = 5.2 give 0.2, and P is then
    // pulled back by the factor 5 / 5.2. The centre itself has no direction to project along.
    const double l = ag_v_dist(P, s->centre, 3);
    *dist = l - s->radius;
    if (std::fabs(*dist) > tol || !(l > 0.0))
        return 0;
    double w[3], Q[3];
    ag_V_AmB(P, s->centre, w, 3);
    ag_V_ApbB(s->centre, w, Q, 3, s->radius / l);
    return ag_pnt_on_sph(srf, Q, u, v, error, AG_tol_dist);
}

int ag_pt_on_cyl_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol)
{
    auto* c = record<ag_cyl_props>(srf, AG_SRF_CYLINDER, error);
    if (!c || !finite3(P) || !dist)
        return 0;
    double F[3], w[3], Q[3];
    // F is P's foot on the endless axis. Whether P lies between the two ends is left to
    // ag_pnt_on_cyl.
    ag_V_ApbB(c->centre, c->axis, F, 3, ag_v_difdot(P, c->centre, c->axis, 3));
    ag_V_AmB(P, F, w, 3);
    const double l = std::sqrt(ag_v_dot(w, w, 3));
    *dist = l - c->radius;
    if (std::fabs(*dist) > tol || !(l > 0.0))
        return 0;
    ag_V_ApbB(F, w, Q, 3, c->radius / l);
    return ag_pnt_on_cyl(srf, Q, u, v, error, AG_tol_dist);
}

int ag_pt_on_cne_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol)
{
    auto* c = record<ag_cne_props>(srf, AG_SRF_CONE, error);
    if (!c || !finite3(P) || !dist)
        return 0;
    double w[3], R[3], G[3];
    ag_V_AmB(P, c->centre, w, 3);
    const double t = ag_v_dot(w, c->axis, 3);
    ag_V_ApbB(w, c->axis, R, 3, -t);
    const double rho = std::sqrt(ag_v_dot(R, R, 3));
    // On the axis no half-plane is defined, so P is passed on unchanged with distance 0, and
    // ag_pnt_on_cne decides whether it is an apex.
    if (rho < AG_tol_mach) {
        ag_V_copy(P, G, 3);
    } else {
        // The foot on the generator line through the two end circles in P's half-plane.
        double A[3], B[3], D[3];
        ag_V_ApbB(c->centre, R, A, 3, c->radius / rho);
        ag_V_ApbB(c->centre2, R, B, 3, c->radius2 / rho);
        ag_V_AmB(B, A, D, 3);
        const double DD = ag_v_dot(D, D, 3);
        // Coinciding end points leave no generator to project on.
        if (!(DD > 0.0))
            return 0;
        ag_V_ApbB(A, D, G, 3, ag_v_difdot(P, A, D, 3) / DD);
    }
    *dist = ag_v_dist(P, G, 3);
    if (*dist > tol)
        return 0;
    return ag_pnt_on_cne(srf, G, u, v, error, AG_tol_dist);
}

int ag_pt_on_tor_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol)
{
    auto* s = record<ag_tor_props>(srf, AG_SRF_TORUS, error);
    if (!s || !finite3(P) || !dist)
        return 0;
    double w[3], R[3], C[3], q[3], Q[3];
    ag_V_AmB(P, s->centre, w, 3);
    ag_V_ApbB(w, s->axis, R, 3, -ag_v_dot(w, s->axis, 3));
    const double rho = std::sqrt(ag_v_dot(R, R, 3));
    if (rho == 0.0)
        return 0;
    // C is the centre of the tube's circle in P's half-plane. With major radius 10, minor radius 2
    // and P in the middle plane 13 from the axis, C is 10 out, l is 3 and the distance 1.
    ag_V_ApbB(s->centre, R, C, 3, s->major_radius / rho);
    ag_V_AmB(P, C, q, 3);
    const double l = std::sqrt(ag_v_dot(q, q, 3));
    *dist = l - s->minor_radius;
    if (std::fabs(*dist) > tol || !(l > 0.0))
        return 0;
    ag_V_ApbB(C, q, Q, 3, s->minor_radius / l);
    return ag_pnt_on_tor(srf, Q, u, v, error, AG_tol_dist);
}

// Clears the error and dispatches by type like ag_pt_on_srf, but also reports the distance. Other
// surface types rely on the closest-point search without refinement, and their distance is
// unsigned.
int ag_pnt_on_srf_eps(ag_surface* srf, const double* P, double* u, double* v, double* dist, int* error, double tol)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (!srf || !finite3(P) || !u || !v || !dist)
        return 0;
    switch (ag_get_srf_type(srf)) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD:
        return ag_pt_on_pln_eps(srf, P, u, v, dist, err, tol);
    case AG_SRF_CYLINDER:
        return ag_pt_on_cyl_eps(srf, P, u, v, dist, err, tol);
    case AG_SRF_CONE:
        return ag_pt_on_cne_eps(srf, P, u, v, dist, err, tol);
    case AG_SRF_SPHERE:
        return ag_pt_on_sph_eps(srf, P, u, v, dist, err, tol);
    case AG_SRF_TORUS:
        return ag_pt_on_tor_eps(srf, P, u, v, dist, err, tol);
    default:
        break;
    }
    double uv[2], S[3];
    // On failure u, v and dist keep the values the caller had in them.
    if (ag_cls_pt_srf(srf, P, uv, err) != 1 || ag_eval2_0(srf, S, uv[0], uv[1]) < 0)
        return 0;
    *u = uv[0];
    *v = uv[1];
    *dist = ag_v_dist(P, S, 3);
    return *dist <= tol ? 1 : 0;
}
