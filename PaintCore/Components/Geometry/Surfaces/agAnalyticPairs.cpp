/*
 * Classifies how two surfaces lie to each other: whether they coincide, touch, cross or miss.
 * ag_xss_q_ov_pt asks ag_xss_q_spec_ov first, which hands planes, cylinders and spheres to their
 * classifiers and compares cones and tori itself; only its -1 leads on to a planarity test and
 * then to derivatives at one given point. Each classifier has its own codes: 2 is coincidence for
 * planes but a touch for cylinders. Apart from those two queries, the functions set *err without
 * clearing it, so it must be 0 on entry.
 */
#include "agAnalyticPairs.h"

#include "agControlPoint.h"
#include "agDistance.h"
#include "agSurface.h"
#include "agSurfaceDistance.h"
#include "agSurfaceEval.h"
#include "agSurfaceProperties.h"
#include "agSurfaceQueries.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agSurfaceType.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

bool isPlane(int type)
{
    return type == AG_SRF_PLANE || type == AG_SRF_PLNQUAD;
}

bool analytic(int type)
{
    // The range test relies on the type values from cylinder to torus being consecutive, with no
    // other type between them.
    return isPlane(type) || (type >= AG_SRF_CYLINDER && type <= AG_SRF_TORUS);
}

// The cast is unchecked, so Props must match the surface's type. *err is only ever raised, which
// lets a caller fetch both surfaces' properties and test once.
template <typename Props>
const Props* props(ag_surface* srf, int* err)
{
    int error = 0;
    const void* p = ag_get_srf_pro(srf, &error);
    if (!p)
        *err = 1;
    return static_cast<const Props*>(p);
}

// The signed distances of the surface's corner control points from the plane
// (P, N): the least into *lo, the greatest into *hi.
void cornerRange(const ag_surface* srf, const double* P, const double* N, double* lo, double* hi)
{
    const ag_snode* corners[4] = {srf->node0, srf->node0 ? srf->node0->unext : nullptr, srf->noden,
                                  srf->node0 ? srf->node0->vnext : nullptr};
    const int rat = srf->ratu != 0 ? srf->ratu : srf->ratv;
    *lo = HUGE_VAL;
    *hi = -HUGE_VAL;
    for (const ag_snode* c : corners) {
        if (!c || !c->Pw)
            continue;
        double X[3];
        ag_cp_cartesian(c->Pw, 3, rat, X);
        const double d = ag_v_difdot(X, P, N, 3);
        *lo = std::min(*lo, d);
        *hi = std::max(*hi, d);
    }
}

// Half the width of the band in which a centre distance counts as tangent. The second term takes
// over as the radii shrink.
double tangentTolerance(double r1, double r2)
{
    return std::max(AG_tol_dist, AG_tol_dist2 / (4.0 * (r1 + r2)));
}

// The stretch of axis 2 (from B2 along a2 for h2) over axis 1 (from B1 along
// a1 for h1), as distances along axis 1: false when they have none in common
// within eps.
bool commonStretch(const double* B1, const double* a1, double h1, const double* B2, const double* a2, double h2,
                   double eps, double* lo, double* hi)
{
    double E2[3];
    ag_V_ApbB(B2, a2, E2, 3, h2);
    // Both ends are projected because axis 2 may run against axis 1. With h1 = 10, d0 = 12 and d1
    // = 4 the stretch is 4 to 10. A gap within eps passes too, and then *hi lies slightly below
    // *lo.
    const double d0 = ag_v_difdot(B2, B1, a1, 3), d1 = ag_v_difdot(E2, B1, a1, 3);
    if (std::max(d0, d1) < -eps || std::min(d0, d1) > h1 + eps)
        return false;
    *lo = std::max(0.0, std::min(d0, d1));
    *hi = std::min(h1, std::max(d0, d1));
    return true;
}

// The foot of X on the axis from B along the unit a, with its distance along it.
double footOnAxis(const double* X, const double* B, const double* a, double* foot)
{
    // Not clamped to the axis's length: s may be negative or run past the end.
    const double s = ag_v_difdot(X, B, a, 3);
    ag_V_ApbB(B, a, foot, 3, s);
    return s;
}

int conesCoincide(const ag_cne_props* k1, const ag_cne_props* k2, double* dev, double eps)
{
    // Each cone from its larger end (the base) towards the smaller.
    struct Oriented
    {
        const double* base;
        double axis[3];
        double rb, rt, h;
    } c[2];
    const ag_cne_props* k[2] = {k1, k2};
    for (int i = 0; i < 2; ++i) {
        c[i].base = k[i]->centre2;
        // The stored axis runs towards centre2, so it is reversed to start there.
        ag_V_neg(k[i]->axis, c[i].axis, 3);
        c[i].rb = k[i]->radius2;
        c[i].rt = k[i]->radius;
        c[i].h = k[i]->length;
    }
    const double parallel = 1.0 - AG_tol_machsqrt;
    // The absolute value admits opposite axes, leaving the radii to tell such cones apart. Zero
    // lengths are refused because the radii below are divided by h.
    if (std::fabs(ag_v_dot(c[0].axis, c[1].axis, 3)) < parallel || c[0].h <= 0.0 || c[1].h <= 0.0)
        return 0;
    double lo, hi;
    if (!commonStretch(c[0].base, c[0].axis, c[0].h, c[1].base, c[1].axis, c[1].h, eps, &lo, &hi))
        return 0;
    *dev = 0.0;
    // Radius and axis offset both vary linearly, so the deviation is greatest at an end of the
    // common stretch. With rb = 3, rt = 1 and h = 4, the radius at x = 1 is 2.5.
    for (double x : {lo, hi}) {
        double P[3], Q[3];
        ag_V_ApbB(c[0].base, c[0].axis, P, 3, x);
        const double r1 = c[0].rb + (x / c[0].h) * (c[0].rt - c[0].rb);
        const double s = footOnAxis(P, c[1].base, c[1].axis, Q);
        const double r2 = c[1].rb + (s / c[1].h) * (c[1].rt - c[1].rb);
        *dev = std::max(*dev, std::fabs(r1 - r2) + ag_v_dist(P, Q, 3));
    }
    return *dev < eps ? 1 : 0;
}

} // namespace

// Gives 1 for coincident, 0 for not, and -1 when either surface is not analytic. *dev is not
// written on every path, so it is meaningful only after a 1.
int ag_xss_q_spec_ov(ag_surface* S1, ag_surface* S2, double* dev, int* err, double eps)
{
    double ignored = 0.0;
    if (!dev)
        dev = &ignored;
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    const int t1 = ag_get_srf_type(S1), t2 = ag_get_srf_type(S2);
    if (!analytic(t1) || !analytic(t2))
        return -1;
    // Comes before the comparison of types, since a plane and a plane quad differ in type yet may
    // coincide.
    if (isPlane(t1) && isPlane(t2)) {
        double P[3], D[3];
        return ag_xss_plpl_typ(S1, S2, P, D, dev, err, eps) == 2 ? 1 : 0;
    }
    if (t1 != t2)
        return 0;
    switch (t1) {
    case AG_SRF_CYLINDER: {
        const auto* a = props<ag_cyl_props>(S1, err);
        const auto* b = props<ag_cyl_props>(S2, err);
        if (*err)
            return 0;
        double P[3], Q[3], D1[3], La[3], Lb[3], D2[3], T[3];
        return ag_xss_cycy_typ(a, b, P, Q, D1, La, eps, Lb, D2, T, dev) == 6 ? 1 : 0;
    }
    case AG_SRF_SPHERE: {
        const auto* a = props<ag_sph_props>(S1, err);
        const auto* b = props<ag_sph_props>(S2, err);
        if (*err)
            return 0;
        double C[3], N[3], rad;
        int k1, k2;
        return ag_xss_spsp_typ(a, b, dev, C, N, &rad, eps, &k1, &k2) == 4 ? 1 : 0;
    }
    case AG_SRF_CONE: {
        const auto* a = props<ag_cne_props>(S1, err);
        const auto* b = props<ag_cne_props>(S2, err);
        return *err ? 0 : conesCoincide(a, b, dev, eps);
    }
    case AG_SRF_TORUS: {
        const auto* a = props<ag_tor_props>(S1, err);
        const auto* b = props<ag_tor_props>(S2, err);
        if (*err)
            return 0;
        // Opposite axes describe the same torus, hence the absolute value.
        if (std::fabs(ag_v_dot(a->axis, b->axis, 3)) < 1.0 - AG_tol_machsqrt)
            return 0;
        *dev = ag_v_dist(a->centre, b->centre, 3) + std::fabs(a->minor_radius - b->minor_radius) +
               std::fabs(a->major_radius - b->major_radius);
        return *dev < eps ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Gives 2 for coincident planes, 1 for a crossing with the line through P along the unit D, 0 for
// neither, and -1 on failure. P and D are filled only for 1.
int ag_xss_plpl_typ(ag_surface* S1, ag_surface* S2, double* P, double* D, double* dev, int* err, double eps)
{
    int local = 0;
    if (!err)
        err = &local;
    const auto* p1 = props<ag_pln_props>(S1, err);
    const auto* p2 = props<ag_pln_props>(S2, err);
    if (*err || !P || !D || !dev)
        return -1;
    *dev = 0.0;
    double m1, M1, m2, M2;
    cornerRange(S1, p2->point, p2->normal, &m1, &M1);
    cornerRange(S2, p1->point, p1->normal, &m2, &M2);
    if (std::fabs(ag_v_dot(p1->normal, p2->normal, 3)) > AG_tol_parall) {
        *dev = std::max({std::fabs(m1), std::fabs(M1), std::fabs(m2), std::fabs(M2)});
        return *dev < eps ? 2 : 0;
    }
    // A product of zero or more means that surface stays on one side of the other's plane. Only
    // when both do is there no crossing; -1 and 2 give -2, which goes on.
    if (m1 * M1 >= 0.0 && m2 * M2 >= 0.0)
        return 0;
    double C[3], w[3];
    ag_V_AxB(p2->normal, p1->normal, C);
    if (!ag_V_unit_eps(C, D, 3, AG_tol_mach10))
        return -1;
    // w lies in plane 1 at right angles to the line, so a step along it from plane 1's point
    // reaches plane 2. For z = 0 from the origin and x = 3, w is (1,0,0), t = 3 and f = 1, giving
    // P = (3,0,0).
    ag_V_AxB(p1->normal, D, w);
    const double t = ag_v_difdot(p2->point, p1->point, p2->normal, 3), f = ag_v_dot(p2->normal, w, 3);
    if (std::fabs(f) < AG_tol_mach10)
        return -1;
    ag_V_ApbB(p1->point, w, P, 3, t / f);
    return 1;
}

// Gives 0 for no contact, 1 for a general crossing, 2 for a touch at T, 3 or 4 for a touch along
// the line P to Q, 5 for two lines, P to Q and L2a to L2b, and 6 for coincident. Only the outputs
// belonging to the code are filled; a null argument also gives 0.
int ag_xss_cycy_typ(const ag_cyl_props* c1, const ag_cyl_props* c2, double* P, double* Q, double* Dir1, double* L2a,
                    double eps, double* L2b, double* Dir2, double* T, double* dev)
{
    if (!c1 || !c2 || !P || !Q || !Dir1 || !L2a || !L2b || !Dir2 || !T || !dev)
        return 0;
    *dev = 0.0;
    const double r1 = c1->radius, r2 = c2->radius, h1 = c1->length, h2 = c2->length;
    const double *a1 = c1->axis, *a2 = c2->axis, *S1 = c1->centre, *S2 = c2->centre;
    double s, u, sb, ub;
    int parallelFlag = 0, unique = 1;
    const double d2 = ag_d2_linlin(S1, a1, S2, a2, &s, &u, h1, h2, &sb, &ub, &parallelFlag, &unique, 3);
    if (d2 > (r1 + eps + r2) * (r1 + eps + r2))
        return 0;
    const double e = std::fabs(r1 - r2), sum = r1 + r2, tolT = tangentTolerance(r1, r2);
    const bool sameSide = c1->orient == c2->orient;

    if (std::fabs(ag_v_dot(a1, a2, 3)) > 1.0 - AG_tol_machsqrt) {
        double lo, hi;
        if (!commonStretch(S1, a1, h1, S2, a2, h2, eps, &lo, &hi))
            return 0;
        double F[3], Tt[3], G[3], H[3];
        ag_V_ApbB(S1, a1, F, 3, lo);
        ag_V_ApbB(S1, a1, Tt, 3, hi);
        footOnAxis(F, S2, a2, G);
        footOnAxis(Tt, S2, a2, H);
        // Averages the axis distance over both ends, since the axes are parallel only within
        // tolerance.
        const double dist = 0.5 * (ag_v_dist(F, G, 3) + ag_v_dist(Tt, H, 3));
        *dev = e + dist;
        if (*dev < eps)
            return 6;
        if (dist < e - tolT)
            return 0;
        double GF[3], run[3];
        ag_V_AmB(G, F, GF, 3);
        ag_V_AmB(Tt, F, run, 3);
        if (dist < e + tolT || (dist >= sum - tolT && dist < sum + tolT)) {
            const bool inside = dist < e + tolT;
            double offset[3];
            ag_V_aA(GF, offset, 3, r1 / dist);
            // The offset points from axis 1 towards axis 2. When cylinder 1 is the smaller one
            // inside, they touch on the far side: with r1 = 1, r2 = 3 and dist = 2, the line lies
            // at -1, not at 1.
            const double sign = inside && r1 <= r2 ? -1.0 : 1.0;
            ag_V_ApbB(F, offset, P, 3, sign);
            ag_V_ApbB(Tt, offset, Q, 3, sign);
            // Outward directions agree at an inside touch and oppose at an outside one, so equal
            // orient values give opposite codes in the two cases.
            return inside ? (sameSide ? 3 : 4) : (sameSide ? 4 : 3);
        }
        if (dist < sum - tolT) {
            // k is the fraction of the way from F to G where the plane through both lines cuts.
            // For r1 = 15, r2 = 13 and dist = 14, k * dist is 9 and c below is 12.
            const double k = (sum * (r1 - r2)) / (2.0 * dist * dist) + 0.5;
            double Mid[3], n[3], v[3];
            ag_V_ApbB(F, GF, Mid, 3, k);
            ag_V_aA(GF, n, 3, 1.0 / dist);
            ag_V_AxB(n, a1, v);
            // Near tangency rounding can push the difference below zero, which would make the root
            // NaN.
            const double c = std::sqrt(std::max(0.0, r1 * r1 - k * k * dist * dist));
            ag_V_ApbB(Mid, v, P, 3, c);
            ag_V_ApB(P, run, Q, 3);
            ag_V_ApbB(Mid, v, L2a, 3, -c);
            ag_V_ApB(L2a, run, L2b, 3);
            ag_V_copy(a1, Dir1, 3);
            ag_V_copy(a1, Dir2, 3);
            double PG[3], PF[3], X[3];
            ag_V_AmB(P, G, PG, 3);
            ag_V_AmB(P, F, PF, 3);
            ag_V_AxB(PG, PF, X);
            const double sigma = ag_v_dot(X, a1, 3);
            // Exactly one line is reversed, its ends together with its direction, so the two lines
            // run opposite ways and each direction still fits its own ends.
            if ((sigma > 0.0 && sameSide) || (sigma <= 0.0 && !sameSide)) {
                ag_V_swap(L2a, L2b, 3);
                ag_V_neg(Dir2, Dir2, 3);
            } else {
                ag_V_swap(P, Q, 3);
                ag_V_neg(Dir1, Dir1, 3);
            }
            return 5;
        }
        return 0;
    }

    // Crossing axes: their closest points.
    double c[3], a2c[3], a1c[3];
    ag_V_AxB(a1, a2, c);
    ag_V_AxB(a2, c, a2c);
    ag_V_AxB(a1, c, a1c);
    // a2c is perpendicular to axis 2 and to the common normal, so the dot products leave only the
    // distance along axis 1. The divisor would vanish for parallel axes, which have returned
    // above.
    const double o = ag_v_difdot(S2, S1, a2c, 3) / ag_v_dot(a1, a2c, 3);
    const double w = ag_v_difdot(S1, S2, a1c, 3) / ag_v_dot(a2, a1c, 3);
    // With a closest point beyond either length, a touch cannot be read from it, so the general
    // code is given.
    if (!(o > -eps && o < h1 + eps && w > -eps && w < h2 + eps))
        return 1;
    double F[3], G[3];
    ag_V_ApbB(S1, a1, F, 3, o);
    ag_V_ApbB(S2, a2, G, 3, w);
    const double dist = ag_v_dist(F, G, 3);
    if (dist < sum - tolT)
        return 1;
    if (dist >= sum + tolT)
        return 0;
    double GF[3];
    ag_V_AmB(G, F, GF, 3);
    ag_V_ApbB(F, GF, T, 3, r1 / dist);
    return 2;
}

// Gives 0 for one inside the other or nearly concentric, 1 for apart, 2 or 3 for a touch at C, 4
// for coincident, and 5 for a circle with centre C, normal N and radius *rad.
int ag_xss_spsp_typ(const ag_sph_props* s1, const ag_sph_props* s2, double* dev, double* C, double* N, double* rad,
                    double eps, int* type1, int* type2)
{
    if (!s1 || !s2 || !dev || !C || !N || !rad || !type1 || !type2)
        return 0;
    *type1 = *type2 = 0;
    const double r1 = s1->radius, r2 = s2->radius;
    double q[3];
    ag_V_AmB(s2->centre, s1->centre, q, 3);
    const double d = ag_v_len(q, 3);
    *dev = std::fabs(r2 - r1) + d;
    if (*dev < eps)
        return 4;
    // Must precede the division by d, which turns q into a unit vector.
    if (d < eps)
        return 0;
    ag_V_aA(q, q, 3, 1.0 / d);
    *rad = 0.0;
    const double e = std::fabs(r1 - r2), s = r1 + r2, tolT = tangentTolerance(r1, r2);
    if (d < e - tolT)
        return 0;
    if (d < e + tolT) {
        ag_V_ApbB(s1->centre, q, C, 3, r1 > r2 ? r1 : -r1);
        return 2;
    }
    if (d < s - tolT) {
        // l is the distance from the first centre to the circle's plane and m the squared radius:
        // radii 15 and 13 with d = 14 give l = 9 and m = 144, so *rad is 12.
        const double l = (d * d + s * (r1 - r2)) / (2.0 * d), m = r1 * r1 - l * l;
        ag_V_ApbB(s1->centre, q, C, 3, l);
        if (std::fabs(m) < AG_tol_dist2) {
            ag_V_ApbB(s1->centre, q, C, 3, r1);
            return d <= l ? 3 : 2;
        }
        *rad = std::sqrt(m);
        ag_V_copy(q, N, 3);
        if (s1->orient == s2->orient)
            ag_V_neg(N, N, 3);
        *type1 = ag_circ_sph_typ(s1, C, N, eps, AG_tol_ortho);
        *type2 = ag_circ_sph_typ(s2, C, N, eps, AG_tol_ortho);
        return 5;
    }
    if (d < s + tolT) {
        ag_V_ApbB(s1->centre, q, C, 3, r1);
        return 3;
    }
    return 1;
}

// Gives 2 for a circle around the sphere's axis, 3 for one through both poles, and 1 for any other
// or a null argument.
int ag_circ_sph_typ(const ag_sph_props* s, const double* C, const double* N, double eps, double tol)
{
    if (!s || !C || !N)
        return 1;
    const double c = std::fabs(ag_v_dot(s->axis, N, 3));
    // For a small angle tol the cosine is about 1 - tol * tol / 2, so this and the test below
    // allow the same tilt: 0.01 gives bounds of 0.99995 and 0.01.
    if (c > 1.0 - 0.5 * tol * tol)
        return 2;
    if (!(c < tol))
        return 1;
    double north[3], south[3];
    ag_V_ApbB(s->centre, s->axis, north, 3, s->radius);
    ag_V_ApbB(s->centre, s->axis, south, 3, -s->radius);
    // The angle alone is not enough: at radius 1000 a c of 0.001 sets the poles 2 apart across the
    // plane.
    const bool both = std::fabs(ag_v_difdot(north, C, N, 3)) < eps && std::fabs(ag_v_difdot(south, C, N, 3)) < eps;
    return both ? 3 : 1;
}

int ag_xss_n_ov_pt(const double* uv1, ag_surface* S1, const double* uv2, ag_surface* S2, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    if (!uv1 || !uv2 || !S1 || !S2) {
        *err = 1;
        return -1;
    }
    double v1[6][3], v2[6][3];
    ag_spnode n1[6], n2[6];
    // The six nodes hold the point and its derivatives up to second order. They use the local
    // arrays as storage, so a and b must not outlive this call.
    ag_spnode* a = ag_set_sp2(&n1[0], &n1[1], &n1[2], &n1[3], &n1[4], &n1[5], v1[0], v1[1], v1[2], v1[3], v1[4], v1[5]);
    ag_spnode* b = ag_set_sp2(&n2[0], &n2[1], &n2[2], &n2[3], &n2[4], &n2[5], v2[0], v2[1], v2[2], v2[3], v2[4], v2[5]);
    if (ag_eval_srf(2, 2, S1, a, uv1[0], uv1[1]) < 0 || ag_eval_srf(2, 2, S2, b, uv2[0], uv2[1]) < 0) {
        *err = 1;
        return -1;
    }
    double T1[3], T2[3];
    const int n = ag_dir_xsrf_tan(a, b, T1, T2, err);
    return *err ? -1 : n;
}

// Gives 1 for overlap, 0 for none, or a negative result passed on from the comparison at the
// point. A failure also gives 0, so *err must be read first.
int ag_xss_q_ov_pt(const double* uv1, ag_surface* S1, const double* uv2, ag_surface* S2, int* err, double eps)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    double dev = 0.0;
    const int r = ag_xss_q_spec_ov(S1, S2, &dev, err, eps);
    if (*err)
        return 0;
    if (r != -1)
        return r;
    double P[3], N[3];
    // The first call supplies the plane that the second one uses, so their order matters.
    if (ag_q_srf_plnr(S1, P, N, eps) && ag_q_srf_on_pln(S2, P, N, eps, nullptr))
        return 1;
    const int n = ag_xss_n_ov_pt(uv1, S1, uv2, S2, err);
    if (*err)
        return 0;
    // Errors have returned already, so a negative n here is the answer of ag_dir_xsrf_tan itself.
    return n < 0 ? n : 0;
}
