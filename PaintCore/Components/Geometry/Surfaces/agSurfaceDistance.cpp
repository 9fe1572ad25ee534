/*
 * Measures points against surfaces: iteratively for the foot of a point on one surface or on the
 * intersection of two, and in closed form for planes, cylinders, cones, spheres and tori. The
 * iterations replace each surface by its tangent plane, solve there, turn the result into a
 * parameter step and apply it through ag_set_duv, which keeps the parameters in range. Parameters
 * and derivatives live in the caller's ag_srfdat, so uv must hold a starting guess on entry and is
 * moved by each round. The last function finds the directions in which two surfaces tangent to
 * each other intersect.
 */
#include "agSurfaceDistance.h"

#include "agBox.h"
#include "agDerivativeAlgebra.h"
#include "agRays.h"
#include "agSolve.h"
#include "agSpline.h"
#include "agSurfaceEval.h"
#include "agSurfaceProperties.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agSurfaceType.h"
#include "agSurface.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

bool finite3(const double* P)
{
    return std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]);
}

// Wraps *x into [lo, hi] by whole periods.  False, with *x left, when it is
// not finite or the period is not positive: such a direction cannot be
// wrapped, and clamping would only hide the fault from the caller's test.
bool wrap(double* x, double lo, double hi)
{
    const double period = hi - lo;
    if (!std::isfinite(*x) || !(period > 0.0) || !std::isfinite(period))
        return false;
    // Over [0, 4], 9 becomes 1 and -1 becomes 3. A whole number of periods beyond an end stays at
    // that end, so 8 becomes 4 and not 0.
    if (*x > hi) {
        const double r = std::fmod(*x - hi, period);
        *x = r == 0.0 ? hi : hi - period + r;
    } else if (*x < lo) {
        const double r = std::fmod(lo - *x, period);
        *x = r == 0.0 ? lo : lo + period - r;
    }
    return true;
}

double clamp(double x, double lo, double hi)
{
    // NaN and infinities pass through, so that evaluate() can reject them instead of working at a
    // made-up boundary value.
    if (!std::isfinite(x))
        return x;
    return x < lo ? lo : (x > hi ? hi : x);
}

bool isPower(const ag_surface* srf)
{
    return srf->stype == AG_POWER || srf->stype == AG_POWER01;
}

int evaluate(ag_srfdat* sd)
{
    if (!std::isfinite(sd->uv[0]) || !std::isfinite(sd->uv[1]))
        return -1;
    return isPower(sd->srf) ? ag_eval_bipow(1, 1, sd->srf, sd->der, sd->uv[0], sd->uv[1])
                            : ag_eval_srf(1, 1, sd->srf, sd->der, sd->uv[0], sd->uv[1]);
}

// The point and derivatives at sd's uv and a normal N with nn = N . N: the
// unnormalised Su x Sv for power forms, the unit normal otherwise.
bool evaluateNormal(ag_srfdat* sd, double* nn)
{
    if (evaluate(sd) < 0)
        return false;
    if (isPower(sd->srf)) {
        ag_V_AxB(sd->Su, sd->Sv, sd->N);
        *nn = ag_v_dot(sd->N, sd->N, 3);
        // A vanishing Su x Sv is refused because the caller divides by nn.
        return std::fabs(*nn) >= AG_tol_mach;
    }
    *nn = 1.0;
    return ag_eval2_normal(sd->srf, 1, sd->N, sd->uv[0], sd->uv[1]) >= 0;
}

}  // namespace

void ag_set_duv(double* uv, const double* duv, const ag_mmbox* box, const ag_surface* srf)
{
    uv[0] += duv[0];
    uv[1] += duv[1];
    if (!srf || !srf->node0 || !srf->noden)
        return;
    const double umin = *srf->node0->u, umax = *srf->noden->u;
    const double vmin = *srf->node0->v, vmax = *srf->noden->v;
    // keepU is true only when wrapping was due and failed; the value then skips the clamp below
    // and stays visible as a fault. A wrapped value is still clamped, as the box may cover less
    // than a full period.
    const bool keepU = srf->formu == 2 && !wrap(&uv[0], umin, umax);
    const bool keepV = srf->formv == 2 && !wrap(&uv[1], vmin, vmax);
    const bool boxed = box && box->min && box->max;
    if (!keepU)
        uv[0] = boxed ? clamp(uv[0], box->min[0], box->max[0]) : clamp(uv[0], umin - AG_tol_knot, umax + AG_tol_knot);
    if (!keepV)
        uv[1] = boxed ? clamp(uv[1], box->min[1], box->max[1]) : clamp(uv[1], vmin - AG_tol_knot, vmax + AG_tol_knot);
}

int ag_d_pt_srf_it(const double* T, ag_srfdat* sd, double* F, double tol)
{
    if (!T || !sd || !sd->srf || !sd->uv || !F || !finite3(T) || !std::isfinite(tol))
        return 0;
    const bool tight = tol <= 0.0;
    // A tol of zero or less asks for a tight result, with its size capped at AG_tol_dist; a
    // positive one is raised to at least AG_tol_dist. Only its square is used afterwards.
    tol = tight ? std::fmax(tol, -AG_tol_dist) : std::fmax(tol, AG_tol_dist);
    const double tol2 = tol * tol, eps2 = 1e-5 * tol2;
    double prev = 1e10;
    double d2 = 0.0;
    for (int count = 1; count <= 17; ++count) {
        double nn = 1.0;
        if (!evaluateNormal(sd, &nn))
            return 0;
        // F is T dropped along the normal onto the tangent plane at P. Dividing by nn makes this
        // right for the unnormalised normal too.
        const double s = ag_v_difdot(T, sd->P, sd->N, 3) / nn;
        for (int k = 0; k < 3; ++k)
            F[k] = T[k] - s * sd->N[k];
        // This is the distance from P to F within the tangent plane, not from T to the surface: it
        // goes to zero as P nears the foot, however far away T is.
        d2 = ag_v_dist2(F, sd->P, 3);
        if (d2 <= eps2)
            return count;
        double step[2];
        if (ag_tanpl_duv(F, sd->P, sd->Su, sd->Sv, step) == 0)
            return 0;
        ag_set_duv(sd->uv, step, sd->box, sd->srf);
        if (d2 > tol2)
            continue;
        // In the tight mode the rounds go on while they pay: d2 must fall below a quarter of its
        // last value, which means the distance has at least halved.
        if (tight && d2 < prev) {
            prev = d2 / 4.0;
            continue;
        }
        // uv has just moved, so the surface is evaluated again to make sd->P match it; F is still
        // the foot from the round before.
        return evaluate(sd) < 0 ? 0 : count;
    }
    const double reach = std::sqrt(ag_v_dot(sd->P, sd->P, 3));
    // Far from the origin rounding may keep d2 above the tolerance, so after the last round an
    // offset that is tiny relative to the size of P is accepted.
    if (d2 <= reach * AG_tol_mach10 && evaluate(sd) >= 0)
        return 17;
    return 0;
}

int ag_d_pt_ss_it(const double* T, ag_srfdat* a, ag_srfdat* b, double* X, double tol)
{
    if (!T || !a || !b || !a->srf || !b->srf || !X || !finite3(T) || !std::isfinite(tol))
        return 0;
    const bool tight = tol <= 0.0;
    const double tol2 = tight ? AG_tol_dist * AG_tol_dist : tol * tol;
    const double small2 = std::sqrt(AG_tol_machsqrt);  // 2^-13
    double prev = 100.0;
    for (int count = 1;; ++count) {
        if (evaluate(a) < 0 || evaluate(b) < 0)
            return 0;
        ag_V_AxB(a->Su, a->Sv, a->N);
        ag_V_AxB(b->Su, b->Sv, b->N);
        // Tiny normals are made unit so that the parallel test below does not
        // mistake a short normal for a parallel one; vanishing ones fail.
        bool degenerate = false;
        for (ag_srfdat* sd : {a, b}) {
            const double n2 = ag_v_dot(sd->N, sd->N, 3);
            if (n2 < small2) {
                if (std::sqrt(n2) > AG_tol_machsqrt)
                    ag_V_norm(sd->N, 3);
                else
                    degenerate = true;
            }
        }
        if (degenerate)
            return 0;
        double L[3], B[3];
        // L is the direction of the line shared by the two tangent planes, and B lies in a's plane
        // at right angles to it.
        ag_V_AxB(b->N, a->N, L);
        ag_V_AxB(L, a->N, B);
        const double m = ag_v_dot(B, b->N, 3);
        // m equals -(L . L), so this one test turns away parallel planes and also covers both
        // divisions below.
        if (std::fabs(m) < AG_tol_machsqrt)
            return 0;
        double Q[3];
        // Q is reached from a's point along B where it meets b's plane; X is the point of the line
        // nearest T. For the planes z = 0 and x = 2, with a's point at the origin and T = (5, 3,
        // 7), m = -1, Q = (2, 0, 0) and X = (2, 3, 0).
        ag_V_ApbB(a->P, B, Q, 3, ag_v_difdot(b->P, a->P, b->N, 3) / m);
        ag_V_ApbB(Q, L, X, 3, ag_v_difdot(T, Q, L, 3) / ag_v_dot(L, L, 3));
        double stepA[2], stepB[2];
        if (ag_tanpl_duv(X, a->P, a->Su, a->Sv, stepA) == 0 || ag_tanpl_duv(X, b->P, b->Su, b->Sv, stepB) == 0)
            return 0;
        ag_set_duv(a->uv, stepA, a->box, a->srf);
        ag_set_duv(b->uv, stepB, b->box, b->srf);
        // Compares X with the points from before the step just taken. On success both uv hold the
        // new step while the P of each record is still the earlier one.
        const double da2 = ag_v_dist2(X, a->P, 3), db2 = ag_v_dist2(X, b->P, 3);
        bool converged = da2 <= tol2 && db2 <= tol2;
        if (converged && tight) {
            const double d = std::sqrt(da2) + std::sqrt(db2);
            // The tight mode repeats as long as the summed distance drops to less than a quarter
            // of the last one.
            if (prev > 4.0 * d) {
                prev = d;
                converged = false;
            }
        }
        if (count > 16)
            return converged ? count : 0;
        if (converged)
            return count;
    }
}

namespace {

double coneDistance(const double* P, const ag_cne_props& c)
{
    double base[3], axis[3];
    double rA = c.radius, rB = c.radius2;
    for (int k = 0; k < 3; ++k) {
        // The frame starts at the end with the smaller radius and its axis points towards the
        // larger, so the slope k is never negative.
        base[k] = c.radius < c.radius2 ? c.centre[k] : c.centre2[k];
        axis[k] = c.radius < c.radius2 ? c.axis[k] : -c.axis[k];
    }
    if (!(c.radius < c.radius2))
        std::swap(rA, rB);
    const double h = c.length, k = (rB - rA) / h;
    const double t = ag_v_difdot(P, base, axis, 3);
    double F[3], G[3];
    ag_V_ApbB(base, axis, F, 3, t);
    // G is where the cone's normal through P meets the axis: dr * k further along, or back when P
    // lies beyond the apex, where the radius is negative. With radii 1 and 2, h = 1, and P at t =
    // 0 and dr = 3, G is at t = 3, and the result is sqrt(18) - 4 / sqrt(2), about 1.414. Inside
    // the cone the result is negative.
    const double dr = ag_v_dist(P, F, 3);
    if (dr < AG_tol_mach)
        ag_V_copy(F, G, 3);
    else
        ag_V_ApbB(F, axis, G, 3, (rA * (h - t) + rB * t) / h > 0.0 ? dr * k : -dr * k);
    const double t2 = ag_v_difdot(G, base, axis, 3);
    return ag_v_dist(P, G, 3) - std::fabs((rA * (h - t2) + rB * t2) / h) / std::sqrt(k * k + 1.0);
}

}  // namespace

double ag_d_pt_srf_spec(const double* P, ag_surface* srf, int* error)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    const int type = srf ? ag_get_srf_type(srf) : 0;
    // The error of this call is cleared again just below: a failure shows as a null record, which
    // the switch sends to its default case.
    void* pro = P && finite3(P) ? ag_get_srf_pro(srf, err) : nullptr;
    *err = 0;
    double d = 0.0;
    int orient = 1;
    switch (pro ? type : 0) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD: {
        const auto* p = static_cast<const ag_pln_props*>(pro);
        d = ag_v_difdot(P, p->point, p->normal, 3);
        orient = p->orient;
        break;
    }
    case AG_SRF_CYLINDER: {
        const auto* c = static_cast<const ag_cyl_props*>(pro);
        d = ag_dist_pt_to_ray(P, c->centre, c->axis, 3) - c->radius;
        orient = c->orient;
        break;
    }
    case AG_SRF_CONE: {
        const auto* c = static_cast<const ag_cne_props*>(pro);
        // coneDistance divides by the length; the negated test also refuses NaN.
        if (!(c->length > 0.0)) {
            *err = 1;
            return 0.0;
        }
        d = coneDistance(P, *c);
        orient = c->orient;
        break;
    }
    case AG_SRF_SPHERE: {
        const auto* s = static_cast<const ag_sph_props*>(pro);
        d = ag_v_dist(P, s->centre, 3) - s->radius;
        orient = s->orient;
        break;
    }
    case AG_SRF_TORUS: {
        const auto* t = static_cast<const ag_tor_props*>(pro);
        double w[3];
        ag_V_AmB(P, t->centre, w, 3);
        const double a = ag_v_dot(w, t->axis, 3), c = ag_v_dot(w, w, 3);
        // a is the height of P over the torus plane and rho its distance from the axis. The next
        // root is the distance to the centre circle, since c - 2 R rho + R^2 = a^2 + (rho - R)^2:
        // a = 4, rho = 8, R = 5 give 5. The absolute values guard against small negative rounding
        // results.
        const double rho = std::sqrt(std::fabs(c - a * a)), R = t->major_radius;
        d = std::sqrt(std::fabs(c - 2.0 * R * rho + R * R)) - t->minor_radius;
        orient = t->orient;
        break;
    }
    default:
        *err = 1;
        return 0.0;
    }
    return orient == -1 ? -d : d;
}

int ag_dir_xsrf_tan(ag_spnode* a, ag_spnode* b, double* T1, double* T2, int* error)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    const auto zero = [&](int result) {
        for (int k = 0; k < 3; ++k)
            T1[k] = T2[k] = 0.0;
        return result;
    };
    if (!a || !b || !T1 || !T2 || !a->unext || !a->vnext || !b->unext || !b->vnext)
        return zero(0);
    double NA[3], NB[3], n[3], x[3], y[3];
    ag_V_AxB(a->unext->P, a->vnext->P, NA);
    ag_V_AxB(b->unext->P, b->vnext->P, NB);
    // Both surfaces are measured in this one frame, built from a's normal, so that their
    // second-order terms can be subtracted.
    ag_V_basis_3d(NA, n, x, y);
    const double s = ag_v_dot(NA, NB, 3);
    double fA[9] = {}, fB[9] = {};
    double* rowsA[3] = {fA, fA + 3, fA + 6};
    double* rowsB[3] = {fB, fB + 3, fB + 6};
    ag_der2_srf_tan_fr(a, y, x, n, rowsA);
    ag_der2_srf_tan_fr(b, y, x, n, rowsB);
    // Differences of rounding size become exact zeros, so that equal curvatures do not pass for a
    // real crossing.
    const auto cut = [](double c) { return std::fabs(c) < 100.0 * AG_tol_mach ? 0.0 : c; };
    const double c11 = cut(rowsA[2][0] - rowsB[2][0]);
    const double c12 = cut(2.0 * (rowsA[1][1] - rowsB[1][1]));
    const double c22 = cut(rowsA[0][2] - rowsB[0][2]);
    double p[2], q[2];
    // Near the contact the surfaces meet where c11 p0^2 + c12 p0 p1 + c22 p1^2 = 0, with p0 along
    // y and p1 along x. For 2, 0, -2 the solutions are (1, 1) and (1, -1) up to scale.
    const int roots = ag_slv_quad_hom_tol(p, q, c11, c12, c22, AG_tol_machsqrt);
    if (roots != 1 && roots != 2)
        return zero(roots);
    const auto direction = [&](const double* ab, double* T) {
        double D[3];
        for (int k = 0; k < 3; ++k)
            D[k] = ab[0] * y[k] + ab[1] * x[k];
        int status = 0;
        ag_V_unit(D, T, 3, &status);
        return status;
    };
    int status = direction(p, T1);
    if (status == 0 && roots == 2)
        status = direction(q, T2);
    if (status != 0) {
        *err = status;
        return zero(0);
    }
    if (roots == 1) {
        ag_V_copy(T1, T2, 3);
        return 1;
    }
    // The rate at which that quadratic form changes as p turns from x towards y. It has opposite
    // signs at the two roots, so the swap below fixes the order of T1 and T2 whichever root came
    // first: with 2, 0, -2, the root (1, 1) gives 8 and is swapped, (1, -1) gives -8 and is not.
    // Opposed normals reverse the order.
    double turn = 2.0 * (c11 - c22) * p[0] * p[1] + c12 * (p[1] * p[1] - p[0] * p[0]);
    if (s < 0.0)
        turn = -turn;
    if (turn >= 0.0)
        for (int k = 0; k < 3; ++k)
            std::swap(T1[k], T2[k]);
    // Two directions that nearly coincide are merged into their normalised sum and reported as
    // one.
    if (ag_v_dist(T1, T2, 3) <= AG_tol_ortho) {
        double M[3];
        ag_V_ApB(T1, T2, M, 3);
        ag_V_norm(M, 3);
        ag_V_copy(M, T1, 3);
        ag_V_copy(M, T2, 3);
        return 1;
    }
    return 2;
}
