// The slabs of Bezier patches and the capsules of span pieces: that they hold
// what they bound, against the textbook evaluation of the reference, and their
// point tests and distances against geometry worked out here.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agSplineReference.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Copies the first three doubles and ignores whatever follows them, such as a weight.
Vec at(const double* p) { return {p[0], p[1], p[2]}; }
// With a zero o this scales d, which is how several callers below use it.
Vec along(const Vec& o, const Vec& d, double t) { return {o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]}; }

// The oblique coordinates of X in the slab, from the reciprocal vectors.
Vec oblique(const ag_cake& cake, const Vec& X)
{
    // axis1 and axis2 need not be perpendicular, so plain dot products would mix them. n x a2 is
    // perpendicular to both n and a2, which leaves the share of a1 alone. With a1 = (1, 0, 0), a2
    // = (0.6, 0.8, 0), n = z and d = (1.6, 0.8, 0), the result is (1, 1, 0). Parallel axes would
    // make the divisors zero, and the third coordinate needs a unit normal across both axes.
    const Vec n = at(cake.normal), a1 = at(cake.axis1), a2 = at(cake.axis2), d = sub(X, at(cake.origin));
    const Vec n2 = cross(n, a2), n1 = cross(n, a1);
    return {dot(n2, d) / dot(n2, a1), dot(n1, d) / dot(n1, a2), dot(n, d)};
}

// Every point of a 50 x 50 sample of the patch lies in the slab.
void expectInSlab(const agSurfaceData& s, const ag_cake& cake, double tol, const std::string& name)
{
    // The patch has one span, which starts at knot mu - 1 and ends at knot mu: u[0] and u[1] for
    // degree 1 with the knots {0, 1}.
    const double u0 = s.u[std::size_t(s.mu - 1)], u1 = s.u[std::size_t(s.mu)];
    const double v0 = s.v[std::size_t(s.mv - 1)], v1 = s.v[std::size_t(s.mv)];
    for (int a = 0; a < 50; ++a)
        for (int b = 0; b < 50; ++b) {
            // Dividing by 49 rather than 50 puts the first and last samples on the borders of the
            // patch, where it comes closest to the slab's sides.
            const std::vector<double> P = agSurfaceDerivative(s, 0, 0, u0 + (u1 - u0) * a / 49, v0 + (v1 - v0) * b / 49);
            const Vec c = oblique(cake, at(P.data()));
            // The origin is a corner of the slab, so the in-plane coordinates run from 0 to the
            // extents, while the third runs both ways from the mid-plane. A failing ASSERT leaves
            // this helper alone; the calling test goes on.
            ASSERT_GE(c[0], -tol) << name;
            ASSERT_LE(c[0], cake.extent1 + tol) << name;
            ASSERT_GE(c[1], -tol) << name;
            ASSERT_LE(c[1], cake.extent2 + tol) << name;
            ASSERT_LE(std::fabs(c[2]), cake.half_thickness + tol) << name;
        }
}

// The degrees, the storage and the knots are set before agFillPoints, which gets nothing else to
// tell it the size of the net. The points come from the caller's generator, so each patch depends
// on the draws made before it.
agSurfaceData bezierPatch(int mu, int mv, int rat, std::mt19937& random)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.ratu = s.ratv = rat;
    s.u = agKnots(mu, 1, true);
    s.v = agKnots(mv, 1, true);
    agFillPoints(s, random);
    return s;
}

TEST(agCake, RandomPatchesLieInTheirSlabs)
{
    // One generator feeds all 75 patches in loop order; a case added in the middle changes every
    // patch after it.
    std::mt19937 random(86);
    const struct
    {
        const char* name;
        int rat;
    } storages[] = {{"polynomial", 0}, {"rational", 1}, {"homogeneous", -1}};
    for (const auto& storage : storages)
        for (int mu = 1; mu <= 5; ++mu)
            for (int mv = 1; mv <= 5; ++mv) {
                const std::string name =
                    std::string(storage.name) + " " + std::to_string(mu) + "x" + std::to_string(mv);
                const agSurfaceData s = bezierPatch(mu, mv, storage.rat, random);
                ag_surface* srf = agMakeSurface(s);
                ag_cake cake;
                ASSERT_EQ(ag_cake_Bez(srf, &cake), 0) << name;
                EXPECT_NEAR(dot(at(cake.normal), at(cake.normal)), 1.0, 1e-12) << name;
                expectInSlab(s, cake, 1e-12, name);
                ag_delete(&srf);
            }
}

TEST(agCake, FlatFoldedAndCollapsedNets)
{
    struct Case
    {
        const char* name;
        int mu, mv;
        std::vector<double> points;
        double halfThickness, coneMeasure;  // negative: not checked
    };
    // The points are listed with the u index running fastest. In the net folded along u, a row has
    // x = 0, 2, 1: the second leg runs back against the first, and the cone measure must be
    // exactly 1. The flat patch has both measures 0.
    const Case cases[] = {
        {"a flat bilinear patch", 1, 1, {0, 0, 0, 2, 0, 0, 0.3, 1, 0, 2.5, 1.2, 0}, 0.0, 0.0},
        {"a net folded back along u", 2, 1, {0, 0, 0, 2, 0, 0.3, 1, 0, 0, 0, 1, 0, 2, 1, 0.3, 1, 1, 0}, -1, 1.0},
        {"a net folded back along v", 1, 2, {0, 0, 0, 1, 0, 0, 0, 2, 0.3, 1, 2, 0.3, 0, 1, 0, 1, 1, 0}, -1, 1.0},
        // Every row is one point: no u tangent anywhere.
        {"a collapsed middle tangent", 1, 2, {0, 0, 0, 0, 0, 0, 1, 1, 0.5, 1, 1, 0.5, 0, 2, 0, 0, 2, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        agSurfaceData s;
        s.mu = c.mu;
        s.mv = c.mv;
        s.u = agKnots(c.mu, 1, true);
        s.v = agKnots(c.mv, 1, true);
        s.points = c.points;
        ag_surface* srf = agMakeSurface(s);
        ag_cake cake;
        ASSERT_EQ(ag_cake_Bez(srf, &cake), 0) << c.name;
        if (c.halfThickness >= 0) {
            EXPECT_NEAR(cake.half_thickness, c.halfThickness, 1e-15) << c.name;
        }
        if (c.coneMeasure >= 0) {
            EXPECT_EQ(cake.cone_measure, c.coneMeasure) << c.name;
        }
        // Whatever the net, the frame is of unit vectors with the normal across.
        for (const double* v : {cake.axis1, cake.axis2, cake.normal})
            EXPECT_NEAR(dot(at(v), at(v)), 1.0, 1e-12) << c.name;
        // The oblique coordinates used by expectInSlab count on the normal being perpendicular to
        // both axes.
        EXPECT_NEAR(dot(at(cake.normal), at(cake.axis1)), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(dot(at(cake.normal), at(cake.axis2)), 0.0, 1e-12) << c.name;
        expectInSlab(s, cake, 1e-12, c.name);
        ag_delete(&srf);
    }
}

// The squared distance from Q to the parallelogram O + s U + t V, s, t in
// [0, 1]: to its plane when the foot falls inside, else to the nearest side.
double parallelogramDistance2(const Vec& O, const Vec& U, const Vec& V, const Vec& Q)
{
    // Solves the two normal equations for the foot of Q in the parallelogram's plane. For U = (2,
    // 0, 0), V = (1, 1, 0) and d = (2, 1, 3), det is 4, s = 0.5 and t = 1; what remains is (0, 0,
    // 3), so the squared distance is 9.
    const Vec d = sub(Q, O);
    const double uu = dot(U, U), uv = dot(U, V), vv = dot(V, V), du = dot(d, U), dv = dot(d, V);
    // This is the squared area of the parallelogram, so U and V must not be parallel.
    const double det = uu * vv - uv * uv;
    const double s = (du * vv - dv * uv) / det, t = (dv * uu - du * uv) / det;
    if (s >= 0 && s <= 1 && t >= 0 && t <= 1) {
        const Vec F = sub(d, along(along({0, 0, 0}, U, s), V, t));
        return dot(F, F);
    }
    // Squared distance to the segment from A to A + D; the clamp picks an end point when the foot
    // falls beyond it. D must not be zero.
    auto segment = [&](const Vec& A, const Vec& D) {
        const double x = std::clamp(dot(sub(Q, A), D) / dot(D, D), 0.0, 1.0);
        const Vec F = sub(Q, along(A, D, x));
        return dot(F, F);
    };
    // A foot outside the parallelogram means that the nearest point lies on its border, so the two
    // sides from O and the two opposite ones are enough.
    const Vec OU = along(O, U, 1), OV = along(O, V, 1);
    return std::min({segment(O, U), segment(O, V), segment(OU, V), segment(OV, U)});
}

TEST(agCake, PointsAgainstTheMidPlane)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> in(-2.0, 2.0);
    const agSurfaceData s = bezierPatch(3, 2, 0, random);
    ag_surface* srf = agMakeSurface(s);
    ag_cake cake;
    ASSERT_EQ(ag_cake_Bez(srf, &cake), 0);
    const Vec O = at(cake.origin);
    // The axes are unit vectors; scaled by the extents they become the sides of the mid-plane
    // parallelogram starting at the slab's origin.
    const Vec U = along({0, 0, 0}, at(cake.axis1), cake.extent1), V = along({0, 0, 0}, at(cake.axis2), cake.extent2);
    int on = 0, off = 0;
    for (int k = 0; k < 500; ++k) {
        // Braces evaluate from left to right, so the draws go to x, y and z in that order.
        const Vec Q = {in(random), in(random), in(random)};
        const double want = parallelogramDistance2(O, U, V, Q);
        double d2 = -1, foot[3];
        const double tol = 0.1;
        // The foot and d2 refer to the mid-plane, not to the slab's faces, and d2 is a squared
        // distance.
        const int result = ag_q_pt_on_cake(&cake, Q.data(), foot, tol, &d2);
        ASSERT_NEAR(d2, want, 1e-12) << "point " << k;
        const Vec F = sub(Q, at(foot));
        EXPECT_NEAR(dot(F, F), want, 1e-12) << "the foot of point " << k;
        // The thickness enters the answer here: a point counts as on the slab up to tol beyond the
        // half thickness, measured from the mid-plane parallelogram. Both sides are compared as
        // squares.
        const double reach = tol + cake.half_thickness;
        EXPECT_EQ(result, want <= reach * reach ? 1 : 0) << "point " << k;
        (result ? on : off)++;
    }
    // Without points on both sides of the limit, the comparison above would have tested one answer
    // only.
    EXPECT_GT(on, 0);
    EXPECT_GT(off, 0);
    ag_delete(&srf);
}

// A one-span Bezier spline over [0, 1] of the points (dim 3, each followed by
// its weight when rational).
agSplineData bezierSpan(int degree, bool rational, std::vector<double> points)
{
    // The list needs degree + 1 points of three numbers each, or four when rational.
    agSplineData s{degree, 3, rational, agKnots(degree, 1, true), std::move(points)};
    return s;
}

// Every point of a dense sample of [t0, t1] lies within the capsule's radius
// of its axis segment.
void expectInCap(const agSplineData& s, const ag_cap& cap, double t0, double t1, const std::string& name)
{
    // The direction is a unit vector, so the dot product is a length along the axis. Clamping it
    // to the segment gives the capsule round ends.
    const Vec O = at(cap.origin), D = at(cap.direction);
    for (int k = 0; k <= 100; ++k) {
        // The parameters 0 and 1 are the whole span, and the piece is sampled within it, so t0 and
        // t1 are parameters of the full curve.
        const std::vector<double> P = agBezierEval(s, 0.0, 1.0, t0 + (t1 - t0) * k / 100, 0)[0];
        const Vec X = sub(at(P.data()), O);
        const Vec F = sub(X, along({0, 0, 0}, D, std::clamp(dot(X, D), 0.0, cap.length)));
        ASSERT_LE(std::sqrt(dot(F, F)), cap.radius + 1e-12) << name << " at sample " << k;
    }
}

TEST(agCap, RandomPiecesLieInTheirCapsules)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0), weight(0.5, 2.0);
    // Pieces covering the span, and pieces of its inside only.
    const double cover[] = {0.0, 0.15, 0.5, 0.55, 1.0}, inside[] = {0.1, 0.3, 0.35, 0.8, 0.9};
    // Five parameters bound four pieces, the count passed to ag_Bez_caps. Both arrays must keep
    // that size.
    for (const double* t : {cover, inside})
        for (int rational = 0; rational <= 1; ++rational)
            for (int degree = 1; degree <= 6; ++degree) {
                // The comparison with inside is one of addresses: it tells which array the loop is
                // on.
                const std::string name = (rational ? "rational, degree " : "degree ") + std::to_string(degree) +
                                         (t == inside ? ", pieces inside the span" : "");
                std::vector<double> points;
                for (int i = 0; i <= degree; ++i) {
                    for (int k = 0; k < 3; ++k)
                        points.push_back(coordinate(random));
                    if (rational)
                        points.push_back(weight(random));
                }
                const agSplineData s = bezierSpan(degree, rational, points);
                ag_spline* bs = agMakeSpline(s);
                ag_cap store[4];
                // The caps are filled through an array of pointers into storage on the stack, so
                // there is nothing to free but the spline.
                ag_cap* caps[4] = {&store[0], &store[1], &store[2], &store[3]};
                int status = -1;
                ag_Bez_caps(bs, 4, t, caps, &status);
                ASSERT_EQ(status, 0) << name;
                for (int k = 0; k < 4; ++k) {
                    EXPECT_NEAR(dot(at(store[k].direction), at(store[k].direction)), 1.0, 1e-12) << name;
                    expectInCap(s, store[k], t[k], t[k + 1], name + ", piece " + std::to_string(k));
                }
                ag_delete(&bs);
            }
}

TEST(agCap, StraightPointlikeAndOvershootingPieces)
{
    struct Case
    {
        const char* name;
        int degree;
        std::vector<double> points;
        double length, radius, coneMeasure;
        Vec direction;
    };
    // A negative radius is not checked. The straight piece is a 3-4-5 triangle: length 5,
    // direction (0.6, 0.8, 0). Coinciding ends have no chord, and the x axis is expected instead.
    // In the monotone polygon the legs (1, 1, 0) and (1, -1, 0) each have a squared cosine of 0.5
    // to the chord, so the measure is 1 - 0.5.
    const Case cases[] = {
        {"a straight piece", 1, {0, 0, 0, 3, 4, 0}, 5.0, 0.0, 0.0, {0.6, 0.8, 0}},
        {"coinciding ends", 1, {1, 2, 3, 1, 2, 3}, 0.0, 0.0, 0.0, {1, 0, 0}},
        // The middle point lies beyond the end along the chord: the axis runs
        // from the start's plane to the middle point's, 3 long.
        {"an overshooting polygon", 2, {0, 0, 0, 3, 1, 0, 2, 0, 0}, 3.0, -1, 3.0, {1, 0, 0}},
        // Monotone along the chord: 1 - the smallest squared cosine of a leg.
        {"a monotone polygon", 2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, 2.0, -1, 0.5, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const agSplineData s = bezierSpan(c.degree, false, c.points);
        ag_spline* bs = agMakeSpline(s);
        ag_cap cap;
        ag_cap* caps[1] = {&cap};
        const double t[] = {0.0, 1.0};
        int status = -1;
        ag_Bez_caps(bs, 1, t, caps, &status);
        ASSERT_EQ(status, 0) << c.name;
        EXPECT_NEAR(cap.length, c.length, 1e-12) << c.name;
        if (c.radius >= 0) {
            EXPECT_NEAR(cap.radius, c.radius, 1e-12) << c.name;
        }
        EXPECT_NEAR(cap.cone_measure, c.coneMeasure, 1e-12) << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(cap.direction[k], c.direction[k], 1e-12) << c.name;
        expectInCap(s, cap, 0.0, 1.0, c.name);

        // A copy carries every value; the point test agrees with the capsule.
        ag_cap* copy = ag_cap_copy(&cap, nullptr, 3);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->length, cap.length);
        EXPECT_EQ(copy->radius, cap.radius);
        EXPECT_EQ(copy->cone_measure, cap.cone_measure);
        const std::vector<double> mid = agBezierEval(s, 0.0, 1.0, 0.5, 0)[0];
        // The middle of the curve lies within the capsule; the small tolerance absorbs rounding
        // where the radius is 0.
        EXPECT_EQ(ag_q_pt_on_cap(copy, mid.data(), 3, 1e-9), 1) << c.name;
        // The polygons lie in planes of constant z, so moving up by the radius + 0.5 leaves a gap
        // of 0.5, more than the tolerance of 0.1.
        const double far[3] = {mid[0], mid[1], mid[2] + cap.radius + 0.5};
        EXPECT_EQ(ag_q_pt_on_cap(copy, far, 3, 0.1), 0) << c.name;
        ag_db_cap(&copy);
        EXPECT_EQ(copy, nullptr);
        // The first call left a null pointer, and a second call must accept it.
        ag_db_cap(&copy);
        ag_delete(&bs);
    }
}

// The least distance between dense samples of a capsule and of a slab (or of
// two capsules): surfaces of shapes, each bounded from below by the measure.
std::vector<Vec> capSample(const ag_cap& cap)
{
    // Points on the capsule's surface: circles of the radius about the axis.
    const Vec D = at(cap.direction);
    // The helper vector must not be near D, or the cross product would shrink towards zero.
    // Switching from x to y once |D[0]| reaches 0.9 keeps its length above 0.4.
    Vec e = std::fabs(D[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    Vec a = cross(D, e);
    const double la = std::sqrt(dot(a, a));
    a = {a[0] / la, a[1] / la, a[2] / la};
    const Vec b = cross(D, a);
    std::vector<Vec> points;
    // 21 circles of 24 points, 504 in all. The round ends get no samples of their own; leaving
    // points out can only raise the least sampled distance, so it stays an upper bound.
    for (int i = 0; i <= 20; ++i)
        for (int k = 0; k < 24; ++k) {
            const double phi = 2 * std::acos(-1.0) * k / 24;
            const Vec C = along(at(cap.origin), D, cap.length * i / 20);
            points.push_back(along(along(C, a, cap.radius * std::cos(phi)), b, cap.radius * std::sin(phi)));
        }
    return points;
}

std::vector<Vec> cakeSample(const ag_cake& cake)
{
    std::vector<Vec> points;
    // Samples the two broad faces, 21 x 21 points each. The steps follow the axes, which may be
    // oblique.
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j)
            for (int side : {-1, 1}) {
                Vec P = along(at(cake.origin), at(cake.axis1), cake.extent1 * i / 20);
                P = along(P, at(cake.axis2), cake.extent2 * j / 20);
                points.push_back(along(P, at(cake.normal), side * cake.half_thickness));
            }
    return points;
}

// Compares every pair, 504 x 882 for a capsule and a slab. As all samples belong to the shapes,
// the result cannot be less than the true distance.
double leastDistance(const std::vector<Vec>& a, const std::vector<Vec>& b)
{
    double least = 1e300;
    for (const Vec& p : a)
        for (const Vec& q : b) {
            const Vec d = sub(p, q);
            least = std::min(least, dot(d, d));
        }
    return std::sqrt(least);
}

// Scales D to a unit vector, so that length is a true distance; D must not be zero. The braces
// follow the order of the fields in ag_cap.
ag_cap capOf(Vec O, Vec D, double length, double radius)
{
    const double l = std::sqrt(dot(D, D));
    return ag_cap{{O[0], O[1], O[2]}, {D[0] / l, D[1] / l, D[2] / l}, length, radius, 0.0};
}

TEST(agCap, DistancesNeverExceedTheSampledOnes)
{
    agSurfaceData s;
    s.u = s.v = {0.0, 1.0};
    // The four corners lie in the plane z = 0.1 x. The capsule through it runs from z = -1 to 1 at
    // x = 1, where the patch is at 0.1; the grazing one has its axis about 0.5 above the patch and
    // a radius of 0.6.
    s.points = {0, 0, 0, 2, 0, 0.2, 0, 1.5, 0, 2, 1.5, 0.2};
    ag_surface* srf = agMakeSurface(s);
    ag_cake cake;
    ASSERT_EQ(ag_cake_Bez(srf, &cake), 0);
    const struct
    {
        const char* name;
        ag_cap cap;
        bool touches;
    } cases[] = {
        {"above the slab", capOf({0.5, 0.5, 1.0}, {1, 0.3, 0.2}, 1.0, 0.2), false},
        {"beside it, slanted", capOf({3.0, -1.0, 0.5}, {0.2, 1, 0.5}, 2.0, 0.1), false},
        {"through it", capOf({1.0, 0.7, -1.0}, {0, 0, 1}, 2.0, 0.05), true},
        {"grazing it", capOf({1.0, 0.7, 0.6}, {1, 0, 0}, 0.5, 0.6), true},
    };
    for (const auto& c : cases) {
        const double d = ag_d_cap_cake(&c.cap, &cake);
        EXPECT_GE(d, 0.0) << c.name;
        // The sampled distance bounds the measure from above only. The exact zero for touching
        // shapes and the positive value for the others keep a constant answer from passing.
        EXPECT_LE(d, leastDistance(capSample(c.cap), cakeSample(cake)) + 1e-12) << c.name;
        if (c.touches)
            EXPECT_EQ(d, 0.0) << c.name;
        else
            EXPECT_GT(d, 0.0) << c.name;
    }
    // All 16 ordered pairs are tried, so both orders of the arguments are covered, and a capsule
    // against itself must give exactly 0.
    for (const auto& a : cases)
        for (const auto& b : cases) {
            const double d = ag_d_cap2(&a.cap, &b.cap, 3);
            EXPECT_GE(d, 0.0) << a.name << " / " << b.name;
            EXPECT_LE(d, leastDistance(capSample(a.cap), capSample(b.cap)) + 1e-12) << a.name << " / " << b.name;
            if (&a == &b) {
                EXPECT_EQ(d, 0.0) << a.name;
            }
        }
    ag_delete(&srf);
}

struct ErrorReport
{
    int number, occurrence, errorClass, severity;
};
// Lives outside the test because the error handler is a lambda without captures and can reach it
// only here. The test empties it before use.
std::vector<ErrorReport> sm_errors;

class agCapErrors : public agLibraryTest
{
};

TEST_F(agCapErrors, AWeightNearZeroStopsTheCaps)
{
    sm_errors.clear();
    ag_error = [](int number, int occurrence, int errorClass, int severity, int* status) {
        sm_errors.push_back({number, occurrence, errorClass, severity});
        if (status)
            *status = number;
        return number;
    };
    // The last weight is 0: the piece that reaches the end cannot be put in
    // real coordinates.
    const agSplineData s = bezierSpan(2, true, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 0});
    // The spline is built with a last weight of 1, and the 0 is then written into its last node.
    // With weight 1 the stored coordinates are (2, 0, 0) whether or not they are multiplied by it,
    // so the node ends up matching s.
    agSplineData built = s;
    built.points.back() = 1.0;
    ag_spline* bs = agMakeSpline(built);
    ASSERT_NE(bs, nullptr);
    ag_cnode* last = bs->node0;
    while (last->next)
        last = last->next;
    last->Pw[3] = 0.0;
    ag_cap store[2];
    // The mark -1 lets the check below tell a filled cap from an untouched one.
    store[0].length = store[1].length = -1;
    ag_cap* caps[2] = {&store[0], &store[1]};
    // The weights 1, 1, 0 make the denominator 1 - t * t: 0.75 at t = 0.5 and 0 at t = 1. The
    // first piece therefore stays finite, and the second fails at its end.
    const double t[] = {0.0, 0.5, 1.0};
    int status = -1;
    ag_Bez_caps(bs, 2, t, caps, &status);
    // The status left to the caller is 2, not the number 5010 that the handler is given.
    EXPECT_EQ(status, 2);
    ASSERT_EQ(sm_errors.size(), 1u);
    EXPECT_EQ(sm_errors[0].number, 5010);
    EXPECT_EQ(sm_errors[0].occurrence, 2);
    EXPECT_EQ(sm_errors[0].errorClass, 904);
    EXPECT_EQ(sm_errors[0].severity, 2);
    EXPECT_GE(store[0].length, 0.0) << "the cap before it is filled";
    expectInCap(s, store[0], 0.0, 0.5, "the first piece");
    ag_delete(&bs);
}

TEST(agCake, ThePointTestOfAPatchAsksTheSlabFirst)
{
    // A tilted planar patch filling the diagonal of its box.
    agSurfaceData s;
    s.u = s.v = {0.0, 1.0};
    // The patch is z = (x + y) / 2 over the unit square and its box is the unit cube. At (0.9,
    // 0.1) it has the height 0.5, so the point at 0.9 is inside the box but about 0.33 off the
    // plane.
    s.points = {0, 0, 0, 1, 0, 0.5, 0, 1, 0.5, 1, 1, 1};
    ag_surface* srf = agMakeSurface(s);
    const struct
    {
        const char* name;
        double P[3];
        int result;
    } cases[] = {
        {"in the box, off the slab", {0.9, 0.1, 0.9}, 0},
        {"on the patch", {0.5, 0.5, 0.5}, 1},
    };
    for (const auto& c : cases) {
        double uv[2];
        EXPECT_EQ(ag_point_on(srf, c.P, uv, 1e-3), c.result) << c.name;
    }
    ag_delete(&srf);
}

TEST(agCake, TheColumnStoreAllocatesOnlyForWideNets)
{
    // What the slab takes beyond the evaluation at its middle.
    std::mt19937 random(30);
    // Degrees 30 and 31 stand on either side of the limit: up to 30 the slab is to allocate
    // nothing of its own, above it one block.
    for (int mu : {5, 30, 31}) {
        const agSurfaceData s = bezierPatch(mu, 1, 0, random);
        ag_surface* srf = agMakeSurface(s);
        ag_cake cake;
        ASSERT_EQ(ag_cake_Bez(srf, &cake), 0);  // pools made on first use
        int evaluation = 0, slab = 0;
        {
            // Each count has a scope of its own, so the first hooks are gone before the second
            // ones start.
            agCountingHooks hooks;
            double P[3], Su[3], Sv[3];
            ASSERT_GE(ag_eval_srf_1(srf, P, Su, Sv, 0.5, 0.5), 0);
            evaluation = hooks.allocations();
        }
        {
            agCountingHooks hooks;
            ASSERT_EQ(ag_cake_Bez(srf, &cake), 0);
            slab = hooks.allocations();
            // Whatever the slab allocated must have been released by the time the call returns.
            EXPECT_EQ(hooks.outstanding(), 0);
        }
        EXPECT_EQ(slab - evaluation, mu <= 30 ? 0 : 1) << "u degree " << mu;
        ag_delete(&srf);
    }
}

} // namespace
