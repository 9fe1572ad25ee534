// Whether a point lies on a surface: the exact and tolerance tests of the
// analytic types on exact nets, the conic inversion, the bilinear patch's
// collapsed corners, and the general path on a bicubic.

#include "agAnalyticNets.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A quarter turn in radians. Sphere profiles start at -kHalf, which puts the first end of the arc
// at the south pole.
const double kHalf = std::acos(-1.0) / 2.0;

// Builds the net and then tags it by hand with its analytic type. A sphere also needs its pole
// flag, on the parameter that runs along the profile: v when the circles run in u, otherwise u.
// Its value 3 goes with two collapsed ends; the cone with a single apex further down sets 1.
ag_surface* revolved(const agProfile& profile, const agSweep& sweep, int stype)
{
    ag_surface* srf = agMakeSurface(agRevolve(profile, sweep));
    if (srf)
        srf->stype = stype;
    if (srf && stype == AG_SRF_SPHERE)
        (sweep.circleInU ? srf->polev : srf->poleu) = 3;
    return srf;
}

// One span each way, so u and v run from 0 to 1. The four corners come in the order P00, P10, P01,
// P11, with u varying fastest.
agSurfaceData bilinear(std::vector<double> points)
{
    agSurfaceData s;
    s.u = {0, 1};
    s.v = {0, 1};
    s.points = std::move(points);
    return s;
}

// The point and unit normal at (u, v), by the library's evaluation.
void pointNormal(ag_surface* srf, double u, double v, double* P, double* N)
{
    // ASSERT macros return without a value, so they compile only in a void function; that is why
    // the results leave through P and N.
    ASSERT_GE(ag_eval_srf_0_n(srf, P, N, u, v), 0);
}

}  // namespace

// Makes points at known parameters on each analytic type, with circles along u and along v, and
// asks for the parameters back. The same points moved along the normal then separate the exact
// test from the one with a tolerance.
TEST(agPointOnSurface, ExactTestsGiveTheParametersBack)
{
    struct Case
    {
        const char* name;
        ag_surface* srf;
    };
    agSweep alongV;
    alongV.circleInU = false;
    const double c[3] = {0, 0, 1}, a[3] = {2, 0, 0}, b[3] = {0.5, 3, 0};
    // The corners are c, c + a, c + b and c + a + b, so the patch is exactly c + u a + v b. The
    // sides are not perpendicular (a · b = 1), so plain projection onto each side would give wrong
    // parameters.
    ag_surface* plane = agMakeSurface(bilinear({c[0], c[1], c[2], c[0] + a[0], c[1] + a[1], c[2] + a[2],
                                                c[0] + b[0], c[1] + b[1], c[2] + b[2], c[0] + a[0] + b[0],
                                                c[1] + a[1] + b[1], c[2] + a[2] + b[2]}));
    plane->stype = AG_SRF_PLANE;
    const Case cases[] = {
        {"plane", plane},
        {"cylinder", revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), agSweep{}, AG_SRF_CYLINDER)},
        {"cylinder, circles along v", revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), alongV, AG_SRF_CYLINDER)},
        {"cone", revolved(agLineProfile(1.0, 0.0, 2.0, 2.0), agSweep{}, AG_SRF_CONE)},
        {"narrowing cone", revolved(agLineProfile(2.0, 0.0, 1.0, 2.0), alongV, AG_SRF_CONE)},
        {"sphere", revolved(agArcProfile(0, 0, 1.5, -kHalf, 2), agSweep{}, AG_SRF_SPHERE)},
        {"sphere, circles along v", revolved(agArcProfile(0, 0, 1.5, -kHalf, 2), alongV, AG_SRF_SPHERE)},
        {"torus", revolved(agArcProfile(3, 0, 1, 0, 4), agSweep{}, AG_SRF_TORUS)},
        {"torus, circles along v", revolved(agArcProfile(3, 0, 1, 0, 4), alongV, AG_SRF_TORUS)},
    };
    std::mt19937 random(17);
    // Stays clear of the ends of the domain, where a seam or a pole gives one point several valid
    // parameters and the comparison with u and v would be ambiguous.
    std::uniform_real_distribution<double> unit(0.03, 0.97);
    for (const Case& k : cases) {
        ASSERT_NE(k.srf, nullptr) << k.name;
        // Stops here if the library does not recognise the type that was set, since the checks
        // below are meant for the analytic types.
        ASSERT_EQ(ag_get_srf_type(k.srf), k.srf->stype) << k.name;
        const double u0 = *k.srf->node0->u, u1 = *k.srf->noden->u, v0 = *k.srf->node0->v, v1 = *k.srf->noden->v;
        for (int i = 0; i < 12; ++i) {
            const double u = u0 + unit(random) * (u1 - u0), v = v0 + unit(random) * (v1 - v0);
            double P[3], N[3];
            pointNormal(k.srf, u, v, P, N);
            const std::string name = std::string(k.name) + " " + std::to_string(i);
            // Starting values that no correct answer has, so a result left unwritten shows up as a
            // failure.
            double gu = -1, gv = -1;
            int error = 9;
            EXPECT_EQ(ag_pt_on_srf(k.srf, P, &gu, &gv, &error, AG_tol_dist), 1) << name;
            EXPECT_EQ(error, 0) << name;
            EXPECT_NEAR(gu, u, 1e-9) << name;
            EXPECT_NEAR(gv, v, 1e-9) << name;
            // 1e-4 off along the normal: not on it.
            const double off[3] = {P[0] + 1e-4 * N[0], P[1] + 1e-4 * N[1], P[2] + 1e-4 * N[2]};
            // N has unit length, so the point is 1e-4 from the surface. The refusal depends on
            // AG_tol_dist being smaller than that.
            EXPECT_EQ(ag_pt_on_srf(k.srf, off, &gu, &gv, &error, AG_tol_dist), 0) << name;
            // The tolerance test reports the offset and projects back.
            double d = 0;
            EXPECT_EQ(ag_pnt_on_srf_eps(k.srf, off, &gu, &gv, &d, &error, 1e-3), 1) << name;
            // Only the size is compared, because the sign of d depends on whether this surface's
            // normal points inwards or outwards.
            EXPECT_NEAR(std::fabs(d), 1e-4, 1e-10) << name;
            EXPECT_NEAR(gu, u, 1e-9) << name;
            EXPECT_NEAR(gv, v, 1e-9) << name;
            // The same offset of 1e-4 against half that tolerance: the distance is really
            // compared, not just reported.
            EXPECT_EQ(ag_pnt_on_srf_eps(k.srf, off, &gu, &gv, &d, &error, 5e-5), 0) << name << ": beyond the tolerance";
        }
        // Comparisons with NaN are false, so a test written as "refuse if the distance exceeds
        // eps" would let such a point through.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double bad[3] = {nan, 0, 0};
        double gu, gv, d;
        int error;
        EXPECT_EQ(ag_pt_on_srf(k.srf, bad, &gu, &gv, &error, 1e-3), 0) << k.name;
        EXPECT_EQ(ag_pnt_on_srf_eps(k.srf, bad, &gu, &gv, &d, &error, 1e-3), 0) << k.name;
    }
    for (const Case& k : cases) {
        // ag_delete takes the address of the pointer, and the cases are const, so a local copy is
        // handed over.
        ag_surface* srf = k.srf;
        ag_delete(&srf);
    }
}

// Covers places where the parameters are not unique or where rounding decides: poles, points on a
// cone's axis, and the border of a plane.
TEST(agPointOnSurface, PolesApexesAndEdges)
{
    // A sphere's pole: the rotation parameter is the profile's first span start.
    ag_surface* sphere = revolved(agArcProfile(0, 0, 1.5, -kHalf, 2), agSweep{}, AG_SRF_SPHERE);
    auto* sp = static_cast<ag_sph_props*>(ag_get_srf_pro(sphere, nullptr));
    ASSERT_NE(sp, nullptr);
    const double south[3] = {0, 0, -1.5}, north[3] = {0, 0, 1.5};
    double u = -1, v = -1;
    int error = 0;
    EXPECT_EQ(ag_pnt_on_sph(sphere, south, &u, &v, &error, AG_tol_dist), 1);
    // Any rotation maps to the pole, so a fixed value is expected. It is compared exactly, while v
    // comes out of a calculation and gets a tolerance.
    EXPECT_EQ(u, sp->v_conics[0].t0);
    EXPECT_NEAR(v, *sphere->node0->v, 1e-12);
    EXPECT_EQ(ag_pnt_on_sph(sphere, north, &u, &v, &error, AG_tol_dist), 1);
    EXPECT_NEAR(v, *sphere->noden->v, 1e-12);
    ag_delete(&sphere);

    // On a cone's axis only an apex is on the surface.
    ag_surface* apex = revolved(agLineProfile(0.0, 0.0, 1.0, 2.0), agSweep{}, AG_SRF_CONE);
    // Marks the side v = 0, where the profile has radius 0, as collapsed to the tip.
    apex->polev = 1;
    ag_surface* frustum = revolved(agLineProfile(1.0, 0.0, 2.0, 2.0), agSweep{}, AG_SRF_CONE);
    // At height 1 the first cone has radius 0.5 and the frustum 1.5, so a point on the axis there
    // is inside both and on neither.
    const double tip[3] = {0, 0, 0}, onAxis[3] = {0, 0, 1};
    EXPECT_EQ(ag_pnt_on_cne(apex, tip, &u, &v, &error, AG_tol_dist), 1);
    EXPECT_EQ(ag_pnt_on_cne(apex, onAxis, &u, &v, &error, AG_tol_dist), 0);
    EXPECT_EQ(ag_pnt_on_cne(frustum, onAxis, &u, &v, &error, AG_tol_dist), 0);
    ag_delete(&apex);
    ag_delete(&frustum);

    // A plane point a hair outside the domain is snapped onto it.
    ag_surface* plane = agMakeSurface(bilinear({0, 0, 0, 2, 0, 0, 0, 3, 0, 2, 3, 0}));
    plane->stype = AG_SRF_PLANE;
    // The plane is 2 wide, so the first point gives u = 1 + 5e-12, which must come back as exactly
    // 1. The second gives u = 1.05, too far out to be snapped.
    const double edge[3] = {2.0 + 1e-11, 1.5, 0}, outside[3] = {2.1, 1.5, 0};
    EXPECT_EQ(ag_pnt_on_pln(plane, edge, &u, &v, &error, AG_tol_dist), 1);
    EXPECT_EQ(u, 1.0);
    EXPECT_NEAR(v, 0.5, 1e-12);
    EXPECT_EQ(ag_pnt_on_pln(plane, outside, &u, &v, &error, AG_tol_dist), 0);
    ag_delete(&plane);
}

// When one side shrinks to a point, one parameter is free there. The return code tells which side
// it was, 2 to 5, and the free parameter is reported as 0; a regular solution returns 1. For u = 1
// collapsed, the corner gives code 3 with u = 1 and v = 0.
TEST(agPointOnSurface, BilinearPatchCollapsedCorners)
{
    struct Case
    {
        const char* name;
        std::vector<double> points;  // P00, P10, P01, P11
        double corner[3];
        int code;
        double u, v;
    };
    const Case cases[] = {
        {"v = 0 collapsed", {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 0, 0}, 2, 0, 0},
        {"u = 1 collapsed", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0}, {1, 0, 0}, 3, 1, 0},
        {"v = 1 collapsed", {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0}, {1, 1, 0}, 4, 0, 1},
        {"u = 0 collapsed", {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0}, {0, 0, 0}, 5, 0, 0},
    };
    for (const Case& c : cases) {
        ag_surface* srf = agMakeSurface(bilinear(c.points));
        ASSERT_NE(srf, nullptr) << c.name;
        // Not const, because the test may move the point it is given onto the patch's plane.
        double P[3] = {c.corner[0], c.corner[1], c.corner[2]}, u, v;
        EXPECT_EQ(ag_pnt_on_plq(srf, P, &u, &v, AG_tol_dist), c.code) << c.name;
        EXPECT_EQ(u, c.u) << c.name;
        EXPECT_EQ(v, c.v) << c.name;
        // An inner point is a regular solution at the parameters it was made at.
        double Q[3];
        // With the side v = 0 collapsed the patch is (uv, v, 0), so this point is (0.18, 0.6, 0).
        // It is then lifted by 1e-9, within the tolerance, to show that the call sets z back to 0.
        ASSERT_GE(ag_eval_srf_0(srf, Q, 0.3, 0.6), 0);
        Q[2] += 1e-9;
        EXPECT_EQ(ag_pnt_on_plq(srf, Q, &u, &v, AG_tol_dist), 1) << c.name;
        EXPECT_NEAR(u, 0.3, 1e-9) << c.name;
        EXPECT_NEAR(v, 0.6, 1e-9) << c.name;
        EXPECT_NEAR(Q[2], 0.0, 1e-15) << c.name << ": moved onto the plane";
        ag_delete(&srf);
    }
}

// Rebuilds points of each conic span from its control points and weights, then inverts them with
// that span alone, so no neighbouring span can supply the answer.
TEST(agPointOnSurface, ConicInversionNearTheEnds)
{
    ag_surface* cyl = revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), agSweep{}, AG_SRF_CYLINDER);
    auto* c = static_cast<ag_cyl_props*>(ag_get_srf_pro(cyl, nullptr));
    ASSERT_NE(c, nullptr);
    ASSERT_GE(c->n_spans, 1);
    for (int span = 0; span < c->n_spans; ++span) {
        const ag_conic_props& k = c->conics[span];
        // The samples crowd towards both ends, including the ends themselves, where one of the end
        // terms fades out and an inversion loses accuracy most easily.
        for (double x : {0.0, 1e-6, 1e-3, 0.004, 0.3, 0.5, 0.8, 0.995, 0.9999, 1.0}) {
            // The rational quadratic at x, from its control points and weights.
            const double b0 = k.w0 * (1 - x) * (1 - x), b1 = 2 * k.w1 * x * (1 - x), b2 = k.w2 * x * x;
            // Dividing by the summed weights makes this the rational curve. At x = 0 only b0 is
            // left and X is P0; at x = 1 it is P2.
            const double W = b0 + b1 + b2;
            double X[3];
            for (int i = 0; i < 3; ++i)
                X[i] = (b0 * k.P0[i] + b1 * k.P1[i] + b2 * k.P2[i]) / W;
            double t = -1;
            ASSERT_EQ(ag_pt_on_bs_con(&k, 1, X, &t, AG_tol_dist), 1) << span << " " << x;
            // The span's parameter is linear in x, from t0 at x = 0 to t1 at x = 1.
            EXPECT_NEAR(t, k.t0 + x * (k.t1 - k.t0), 1e-12) << span << " " << x;
        }
        // The middle control point is no point of the span.
        double t;
        // P1 is where the tangents at the two ends meet, which lies off the arc although it
        // belongs to the same control polygon.
        EXPECT_EQ(ag_pt_on_bs_con(&k, 1, k.P1, &t, AG_tol_dist), 0);
    }
    ag_delete(&cyl);
}

// The distance is signed. The inner points give about -0.1 for the sphere, -0.079 for the cylinder
// and -0.46 for the torus, the last measured from the centre circle of the tube.
TEST(agPointOnSurface, TolerancesReportInsideAsNegative)
{
    struct Case
    {
        const char* name;
        ag_surface* srf;
        double inside[3];
        double distance;  // the closed form
    };
    const Case cases[] = {
        {"sphere", revolved(agArcProfile(0, 0, 1.5, -kHalf, 2), agSweep{}, AG_SRF_SPHERE), {0, 1.4, 0}, 1.4 - 1.5},
        {"cylinder", revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), agSweep{}, AG_SRF_CYLINDER), {1.2, 1.5, 1}, std::hypot(1.2, 1.5) - 2.0},
        {"torus tube", revolved(agArcProfile(3, 0, 1, 0, 4), agSweep{}, AG_SRF_TORUS), {0, 3.2, 0.5}, std::hypot(0.2, 0.5) - 1.0},
    };
    for (const Case& k : cases) {
        double u, v, d = 0;
        int error = 0;
        // The tolerance of 1.0 is larger than the three distances, so none of the points is
        // refused for being too far away.
        ag_pnt_on_srf_eps(k.srf, k.inside, &u, &v, &d, &error, 1.0);
        EXPECT_LT(d, 0.0) << k.name;
        EXPECT_NEAR(d, k.distance, 1e-12) << k.name;
        ag_surface* srf = k.srf;
        ag_delete(&srf);
    }
}

// No type is set on this surface, so the point test has no closed form to use and must search for
// the foot.
TEST(agPointOnSurface, GeneralSurfacesGoThroughTheClosestPoint)
{
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = agKnots(3, 3, true);
    s.v = agKnots(3, 3, true);
    std::mt19937 random(3);
    // Parameters run from 0 to 3; the samples keep 0.2 away from the border so that each foot lies
    // well inside.
    std::uniform_real_distribution<double> height(-0.3, 0.3), param(0.2, 2.8);
    s.points.resize(std::size_t(s.columns() * s.rows() * 3));
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* p = s.point(i, j);
            // x and y are spaced evenly from 0 to 3 and only the height varies, by at most 0.3, so
            // the surface cannot fold over itself and offer a second foot nearby.
            p[0] = 3.0 * i / (s.columns() - 1);
            p[1] = 3.0 * j / (s.rows() - 1);
            p[2] = height(random);
        }
    ag_surface* srf = agMakeSurface(s);
    for (int i = 0; i < 8; ++i) {
        const double u = param(random), v = param(random);
        const std::vector<double> S = agSurfaceDerivative(s, 0, 0, u, v);
        double gu, gv;
        int error = 9;
        EXPECT_EQ(ag_pt_on_srf(srf, S.data(), &gu, &gv, &error, AG_tol_dist), 1) << i;
        // Accepted from the closest point once P is within 1e-5 of its normal
        // line: the parameters are as good as that walk's.
        EXPECT_NEAR(gu, u, 1e-8) << i;
        EXPECT_NEAR(gv, v, 1e-8) << i;
        // Moved along z and not along the normal, so the true distance is at most 1e-3 and smaller
        // wherever the surface slopes. That is why d has only an upper bound below.
        const double off[3] = {S[0], S[1], S[2] + 1e-3};
        EXPECT_EQ(ag_pt_on_srf(srf, off, &gu, &gv, &error, AG_tol_dist), 0) << i;
        double d;
        EXPECT_EQ(ag_pnt_on_srf_eps(srf, off, &gu, &gv, &d, &error, 1e-2), 1) << i;
        EXPECT_LT(d, 1e-3 + 1e-12) << i;
    }
    ag_delete(&srf);
}
