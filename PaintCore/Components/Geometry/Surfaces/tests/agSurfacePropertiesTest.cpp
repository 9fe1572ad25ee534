// The analytic property records of planes, cylinders, cones, spheres, tori and
// surfaces of revolution, read off exact rational nets whose centres, axes and
// radii are known in closed form, and the verified type that keeps them.

#include "agAnalyticNets.h"
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// Absolute, not relative. The lengths compared are at most about 3, where double spacing is near
// 4e-16, so the bound leaves room for a few thousand rounding steps and no more.
constexpr double kTol = 1e-12;

// An aggregate, so that a call can write the expected value in place, as in {0, 0, 3}.
struct Vec
{
    double x, y, z;
};

// The three coordinates are checked apart and without stopping, so a failure shows which of them
// are off. The callers run in loops, and only the text in what tells the cases apart.
void expectVec(const double* got, Vec want, const std::string& what)
{
    EXPECT_NEAR(got[0], want.x, kTol) << what;
    EXPECT_NEAR(got[1], want.y, kTol) << what;
    EXPECT_NEAR(got[2], want.z, kTol) << what;
}

// A unit vector along z, of either sign.
void expectAlongZ(const double* got, const std::string& what)
{
    EXPECT_NEAR(got[0], 0.0, kTol) << what;
    EXPECT_NEAR(got[1], 0.0, kTol) << what;
    EXPECT_NEAR(std::fabs(got[2]), 1.0, kTol) << what;
}

// The code stored in stype is only a claim about the net, which the property functions then have
// to confirm or refuse. A null surface is handed back unlabelled. The caller owns the result and
// releases it with ag_delete.
ag_surface* revolved(const agProfile& profile, const agSweep& sweep, int stype)
{
    ag_surface* srf = agMakeSurface(agRevolve(profile, sweep));
    if (srf)
        srf->stype = stype;
    return srf;
}

// The sweeps every record is read from: circles along u or v, normals out or in.
struct SweepCase
{
    const char* name;
    // Selects the parameter that runs around the axis; the profile follows the other one. The
    // tests swap their u and v expectations with it.
    bool circleInU;
    // Decides the expected sign of orient: 1 for outward, -1 for inward.
    bool outward;
};
const SweepCase kSweeps[] = {
    {"circles along u, outward", true, true},
    {"circles along u, inward", true, false},
    {"circles along v, outward", false, true},
    {"circles along v, inward", false, false},
};

// Four sweeps, four arc lengths and two weight forms give 32 surfaces. An open arc of one quarter
// has to be recognised just as the closed circle is.
TEST(agSurfaceProperties, CylindersOfOneToFourQuarterSpans)
{
    for (const SweepCase& c : kSweeps)
        for (int quarters = 1; quarters <= 4; ++quarters)
            for (int rat : {1, -1}) {
                const std::string name = std::string(c.name) + ", " + std::to_string(quarters) + " quarters" +
                                         (rat < 0 ? ", homogeneous" : "");
                agSweep sweep;
                sweep.rat = rat;
                sweep.quarters = quarters;
                sweep.circleInU = c.circleInU;
                sweep.outward = c.outward;
                // The profile runs from radius 2 at height 0 to radius 2 at height 3. That fixes
                // the expected radius 2, the length 3 and the second centre at (0, 0, 3).
                ag_surface* srf = revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), sweep, AG_SRF_CYLINDER);
                ag_cyl_props pro{};
                // Stops the test on a refusal, since the fields checked below mean something only
                // in a record that was filled.
                ASSERT_EQ(ag_set_pro_cyl(srf, &pro), 1) << name;
                EXPECT_EQ(pro.srf, srf) << name;
                // Cylinders number their kinds the other way round from spheres, tori and surfaces
                // of revolution, where circles along u give 1.
                EXPECT_EQ(pro.kind, c.circleInU ? 2 : 1) << name;
                EXPECT_EQ(pro.orient, c.outward ? 1 : -1) << name;
                EXPECT_EQ(pro.n_spans, quarters) << name;
                expectVec(pro.centre, {0, 0, 0}, name + ": centre");
                expectVec(pro.centre2, {0, 0, 3}, name + ": centre2");
                // The unit direction from centre to centre2, here (0, 0, 3) / 3.
                expectVec(pro.axis, {0, 0, 1}, name + ": axis");
                EXPECT_NEAR(pro.radius, 2.0, kTol) << name;
                EXPECT_NEAR(pro.length, 3.0, kTol) << name;
                EXPECT_EQ(pro.conics[0].type, 3) << name << ": the first span is a circle";
                ag_delete(&srf);
            }
}

// Three nets carry the cylinder code and must still be refused. Only the result is read, so one
// record serves the three calls.
TEST(agSurfaceProperties, CylindersThatAreNone)
{
    agSweep five;
    // Five quarter turns make 450 degrees, past the full circle; one to four quarters are the
    // counts accepted above.
    five.quarters = 5;
    ag_surface* srf = revolved(agLineProfile(2.0, 0.0, 2.0, 3.0), five, AG_SRF_CYLINDER);
    ag_cyl_props pro{};
    EXPECT_EQ(ag_set_pro_cyl(srf, &pro), 0) << "a circle of five spans";
    ag_delete(&srf);

    // A ruling of two uneven spans: the middle of the domain is not half way.
    agProfile uneven;
    uneven.degree = 1;
    uneven.knots = {0.0, 1.0, 2.0};
    uneven.r = {2.0, 2.0, 2.0};
    // With these knots the middle of the domain is t = 1, where the height is 0.5, while half way
    // along the axis is 1.5. The radius is 2 throughout, so the ruling's uneven pace is the only
    // thing to refuse.
    uneven.z = {0.0, 0.5, 3.0};
    uneven.w = {1.0, 1.0, 1.0};
    agSweep alongV;
    alongV.circleInU = false;
    srf = revolved(uneven, alongV, AG_SRF_CYLINDER);
    EXPECT_EQ(ag_set_pro_cyl(srf, &pro), 0) << "the middle point off the middle of the axis";
    ag_delete(&srf);

    // A net that is no cylinder at all.
    agSurfaceData s;
    s.mu = 2;
    s.mv = 1;
    s.ratu = s.ratv = 1;
    s.u = agKnots(2, 2, true);
    s.v = agKnots(1, 1, true);
    // A fixed seed makes the generator give the same sequence in each run, so a failure can be
    // repeated.
    std::mt19937 random(5);
    agFillPoints(s, random);
    srf = agMakeSurface(s);
    srf->stype = AG_SRF_CYLINDER;
    EXPECT_EQ(ag_set_pro_cyl(srf, &pro), 0);
    ag_delete(&srf);
}

TEST(agSurfaceProperties, ConesWithTheSmallerCircleFirst)
{
    struct Case
    {
        const char* name;
        agProfile profile;
        int polev;              // with the circles along u; poleu along v
        // The expected centre belongs to the smaller circle, or to the apex, and the axis points
        // from there to the larger one.
        Vec centre, centre2, axis;
        double radius, radius2;
        // The kind tells both the direction of the circles and whether the ends were exchanged: 0
        // and 2 for circles along u, 3 and 1 along v, the second of each pair being the exchanged
        // case.
        int kindAlongU, kindAlongV;
    };
    // The narrowing profile goes from radius 2 at height 0 to radius 1 at height 2. The smaller
    // circle comes first in the record, so centre is (0, 0, 2), centre2 the origin, the axis
    // points down and the radii read 1, 2.
    const Case cases[] = {
        {"widening", agLineProfile(1, 0, 2, 2), 0, {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, 1, 2, 0, 3},
        {"narrowing: ends exchanged", agLineProfile(2, 0, 1, 2), 0, {0, 0, 2}, {0, 0, 0}, {0, 0, -1}, 1, 2, 2, 1},
        {"apex at the start", agLineProfile(0, 0, 1, 2), 1, {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, 0, 1, 0, 3},
        {"apex at the end: ends exchanged", agLineProfile(1, 0, 0, 2), 2, {0, 0, 2}, {0, 0, 0}, {0, 0, -1}, 0, 1,
         2, 1},
    };
    for (const Case& k : cases)
        for (const SweepCase& c : kSweeps) {
            const std::string name = std::string(k.name) + ", " + c.name;
            agSweep sweep;
            sweep.circleInU = c.circleInU;
            sweep.outward = c.outward;
            // The pole flag is then set by hand in the profile's direction, which is v when the
            // circles run along u. Its value follows the apex: 1 at the start, 2 at the end, 0 for
            // none.
            ag_surface* srf = revolved(k.profile, sweep, AG_SRF_CONE);
            (c.circleInU ? srf->polev : srf->poleu) = k.polev;
            ag_cne_props pro{};
            ASSERT_EQ(ag_set_pro_cne(srf, &pro), 1) << name;
            EXPECT_EQ(pro.kind, c.circleInU ? k.kindAlongU : k.kindAlongV) << name;
            EXPECT_EQ(pro.orient, c.outward ? 1 : -1) << name;
            EXPECT_EQ(pro.n_spans, 4) << name;
            expectVec(pro.centre, k.centre, name + ": centre");
            expectVec(pro.centre2, k.centre2, name + ": centre2");
            expectVec(pro.axis, k.axis, name + ": axis");
            EXPECT_NEAR(pro.radius, k.radius, kTol) << name;
            EXPECT_NEAR(pro.radius2, k.radius2, kTol) << name;
            // The length is measured along the axis. The slanted ruling, with radii 1 apart over a
            // height of 2, would be sqrt(5), about 2.24.
            EXPECT_NEAR(pro.length, 2.0, kTol) << name;
            ag_delete(&srf);
        }

    // End radii within 10 * 2^-52 of each other are no cone; a little more
    // apart they are.
    const struct
    {
        double r2;
        // 4 * 2^-52 is about 8.9e-16, below the bound of about 2.2e-15, so those radii count as
        // equal and the result is 0; 1e-9 is far above it.
        int result;
    } ends[] = {{1.0, 0}, {1.0 + 4.0 * std::ldexp(1.0, -52), 0}, {1.0 + 1e-9, 1}};
    for (const auto& e : ends) {
        ag_surface* srf = revolved(agLineProfile(1, 0, e.r2, 2), agSweep{}, AG_SRF_CONE);
        ag_cne_props pro{};
        EXPECT_EQ(ag_set_pro_cne(srf, &pro), e.result) << "end radii 1 and " << e.r2;
        ag_delete(&srf);
    }
}

TEST(agSurfaceProperties, SpheresWithBothPoles)
{
    for (const SweepCase& c : kSweeps) {
        agSweep sweep;
        sweep.circleInU = c.circleInU;
        sweep.outward = c.outward;
        const double half = std::acos(-1.0) / 2.0;
        // The half circle starts at -90 degrees and takes two quarters to +90, from pole to pole
        // on the axis. Both ends collapse to points, hence the pole value 3 set next.
        ag_surface* srf = revolved(agArcProfile(0, 0, 1.5, -half, 2), sweep, AG_SRF_SPHERE);
        (c.circleInU ? srf->polev : srf->poleu) = 3;
        ag_sph_props pro{};
        ASSERT_EQ(ag_set_pro_sph(srf, &pro), 1) << c.name;
        EXPECT_EQ(pro.kind, c.circleInU ? 1 : 2) << c.name;
        EXPECT_EQ(pro.orient, c.outward ? 1 : -1) << c.name;
        expectVec(pro.centre, {0, 0, 0}, std::string(c.name) + ": centre");
        expectAlongZ(pro.axis, std::string(c.name) + ": axis");
        // Unlike the axis, the reference direction is expected with its sign.
        expectVec(pro.ref_dir, {1, 0, 0}, std::string(c.name) + ": reference direction");
        EXPECT_NEAR(pro.radius, 1.5, kTol) << c.name;
        // The circle around the axis is the row off the pole: the shoulder
        // ring of radius 1.5 at the height of the pole.
        const double* ring = c.circleInU ? pro.u_centre : pro.v_centre;
        // The ring is a row of net points and not a circle on the sphere: at radius 1.5 and height
        // -1.5 it lies about 2.12 from the centre.
        expectVec(ring, {0, 0, -1.5}, std::string(c.name) + ": ring centre");
        EXPECT_NEAR(c.circleInU ? pro.u_radius : pro.v_radius, 1.5, kTol) << c.name;
        EXPECT_EQ(c.circleInU ? pro.n_u_spans : pro.n_v_spans, 4) << c.name;
        EXPECT_EQ(c.circleInU ? pro.n_v_spans : pro.n_u_spans, 2) << c.name << ": the meridian's spans";
        ag_delete(&srf);
    }
}

TEST(agSurfaceProperties, Tori)
{
    for (const SweepCase& c : kSweeps) {
        agSweep sweep;
        sweep.circleInU = c.circleInU;
        sweep.outward = c.outward;
        // The profile circle of radius 1 is centred 3 from the axis, which gives the minor and
        // major radii. It stays between 2 and 4 from the axis, so there is no pole to flag.
        ag_surface* srf = revolved(agArcProfile(3, 0, 1, 0, 4), sweep, AG_SRF_TORUS);
        ag_tor_props pro{};
        ASSERT_EQ(ag_set_pro_tor(srf, &pro), 1) << c.name;
        EXPECT_EQ(pro.kind, c.circleInU ? 1 : 2) << c.name;
        EXPECT_EQ(pro.orient, c.outward ? 1 : -1) << c.name;
        expectVec(pro.centre, {0, 0, 0}, std::string(c.name) + ": centre");
        expectAlongZ(pro.axis, std::string(c.name) + ": axis");
        expectVec(pro.ref_dir, {1, 0, 0}, std::string(c.name) + ": reference direction");
        EXPECT_NEAR(pro.major_radius, 3.0, kTol) << c.name;
        EXPECT_NEAR(pro.minor_radius, 1.0, kTol) << c.name;
        ag_delete(&srf);
    }
}

TEST(agSurfaceProperties, SurfacesOfRevolutionOfACubicProfile)
{
    agProfile cubic;
    cubic.degree = 3;
    // End knots are repeated as often as the degree, not once more: four points of degree 3 take 4
    // + 3 - 1 = 6 knots.
    cubic.knots = {0, 0, 0, 1, 1, 1};
    // The curve starts at its first point, radius 1 and height 0, and the record's radius and
    // centre are expected from there.
    cubic.r = {1.0, 2.0, 1.5, 1.0};
    cubic.z = {0.0, 1.0, 2.0, 3.0};
    cubic.w = {1.0, 1.0, 1.0, 1.0};
    for (const SweepCase& c : kSweeps) {
        agSweep sweep;
        sweep.circleInU = c.circleInU;
        sweep.outward = c.outward;
        ag_surface* srf = revolved(cubic, sweep, AG_SRF_REVOLUTION);
        // The record is read through node0, whatever the current node.
        srf->node = nullptr;
        ag_srv_props pro{};
        ASSERT_EQ(ag_set_pro_srv(srf, &pro), 1) << c.name;
        EXPECT_EQ(pro.kind, c.circleInU ? 1 : 2) << c.name;
        EXPECT_EQ(pro.n_spans, 4) << c.name;
        expectVec(pro.centre, {0, 0, 0}, std::string(c.name) + ": centre");
        expectAlongZ(pro.axis, std::string(c.name) + ": axis");
        expectVec(pro.ref_dir, {1, 0, 0}, std::string(c.name) + ": reference direction");
        EXPECT_NEAR(pro.radius, 1.0, kTol) << c.name;
        // The views present the net's first row and column without copies.
        EXPECT_EQ(pro.u_view.bs.node0->Pw, srf->node0->Pw) << c.name;
        EXPECT_EQ(pro.v_view.bs.degree, srf->mv) << c.name;
        // This record belongs to the test, so the test has to release the node arrays of its
        // views. It does so while the surface whose points they show still exists.
        ag_db_srv_views(&pro);
        EXPECT_EQ(pro.u_view.nodes, nullptr);
        ag_delete(&srf);
    }
}

TEST(agSurfaceProperties, PlanesAndPlaneQuadrilaterals)
{
    agSurfaceData s;
    s.mu = s.mv = 1;
    s.u = {0.0, 1.0};
    s.v = {0.0, 1.0};
    // One corner and two edge vectors; the fourth corner A + U + V closes the parallelogram, so U
    // and V are the expected axes.
    const double A[3] = {0.3, -0.2, 1.0}, U[3] = {2.0, 0.5, 0.1}, V[3] = {0.5, 1.5, -0.4};
    s.points.assign(12, 0.0);
    for (int k = 0; k < 3; ++k) {
        s.point(0, 0)[k] = A[k];
        s.point(1, 0)[k] = A[k] + U[k];
        s.point(0, 1)[k] = A[k] + V[k];
        s.point(1, 1)[k] = A[k] + U[k] + V[k];
    }
    ag_surface* srf = agMakeSurface(s);
    srf->stype = AG_SRF_PLANE;
    ag_pln_props pro{};
    ASSERT_EQ(ag_set_pro_pln(srf, &pro), 1);
    EXPECT_EQ(pro.orient, 1);
    EXPECT_EQ(pro.parallelogram, 1);
    expectVec(pro.point, {A[0], A[1], A[2]}, "the first corner");
    expectVec(pro.axis1, {U[0], U[1], U[2]}, "axis1");
    expectVec(pro.axis2, {V[0], V[1], V[2]}, "axis2");
    // Kept unnormalised along with its length n, because the quadrilateral below lies in the same
    // plane and is checked against it again.
    const double N[3] = {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
    const double n = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    expectVec(pro.normal, {N[0] / n, N[1] / n, N[2] / n}, "normal");
    const double g11 = 2.0 * 2.0 + 0.5 * 0.5 + 0.1 * 0.1, g22 = 0.25 + 2.25 + 0.16, g12 = 1.0 + 0.75 - 0.04;
    EXPECT_NEAR(pro.g11, g11, kTol);
    EXPECT_NEAR(pro.g22, g22, kTol);
    EXPECT_NEAR(pro.g12, g12, kTol);
    // The sign is the reverse of the usual Gram determinant: 1.71 * 1.71 - 4.26 * 2.66 is about
    // -8.41, minus the squared length of N.
    EXPECT_NEAR(pro.gdet, g12 * g12 - g11 * g22, kTol);
    ag_delete(&srf);

    // Moved within its plane, the last corner makes a quadrilateral that is no
    // parallelogram: no axes, the point and normal of the middle.
    for (int k = 0; k < 3; ++k)
        s.point(1, 1)[k] += 0.4 * U[k] - 0.3 * V[k];
    // The last corner now sits at A + 1.4 U + 0.7 V, still in the plane, and the other three are
    // unchanged.
    srf = agMakeSurface(s);
    srf->stype = AG_SRF_PLNQUAD;
    // Cleared, so that nothing left from the parallelogram's record can pass for a result of this
    // call.
    pro = ag_pln_props{};
    ASSERT_EQ(ag_set_pro_pln(srf, &pro), 1);
    EXPECT_EQ(pro.parallelogram, 0);
    expectVec(pro.axis1, {0, 0, 0}, "PLNQUAD axis1");
    expectVec(pro.axis2, {0, 0, 0}, "PLNQUAD axis2");
    EXPECT_EQ(pro.gdet, 0.0);
    double mid[3];
    // The middle of the unit domain is the mean of the four corners, A + 0.6 U + 0.425 V.
    ASSERT_GE(ag_eval_srf_0(srf, mid, 0.5, 0.5), 0);
    expectVec(pro.point, {mid[0], mid[1], mid[2]}, "PLNQUAD point");
    // The absolute value leaves the side open: the normal may point along N or against it.
    EXPECT_NEAR(std::fabs(ag_v_dot(pro.normal, N, 3)) / n, 1.0, kTol);
    ag_delete(&srf);
}

// The nets of every kept type, with the kind each record is kept under.
struct Kept
{
    const char* name;
    ag_surface* srf;
    // The key under which ag_sub_str_get finds the record on the surface.
    int kind;
};

// Builds six new surfaces per call, and the caller has to release them. The loops take the entries
// by reference so that ag_delete works on the stored pointer itself.
std::vector<Kept> everyType()
{
    const double half = std::acos(-1.0) / 2.0;
    agProfile cubic;
    cubic.degree = 3;
    cubic.knots = {0, 0, 0, 1, 1, 1};
    cubic.r = {1.0, 2.0, 1.5, 1.0};
    cubic.z = {0.0, 1.0, 2.0, 3.0};
    cubic.w = {1.0, 1.0, 1.0, 1.0};
    agSurfaceData plane;
    plane.mu = plane.mv = 1;
    plane.u = plane.v = {0.0, 1.0};
    plane.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    ag_surface* pln = agMakeSurface(plane);
    pln->stype = AG_SRF_PLANE;
    ag_surface* sphere = revolved(agArcProfile(0, 0, 1.5, -half, 2), agSweep{}, AG_SRF_SPHERE);
    // The default sweep runs its circles along u, so the two poles are flagged in v.
    sphere->polev = 3;
    return {
        {"plane", pln, AG_SUB_SURFACE_PLANE},
        {"cylinder", revolved(agLineProfile(2, 0, 2, 3), agSweep{}, AG_SRF_CYLINDER), AG_SUB_SURFACE_CYLINDER},
        {"cone", revolved(agLineProfile(1, 0, 2, 2), agSweep{}, AG_SRF_CONE), AG_SUB_SURFACE_CONE},
        {"sphere", sphere, AG_SUB_SURFACE_SPHERE},
        {"torus", revolved(agArcProfile(3, 0, 1, 0, 4), agSweep{}, AG_SRF_TORUS), AG_SUB_SURFACE_TORUS},
        {"revolution", revolved(cubic, agSweep{}, AG_SRF_REVOLUTION), AG_SUB_SURFACE_REVOLUTION},
    };
}

// One round of every build, so that the pools the library keeps for the
// process exist before memory is counted.
void warmPools()
{
    for (Kept& k : everyType()) {
        ag_get_srf_type(k.srf);
        ag_delete(&k.srf);
    }
}

TEST(agSurfaceProperties, TheVerifiedTypeKeepsItsRecord)
{
    for (Kept& k : everyType()) {
        // Remembered as the answer to expect, since a refused surface would report 0 instead of
        // its code.
        const int stype = k.srf->stype;
        ASSERT_EQ(ag_get_srf_type(k.srf), stype) << k.name;
        void* record = ag_sub_str_get(&k.srf->sub_str, k.kind);
        ASSERT_NE(record, nullptr) << k.name;
        // Reads the start of the record as a surface pointer without knowing which of the six
        // record types it is. This works only while the surface pointer is their first member.
        EXPECT_EQ(*static_cast<ag_surface**>(record), k.srf) << k.name << ": the record names its surface";
        {
            // The second answer comes from the kept record: nothing is built.
            agCountingHooks hooks;
            EXPECT_EQ(ag_get_srf_type(k.srf), stype) << k.name;
            // Starts at 1, so that the 0 expected below must have been written by the call.
            int error = 1;
            EXPECT_EQ(ag_get_srf_pro(k.srf, &error), record) << k.name;
            EXPECT_EQ(error, 0);
            EXPECT_EQ(hooks.allocations(), 0) << k.name;
        }
        ag_srf_props props{};
        EXPECT_EQ(ag_pro_srf(k.srf, &props), 1) << k.name;
        EXPECT_EQ(props.type, stype);
        // The props are a second record, apart from the one kept on the surface, so the views in
        // it are the test's to release.
        if (stype == AG_SRF_REVOLUTION)
            ag_db_srv_views(&props.srv);
        ag_delete(&k.srf);
    }
}

TEST(agSurfaceProperties, TheKeptRecordsAreReleasedWithTheirSurface)
{
    warmPools();
    // Counting starts after the pools exist and before the surfaces are built, so surfaces,
    // records and view arrays are all in the balance.
    agCountingHooks hooks;
    for (Kept& k : everyType()) {
        EXPECT_NE(ag_get_srf_type(k.srf), 0) << k.name;
        ag_delete(&k.srf);
    }
    EXPECT_EQ(hooks.outstanding(), 0) << "the views' node arrays go with their record";
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST(agSurfaceProperties, WhatTheVerifiedTypeDoesNotKeep)
{
    // A random net labelled a cylinder: type 0, nothing kept, tried again.
    agSurfaceData s;
    s.mu = 2;
    s.mv = 1;
    s.ratu = s.ratv = 1;
    s.u = agKnots(2, 2, true);
    s.v = agKnots(1, 1, true);
    std::mt19937 random(9);
    agFillPoints(s, random);
    ag_surface* srf = agMakeSurface(s);
    srf->stype = AG_SRF_CYLINDER;
    // The surface exists and the pools are warm before counting starts, so whatever is outstanding
    // afterwards would come from the refused check alone.
    warmPools();
    {
        agCountingHooks hooks;
        EXPECT_EQ(ag_get_srf_type(srf), 0);
        EXPECT_EQ(srf->sub_str, nullptr);
        EXPECT_EQ(hooks.outstanding(), 0);
    }
    int error = 1;
    EXPECT_EQ(ag_get_srf_pro(srf, &error), nullptr);
    // Having no record is an ordinary outcome: the pointer is null and the error is still 0.
    EXPECT_EQ(error, 0);
    ag_srf_props props{};
    EXPECT_EQ(ag_pro_srf(srf, &props), 0);
    // The refusal shows in the result 0, while type still repeats the stored code; a caller has to
    // look at the result first.
    EXPECT_EQ(props.type, AG_SRF_CYLINDER);

    // Codes without a record come as stored.
    srf->stype = AG_SRF_RULED;
    // The same random net now passes, because a code that has no record is returned without a
    // check of the geometry.
    EXPECT_EQ(ag_get_srf_type(srf), AG_SRF_RULED);
    EXPECT_EQ(ag_get_srf_pro(srf, nullptr), nullptr);
    ag_delete(&srf);
    EXPECT_EQ(ag_get_srf_type(nullptr), 0);
}

} // namespace
