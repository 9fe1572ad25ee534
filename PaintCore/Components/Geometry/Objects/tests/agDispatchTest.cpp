/*
 * Drives the general transform calls (mirror, rotate, scale, translate, matrix) on point objects
 * and checks two things: the code returned, 0 for done and -1 for refused, and the coordinates,
 * which are changed in place. The tests build points with agMakePoint, call the transforms through
 * the object pointer and release the points with ag_delete. A refused call must leave the
 * coordinates exactly as they were, so those checks compare without a tolerance. Accepted
 * rotations, mirrors and scalings are compared within 1e-15.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kO[3] = {0, 0, 0};
const double kZ[3] = {0, 0, 1};

// Rotating a point about (1, 0) by 90 degrees takes (2, 0) to (1, 1), in the
// plane as in space; each coordinate within 1e-15 (the rounding of sin and cos of
// the converted angle).
TEST(agDispatch, RotationAboutACentreAwayFromTheOrigin)
{
    // The vectors of a case are as long as the dimension under test. Clockwise: (2, 0) less the
    // centre (1, 0) is (1, 0), turned by -90 degrees (0, -1), and with the centre added back (1,
    // -1). Off the plane: (1, 0, 5) lies on the axis through (1, 0, 0) along z, so it stays put.
    struct Case
    {
        const char* name;
        std::vector<double> point, centre, axis, expected;
        double degrees;
    } cases[] = {
        {"2-D", {2, 0}, {1, 0}, {0, 0}, {1, 1}, 90},
        {"2-D, the axis argument ignored", {2, 0}, {1, 0}, {5, -3}, {1, 1}, 90},
        {"2-D, clockwise", {2, 0}, {1, 0}, {0, 0}, {1, -1}, -90},
        {"3-D", {2, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}, 90},
        {"3-D, off the plane", {1, 0, 5}, {1, 0, 0}, {0, 0, 1}, {1, 0, 5}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made with three coordinates so that the array has room for either dimension; dim is then
        // lowered to 2 for the plane cases.
        ag_point* point = agMakePoint({0, 0, 0});
        point->dim = int(c.point.size());
        std::copy(c.point.begin(), c.point.end(), point->array);
        // Declared after the point is made, and read before it is deleted, so the count covers the
        // rotation alone.
        agCountingHooks hooks;
        EXPECT_EQ(ag_rotate(point, c.centre.data(), c.axis.data(), c.degrees), 0);
        EXPECT_EQ(hooks.allocations(), 0) << "the work matrix needs no memory";
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(point->array[i], c.expected[i], 1e-15) << "coordinate " << i;
        // Gives the point back the dimension it was made with before it is deleted.
        point->dim = 3;
        ag_delete(&point);
    }
}

TEST(agDispatch, RotationRefusals)
{
    const double P[3] = {0, 0, 0}, A[3] = {0, 0, 1};
    // The angle is looked at before the object and the vectors, so nulls do no harm here. -0.0
    // compares equal to 0.0 and takes the same way out.
    EXPECT_EQ(ag_rotate(nullptr, P, A, 0.0), 0) << "angle 0 returns at once";
    EXPECT_EQ(ag_rotate(nullptr, nullptr, nullptr, -0.0), 0);
    ag_point* line = agMakePoint({3});
    ag_point* space4 = agMakePoint({1, 2, 3, 4});
    EXPECT_EQ(ag_rotate(line, P, A, 90), -1) << "a 1-D object";
    EXPECT_EQ(ag_rotate(space4, P, A, 90), -1) << "a 4-D object";
    EXPECT_EQ(line->array[0], 3);
    ag_point* plane = agMakePoint({1, 2});
    EXPECT_EQ(ag_rotate(plane, nullptr, A, 90), -1);
    // In the plane the value of the axis is ignored, yet a null axis is still refused.
    EXPECT_EQ(ag_rotate(plane, P, nullptr, 90), -1);
    ag_delete(&line);
    ag_delete(&space4);
    ag_delete(&plane);
}

// A number that is not finite in any argument of a transform gives -1 and leaves
// the object as it was (exact comparison).
TEST(agDispatch, NonFiniteArgumentsChangeNothing)
{
    const double good[3] = {0, 0, 1};
    const double nanVector[3] = {0, kNaN, 1};
    const double infVector[3] = {kInf, 0, 1};
    double rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const double* M[4] = {rows[0], rows[1], rows[2], rows[3]};
    // Points are multiplied as columns, so the last entry of the third row is the shift added to
    // z. A NaN there would reach one coordinate only, and the call must still refuse as a whole.
    double badRows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, kNaN}, {0, 0, 0, 1}};
    const double* badM[4] = {badRows[0], badRows[1], badRows[2], badRows[3]};
    // Not a bad number but a null row pointer, which must be noticed before the row is read.
    const double* missingRow[4] = {rows[0], rows[1], nullptr, rows[3]};

    // One call with one bad argument. The lambdas capture nothing, so they convert to the plain
    // function pointer run. Since data is untyped, the table must pair each lambda with what it
    // casts back to: three doubles, a single double, or an array of row pointers. A wrong pair
    // would still compile and read the wrong memory.
    struct Case
    {
        const char* name;
        int (*run)(ag_ob* ob, const void* data);
        const void* data;
    };
    auto mirrorP = [](ag_ob* ob, const void* v) { return ag_mirror(ob, static_cast<const double*>(v), kZ); };
    auto mirrorN = [](ag_ob* ob, const void* v) { return ag_mirror(ob, kO, static_cast<const double*>(v)); };
    auto rotateP = [](ag_ob* ob, const void* v) { return ag_rotate(ob, static_cast<const double*>(v), kZ, 30); };
    auto rotateA = [](ag_ob* ob, const void* v) { return ag_rotate(ob, kO, static_cast<const double*>(v), 30); };
    auto rotateAngle = [](ag_ob* ob, const void* v) { return ag_rotate(ob, kO, kZ, *static_cast<const double*>(v)); };
    auto scaleP = [](ag_ob* ob, const void* v) { return ag_scale(ob, static_cast<const double*>(v), 2.0); };
    auto scaleFactor = [](ag_ob* ob, const void* v) { return ag_scale(ob, kO, *static_cast<const double*>(v)); };
    auto translate = [](ag_ob* ob, const void* v) { return ag_translate(ob, static_cast<const double*>(v)); };
    auto transform = [](ag_ob* ob, const void* v) { return ag_transform(ob, static_cast<const double* const*>(v)); };

    const Case cases[] = {
        {"mirror point NaN", mirrorP, nanVector},     {"mirror normal infinite", mirrorN, infVector},
        {"rotate centre NaN", rotateP, nanVector},    {"rotate axis infinite", rotateA, infVector},
        {"rotate angle NaN", rotateAngle, &kNaN},     {"rotate angle infinite", rotateAngle, &kInf},
        {"scale centre NaN", scaleP, nanVector},      {"scale factor NaN", scaleFactor, &kNaN},
        {"scale factor infinite", scaleFactor, &kInf}, {"translate NaN", translate, nanVector},
        {"translate infinite", translate, infVector}, {"transform entry NaN", transform, badM},
        {"transform row missing", transform, missingRow},
    };
    for (const Case& c : cases) {
        // A fresh point for each case, so that one wrongly moved does not make the later cases
        // fail too.
        ag_point* point = agMakePoint({1, 2, 3});
        EXPECT_EQ(c.run(point, c.data), -1) << c.name;
        EXPECT_EQ(point->array[0], 1) << c.name;
        EXPECT_EQ(point->array[1], 2) << c.name;
        EXPECT_EQ(point->array[2], 3) << c.name;
        ag_delete(&point);
    }

    // The counterpart of the refusals: the same kind of point accepts finite arguments, so the -1
    // above comes from the bad values. The shift (0, 0, 1) takes z from 3 to 4.
    ag_point* point = agMakePoint({1, 2, 3});
    EXPECT_EQ(ag_transform(point, M), 0) << "the identity";
    EXPECT_EQ(ag_translate(point, good), 0);
    EXPECT_EQ(point->array[2], 4);
    ag_delete(&point);
}

// The point's own moves, each coordinate within 1e-15.
TEST(agPoint, Moves)
{
    ag_point* point = agMakePoint({1, 2});
    // Two entries are enough for a 2-D point. The mirror line is y = 1, so y = 2 goes to 2 * 1 - 2
    // = 0 and x is unchanged.
    const double P[2] = {0, 1}, N[2] = {0, 1};
    EXPECT_EQ(ag_mirror(point, P, N), 0);
    EXPECT_NEAR(point->array[0], 1, 1e-15);
    EXPECT_NEAR(point->array[1], 0, 1e-15) << "mirrored in y = 1";
    const double centre[2] = {1, 1};
    // The distance from the centre is tripled: y goes from 0 to 1 + 3 * (0 - 1) = -2, while x
    // already equals the centre's and stays at 1.
    EXPECT_EQ(ag_scale(point, centre, 3.0), 0);
    EXPECT_NEAR(point->array[0], 1, 1e-15);
    EXPECT_NEAR(point->array[1], -2, 1e-15);

    // A matrix sending the point to infinity leaves it where it was.
    double rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 1, 2}};
    // M points into rows, so the later change of rows[2][1] is seen through M as well. The last
    // row gives w = 0 * 1 + 1 * (-2) + 2 = 0 for the point (1, -2), and there is nothing to divide
    // by.
    const double* M[3] = {rows[0], rows[1], rows[2]};
    EXPECT_EQ(ag_transform(point, M), -1);
    EXPECT_EQ(point->array[1], -2);
    rows[2][1] = 0;
    EXPECT_EQ(ag_transform(point, M), 0);
    EXPECT_NEAR(point->array[1], -1, 1e-15) << "w = 2 halves the point";
    ag_delete(&point);

    ag_point* empty = static_cast<ag_point*>(ag_create(AG_POINT_ID));
    EXPECT_EQ(ag_dim(empty), 0);
    EXPECT_EQ(ag_scale(empty, centre, 2.0), -1) << "no dimension";
    ag_delete(&empty);
}

} // namespace
