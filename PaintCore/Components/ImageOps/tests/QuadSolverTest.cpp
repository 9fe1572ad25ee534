#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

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


// An independent projective map of the unit square onto a quadrilateral: the
// 3 x 3 homography H (h33 = 1) with H(0,0) = Q0, H(0,1) = Q1, H(1,1) = Q2 and
// H(1,0) = Q3, from the 8 x 8 linear system of the four correspondences
// (direct linear transform), solved by Gaussian elimination in double.
struct Homography
{
    double h[9];

    explicit Homography(const float q[8])
    {
        const double unit[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        double a[8][9] = {};
        for (int k = 0; k < 4; ++k) {
            const double u = unit[k][0], v = unit[k][1], x = q[2 * k], y = q[2 * k + 1];
            double* rx = a[2 * k];
            double* ry = a[2 * k + 1];
            // x (h31 u + h32 v + 1) = h11 u + h12 v + h13, likewise y.
            const double ex[9] = {u, v, 1, 0, 0, 0, -x * u, -x * v, x};
            const double ey[9] = {0, 0, 0, u, v, 1, -y * u, -y * v, y};
            for (int c = 0; c < 9; ++c) {
                rx[c] = ex[c];
                ry[c] = ey[c];
            }
        }
        for (int col = 0; col < 8; ++col) {
            int pivot = col;
            for (int r = col + 1; r < 8; ++r)
                if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                    pivot = r;
            for (int c = 0; c < 9; ++c)
                std::swap(a[col][c], a[pivot][c]);
            for (int r = 0; r < 8; ++r) {
                if (r == col)
                    continue;
                const double f = a[r][col] / a[col][col];
                for (int c = col; c < 9; ++c)
                    a[r][c] -= f * a[col][c];
            }
        }
        for (int k = 0; k < 8; ++k)
            h[k] = a[k][8] / a[k][k];
        h[8] = 1;
    }

    void map(double u, double v, double& x, double& y) const
    {
        const double w = h[6] * u + h[7] * v + h[8];
        x = (h[0] * u + h[1] * v + h[2]) / w;
        y = (h[3] * u + h[4] * v + h[5]) / w;
    }
};

// Whether the quadrilateral turns the same way at every corner, none of its
// corners flatter than 160 degrees (a nearly flat corner is a triangle, whose
// inverse map single precision cannot resolve to 1e-4).
bool convex(const float q[8])
{
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const float* a = q + 2 * k;
        const float* b = q + 2 * ((k + 1) % 4);
        const float* c = q + 2 * ((k + 2) % 4);
        const float ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - b[0], vy = c[1] - b[1];
        const float cross = ux * vy - uy * vx;
        if (std::fabs(cross) < 0.34f * std::hypot(ux, uy) * std::hypot(vx, vy))
            return false;
        const int s = cross > 0 ? 1 : -1;
        if (sign && s != sign)
            return false;
        sign = s;
    }
    return true;
}

// Random convex quadrilaterals: the corners of a square of side 200, each moved
// by up to 45% of the side, in either winding.
std::vector<std::array<float, 8>> randomConvexQuads(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> jitter(-90, 90);
    std::vector<std::array<float, 8>> quads;
    while (int(quads.size()) < count) {
        std::array<float, 8> q = {0, 0, 0, 200, 200, 200, 200, 0};
        for (float& c : q)
            c += jitter(random) + 50;
        if (quads.size() % 2) {
            float r[8];
            reversed(q.data(), r);
            std::copy(r, r + 8, q.begin());
        }
        if (convex(q.data()))
            quads.push_back(q);
    }
    return quads;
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

TEST(CornerWarpSolver, InvertsTheBilinearMapOfRandomConvexQuads)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const std::array<float, 8>& quad : randomConvexQuads(300, 11)) {
        CornerWarpSolver solver(quad.data(), 1, 1, 1, 1);
        for (int k = 0; k < 20; ++k) {
            const float s = unit(random), t = unit(random);
            float x, y;
            bilinear(quad.data(), s, t, x, y);
            ASSERT_TRUE(solver.getUnitUVForXY(x, y)) << s << "," << t;
            ASSERT_NEAR(x, s, 1e-4) << "quad " << quad[0] << "," << quad[1] << " .. t=" << t;
            ASSERT_NEAR(y, t, 1e-4) << "quad " << quad[0] << "," << quad[1] << " .. s=" << s;
        }
    }
}

TEST(PerspectiveWarpSolver, AgreesWithAnIndependentHomography)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const std::array<float, 8>& quad : randomConvexQuads(300, 3)) {
        const Homography forward(quad.data());
        // A wide target size: nothing inside the square is marked out of range.
        PerspectiveWarpSolver solver(quad.data(), 10, 10, 1, 1);
        solver.init();
        for (int k = 0; k < 20; ++k) {
            const double u = unit(random), v = unit(random);
            double x, y;
            forward.map(u, v, x, y);
            float fx = float(x), fy = float(y);
            ASSERT_TRUE(solver.getUnitUVForXY(fx, fy));
            ASSERT_NEAR(fx, u, 1e-4) << "quad " << quad[0] << "," << quad[1] << " v=" << v;
            ASSERT_NEAR(fy, v, 1e-4) << "quad " << quad[0] << "," << quad[1] << " u=" << u;
        }
    }
}

TEST(QuadSolver, TargetCoordinatesApplyTheExponentsThenTheSize)
{
    const float square[8] = {0, 0, 0, 100, 100, 100, 100, 0};
    struct Case
    {
        const char* name;
        bool perspective;
        double exponentU, exponentV;
        float x, y, expectedX, expectedY;
    };
    const Case cases[] = {
        {"exponents 1", true, 1, 1, 50, 25, 4.0f, 1.0f},
        {"u squared", true, 2, 1, 50, 25, 2.0f, 1.0f},
        {"v to the half", false, 1, 0.5, 50, 25, 4.0f, 2.0f},
        {"corner solver, both", false, 2, 2, 50, 50, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PerspectiveWarpSolver perspective(square, 8, 4, c.exponentU, c.exponentV);
        perspective.init();
        CornerWarpSolver corner(square, 8, 4, c.exponentU, c.exponentV);
        const QuadSolver& solver = c.perspective ? static_cast<const QuadSolver&>(perspective) : corner;
        float x = c.x, y = c.y;
        ASSERT_TRUE(solver.getTargetUVForXY(x, y));
        EXPECT_FLOAT_EQ(x, c.expectedX);
        EXPECT_FLOAT_EQ(y, c.expectedY);
    }

    // A point the solver cannot place stays where it was.
    const float line[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    CornerWarpSolver degenerate(line, 8, 4, 2, 2);
    float x = 37, y = 11;
    EXPECT_FALSE(degenerate.getTargetUVForXY(x, y));
    EXPECT_EQ(x, 37);
    EXPECT_EQ(y, 11);
}

} // namespace
