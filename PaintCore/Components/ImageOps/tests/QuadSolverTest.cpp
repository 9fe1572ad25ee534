#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CornerWarpSolver.h"
#include "PerspectiveWarpSolver.h"

namespace {

struct Quad
{
    const char* name;
    float q[8]; // x0, y0 .. x3, y3: images of unit (0,0), (0,1), (1,1), (1,0)
};

// The bilinear image of unit (s, t): s runs from Q0 towards Q3, t towards Q1.
void bilinear(const float q[8], float s, float t, float& x, float& y)
{
    x = (1 - s) * (1 - t) * q[0] + s * (1 - t) * q[6] + s * t * q[4] + (1 - s) * t * q[2];
    y = (1 - s) * (1 - t) * q[1] + s * (1 - t) * q[7] + s * t * q[5] + (1 - s) * t * q[3];
}

void reversed(const float in[8], float out[8])
{
    // Same quadrilateral, corners turning the other way: swap the u and v axes.
    const float swapped[8] = {in[0], in[1], in[6], in[7], in[4], in[5], in[2], in[3]};
    for (int k = 0; k < 8; ++k)
        out[k] = swapped[k];
}

const Quad kConvexQuads[] = {
    {"square", {0, 0, 0, 100, 100, 100, 100, 0}},
    {"trapezoid (t edges parallel)", {0, 0, 20, 100, 80, 100, 100, 0}},
    {"trapezoid (s edges parallel)", {0, 0, 0, 100, 100, 80, 100, 20}},
    {"general convex", {10, 5, -3, 90, 120, 140, 95, -10}},
    {"kite", {0, 0, -40, 60, 0, 150, 40, 60}},
    {"thin sliver", {0, 0, 1, 300, 3, 302, 2, 2}},
};

TEST(CornerWarpSolver, InvertsTheBilinearMapInsideConvexQuads)
{
    for (const Quad& quad : kConvexQuads) {
        for (int winding = 0; winding < 2; ++winding) {
            float q[8];
            if (winding)
                reversed(quad.q, q);
            else
                for (int k = 0; k < 8; ++k)
                    q[k] = quad.q[k];
            CornerWarpSolver solver(q, 1, 1, 1, 1);
            for (float s : {0.0f, 0.1f, 0.5f, 0.73f, 1.0f}) {
                for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
                    SCOPED_TRACE(std::string(quad.name) + (winding ? ", reversed" : "") + " s=" +
                                 std::to_string(s) + " t=" + std::to_string(t));
                    float x, y;
                    bilinear(q, s, t, x, y);
                    ASSERT_TRUE(solver.getUnitUVForXY(x, y));
                    EXPECT_NEAR(x, s, 2e-3);
                    EXPECT_NEAR(y, t, 2e-3);
                }
            }
        }
    }
}

TEST(CornerWarpSolver, KeepsItsCornersInBilinearOrder)
{
    const float q[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CornerWarpSolver solver(q, 10, 20, 2, 3);
    EXPECT_EQ(solver.m_p0.x, 1);
    EXPECT_EQ(solver.m_p1.x, 7);
    EXPECT_EQ(solver.m_p2.x, 5);
    EXPECT_EQ(solver.m_p3.x, 3);
    EXPECT_EQ(solver.m_q1.y, 4);
    EXPECT_EQ(solver.m_width, 10);
    EXPECT_EQ(solver.m_exponentV, 3);
}

TEST(CornerWarpSolver, DegenerateQuadsLeaveThePointUnchanged)
{
    const Quad cases[] = {
        {"all corners equal", {5, 5, 5, 5, 5, 5, 5, 5}},
        {"collapsed to a line", {0, 0, 0, 0, 100, 0, 100, 0}},
        {"edge of zero length", {0, 0, 0, 100, 0, 100, 100, 0}},
    };
    for (const Quad& quad : cases) {
        SCOPED_TRACE(quad.name);
        CornerWarpSolver solver(quad.q, 1, 1, 1, 1);
        float x = 37, y = 11;
        const bool placed = solver.getUnitUVForXY(x, y);
        if (!placed) {
            EXPECT_EQ(x, 37);
            EXPECT_EQ(y, 11);
        } else {
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
        }
    }
}

TEST(PerspectiveWarpSolver, MapsTheSquareLinearly)
{
    const float q[8] = {0, 0, 0, 100, 100, 100, 100, 0};
    PerspectiveWarpSolver solver(q, 1, 1, 1, 1);
    solver.init();
    float x = 50, y = 25;
    ASSERT_TRUE(solver.getUnitUVForXY(x, y));
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    x = 100, y = 0;
    solver.getUnitUVForXY(x, y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST(PerspectiveWarpSolver, ParallelogramIsAffine)
{
    const float q[8] = {10, 10, 30, 110, 230, 150, 210, 50};
    PerspectiveWarpSolver solver(q, 10, 10, 1, 1);
    solver.init();
    EXPECT_EQ(solver.m_m13, 0.0f);
    EXPECT_EQ(solver.m_m23, 0.0f);
    float x = 120, y = 80; // centre
    solver.getUnitUVForXY(x, y);
    EXPECT_NEAR(x, 0.5f, 1e-5);
    EXPECT_NEAR(y, 0.5f, 1e-5);
}

// A projective map sends corners to corners and the crossing of the diagonals to
// the centre of the square.
TEST(PerspectiveWarpSolver, SendsCornersAndDiagonalCrossing)
{
    for (const Quad& quad : kConvexQuads) {
        SCOPED_TRACE(quad.name);
        PerspectiveWarpSolver solver(quad.q, 10, 10, 1, 1);
        solver.init();
        const float unit[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int c = 0; c < 4; ++c) {
            float x = quad.q[2 * c], y = quad.q[2 * c + 1];
            solver.getUnitUVForXY(x, y);
            EXPECT_NEAR(x, unit[c][0], 1e-4) << "corner " << c;
            EXPECT_NEAR(y, unit[c][1], 1e-4) << "corner " << c;
        }
        // Diagonals Q0-Q2 and Q1-Q3.
        const float ax = quad.q[0], ay = quad.q[1], bx = quad.q[4] - ax, by = quad.q[5] - ay;
        const float cx = quad.q[2], cy = quad.q[3], dx = quad.q[6] - cx, dy = quad.q[7] - cy;
        const float k = ((cx - ax) * dy - (cy - ay) * dx) / (bx * dy - by * dx);
        float x = ax + k * bx, y = ay + k * by;
        solver.getUnitUVForXY(x, y);
        EXPECT_NEAR(x, 0.5f, 1e-4);
        EXPECT_NEAR(y, 0.5f, 1e-4);
    }
}

TEST(PerspectiveWarpSolver, HorizonPointIsFiniteAndMarkedOutOfRange)
{
    // Strong perspective: the top edge is much shorter than the bottom one.
    const float q[8] = {0, 0, 45, 100, 55, 100, 100, 0};
    PerspectiveWarpSolver solver(q, 4, 3, 1, 1);
    solver.init();
    // Find the horizon: where the denominator of the inverse vanishes, on x = 50.
    const float y = -(solver.m_m13 * 50 + solver.m_m33) / solver.m_m23;
    float u = 50, v = y;
    ASSERT_TRUE(solver.getUnitUVForXY(u, v));
    EXPECT_TRUE(std::isfinite(u));
    EXPECT_EQ(v, 4.0f); // height + 1
}

} // namespace
