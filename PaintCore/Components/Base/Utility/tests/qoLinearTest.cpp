/*
 * Checks geometry types (normals, vectors, lines, planes, ranges and affine matrices) and the
 * functions that measure, project, intersect and rotate them. Many tests walk a table of named
 * cases, and SCOPED_TRACE puts the name into a failure message. Points and vectors stand to the
 * left of a matrix, so in p * A * B the matrix A acts first. The intersection tests preset output
 * parameters to values that no case expects and flags to the opposite of the expected ones, so an
 * output that is never written fails the test.
 */
#include "qoLinearMatrix.h"
#include "qoLinearQueries.h"
#include "qoLinearRange2d.h"
#include "qoLinearTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace qoLinear;

const double kPi = 3.14159265358979323846;
// Tolerance for results computed in double; the float types are compared with 1e-6 or
// EXPECT_FLOAT_EQ instead.
const double kNear = 1e-9;

void expectNear(const Point& got, const Point& want)
{
    EXPECT_NEAR(got.x, want.x, kNear);
    EXPECT_NEAR(got.y, want.y, kNear);
    EXPECT_NEAR(got.z, want.z, kNear);
}

void expectNear(const Vector& got, const Vector& want)
{
    expectNear(Point(got.x, got.y, got.z), Point(want.x, want.y, want.z));
}

TEST(LinearNormal, NormalisesOrIsInvalid)
{
    // The limit applies to the squared length: 1e-13 squares to 1e-26, which is too short and
    // gives an invalid normal with zero components, while 1e-11 squares to 1e-22 and is scaled to
    // length 1.
    struct Case {
        const char* name;
        Vector in;
        bool valid;
        Vector out;
    } cases[] = {
        {"zero vector", {0, 0, 0}, false, {0, 0, 0}},
        {"along z", {0, 0, 5}, true, {0, 0, 1}},
        {"3-4-0 triangle", {3, 4, 0}, true, {0.6, 0.8, 0}},
        {"squared length below 1e-24", {1e-13, 0, 0}, false, {0, 0, 0}},
        {"squared length above 1e-24", {-1e-11, 0, 0}, true, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Normal n(c.in);
        EXPECT_EQ(n.valid, c.valid);
        expectNear(n.toVector(), c.out);
        // Validity is stored beside the components, so assigning a vector has to work it out
        // again, just as construction does.
        Normal assigned;
        assigned = c.in;
        EXPECT_EQ(assigned.valid, c.valid);
    }
    EXPECT_TRUE(Normal::zAxis.valid);
    expectNear(Normal::zAxis.toVector(), {0, 0, 1});
}

TEST(LinearVector2, NormalizeInDoubleAndFloat)
{
    struct Case {
        const char* name;
        double x, y;
        bool ok;
        double outX, outY;     // double form: left as it was on failure
        float fltX, fltY;      // float form: set to zero on failure
    } cases[] = {
        {"unit after dividing", 3, 4, true, 0.6, 0.8, 0.6f, 0.8f},
        {"zero", 0, 0, false, 0, 0, 0, 0},
        {"too short for both forms", 1e-13, 0, false, 1e-13, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 v(c.x, c.y);
        EXPECT_EQ(v.normalize(), c.ok);
        // The bound of 1e-15 can tell an untouched 1e-13 from zero after a failed call; kNear
        // could not.
        EXPECT_NEAR(v.x, c.outX, 1e-15);
        EXPECT_NEAR(v.y, c.outY, 1e-15);
        Vector2Flt f(static_cast<float>(c.x), static_cast<float>(c.y));
        EXPECT_EQ(f.normalize(), c.ok);
        EXPECT_FLOAT_EQ(f.x, c.fltX);
        EXPECT_FLOAT_EQ(f.y, c.fltY);
    }
}

TEST(LinearCompare, ExactEqualityAndStrictEquivalence)
{
    EXPECT_TRUE(Point2(1, 2) == Point2(1, 2));
    // Doubles just above 2 lie about 4.4e-16 apart, so 2 + 1e-15 really is another number and
    // exact comparison must see it.
    EXPECT_TRUE(Point2(1, 2) != Point2(1, 2 + 1e-15));
    EXPECT_TRUE(Tuple2::zero == Tuple2(0, 0));
    Tuple2 t;
    t.set(1, -1);
    EXPECT_TRUE(t != Tuple2::zero);

    // The coordinates are compared one by one, not by distance: (0.4, -0.4) is about 0.57 from the
    // origin and still equivalent within 0.5.
    EXPECT_TRUE(equivalent(Point2(0, 0), Point2(0.4, -0.4), 0.5));
    EXPECT_FALSE(equivalent(Point2(0, 0), Point2(0.5, 0), 0.5)) << "the difference must be below tol";
    EXPECT_TRUE(equivalent(Point2Flt(1, 1), Point2Flt(1.25f, 1.0f), 0.5f));
    EXPECT_FALSE(equivalent(PointFlt(0, 0, 0), PointFlt(0, 0, 1), 1.0f));
}

TEST(LinearAngle, CounterClockwiseAngleOfFloatVectors)
{
    // The angle runs counter-clockwise from a to b, so swapping the arguments turns pi / 2 into 3
    // * pi / 2. For the short vectors the cross product is only -1e-6, but its sign must still
    // select the right-hand side. A zero vector has no angle, and pi / 2 is the agreed answer.
    struct Case {
        const char* name;
        Vector2Flt a, b;
        double want;
    } cases[] = {
        {"quarter turn left", {1, 0}, {0, 1}, kPi / 2},
        {"quarter turn right", {1, 0}, {0, -1}, 3 * kPi / 2},
        {"half turn", {1, 0}, {-1, 0}, kPi},
        {"same direction, other length", {1, 0}, {2, 0}, 0},
        {"from y to x", {0, 1}, {1, 0}, 3 * kPi / 2},
        {"diagonals", {1, 1}, {-1, 1}, kPi / 2},
        {"short vectors keep their side", {0.001f, 0}, {0, -0.001f}, 3 * kPi / 2},
        {"zero vector", {0, 0}, {1, 0}, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(angle(c.a, c.b), c.want, 1e-6);
    }
}

TEST(LinearAngle, AngleBetweenNormals)
{
    // The braces construct normals, so (0, 0, -3) is scaled to length 1 and (0, 0, 0) becomes
    // invalid. With an invalid operand the function returns false but still sets the result to pi
    // / 2.
    struct Case {
        const char* name;
        Normal u, v;
        bool ok;
        double want;
    } cases[] = {
        {"perpendicular", {1, 0, 0}, {0, 1, 0}, true, kPi / 2},
        {"opposite", {0, 0, 1}, {0, 0, -3}, true, kPi},
        {"same", {1, 1, 0}, {2, 2, 0}, true, 0},
        {"first invalid", {0, 0, 0}, {1, 0, 0}, false, kPi / 2},
        {"second invalid", {1, 0, 0}, {0, 0, 0}, false, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double result = -1;
        EXPECT_EQ(angle(c.u, c.v, result), c.ok);
        EXPECT_NEAR(result, c.want, 1e-7);
    }
    EXPECT_NEAR(toRadians(180), kPi, 1e-15);
    EXPECT_NEAR(toDegrees(kPi / 2), 90, 1e-12);
}

TEST(LinearIntersect, ParametricLines2D)
{
    // Parameter 0 is a line's first point and 1 its second. In the second case the lines meet at
    // (3, 0), which is t1 = 3 on the line from (0, 0) to (1, 0): an intersection of the lines, but
    // outside 0 to 1 and so not on both segments. End points count as on the segment. Parallel
    // lines set both parameters to 0.
    struct Case {
        const char* name;
        ParamLine2 l1, l2;
        bool ok;
        double t1, t2;
        bool onBoth;
    } cases[] = {
        {"segments cross in their middles", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true, 0.5, 0.5, true},
        {"lines cross beyond the first segment", {{0, 0}, {1, 0}}, {{3, -1}, {3, 1}}, true, 3, 0.5,
         false},
        {"segments meet at end points", {{0, 0}, {1, 0}}, {{1, 0}, {1, 5}}, true, 1, 0, true},
        {"parallel", {{0, 0}, {1, 1}}, {{0, 1}, {1, 2}}, false, 0, 0, false},
        {"on one line", {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double t1 = -7, t2 = -7;
        bool onBoth = !c.onBoth;
        EXPECT_EQ(intersect(c.l1, c.l2, t1, t2, onBoth), c.ok);
        EXPECT_NEAR(t1, c.t1, kNear);
        EXPECT_NEAR(t2, c.t2, kNear);
        EXPECT_EQ(onBoth, c.onBoth);
        // Each parameter belongs to its own line, so evaluating both lines must give one common
        // point. Parallel lines have none to compare.
        if (c.ok) {
            const Point2 p1 = c.l1.eval(t1), p2 = c.l2.eval(t2);
            EXPECT_TRUE(equivalent(p1, p2, 1e-9));
        }
    }
}

TEST(LinearIntersect, RayAgainstSegment)
{
    // The segment parameter runs from 0 at a to 1 at b, and with the unit directions used here the
    // ray parameter is a distance. A miss by lines that are not parallel still reports where they
    // meet: for the segment from (2, 1) to (2, 3), y = 0 lies at (0 - 1) / 2 = -0.5.
    struct Case {
        const char* name;
        Point2 origin;
        Vector2 direction;
        Point2 a, b;
        bool hit, determined;
        double rayParam, segParam;
    } cases[] = {
        {"crosses the middle", {0, 0}, {1, 0}, {2, -1}, {2, 1}, true, true, 2, 0.5},
        {"segment behind the ray", {0, 0}, {-1, 0}, {2, -1}, {2, 1}, false, true, -2, 0.5},
        {"line passes beyond the segment", {0, 0}, {1, 0}, {2, 1}, {2, 3}, false, true, 2, -0.5},
        {"touches the end point b", {0, 0}, {1, 0}, {2, -1}, {2, 0}, true, true, 2, 1},
        {"parallel, off the line", {0, 0}, {1, 0}, {2, 1}, {4, 1}, false, true, 0, 0},
        {"on one line, starts at a, points away from b", {2, 0}, {1, 0}, {2, 0}, {0, 0}, true, true,
         0, 0},
        {"on one line, starts at b, points away from a", {2, 0}, {1, 0}, {0, 0}, {2, 0}, true, true,
         0, 1},
        {"on one line, segment behind", {5, 0}, {1, 0}, {0, 0}, {2, 0}, false, true, 0, 0},
        {"on one line, runs along the segment", {-1, 0}, {1, 0}, {0, 0}, {2, 0}, true, false, 0, 0},
        {"on one line, starts inside the segment", {1, 0}, {1, 0}, {0, 0}, {2, 0}, true, false, 0, 0},
        {"no direction", {0, 0}, {0, 0}, {2, -1}, {2, 1}, false, false, 0, 0},
        {"segment is a point", {0, 0}, {1, 0}, {2, 0}, {2, 0}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rayParam = -9, segParam = -9;
        // The flag turns false when no single pair of parameters exists: the ray runs along the
        // segment, or the direction or the segment has no length. A ray that starts at an end
        // point and leads away touches one point, so it stays determined, and so does a parallel
        // miss.
        bool determined = !c.determined;
        EXPECT_EQ(doesRayIntersectLineSegment(c.origin, c.direction, c.a, c.b, rayParam, segParam,
                                              determined, 0.5),
                  c.hit);
        EXPECT_EQ(determined, c.determined);
        EXPECT_NEAR(rayParam, c.rayParam, kNear);
        EXPECT_NEAR(segParam, c.segParam, kNear);
    }
}

TEST(LinearIntersect, NearestPointOfSecondLine3D)
{
    using P = Point;
    // The point returned lies on the second line. The skew lines are closest at (2, 0, 0) and (2,
    // 0, 4), and the latter is expected.
    struct Case {
        const char* name;
        Line l1, l2;
        bool ok;
        Point want;
    } cases[] = {
        {"crossing lines", {P(0, 0, 0), P(1, 0, 0)}, {P(3, -2, 0), P(3, 5, 0)}, true, {3, 0, 0}},
        {"skew lines", {P(0, 0, 0), P(1, 0, 0)}, {P(2, -1, 4), P(2, 1, 4)}, true, {2, 0, 4}},
        {"parallel lines give line1's origin", {P(1, 2, 3), P(2, 2, 3)}, {P(0, 0, 0), P(5, 0, 0)},
         false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.ok;
        expectNear(intersect(c.l1, c.l2, ok, 1e-12), c.want);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(LinearProject, ProjectionsAndDistances)
{
    const Line line(Point(1, 1, 0), Point(3, 1, 0));
    expectNear(project(Point(2, 5, 7), line), {2, 1, 0});
    // The point is 3 away from the line in y and 4 in z, hence 5.
    EXPECT_NEAR(distance(Point(2, 4, 4), line), 5, kNear);
    // A Line is measured in units of distance: 2 leads from (1, 1, 0) to (3, 1, 0), although the
    // defining points are themselves 2 apart. A ParamLine counts in multiples of that gap, so its
    // midpoint is 0.5.
    expectNear(line.eval(2), {3, 1, 0});

    EXPECT_NEAR(projectParam(Point(3, 9, 0), ParamLine(Point(1, 0, 0), Point(5, 0, 0))), 0.5, kNear);
    // With both points equal there is no direction to project on, and the parameter is defined as
    // 0.
    EXPECT_EQ(projectParam(Point(3, 9, 0), ParamLine(Point(1, 0, 0), Point(1, 0, 0))), 0);

    double t = -1;
    // The projection is not limited to the stretch between the defining points: x = 4 on a line
    // from x = 0 to x = 2 gives t = 2.
    const Point2 p = project(Point2(4, 3), ParamLine2(Point2(0, 1), Point2(2, 1)), t);
    EXPECT_NEAR(t, 2, kNear);
    EXPECT_TRUE(equivalent(p, Point2(4, 1), 1e-12));
    // The conversion yields the difference of the two points, (2, 0), without scaling it to length
    // 1.
    const Vector2 dir = ParamLine2(Point2(0, 1), Point2(2, 1));
    EXPECT_EQ(dir.x, 2);

    EXPECT_NEAR(distance(PointFlt(0, 0, 0), PointFlt(2, 3, 6)), 7, 1e-6);
    EXPECT_NEAR(distance(Point2Flt(1, 1), Point2Flt(4, 5)), 5, 1e-6);
    // The normal is scaled to length 1 first, so the constant is -(1 * 3) = -3 and not -6.
    EXPECT_NEAR(Plane(Point(0, 0, 3), Normal(0, 0, 2)).calculateD(), -3, kNear);
}

TEST(LinearRotate, VectorAboutAxisMatchesMatrix)
{
    expectNear(rotate(Vector::xAxis, Normal::zAxis, kPi / 2), {0, 1, 0});
    // An invalid axis leaves the vector as it is.
    expectNear(rotate(Vector(1, 2, 3), Normal(0, 0, 0), 1.0), {1, 2, 3});

    // The direct rotation and the matrix must agree. A half turn looks the same in both
    // directions, so the sign of the turn is tested by the angles 0.3 and -1.2.
    const Normal axes[] = {{0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {-2, 0.5, 1}};
    const double angles[] = {0.3, -1.2, kPi};
    for (const Normal& axis : axes) {
        for (double a : angles) {
            SCOPED_TRACE(testing::Message() << "axis " << axis.x << "," << axis.y << "," << axis.z
                                            << " angle " << a);
            AffineMatrix m;
            m.rotate(a, axis);
            const Vector v(0.5, -1, 2);
            expectNear(v * m, rotate(v, axis, a));
        }
    }
}

TEST(LinearMatrix, AffineOperationsApplyBeforeExistingTransform)
{
    AffineMatrix m;
    m.translate(10, 0, 0);
    m.scale(2, 3, 4);
    // p·M with the scale applied first, then the translation.
    expectNear(Point(1, 1, 1) * m, {12, 3, 4});
    // A vector ignores the translation, so the 10 does not show up.
    expectNear(Vector(1, 1, 1) * m, {2, 3, 4});

    // With the calls swapped, the origin first moves to (1, 0, 0) and is then doubled to (2, 0,
    // 0).
    AffineMatrix scaleThenMove;
    scaleThenMove.scale(2, 2, 2);
    scaleThenMove.translate(1, 0, 0);
    expectNear(Point(0, 0, 0) * scaleThenMove, {2, 0, 0});

    AffineMatrix other;
    other.rotate(0.7, Normal(1, 1, 0));
    other.translate(0, 5, -1);
    AffineMatrix composed;
    // The first argument receives the product, in which the second argument acts before m.
    m.preMult(composed, other);
    const Point p(0.25, -3, 2);
    expectNear(p * composed, (p * other) * m);
    // The result is also an operand here, so entries must not be overwritten while they are still
    // needed.
    m.preMult(m, other);  // in place
    expectNear(p * m, p * composed);
}

TEST(LinearMatrix, InvertTwoDimensional)
{
    AffineMatrix2 m;
    // The first entry is 0 although the determinant is 0 * 1 - 3 * (-1) = 3, so the inversion
    // cannot simply divide by that entry.
    m.setFrame(Point2(5, -2), Vector2(0, 3), Vector2(-1, 1));
    const AffineMatrix2 original = m;
    ASSERT_TRUE(m.invert());
    for (const Point2& p : {Point2(0, 0), Point2(1, 2), Point2(-7, 0.5)})
        EXPECT_TRUE(equivalent((p * original) * m, p, 1e-12));
    const Vector2 back = (Vector2(1, -2) * original) * m;  // vectors skip the translation
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, -2, 1e-12);

    struct Case {
        const char* name;
        Vector2 u, v;
    } singular[] = {
        {"second row zero", {2, 0}, {0, 0}},
        {"rows parallel", {1, 2}, {2, 4}},
        {"pivot below tolerance", {1e-13, 0}, {0, 1}},
    };
    for (const Case& c : singular) {
        SCOPED_TRACE(c.name);
        AffineMatrix2 s;
        s.setFrame(Point2(1, 1), c.u, c.v);
        // A failed invert must leave the matrix bit for bit as it was, and inverse() then returns
        // an unchanged copy. The caller gets no sign of failure from inverse().
        const AffineMatrix2 before = s;
        EXPECT_FALSE(s.invert());
        EXPECT_EQ(0, std::memcmp(s.m, before.m, sizeof s.m));
        const AffineMatrix2 copy = before.inverse();
        EXPECT_EQ(0, std::memcmp(copy.m, before.m, sizeof s.m));
    }
}

TEST(LinearMatrix, FloatTwoDimensional)
{
    AffineMatrix2Flt m;
    m.rotate(static_cast<float>(kPi / 2));
    const Point2Flt turned = Point2Flt(1, 0) * m;
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);

    // The last operation acts first: (1, 1) is scaled to (1, 3), moved to (2, 5) and doubled by
    // the initial scale to (4, 10). The vector skips the move and ends at (2, 6).
    AffineMatrix2Flt s(2);
    s.translate(1, 2);
    s.rotate(0);  // exactly nothing
    s.scale(1, 3);
    const Point2Flt p = Point2Flt(1, 1) * s;
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 10);
    const Vector2Flt v = Vector2Flt(1, 1) * s;
    EXPECT_FLOAT_EQ(v.x, 2);
    EXPECT_FLOAT_EQ(v.y, 6);
    s.identity();
    EXPECT_FLOAT_EQ((Point2Flt(3, 4) * s).y, 4);
}

TEST(LinearRange, IncludeGrowsOnlyAStartedRange)
{
    Range2d r;
    r.include(5, 5);
    EXPECT_TRUE(r.isEmpty()) << "an empty range stays empty";
    // set starts the range at one point; after that, include pushes the upper x to 3 and the lower
    // y to -2.
    r.set(1, 1);
    r.include(3, -2);
    Point2 lo, hi;
    r.get(lo, hi);
    EXPECT_EQ(lo, Point2(1, -2));
    EXPECT_EQ(hi, Point2(3, 1));
    Range2d::unitSquare.get(lo, hi);
    EXPECT_EQ(lo, Point2::origin);
    EXPECT_EQ(hi, Point2(1, 1));
}

} // namespace
