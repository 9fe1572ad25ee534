// The tangent-plane walks, the walk onto two surfaces' meeting line, the
// closed-form distances of the analytic types, the distances of lines, the
// directions where touching surfaces part, and the collapsed-edge queries.

#include "agAnalyticNets.h"
#include "agClosestReference.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The walk's record with its own buffers.
struct Walk
{
    // The record sd is given the addresses of these members, and the tests read the walk's result
    // from them. A copy of a Walk would still refer to the buffers of the original, so each one is
    // built where it is used.
    double uv[2];
    double P[3] = {}, Su[3] = {}, Sv[3] = {}, N[3] = {};
    double lo[2] = {}, hi[2] = {};
    // The box refers to lo and hi, which start at zero. A boxed walk therefore needs its limits
    // filled in after construction and before the first call.
    ag_mmbox box{lo, hi};
    ag_spnode grid[3] = {};
    ag_srfdat sd;

    Walk(ag_surface* srf, double u, double v, bool boxed = false) : uv{u, v}
    {
        // The three nodes are tied to P, Su and Sv first, since the record receives only the head
        // of the grid.
        ag_set_sp1(&grid[0], &grid[1], &grid[2], P, Su, Sv);
        // A null box leaves the walk bounded by the surface's domain alone.
        ag_set_srfdat(srf, uv, P, Su, Sv, N, &grid[0], boxed ? &box : nullptr, &sd);
    }
};

// A gentle bicubic of 3 x 3 spans over [0, 3]^2: a grid in x and y with seeded
// heights below 0.3, so that points 0.5 off it have one foot.
agSurfaceData gentleBicubic(unsigned seed)
{
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = agKnots(3, 3, true);
    s.v = agKnots(3, 3, true);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> height(-0.3, 0.3);
    // Sized before the loop, because point(i, j) hands out pointers into this storage.
    s.points.resize(std::size_t(s.columns() * s.rows() * 3));
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* p = s.point(i, j);
            // The points are evenly spaced although the end knots are repeated, so x and y are not
            // equal to u and v. Feet are therefore compared through an evaluation and never read
            // off the parameters.
            p[0] = 3.0 * i / (s.columns() - 1);
            p[1] = 3.0 * j / (s.rows() - 1);
            p[2] = height(random);
        }
    return s;
}

// A bilinear plane patch through the corner c spanned by the sides a and b.
agSurfaceData planePatch(const double* c, const double* a, const double* b)
{
    agSurfaceData s;
    // The points are pushed with u running fastest, so S(u, v) = c + u a + v b. With c = (0, 0,
    // 1), a = (2, 0, 0) and b = (0, 3, 0), the point at (0.5, 1) is (1, 3, 1).
    s.u = {0, 1};
    s.v = {0, 1};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 3; ++k)
                s.points.push_back(c[k] + i * a[k] + j * b[k]);
    return s;
}

// The type is set by hand on top of the revolved net, and a failed construction is passed on as
// null for the caller to check.
ag_surface* revolved(const agProfile& profile, const agSweep& sweep, int stype)
{
    ag_surface* srf = agMakeSurface(agRevolve(profile, sweep));
    if (srf)
        srf->stype = stype;
    // A sphere's meridians end at its poles.
    if (srf && stype == AG_SRF_SPHERE) {
        // The meridians run in the direction that the circles do not, so the collapsed edges lie
        // at both ends of that direction: bit 1 for the start plus bit 2 for the end.
        if (sweep.circleInU)
            srf->polev = 3;
        else
            srf->poleu = 3;
    }
    return srf;
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

TEST(agSurfaceDistance, SetDuvWrapsPeriodicAndClampsTheRest)
{
    // A record of its own: the domain [0, 2] x [1, 3] (or a zero period).
    double u0 = 0.0, u1 = 2.0, v0 = 1.0, v1 = 3.0;
    // ag_set_duv needs no more of a surface than the domain, so two loose nodes for its first and
    // last corner are enough. They point at the local bounds, and changing u1 later changes the
    // domain.
    ag_snode first{}, last{};
    first.u = &u0;
    first.v = &v0;
    last.u = &u1;
    last.v = &v1;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // An open direction is clamped to the domain widened by this amount at each end, not to the
    // domain itself.
    const double k = AG_tol_knot;
    struct Case
    {
        const char* name;
        int formu;
        bool box;
        bool zeroPeriod;
        double uv[2], duv[2];
        double want[2];  // NaN: must stay NaN
    };
    // Three periods on, 1.5 + 6.75 = 8.25 loses four periods of 2 and becomes 0.25. With a box,
    // 1.5 + 0.75 = 2.25 is first wrapped to 0.25 and then raised to the box's lower limit 0.5;
    // clamping first would have given 1.8.
    const Case cases[] = {
        {"inside", 2, false, false, {0.5, 2.0}, {0.25, 0.5}, {0.75, 2.5}},
        {"past umax by a fraction", 2, false, false, {1.5, 2.0}, {0.75, 0.0}, {0.25, 2.0}},
        {"past umax by three periods", 2, false, false, {1.5, 2.0}, {6.75, 0.0}, {0.25, 2.0}},
        {"below umin", 2, false, false, {0.5, 2.0}, {-0.75, 0.0}, {1.75, 2.0}},
        {"exactly a period on", 2, false, false, {0.5, 2.0}, {2.0, 0.0}, {0.5, 2.0}},
        {"open u clamps past the end", 0, false, false, {1.5, 2.0}, {0.75, -5.0}, {2.0 + k, 1.0 - k}},
        {"open u clamps to the box", 0, true, false, {1.5, 2.0}, {0.75, -5.0}, {1.8, 1.5}},
        {"periodic then the box", 2, true, false, {1.5, 2.0}, {0.75, 0.0}, {0.5, 2.0}},
        {"NaN u stays", 2, false, false, {nan, 2.0}, {0.0, 0.5}, {nan, 2.5}},
        {"infinite u stays", 2, false, false, {inf, 2.0}, {0.0, 0.5}, {inf, 2.5}},
        {"zero period leaves u", 2, false, true, {5.0, 2.0}, {0.0, 0.0}, {5.0, 2.0}},
    };
    for (const Case& c : cases) {
        // Zero-initialised, so formv is 0 and v is an open direction in each of the cases.
        ag_surface srf{};
        srf.node0 = &first;
        srf.noden = &last;
        srf.formu = c.formu;
        // A zero period has to leave u as it is, since dividing by it or stepping by it would lead
        // nowhere.
        u1 = c.zeroPeriod ? 0.0 : 2.0;
        double lo[2] = {0.5, 1.5}, hi[2] = {1.8, 2.5};
        ag_mmbox box{lo, hi};
        double uv[2] = {c.uv[0], c.uv[1]};
        ag_set_duv(uv, c.duv, c.box ? &box : nullptr, &srf);
        for (int i = 0; i < 2; ++i) {
            // NaN compares unequal even to itself, and the difference of two equal infinities is
            // NaN, so EXPECT_NEAR could not pass for either of them.
            if (std::isnan(c.want[i])) {
                EXPECT_TRUE(std::isnan(uv[i])) << c.name;
            } else if (std::isinf(c.want[i])) {
                EXPECT_EQ(uv[i], c.want[i]) << c.name;
            } else {
                EXPECT_NEAR(uv[i], c.want[i], 1e-15) << c.name << " " << i;
            }
        }
    }
}

TEST(agSurfaceDistance, TangentPlaneWalkFindsTheFoot)
{
    const agSurfaceData data = gentleBicubic(7);
    ag_surface* srf = agMakeSurface(data);
    ASSERT_NE(srf, nullptr);
    std::mt19937 random(11);
    // The margin keeps the displaced start (u + 0.2, v - 0.2) inside [0, 3]: at worst it is 2.9 in
    // u and 0.1 in v.
    std::uniform_real_distribution<double> param(0.3, 2.7);
    for (int trial = 0; trial < 12; ++trial) {
        const double u = param(random), v = param(random);
        const std::vector<double> S = agSurfaceDerivative(data, 0, 0, u, v);
        const std::string name = "trial " + std::to_string(trial);

        // On the surface: the first pass converges and uv stays.
        Walk on(srf, u, v);
        double F[3];
        // The result counts the passes, so 1 means that the start was accepted at once. The exact
        // comparisons of uv below hold because no step is taken.
        EXPECT_EQ(ag_d_pt_srf_it(S.data(), &on.sd, F, 1e-6), 1) << name;
        EXPECT_EQ(on.uv[0], u) << name;
        EXPECT_EQ(on.uv[1], v) << name;

        // 0.5 along the normal, from a start 0.2 away in uv, loose and tight.
        const std::vector<double> Su = agSurfaceDerivative(data, 1, 0, u, v), Sv = agSurfaceDerivative(data, 0, 1, u, v);
        double n[3] = {Su[1] * Sv[2] - Su[2] * Sv[1], Su[2] * Sv[0] - Su[0] * Sv[2], Su[0] * Sv[1] - Su[1] * Sv[0]};
        const double len = std::sqrt(dot(n, n));
        // The offset runs along the unit normal at S, which makes S a foot of T. The reference
        // search still supplies the distance to compare with.
        const double T[3] = {S[0] + 0.5 * n[0] / len, S[1] + 0.5 * n[1] / len, S[2] + 0.5 * n[2] / len};
        double refUv[2];
        const double ref = agReferenceClosest(data, T, refUv);
        // A positive tolerance ends the walk early, while 0 and -1 ask for all the accuracy it can
        // reach, hence the tighter bound on the distance below.
        for (double tol : {1e-6, 0.0, -1.0}) {
            Walk off(srf, u + 0.2, v - 0.2);
            const int r = ag_d_pt_srf_it(T, &off.sd, F, tol);
            EXPECT_GE(r, 1) << name << " tol " << tol;
            EXPECT_LE(r, 17) << name << " tol " << tol;
            // Distances are compared rather than parameters: at a foot the distance is stationary,
            // so a small error in uv changes it only to second order.
            EXPECT_NEAR(agReferenceDistance(data, T, off.uv[0], off.uv[1]), ref, tol > 0 ? 1e-7 : 1e-9)
                << name << " tol " << tol;
            if (tol == 0.0) {
                EXPECT_EQ(r, 17) << name << ": a zero tolerance walks all the way, and 17 is a success";
            }
        }
    }
    ag_delete(&srf);
}

TEST(agSurfaceDistance, TangentPlaneWalkAtTheDomainsEdges)
{
    // The plane z = 0 over [0, 1]^2 as x, y: a target beyond u = 1.
    const double c[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    ag_surface* plane = agMakeSurface(planePatch(c, a, b));
    // S(u, v) is (u, v, 0) here, so the foot on the unbounded plane would be at u = 1.5, outside
    // the domain.
    const double T[3] = {1.5, 0.5, 0.3};
    double F[3];
    Walk open(plane, 0.5, 0.5);
    ag_d_pt_srf_it(T, &open.sd, F, 1e-6);
    EXPECT_NEAR(open.uv[0], 1.0, 1.01 * AG_tol_knot) << "stops within AG_tol_knot outside";
    EXPECT_GE(open.uv[0], 1.0) << "stops at the widened domain's end";
    Walk boxed(plane, 0.5, 0.5, true);
    // Setting the limits now still works because the record refers to the box and does not hold
    // its values.
    boxed.lo[0] = 0.1, boxed.lo[1] = 0.1, boxed.hi[0] = 0.8, boxed.hi[1] = 0.9;
    ag_d_pt_srf_it(T, &boxed.sd, F, 1e-6);
    // The box is not widened as the domain is, so its limit can be compared exactly.
    EXPECT_EQ(boxed.uv[0], 0.8) << "exactly at the box";
    EXPECT_NEAR(boxed.uv[1], 0.5, 1e-12);
    ag_delete(&plane);

    // A cylinder of radius 2 about z, its circles along u over [0, 4], made
    // periodic: a target just past the seam (angle 0) is reached from u near 4.
    ag_surface* cyl = revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), agSweep{}, AG_SRF_CYLINDER);
    ASSERT_NE(cyl, nullptr);
    // Without this u would be an open direction and the walk would be clamped at umax instead of
    // going on past the seam.
    cyl->formu = 2;
    const double umin = *cyl->node0->u, umax = *cyl->noden->u;
    const double angle = 0.2;
    // The target lies 0.5 outside the cylinder at angle 0.2, so its foot has the same angle on the
    // circle of radius 2.
    const double Tc[3] = {2.5 * std::cos(angle), 2.5 * std::sin(angle), 1.0};
    Walk around(cyl, umax - 0.2, 0.5);
    EXPECT_GE(ag_d_pt_srf_it(Tc, &around.sd, F, -1.0), 1);
    EXPECT_GE(around.uv[0], umin) << "re-entered at the start";
    EXPECT_LT(around.uv[0], umin + 0.5);
    // The walk converges linearly here (rate about 1/4), so it stops near 1e-9.
    EXPECT_NEAR(std::atan2(around.P[1], around.P[0]), angle, 1e-8);
    // P comes from evaluating the surface, so its radius holds to rounding even where the angle
    // has not fully converged.
    EXPECT_NEAR(std::hypot(around.P[0], around.P[1]), 2.0, 1e-12);
    ag_delete(&cyl);
}

TEST(agSurfaceDistance, TangentPlaneWalkRefusesWhatIsNotFinite)
{
    const agSurfaceData data = gentleBicubic(3);
    ag_surface* srf = agMakeSurface(data);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double good[3] = {1, 1, 1}, bad[3] = {nan, 1, 1}, far[3] = {1, inf, 1};
    double F[3];
    // Two walks start well and are given a bad target, the third has a NaN in its starting
    // parameters. Each must report 0, the result for no foot found.
    Walk w1(srf, 1.0, 1.0), w2(srf, 1.0, 1.0), w3(srf, nan, 1.0);
    EXPECT_EQ(ag_d_pt_srf_it(bad, &w1.sd, F, 1e-6), 0);
    EXPECT_EQ(ag_d_pt_srf_it(far, &w2.sd, F, 1e-6), 0);
    EXPECT_EQ(ag_d_pt_srf_it(good, &w3.sd, F, 1e-6), 0);
    ag_delete(&srf);
}

TEST(agSurfaceDistance, WalkOntoTheMeetingLineOfTwoSurfaces)
{
    const double c1[3] = {0, -10, -10}, a1[3] = {0, 20, 0}, b1[3] = {0, 0, 20};  // x = 0
    const double c2[3] = {-10, 0, -10}, a2[3] = {20, 0, 0}, b2[3] = {0, 0, 20};  // y = 0
    const double c3[3] = {1, -10, -10};                                          // x = 1
    ag_surface* x0 = agMakeSurface(planePatch(c1, a1, b1));
    ag_surface* y0 = agMakeSurface(planePatch(c2, a2, b2));
    ag_surface* x1 = agMakeSurface(planePatch(c3, a1, b1));
    const double T[3] = {1, 1, 5};
    for (double tol : {1e-6, 0.0}) {
        // The planes x = 0 and y = 0 meet in the z axis, so the nearest point to (1, 1, 5) on it
        // is (0, 0, 5). Both starts lie away from it.
        Walk a(x0, 0.3, 0.3), b(y0, 0.7, 0.6);
        double X[3];
        EXPECT_GE(ag_d_pt_ss_it(T, &a.sd, &b.sd, X, tol), 1) << tol;
        EXPECT_NEAR(X[0], 0.0, 1e-12) << tol;
        EXPECT_NEAR(X[1], 0.0, 1e-12) << tol;
        EXPECT_NEAR(X[2], 5.0, 1e-12) << tol;
    }
    // Parallel tangent planes have no meeting line to walk to. The refusal comes before the first
    // step, so the starting parameters survive.
    Walk a(x0, 0.3, 0.3), b(x1, 0.7, 0.6);
    double X[3];
    EXPECT_EQ(ag_d_pt_ss_it(T, &a.sd, &b.sd, X, 1e-6), 0) << "parallel planes";
    EXPECT_EQ(a.uv[0], 0.3) << "nothing moved";
    ag_delete(&x0);
    ag_delete(&y0);
    ag_delete(&x1);
}

TEST(agSurfaceDistance, ClosedFormDistancesOfTheAnalyticTypes)
{
    const double half = std::acos(-1.0) / 2.0;
    struct Case
    {
        const char* name;
        // The array is const, but the surfaces belong to the test and are deleted once the checks
        // on the cone's record are finished.
        ag_surface* srf;
        double (*reference)(const double* P);  // outward positive
    };
    const double c[3] = {0, 0, 1}, a[3] = {2, 0, 0}, b[3] = {0, 3, 0};
    ag_surface* plane = agMakeSurface(planePatch(c, a, b));
    if (plane)
        plane->stype = AG_SRF_PLANE;
    const Case cases[] = {
        {"plane z = 1", plane, [](const double* P) { return P[2] - 1.0; }},
        {"cylinder r = 2", revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), agSweep{}, AG_SRF_CYLINDER),
         [](const double* P) { return std::hypot(P[0], P[1]) - 2.0; }},
        // The generator from (1, 0) to (2, 2) in (r, z): the distance to its line.
        {"cone", revolved(agLineProfile(1.0, 0.0, 2.0, 2.0), agSweep{}, AG_SRF_CONE),
         [](const double* P) {
             // In the (r, z) half plane the generator has direction (1, 2). The point (2, 2) gives
             // (1 * 2 - 2 * 1) / sqrt(5) = 0, and (3, 0) gives 4 / sqrt(5), positive on the side
             // away from the axis.
             const double r = std::hypot(P[0], P[1]), z = P[2];
             const double dr = 1.0, dz = 2.0, len = std::hypot(dr, dz);
             return ((r - 1.0) * dz - z * dr) / len;
         }},
        {"sphere r = 1.5", revolved(agArcProfile(0, 0, 1.5, -half, 2), agSweep{}, AG_SRF_SPHERE),
         [](const double* P) { return std::sqrt(dot(P, P)) - 1.5; }},
        {"torus 3, 1", revolved(agArcProfile(3, 0, 1, 0, 4), agSweep{}, AG_SRF_TORUS),
         [](const double* P) { return std::hypot(std::hypot(P[0], P[1]) - 3.0, P[2]) - 1.0; }},
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coord(-1.0, 1.0);
    for (const Case& k : cases) {
        ASSERT_NE(k.srf, nullptr) << k.name;
        // The closed form is chosen by type, so a net not recognised as its type is reported here
        // and not as a wrong distance.
        ASSERT_EQ(ag_get_srf_type(k.srf), k.srf->stype) << k.name;
        for (int i = 0; i < 20; ++i) {
            // Points about the surface, within a unit of it.
            const double P[3] = {1.5 * coord(random) + (k.srf->stype == AG_SRF_TORUS ? 3.0 : 1.0),
                                 1.5 * coord(random), 1.0 + coord(random)};
            int error = 7;
            EXPECT_NEAR(ag_d_pt_srf_spec(P, k.srf, &error), k.reference(P), 1e-12) << k.name << " " << i;
            EXPECT_EQ(error, 0) << k.name;
        }
    }
    // The same cone measured from its other end: the kept record with its ends
    // exchanged gives the same distances, and stays as it was given.
    auto* cone = static_cast<ag_cne_props*>(ag_get_srf_pro(cases[2].srf, nullptr));
    ASSERT_NE(cone, nullptr);
    for (int k = 0; k < 3; ++k) {
        // Exchanging the centres and the radii and reversing the axis belong together: they
        // describe the same cone from its other end, so the same reference applies.
        std::swap(cone->centre[k], cone->centre2[k]);
        cone->axis[k] = -cone->axis[k];
    }
    std::swap(cone->radius, cone->radius2);
    const ag_cne_props before = *cone;
    for (int i = 0; i < 10; ++i) {
        const double P[3] = {2.0 * coord(random), 2.0 * coord(random), 1.0 + coord(random)};
        EXPECT_NEAR(ag_d_pt_srf_spec(P, cases[2].srf, nullptr), cases[2].reference(P), 1e-12) << "swapped " << i;
    }
    // Compared byte for byte, so a distance call that turned the record round and did not restore
    // it would be noticed.
    EXPECT_EQ(std::memcmp(&before, cone, sizeof before), 0) << "the record is unchanged";
    for (const Case& k : cases) {
        // ag_delete takes the address of a pointer, and the one in the const case cannot be handed
        // over, so a local copy is used.
        ag_surface* srf = k.srf;
        ag_delete(&srf);
    }

    // Normals towards the axis: the distances change sign.
    agSweep inward;
    inward.outward = false;
    ag_surface* sphere = revolved(agArcProfile(0, 0, 1.5, -half, 2), inward, AG_SRF_SPHERE);
    ag_surface* tube = revolved(agArcProfile(3, 0, 1, 0, 4), inward, AG_SRF_TORUS);
    // The point lies outside the sphere, 3.24 from its centre, giving about -1.74 with inward
    // normals. It lies inside the tube, 0.26 from the circle of radius 3, giving about 0.74.
    const double P[3] = {0.5, 3.2, 0.1};
    EXPECT_NEAR(ag_d_pt_srf_spec(P, sphere, nullptr), 1.5 - std::sqrt(dot(P, P)), 1e-12);
    EXPECT_NEAR(ag_d_pt_srf_spec(P, tube, nullptr), 1.0 - std::hypot(std::hypot(P[0], P[1]) - 3.0, P[2]), 1e-12);
    ag_delete(&sphere);
    ag_delete(&tube);

    // A general surface has no closed form.
    ag_surface* general = agMakeSurface(gentleBicubic(1));
    int error = 0;
    // The 0 returned here could also be the distance of a point on the surface, so only error
    // tells the two apart.
    EXPECT_EQ(ag_d_pt_srf_spec(P, general, &error), 0.0);
    EXPECT_EQ(error, 1);
    ag_delete(&general);
}

TEST(agSurfaceDistance, DistancesOfLines)
{
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coord(-2.0, 2.0);
    // Both reference formulas measure to unbounded lines, and the point-line one omits the
    // division by |a|, so the directions must have unit length.
    const auto unit = [&](double* D) {
        for (int k = 0; k < 3; ++k)
            D[k] = coord(random);
        const double l = std::sqrt(dot(D, D));
        for (int k = 0; k < 3; ++k)
            D[k] /= l;
    };
    for (int i = 0; i < 20; ++i) {
        double A[3], B[3], a[3], b[3], P[3];
        for (int k = 0; k < 3; ++k) {
            A[k] = coord(random);
            B[k] = coord(random);
            P[k] = coord(random);
        }
        unit(a);
        unit(b);
        // Skew lines: |(B - A) . (a x b)| / |a x b|.
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const double w[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
        double d = -1, QA[3], QB[3];
        EXPECT_EQ(ag_dist_ray_ray(A, a, B, b, &d, QA, QB, 3), 0);
        EXPECT_NEAR(d, std::fabs(dot(w, n)) / std::sqrt(dot(n, n)), 1e-12) << i;
        // The point-line distance: |(P - A) x a|.
        const double p[3] = {P[0] - A[0], P[1] - A[1], P[2] - A[2]};
        const double c[3] = {p[1] * a[2] - p[2] * a[1], p[2] * a[0] - p[0] * a[2], p[0] * a[1] - p[1] * a[0]};
        EXPECT_NEAR(ag_dist_pt_to_ray(P, A, a, 3), std::sqrt(dot(c, c)), 1e-12) << i;
    }
    // Identical directions: 1, each closest point half way along the other's projection.
    const double A[3] = {0, 0, 0}, B[3] = {2, 1, 0}, D[3] = {1, 0, 0};
    double d = -1, QA[3], QB[3];
    // B projects onto the first line at x = 2. Half of that gives the pair (1, 0, 0) and (1, 1,
    // 0), a distance of 1 apart.
    EXPECT_EQ(ag_dist_ray_ray(A, D, B, D, &d, QA, QB, 3), 1);
    EXPECT_NEAR(QA[0], 1.0, 1e-15);
    EXPECT_NEAR(QA[1], 0.0, 1e-15);
    EXPECT_NEAR(QB[0], 1.0, 1e-15);
    EXPECT_NEAR(QB[1], 1.0, 1e-15);
    EXPECT_NEAR(d, 1.0, 1e-15);
}

TEST(agSurfaceDistance, DirectionsWhereTouchingSurfacesPart)
{
    // Order-2 grids at the origin of z = f(x, y) over (u, v) = (x, y): S = 0,
    // Su = x, Sv = y, Suu = (0, 0, fxx), Suv = (0, 0, fxy), Svv = (0, 0, fyy).
    struct Grid
    {
        double v[6][3] = {};
        ag_spnode n[6] = {};
        // The values not set stay zero, among them the point itself, v[0]. The nodes refer to v
        // inside the same object, so a grid must not be copied.
        Grid(double fxx, double fxy, double fyy)
        {
            v[1][0] = 1.0;
            v[2][1] = 1.0;
            v[3][2] = fxx;
            v[4][2] = fxy;
            v[5][2] = fyy;
            ag_set_sp2(&n[0], &n[1], &n[2], &n[3], &n[4], &n[5], v[0], v[1], v[2], v[3], v[4], v[5]);
        }
    };
    // What counts is the difference of the two height functions to second order. Saddle minus
    // plane is x^2 - y^2, zero along x = y and x = -y; bowl minus plane is x^2 + y^2, zero at the
    // origin only; saddle minus saddle2 vanishes everywhere.
    Grid plane(0, 0, 0), saddle(2, 0, -2), bowl(2, 0, 2), saddle2(2, 0, -2);
    double T1[3], T2[3];
    int error = 5;
    ASSERT_EQ(ag_dir_xsrf_tan(&saddle.n[0], &plane.n[0], T1, T2, &error), 2);
    EXPECT_EQ(error, 0);
    // As a set, up to sign: (1, 1, 0) / sqrt(2) and (1, -1, 0) / sqrt(2).
    const double r = std::sqrt(0.5);
    // The absolute components along the two expected lines make the check independent of the order
    // and sign of T1 and T2.
    const double along1 = std::fabs(T1[0] * r + T1[1] * r), across1 = std::fabs(T1[0] * r - T1[1] * r);
    const double along2 = std::fabs(T2[0] * r + T2[1] * r), across2 = std::fabs(T2[0] * r - T2[1] * r);
    EXPECT_NEAR(std::max(along1, across1), 1.0, 1e-12);
    EXPECT_NEAR(std::max(along2, across2), 1.0, 1e-12);
    // One direction contributes 1 and the other 0. The same line returned twice would add up to 2
    // or 0 and still pass the two checks above.
    EXPECT_NEAR(along1 + along2, 1.0, 1e-12) << "one of each";
    EXPECT_NEAR(T1[2], 0.0, 1e-15);

    EXPECT_EQ(ag_dir_xsrf_tan(&bowl.n[0], &plane.n[0], T1, T2, &error), 0) << "an isolated contact";
    EXPECT_EQ(ag_dir_xsrf_tan(&saddle.n[0], &saddle2.n[0], T1, T2, &error), -1) << "the same surface";
    // After the last call no direction is singled out, so both vectors have to be cleared and not
    // keep the pair found earlier.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(T1[k], 0.0);
        EXPECT_EQ(T2[k], 0.0);
    }
}

TEST(agSurfaceDistance, CollapsedEdgeFlags)
{
    const double c[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    ag_surface* srf = agMakeSurface(planePatch(c, a, b));  // domain [0, 1]^2
    struct Case
    {
        const char* name;
        int poleu, polev, formu, formv;
        double uv[2];
        int result;
        // The flags go round the domain: v start, u end, v end, u start. If the surface is closed
        // in the direction that ends at the collapsed edge, the opposite edge is flagged too:
        // polev = 1 with formv = 1 at v = 0 gives {1, 0, 1, 0}.
        int flags[4];
    };
    const Case cases[] = {
        {"no poles: flags left", 0, 0, 0, 0, {0.0, 0.0}, 0, {7, 7, 7, 7}},
        {"collapsed start in v, closed in v", 0, 1, 0, 1, {0.5, 0.0}, 1, {1, 0, 1, 0}},
        {"collapsed start in v, open", 0, 1, 0, 0, {0.5, 0.0}, 1, {1, 0, 0, 0}},
        {"collapsed end in u", 2, 0, 0, 0, {1.0, 0.3}, 1, {0, 1, 0, 0}},
        {"collapsed end in u, closed in u", 2, 0, 1, 0, {1.0, 0.3}, 1, {0, 1, 0, 1}},
        {"both in u, at the start", 3, 0, 0, 0, {0.0, 0.3}, 1, {0, 0, 0, 1}},
        {"off the collapsed edge", 0, 3, 0, 0, {0.5, 0.5}, 0, {0, 0, 0, 0}},
        {"corner of two collapsed edges", 1, 1, 0, 0, {0.0, 0.0}, 1, {1, 0, 0, 1}},
    };
    for (const Case& k : cases) {
        // The patch is a plain square without a collapsed edge. The query goes by these four
        // fields, so one surface serves for each of the cases.
        srf->poleu = k.poleu;
        srf->polev = k.polev;
        srf->formu = k.formu;
        srf->formv = k.formv;
        // 7 is no value the query writes, which separates flags left alone, as on a surface
        // without poles, from flags cleared to 0 off the edge.
        int flags[4] = {7, 7, 7, 7};
        EXPECT_EQ(ag_q_srf_singular_pt(srf, k.uv, flags), k.result) << k.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(flags[i], k.flags[i]) << k.name << " flag " << i;
    }
    // Through the object: a surface, a face over it, and a curve.
    srf->poleu = 0;
    srf->polev = 1;
    srf->formv = 1;
    int flags[4] = {};
    EXPECT_EQ(ag_q_ob_singular_pt(srf, flags, 0.5, 0.0), 1);
    ag_face face{};
    // The object is told apart by its id, so a face with only an id and a surface is enough; the
    // query then answers for the surface beneath it.
    face.id = AG_FACE_ID;
    face.srf = srf;
    EXPECT_EQ(ag_q_ob_singular_pt(&face, flags, 0.5, 0.0), 1);
    EXPECT_EQ(ag_q_ob_singular_pt(&face, flags, 0.5, 0.5), 0);
    const double P0[3] = {0, 0, 0}, P1[3] = {1, 0, 0};
    ag_curve* line = ag_crv_line_2pt(P0, P1, 3);
    ASSERT_NE(line, nullptr);
    // A curve has no edges that could collapse, so the answer is 0 even at its start.
    EXPECT_EQ(ag_q_ob_singular_pt(line, flags, 0.0, 0.0), 0);
    ag_delete(&line);
    ag_delete(&srf);
}

TEST(agSurfaceDistance, NormalAtAPoleIsTheLimitFromInside)
{
    // A sphere of radius 1.5 whose meridians run along v from the south pole.
    const double half = std::acos(-1.0) / 2.0;
    ag_surface* sphere = revolved(agArcProfile(0, 0, 1.5, -half, 2), agSweep{}, AG_SRF_SPHERE);
    ASSERT_NE(sphere, nullptr);
    sphere->polev = 3;
    const double vmin = *sphere->node0->v, vmax = *sphere->noden->v;
    // At a pole each u names the same point, so the normal must not depend on it.
    for (double u : {0.3, 1.7, 3.2}) {
        for (double v : {vmin, vmax}) {
            // A step of 1e-7 into the domain, upwards from the south pole and downwards from the
            // north pole. At the pole itself the circle has shrunk to a point, Su vanishes and Su
            // x Sv gives no direction, so the neighbour supplies the value to compare with.
            const double inside = v == vmin ? v + 1e-7 : v - 1e-7;
            double P[3], Su[3], Sv[3], N[3], Ni[3];
            EXPECT_EQ(ag_eval2_1normal(sphere, 1, P, Su, Sv, N, u, v), 1) << u << " " << v;
            ASSERT_GE(ag_eval2_normal(sphere, 1, Ni, u, inside), 0);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(N[k], Ni[k], 1e-5) << u << " " << v;
            double M[3];
            EXPECT_EQ(ag_eval2_0normal(sphere, 1, P, M, u, v), 1);
            // Near the poles the normal is almost parallel to the z axis, so its z component shows
            // whether it points the right way.
            EXPECT_NEAR(M[2], Ni[2], 1e-5);
        }
    }
    ag_delete(&sphere);
}
