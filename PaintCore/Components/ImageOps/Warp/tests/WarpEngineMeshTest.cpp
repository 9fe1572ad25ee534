/*
 * Checks the geometry of the warp mesh without any layer or pixel: a boundary quad goes in, and
 * vertex positions, texture coordinates and grid size are compared with values worked out here.
 * Two independent models supply the expected mapping, a bilinear one for quads that are not convex
 * and a homography for convex ones. The bias tests work on a fixed rectangle and let the engine
 * build its mesh on demand, while most of the others call generateGrid after setting the boundary.
 * The last test covers what the base class does by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "WarpEngine.h"

namespace {

using qoLinear::Point2Flt;
using qoLinear::PointFlt;

// The members stand in the argument order of setBoundaryPoints, and the brace lists below depend
// on it. "Bottom" is the edge at the smaller y.
struct Quad {
    PointFlt leftTop, leftBottom, rightBottom, rightTop;
};

Quad rectangle(float x, float y, float width, float height)
{
    return {PointFlt(x, y + height, 0.0f), PointFlt(x, y, 0.0f), PointFlt(x + width, y, 0.0f),
            PointFlt(x + width, y + height, 0.0f)};
}

void setBoundary(WarpEngine& engine, const Quad& q)
{
    engine.setBoundaryPoints(q.leftTop, q.leftBottom, q.rightBottom, q.rightTop);
}

// The point that the bilinear mapping of the boundary's corners gives (u, v):
// where a transfinite mesh over straight edges puts every vertex.
Point2Flt bilinearPoint(const Quad& q, float u, float v)
{
    // The weights add up to 1, and each is 1 at its own corner. At (0.25, 0.5) they are 0.375,
    // 0.125, 0.125 and 0.375, so the left corners count three times as much as the right ones.
    const float w00 = (1 - u) * (1 - v), w10 = u * (1 - v), w11 = u * v, w01 = (1 - u) * v;
    return Point2Flt(w00 * q.leftBottom.x + w10 * q.rightBottom.x + w11 * q.rightTop.x + w01 * q.leftTop.x,
                     w00 * q.leftBottom.y + w10 * q.rightBottom.y + w11 * q.rightTop.y + w01 * q.leftTop.y);
}

// The largest distance between a vertex and the bilinear image of its texture coordinate.
double bilinearDeviation(const WarpEngine& engine, const Quad& q)
{
    // Stays 0 for an empty mesh, so a small result means something only together with a check that
    // there are vertices.
    double worst = 0.0;
    for (int i = 0; i < engine.getPositions().size(); ++i) {
        const Point2Flt expected = bilinearPoint(q, engine.getUVs()[i].x, engine.getUVs()[i].y);
        worst = std::max(worst, qoLinear::distance(expected, engine.getPositions()[i]));
    }
    return worst;
}

bool allUVsFiniteAndInUnitSquare(const WarpEngine& engine)
{
    // The finiteness checks are needed: NaN compares false with both 0 and 1 and would pass the
    // range tests alone.
    for (const Point2Flt& uv : engine.getUVs())
        if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1)
            return false;
    return true;
}

// The homography of the unit square onto the quad, solved on its own as an 8 x 8
// linear system: x = (h0 u + h1 v + h2) / (h6 u + h7 v + 1), y likewise with h3 .. h5.
struct Homography {
    // Known up to a common factor, which is fixed by setting the last entry to 1; eight unknowns
    // remain for the eight coordinates of four corners.
    double h[9];

    // Needs corners of which no three lie on a line; otherwise the system is singular and a pivot
    // becomes zero.
    explicit Homography(const Quad& q)
    {
        const double src[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const PointFlt dst[4] = {q.leftBottom, q.rightBottom, q.rightTop, q.leftTop};
        double a[8][9] = {};
        for (int k = 0; k < 4; ++k) {
            const double u = src[k][0], v = src[k][1], x = dst[k].x, y = dst[k].y;
            // Multiplying the mapping out by its denominator gives h0 u + h1 v + h2 - u x h6 - v x
            // h7 = x. That is linear in h, with the right-hand side in the ninth column.
            const double rx[9] = {u, v, 1, 0, 0, 0, -u * x, -v * x, x};
            const double ry[9] = {0, 0, 0, u, v, 1, -u * y, -v * y, y};
            std::copy(rx, rx + 9, a[2 * k]);
            std::copy(ry, ry + 9, a[2 * k + 1]);
        }
        for (int col = 0; col < 8; ++col) {
            // The search for a pivot is not just for precision: the first row belongs to the
            // corner (0, 0) and has a zero in column 0, so dividing by it without a swap would
            // fail.
            int pivot = col;
            for (int r = col + 1; r < 8; ++r)
                if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                    pivot = r;
            std::swap(a[col], a[pivot]);
            // Clears the column above the pivot as well as below it. Only the diagonal is left at
            // the end, so each unknown is a single division and no back substitution is needed.
            for (int r = 0; r < 8; ++r) {
                if (r == col)
                    continue;
                const double f = a[r][col] / a[col][col];
                for (int k = col; k < 9; ++k)
                    a[r][k] -= f * a[col][k];
            }
        }
        for (int k = 0; k < 8; ++k)
            h[k] = a[k][8] / a[k][k];
        h[8] = 1;
    }

    // The unit-square point that maps to (x, y).
    void invert(double x, double y, double& u, double& v) const
    {
        // Solve [h0 - h6 x, h1 - h7 x; h3 - h6 y, h4 - h7 y] (u, v) = (x - h2, y - h5).
        const double a = h[0] - h[6] * x, b = h[1] - h[7] * x, c = h[3] - h[6] * y, d = h[4] - h[7] * y;
        // Cramer's rule for the 2 x 2 system; the determinant must not be zero, which holds for
        // points inside a convex quad.
        const double e = x - h[2], f = y - h[5], det = a * d - b * c;
        u = (e * d - b * f) / det;
        v = (a * f - e * c) / det;
    }
};

// The final sizes fit one segment per 4 px and one more vertex than segments: 1000 x 600 gives 251
// x 151. During interaction the count stops at 50 segments, hence 51 x 51, unless the edge is very
// long: 7000 px gives 55 segments and 40000 px gives 313, which fits segments of at most 128 px.
// An edge of 3 px, or of no length, still gets one segment, so there are at least 2 x 2 vertices.
TEST(WarpEngineMesh, DensityFollowsEdgeLengthAndInteraction)
{
    struct Case {
        const char* name;
        Quad quad;
        bool interaction;
        int cols, rows;
    };
    const Case cases[] = {
        {"1000x600 final", rectangle(0, 0, 1000, 600), false, 251, 151},
        {"1000x600 interaction", rectangle(0, 0, 1000, 600), true, 51, 51},
        {"150 edge interaction", rectangle(10, 20, 150, 150), true, 38, 38},
        {"one point final", rectangle(5, 5, 0, 0), false, 2, 2},
        {"one point interaction", rectangle(5, 5, 0, 0), true, 2, 2},
        {"7000 edge interaction", rectangle(0, 0, 7000, 300), true, 56, 51},
        {"tiny edge", rectangle(0, 0, 3, 3), false, 2, 2},
        {"40000 edge final, capped", rectangle(0, 0, 40000, 8), false, WarpEngine::kMaxSegments + 1, 3},
        {"40000 edge interaction", rectangle(0, 0, 40000, 8), true, 314, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that no grid or interaction state carries over.
        WarpEngine engine;
        setBoundary(engine, c.quad);
        engine.setInInteraction(c.interaction);
        // With zeros for both arguments, the grid size comes from the edge lengths.
        engine.generateGrid(0, 0);
        EXPECT_EQ(engine.getCols(), c.cols);
        EXPECT_EQ(engine.getRows(), c.rows);
        EXPECT_EQ(engine.getPositions().size(), c.cols * c.rows);
        EXPECT_EQ(engine.getUVs().size(), c.cols * c.rows);
        EXPECT_TRUE(allUVsFiniteAndInUnitSquare(engine));
    }
}

TEST(WarpEngineMesh, LaysRowsFromBottomToTopAndBoundsTheVertices)
{
    WarpEngine engine;
    const Quad q = rectangle(10.5f, 20.25f, 100, 48);
    setBoundary(engine, q);
    engine.generateGrid(0, 0);
    const int cols = engine.getCols(), rows = engine.getRows();
    // Asserted because the indices below are built from these counts: 100 / 4 + 1 = 26 and 48 / 4
    // + 1 = 13.
    ASSERT_EQ(cols, 26);
    ASSERT_EQ(rows, 13);
    const auto& p = engine.getPositions();
    const auto& uv = engine.getUVs();
    struct Corner {
        const char* name;
        int index;
        PointFlt position;
        float u, v;
    };
    // Vertices are stored row by row, so the vertex at (row, col) has the index row * cols + col,
    // and row 0 is the bottom edge.
    const Corner corners[] = {{"leftBottom", 0, q.leftBottom, 0, 0},
                              {"rightBottom", cols - 1, q.rightBottom, 1, 0},
                              {"leftTop", (rows - 1) * cols, q.leftTop, 0, 1},
                              {"rightTop", rows * cols - 1, q.rightTop, 1, 1}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(p[c.index].x, c.position.x);
        EXPECT_FLOAT_EQ(p[c.index].y, c.position.y);
        // Compared exactly: a corner coordinate that missed 0 or 1 by rounding would leave the
        // unit square or not reach its border.
        EXPECT_EQ(uv[c.index].x, c.u);
        EXPECT_EQ(uv[c.index].y, c.v);
    }
    // A rectangle's mesh is an even grid.
    EXPECT_NEAR(p[3 * cols + 5].x, 10.5 + 5 * 4.0, 1e-3);
    EXPECT_NEAR(p[3 * cols + 5].y, 20.25 + 3 * 4.0, 1e-3);
    // Column 5 of 25 segments and row 3 of 12 give (0.2, 0.25).
    EXPECT_NEAR(uv[3 * cols + 5].x, 5.0 / 25, 1e-5);
    EXPECT_NEAR(uv[3 * cols + 5].y, 3.0 / 12, 1e-5);
    // The tile is rounded outwards to whole pixels: x from 10.5 to 110.5 becomes 10 to 111, thus
    // 101 wide, and y from 20.25 to 68.25 becomes 20 to 69, thus 49 high.
    EXPECT_EQ(engine.getBoundTile(), ilTile(10, 20, 0, 101, 49, 1));
}

// A homography onto a quad that is not convex divides by zero somewhere in the unit square, so
// such shapes have to keep the bilinear coordinates. The bow-tie has crossing edges, the concave
// quad has its right top corner pulled inside the triangle of the others, and the triangle has two
// corners in one place.
TEST(WarpEngineMesh, NonConvexBoundariesKeepTheTransfiniteCoordinates)
{
    struct Case {
        const char* name;
        Quad quad;
        bool perspective;
    };
    const Case cases[] = {
        {"bow-tie", {PointFlt(400.f, 0.f, 0.f), PointFlt(0.f, 0.f, 0.f), PointFlt(400.f, 300.f, 0.f),
                     PointFlt(0.f, 300.f, 0.f)}, false},
        {"concave", {PointFlt(0.f, 300.f, 0.f), PointFlt(0.f, 0.f, 0.f), PointFlt(400.f, 0.f, 0.f),
                     PointFlt(120.f, 90.f, 0.f)}, false},
        {"triangle", {PointFlt(0.f, 0.f, 0.f), PointFlt(0.f, 0.f, 0.f), PointFlt(400.f, 0.f, 0.f),
                      PointFlt(200.f, 300.f, 0.f)}, false},
        {"trapezoid", {PointFlt(150.f, 300.f, 0.f), PointFlt(0.f, 0.f, 0.f), PointFlt(400.f, 0.f, 0.f),
                       PointFlt(250.f, 300.f, 0.f)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarpEngine engine;
        setBoundary(engine, c.quad);
        engine.generateGrid(0, 0);
        EXPECT_TRUE(allUVsFiniteAndInUnitSquare(engine));
        // The trapezoid shows that the two mappings are really told apart. Its perspective centre
        // lies where the diagonals cross, at (200, 240), whereas the bilinear centre is (200,
        // 150), far more than the 1 px asked for.
        if (c.perspective)
            EXPECT_GT(bilinearDeviation(engine, c.quad), 1.0);
        else
            EXPECT_LT(bilinearDeviation(engine, c.quad), 1e-2);
    }
}

TEST(WarpEngineMesh, ConvexBoundariesGetThePerspectiveMapping)
{
    // A fixed seed, so that a failing trial number can be run again with the same build.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-120.0f, 120.0f);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        // The jitter cannot make the quad concave. In the worst case the left bottom corner is at
        // (220, 220), while the diagonal from (-20, 580) to (780, -20) passes x = 220 at y = 400,
        // still well above it.
        const Quad q = {PointFlt(100 + jitter(random), 700 + jitter(random), 0.f),
                        PointFlt(100 + jitter(random), 100 + jitter(random), 0.f),
                        PointFlt(900 + jitter(random), 100 + jitter(random), 0.f),
                        PointFlt(900 + jitter(random), 700 + jitter(random), 0.f)};
        WarpEngine engine;
        setBoundary(engine, q);
        // Interaction keeps the mesh small, so twenty trials stay cheap.
        engine.setInInteraction(true);
        engine.generateGrid(0, 0);
        const Homography h(q);
        double worst = 0.0;
        // Goes from position back to coordinate: each vertex is sent through the inverse
        // homography and has to arrive at the coordinate the engine stored for it.
        for (int i = 0; i < engine.getPositions().size(); ++i) {
            double u, v;
            h.invert(engine.getPositions()[i].x, engine.getPositions()[i].y, u, v);
            worst = std::max({worst, std::fabs(u - engine.getUVs()[i].x), std::fabs(v - engine.getUVs()[i].y)});
        }
        EXPECT_LT(worst, 1e-3);
    }
}

// Both left corners are at (0, 0), so the share of the edge's length at a vertex would be 0 / 0.
// The first column must still get u = 0 and v rising evenly from 0 to 1.
TEST(WarpEngineMesh, ZeroLengthEdgeSpacesItsSamplesEvenly)
{
    WarpEngine engine;
    const Quad q = {PointFlt(0.f, 0.f, 0.f), PointFlt(0.f, 0.f, 0.f), PointFlt(400.f, -100.f, 0.f),
                    PointFlt(400.f, 200.f, 0.f)};
    setBoundary(engine, q);
    engine.generateGrid(0, 0);
    ASSERT_TRUE(allUVsFiniteAndInUnitSquare(engine));
    const int cols = engine.getCols(), rows = engine.getRows();
    for (int r = 0; r < rows; ++r) {
        EXPECT_EQ(engine.getUVs()[r * cols].x, 0.0f) << "row " << r;
        EXPECT_NEAR(engine.getUVs()[r * cols].y, float(r) / (rows - 1), 1e-6) << "row " << r;
    }
}

class WarpEngineBias : public ::testing::Test
{
protected:
    // 800 x 400: 200 columns and 100 rows of 4 px, so column 50 has u = 0.25.
    void SetUp() override
    {
        setBoundary(m_engine, rectangle(0, 0, 800, 400));
        // No grid is generated here; setBias and getBiasPosition have to build it when they are
        // called.
        m_engine.setSampleTile(ilTile(0, 0, 0, 800, 400, 1));
    }

    // Returns the u coordinate alone. The mesh must exist by then, so the tests call setBias
    // first.
    float uv(int row, int col, bool unbiased) const
    {
        const auto& uvs = unbiased ? m_engine.getUnbiasedUVs() : m_engine.getUVs();
        return uvs[row * m_engine.getCols() + col].x;
    }

    WarpEngine m_engine;
};

TEST_F(WarpEngineBias, FreshRectangleHasItsBiasAtTheCentre)
{
    PointFlt centre;
    ASSERT_TRUE(m_engine.getBiasPosition(centre));
    EXPECT_NEAR(centre.x, 400.0, 1e-2);
    EXPECT_NEAR(centre.y, 200.0, 1e-2);
    EXPECT_EQ(centre.z, 0.0f);
}

TEST_F(WarpEngineBias, AppliedBiasMapsItsCoordinateToTheMiddleOnOneAxis)
{
    float u = -1, v = -1;
    ASSERT_TRUE(m_engine.setBias(PointFlt(200.f, 200.f, 0.f), u, v, true));
    EXPECT_NEAR(u, 0.25, 1e-5);
    EXPECT_NEAR(v, 0.5, 1e-5);
    EXPECT_TRUE(m_engine.isRedrawNeeded());
    EXPECT_NEAR(uv(10, 50, true), 0.25, 1e-5);
    // Expected values follow a power curve that takes 0.25 to 0.5, thus with the exponent 0.5.
    // Column 100, where u is 0.5, then gets sqrt(0.5), about 0.707. The bias has v = 0.5, which is
    // the middle already, so v must stay the same to the last bit.
    EXPECT_NEAR(uv(10, 50, false), 0.5, 1e-4);
    EXPECT_NEAR(uv(10, 100, false), std::sqrt(0.5), 1e-4);
    for (int i = 0; i < m_engine.getUVs().size(); ++i)
        ASSERT_EQ(m_engine.getUVs()[i].y, m_engine.getUnbiasedUVs()[i].y) << "vertex " << i;

    PointFlt position;
    // The bias is reported where it was set, at x = 200, although the biased u there is now 0.5.
    ASSERT_TRUE(m_engine.getBiasPosition(position));
    EXPECT_NEAR(position.x, 200.0, 1e-2);
    EXPECT_NEAR(position.y, 200.0, 1e-2);

    // Moving the bias back to the middle undoes the curve.
    ASSERT_TRUE(m_engine.setBias(PointFlt(400.f, 200.f, 0.f), u, v, true));
    // The new bias is read from the unbiased coordinates, where x = 400 is 0.5. Had it been read
    // from the biased ones, it would have been 0.707 and the curves would pile up.
    EXPECT_NEAR(uv(10, 50, false), 0.25, 1e-5);
}

TEST_F(WarpEngineBias, UnappliedBiasIsFoldedInByTheNextRebuild)
{
    float u, v;
    ASSERT_TRUE(m_engine.setBias(PointFlt(600.f, 100.f, 0.f), u, v, false));
    // Must be read before getBiasPosition, whose call rebuilds the mesh and applies the bias.
    // Column 150 has u = 0.75, the coordinate of the bias at x = 600, so it goes from 0.75 to 0.5.
    EXPECT_NEAR(uv(10, 150, false), 0.75, 1e-5);
    PointFlt position;
    ASSERT_TRUE(m_engine.getBiasPosition(position));
    EXPECT_NEAR(position.x, 600.0, 1e-2);
    EXPECT_NEAR(position.y, 100.0, 1e-2);
    EXPECT_NEAR(uv(10, 150, false), 0.5, 1e-4);
}

TEST_F(WarpEngineBias, PositionOutsideTheMeshIsRefused)
{
    // Started at -1 to show that a refusal writes zeros to both outputs. The earlier bias stays in
    // force, here the one at the centre.
    float u = -1, v = -1;
    EXPECT_FALSE(m_engine.setBias(PointFlt(900.f, 200.f, 0.f), u, v, true));
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
    PointFlt centre;
    ASSERT_TRUE(m_engine.getBiasPosition(centre));
    EXPECT_NEAR(centre.x, 400.0, 1e-2);
}

TEST(WarpEngineMesh, CanvasPositionsFindTheirTextureCoordinates)
{
    WarpEngine engine;
    float u, v;
    // Neither lookup builds a mesh by itself, so these checks have to come before the boundary is
    // set.
    EXPECT_FALSE(engine.getUVFromPoint(qoLinear::Point2(1, 1), u, v, true)) << "no mesh";
    qoLinear::Point2Flt point;
    EXPECT_FALSE(engine.getPointFromUV(0.5f, 0.5f, point, true)) << "no mesh";

    setBoundary(engine, rectangle(0, 0, 800, 400));
    engine.generateGrid(0, 0);
    struct Case {
        const char* name;
        double x, y;
        bool found;
        float u, v;
    };
    // Coordinates are the position divided by 800 and 400, so (300, 100) gives (0.375, 0.25). With
    // cells of 4 px, x = 8 falls on the line between two cells and must still be found, and the
    // outer border counts as inside.
    const Case cases[] = {
        {"inside", 300, 100, true, 0.375f, 0.25f},
        {"on a cell edge", 8, 2, true, 0.01f, 0.005f},
        {"on the boundary", 800, 400, true, 1, 1},
        {"outside", 801, 200, false, 0, 0},
        {"below", 200, -0.5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(engine.getUVFromPoint(qoLinear::Point2(c.x, c.y), u, v, true), c.found);
        if (!c.found)
            continue;
        EXPECT_NEAR(u, c.u, 1e-5);
        EXPECT_NEAR(v, c.v, 1e-5);
        // The way back has to return to the starting point, which ties the two lookups to each
        // other.
        ASSERT_TRUE(engine.getPointFromUV(u, v, point, true));
        EXPECT_NEAR(point.x, c.x, 1e-2);
        EXPECT_NEAR(point.y, c.y, 1e-2);
    }
}

// The final draw after a drag depends on this: the quad has not moved by then, and the new filter
// is what makes doWarp draw.
TEST(WarpEngineMesh, FilterOfANewTypeAsksForARedraw)
{
    WarpEngine engine;
    engine.setResampleFilter(kResampleNearest, 1, 1);
    EXPECT_TRUE(engine.isRedrawNeeded());
}

TEST(WarpEngineBaseDefaults, BoundaryNeedsItsFourEdges)
{
    WarpEngineBase engine;
    PointFlt lt, lb, rb, rt;
    EXPECT_FALSE(engine.getBoundaryPoints(lt, lb, rb, rt));
    // Four corners that form no rectangle, so a swapped corner or axis shows up in the values read
    // back.
    engine.setBoundaryPoints(PointFlt(0.f, 9.f, 0.f), PointFlt(1.f, 2.f, 0.f), PointFlt(7.f, 3.f, 0.f),
                             PointFlt(8.f, 10.f, 0.f));
    ASSERT_TRUE(engine.getBoundaryPoints(lt, lb, rb, rt));
    EXPECT_EQ(lt.x, 0.f);
    EXPECT_EQ(lt.y, 9.f);
    EXPECT_EQ(lb.x, 1.f);
    EXPECT_EQ(rb.y, 3.f);
    EXPECT_EQ(rt.x, 8.f);
    ilTile drawn;
    // The base class keeps a boundary but draws nothing, and its bounds stay an empty tile of
    // depth 1 even with the corners set.
    EXPECT_FALSE(engine.doWarp(drawn));
    EXPECT_EQ(engine.getBoundTile(), ilTile(0, 0, 0, 0, 0, 1));
}

} // namespace
