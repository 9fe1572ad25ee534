// How pairs of analytic surfaces meet, against geometry known in closed form;
// tolerances eps 1e-6 and, for computed points, 1e-12.

#include "agAnalyticNets.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Fields not set here stay zero through the value initialisation, so the axis is exactly +z and
// the poles lie r above and below the centre; the expected circle kinds rest on that.
ag_sph_props sphere(double x, double y, double z, double r, int orient = 1)
{
    ag_sph_props s{};
    s.centre[0] = x;
    s.centre[1] = y;
    s.centre[2] = z;
    s.axis[2] = 1;
    s.radius = r;
    s.orient = orient;
    return s;
}

// The axis has to be a unit vector, since the far centre is start + length * axis: start (0, 0,
// 0.5), axis z and length 1 end at (0, 0, 1.5). Both vectors need three entries.
ag_cyl_props cylinder(std::vector<double> start, std::vector<double> axis, double length, double r, int orient = 1)
{
    ag_cyl_props c{};
    for (int k = 0; k < 3; ++k) {
        c.centre[k] = start[std::size_t(k)];
        c.axis[k] = axis[std::size_t(k)];
        c.centre2[k] = c.centre[k] + length * c.axis[k];
    }
    c.length = length;
    c.radius = r;
    c.orient = orient;
    return c;
}

// The plane quadrilateral with the corners A, A + U, A + V and A + U + V + dQ.
ag_surface* quad(const double* A, const double* U, const double* V, const double* dQ, int stype)
{
    agSurfaceData s;
    s.u = {0.0, 1.0};
    s.v = {0.0, 1.0};
    s.points.assign(12, 0.0);
    for (int k = 0; k < 3; ++k) {
        s.point(0, 0)[k] = A[k];
        s.point(1, 0)[k] = A[k] + U[k];
        s.point(0, 1)[k] = A[k] + V[k];
        // A dQ that combines U and V keeps the quadrilateral flat: with 0.4 U - 0.3 V the last
        // corner moves to A + 1.4 U + 0.7 V.
        s.point(1, 1)[k] = A[k] + U[k] + V[k] + dQ[k];
    }
    ag_surface* srf = agMakeSurface(s);
    // The type is stamped on as the caller gives it, without a check against the shape. That lets
    // one parallelogram serve both as a plane and as a ruled surface.
    if (srf)
        srf->stype = stype;
    return srf;
}

ag_surface* revolved(const agProfile& profile, int stype)
{
    ag_surface* srf = agMakeSurface(agRevolve(profile, agSweep{}));
    if (srf)
        srf->stype = stype;
    return srf;
}

// Deletes its surface at the end of the test's scope. It must not be copied, as both copies would
// delete the same surface.
struct Owned
{
    ag_surface* srf;
    ~Owned() { ag_delete(&srf); }
};

} // namespace

// The expected type follows from the distance of the centres against the sum and the difference of
// the radii: 4 coincident, 5 a circle, 2 touching inside, 3 touching outside, 1 apart, 0 one
// within the other without contact.
TEST(agAnalyticPairs, SpheresAndTheirCircles)
{
    const double eps = 1e-6;
    struct Case
    {
        const char* name;
        ag_sph_props a, b;
        int type;
        std::vector<double> C;  // checked when given
        // Compared for type 5 alone; the other cases carry an unread 0.
        double rad;
    };
    // With r = 2 the centres are 3 apart, so the circle lies in the plane x = 1.5 and has the
    // radius sqrt(4 - 2.25) = 1.3229, which is 0.66143783 r.
    const double r = 2;
    const Case cases[] = {
        {"concentric, radii within eps", sphere(0, 0, 0, 1), sphere(0, 0, 0, 1 + 5e-7), 4, {}, 0},
        {"concentric, radii apart", sphere(0, 0, 0, 1), sphere(0, 0, 0, 1.1), 0, {}, 0},
        {"equal, 1.5 r apart", sphere(0, 0, 0, r), sphere(1.5 * r, 0, 0, r), 5, {0.75 * r, 0, 0},
         0.6614378277661477 * r},
        {"touching inside, big first", sphere(0, 0, 0, 2), sphere(1, 0, 0, 1), 2, {2, 0, 0}, 0},
        {"touching inside, small first", sphere(1, 0, 0, 1), sphere(0, 0, 0, 2), 2, {2, 0, 0}, 0},
        {"touching outside", sphere(0, 0, 0, 1), sphere(0, 2, 0, 1), 3, {0, 1, 0}, 0},
        {"apart", sphere(0, 0, 0, 1), sphere(0, 0, 5, 1), 1, {}, 0},
        {"one inside the other", sphere(0, 0, 0, 3), sphere(0.5, 0, 0, 1), 0, {}, 0},
    };
    for (const Case& c : cases) {
        // The starting values are ones no check accepts, so an output left unwritten in the circle
        // case shows up as a failure.
        double dev = -1, C[3] = {}, N[3] = {}, rad = -1;
        int t1 = -9, t2 = -9;
        EXPECT_EQ(ag_xss_spsp_typ(&c.a, &c.b, &dev, C, N, &rad, eps, &t1, &t2), c.type) << c.name;
        for (std::size_t k = 0; k < c.C.size(); ++k)
            EXPECT_NEAR(C[k], c.C[k], 1e-12) << c.name;
        if (c.type == 5) {
            EXPECT_NEAR(rad, c.rad, 1e-12) << c.name;
            // The centres lie along x, and the normal may point either way.
            EXPECT_NEAR(std::fabs(N[0]), 1, 1e-12) << c.name;
            // The plane x = 1.5 misses the poles at x = 0 and at x = 3. Kind 1 is also what
            // ag_circ_sph_typ is expected to return below for a circle that is neither latitude
            // nor meridian.
            EXPECT_EQ(t1, 1) << c.name << ": the circle's plane holds neither pole";
            EXPECT_EQ(t2, 1) << c.name;
        }
    }

    const ag_sph_props unit = sphere(0, 0, 0, 1);
    struct Circle
    {
        const char* name;
        std::vector<double> C, N;
        int kind;
    };
    // The kind depends on the circle's plane against the z axis: normal along the axis gives 2, a
    // plane holding the axis gives 3. The plane x = 0.3 is parallel to the axis but misses it, and
    // the tilted plane passes through the centre at a slant, so both give 1.
    const Circle circles[] = {
        {"a latitude", {0, 0, 0.5}, {0, 0, 1}, 2},
        {"a meridian", {0, 0, 0}, {1, 0, 0}, 3},
        {"neither", {0.3, 0, 0}, {1, 0, 0}, 1},
        {"tilted", {0, 0, 0}, {0.6, 0, 0.8}, 1},
    };
    for (const Circle& c : circles)
        EXPECT_EQ(ag_circ_sph_typ(&unit, c.C.data(), c.N.data(), eps, AG_tol_ortho), c.kind) << c.name;
}

TEST(agAnalyticPairs, Cylinders)
{
    const double eps = 1e-6;
    struct Case
    {
        const char* name;
        ag_cyl_props a, b;
        int type;
    };
    // Lengths count as well as axes: the coaxial pair covers z from 0 to 1 and from 2 to 3, hence
    // 0. Touching parallel cylinders give 4 when the surface sides oppose each other at the
    // contact and 3 when they agree, so turning one orient to -1 changes 4 into 3, and touching
    // inside gives 3 with equal orients.
    const Case cases[] = {
        {"coincident", cylinder({0, 0, 0}, {0, 0, 1}, 2, 1), cylinder({0, 0, 0.5}, {0, 0, 1}, 1, 1), 6},
        {"coaxial, equal, apart along the axis", cylinder({0, 0, 0}, {0, 0, 1}, 1, 1),
         cylinder({0, 0, 2}, {0, 0, 1}, 1, 1), 0},
        {"parallel, meeting in two lines", cylinder({0, 0, 0}, {0, 0, 1}, 2, 1), cylinder({1, 0, 0}, {0, 0, 1}, 2, 1),
         5},
        {"parallel, touching outside", cylinder({0, 0, 0}, {0, 0, 1}, 2, 1), cylinder({2, 0, 0}, {0, 0, 1}, 2, 1), 4},
        {"parallel, touching outside, opposite sides", cylinder({0, 0, 0}, {0, 0, 1}, 2, 1),
         cylinder({2, 0, 0}, {0, 0, 1}, 2, 1, -1), 3},
        {"parallel, touching inside", cylinder({0, 0, 0}, {0, 0, 1}, 2, 2), cylinder({1, 0, 0}, {0, 0, 1}, 2, 1), 3},
        {"one inside the other", cylinder({0, 0, 0}, {0, 0, 1}, 2, 3), cylinder({0.5, 0, 0}, {0, 0, 1}, 2, 1), 0},
        {"crossing axes", cylinder({0, 0, -2}, {0, 0, 1}, 4, 1), cylinder({-2, 0, 0}, {1, 0, 0}, 4, 1), 1},
        {"crossing axes, touching", cylinder({0, 0, -2}, {0, 0, 1}, 4, 1), cylinder({-2, 2, 0}, {1, 0, 0}, 4, 1), 2},
        {"far apart", cylinder({0, 0, 0}, {0, 0, 1}, 1, 1), cylinder({5, 0, 0}, {0, 1, 0}, 1, 1), 0},
    };
    for (const Case& c : cases) {
        // Which of these outputs mean something depends on the type, so they are read for types 5
        // and 2 alone.
        double P[3], Q[3], D1[3], La[3], Lb[3], D2[3], T[3], dev = -1;
        EXPECT_EQ(ag_xss_cycy_typ(&c.a, &c.b, P, Q, D1, La, eps, Lb, D2, T, &dev), c.type) << c.name;
        if (c.type == 5) {
            // The lines lie on both cylinders, at x = 1/2.
            EXPECT_NEAR(P[0], 0.5, 1e-12) << c.name;
            // Unit circles about x = 0 and x = 1 meet at y = ±sqrt(1 - 0.25) = ±0.8660. Which line
            // comes first is left open, but the second must be its mirror image.
            EXPECT_NEAR(std::fabs(P[1]), std::sqrt(0.75), 1e-12) << c.name;
            EXPECT_NEAR(La[0], 0.5, 1e-12) << c.name;
            EXPECT_NEAR(La[1], -P[1], 1e-12) << c.name;
        }
        if (c.type == 2) {
            // The axes are 2 apart in y and both radii are 1, so the contact lies at y = 1.
            EXPECT_NEAR(T[1], 1, 1e-12) << c.name;
        }
    }
}

TEST(agAnalyticPairs, OverlapTestsOnSurfaces)
{
    const double eps = 1e-6;
    const double A[3] = {0.3, -0.2, 1.0}, U[3] = {2.0, 0.5, 0.1}, V[3] = {0.5, 1.5, -0.4}, none[3] = {0, 0, 0};
    double inPlane[3];
    for (int k = 0; k < 3; ++k)
        inPlane[k] = 0.4 * U[k] - 0.3 * V[k];
    // At (0.5, 0.5) planeQuad lies at A + 0.6 U + 0.425 V, well inside the plain parallelogram, so
    // the point test has a true overlap to find.
    const double uv[2] = {0.5, 0.5};
    Owned plane{quad(A, U, V, none, AG_SRF_PLANE)};
    Owned planeQuad{quad(A, U, V, inPlane, AG_SRF_PLNQUAD)};
    // The corners are those of the plane, so the differing answer of the special test comes from
    // the type alone.
    Owned ruled{quad(A, U, V, none, AG_SRF_RULED)};
    Owned cyl{revolved(agLineProfile(1, 0, 1, 1), AG_SRF_CYLINDER)};
    Owned torus{revolved(agArcProfile(3, 0, 1, 0, 4), AG_SRF_TORUS)};
    Owned near{revolved(agArcProfile(3, 0, 1, 0, 4), AG_SRF_TORUS)};
    // The shift is about 3.6e-7 long, below eps, while the tube of the next torus differs by 0.1.
    const double shift[3] = {2e-7, 0, 3e-7};
    ag_translate(near.srf, shift);
    Owned fatter{revolved(agArcProfile(3, 0, 1.1, 0, 4), AG_SRF_TORUS)};
    struct Case
    {
        const char* name;
        ag_surface* a;
        ag_surface* b;
        int special;  // ag_xss_q_spec_ov
        int overlap;  // ag_xss_q_ov_pt
    };
    const Case cases[] = {
        {"a plane against a cylinder", plane.srf, cyl.srf, 0, 0},
        {"a plane against a flat ruled surface", plane.srf, ruled.srf, -1, 1},
        {"planes of types 1 and 21 in one plane", plane.srf, planeQuad.srf, 1, 1},
        {"tori, centres within eps", torus.srf, near.srf, 1, 1},
        {"tori of different tubes", torus.srf, fatter.srf, 0, 0},
    };
    for (const Case& c : cases) {
        double dev = -1;
        // A start of 7 makes the first call prove that it writes 0 on success.
        int err = 7;
        EXPECT_EQ(ag_xss_q_spec_ov(c.a, c.b, &dev, &err, eps), c.special) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(ag_xss_q_ov_pt(uv, c.a, uv, c.b, &err, eps), c.overlap) << c.name;
        EXPECT_EQ(err, 0) << c.name;
    }

    // The planes y = -1 and z = -1 cross along the line y = z = -1.
    const double low[3] = {-1, -1, -2}, corner[3] = {-1, -2, -1};
    const double X4[3] = {4, 0, 0}, Y4[3] = {0, 4, 0}, Z4[3] = {0, 0, 4};
    // This one spans z from -2 to 2 at y = -1 and the next spans y from -2 to 2 at z = -1, so the
    // common line runs through the inside of both.
    Owned across{quad(low, X4, Z4, none, AG_SRF_PLANE)};
    Owned flat{quad(corner, X4, Y4, none, AG_SRF_PLANE)};
    double P[3], D[3], dev = 0;
    int err = 0;
    EXPECT_EQ(ag_xss_plpl_typ(across.srf, flat.srf, P, D, &dev, &err, eps), 1);
    EXPECT_NEAR(P[1], -1, 1e-12);
    EXPECT_NEAR(P[2], -1, 1e-12);
    EXPECT_NEAR(std::fabs(D[0]), 1, 1e-12);

    // Sharing only an edge, neither reaches across the other: no meeting.
    Owned edge{quad(corner, X4, Z4, none, AG_SRF_PLANE)};
    // Here the common line y = -2, z = -1 is a border of both quadrilaterals: one rises from it,
    // the other starts at it.
    Owned floor{quad(corner, X4, Y4, none, AG_SRF_PLANE)};
    EXPECT_EQ(ag_xss_plpl_typ(edge.srf, floor.srf, P, D, &dev, &err, eps), 0);
}
