/*
 * Checks on a real PaintCore how much canvas a view shows and where, plus the polygon clipping on
 * its own. The fixture adds a 200 by 100 layer stack for each test, and show() gives that stack
 * the transform that getVFBTile then reads through m_stack. Tear-down resets the shared PaintCore,
 * so no stack carries over into the next test.
 */
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "PolygonClipper.h"
#include "TpLSVBase.h"

namespace {

using Point = PCore::PolygonClipper::Point;

TEST(VisibleRegion, ATriangleOverTheRightEdgeBecomesAQuadrilateralOnIt)
{
    PCore::PolygonClipper::Polygon triangle, clipped;
    triangle.push_back(Point(10, 10));
    triangle.push_back(Point(150, 50));
    triangle.push_back(Point(10, 90));
    // Both slanted sides cross x = 100 after 90 of their 140 units, at y of about 35.7 and 64.3;
    // these two points replace the corner at 150.
    PCore::PolygonClipper(0, 0, 100, 100).Clip(triangle, clipped);
    ASSERT_EQ(clipped.size(), 4);
    int onEdge = 0;
    for (const Point& p : clipped)
        onEdge += p.x == 100.0f ? 1 : 0;
    EXPECT_EQ(onEdge, 2);
}

class VisibleRegionTest : public ::testing::Test
{
protected:
    void SetUp() override { m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(200, 100)); }
    void TearDown() override { PaintCore.ResetForTests(); }

    void show(float offsetX, float offsetY, float scale)
    {
        LayerStackTransform t;
        t.m_offsetX = offsetX;
        t.m_offsetY = offsetY;
        t.m_scaleX = t.m_scaleY = scale;
        // The fields are set first, so that the matrix is rebuilt from them before the stack
        // receives the transform.
        t.RegenMatrix();
        PaintCore.SetLayerStackTransform(t, m_stack);
    }

    FakeHost host;
    int m_stack = -1;
};

TEST_F(VisibleRegionTest, TheViewShowsTheCanvasItCovers)
{
    struct Case
    {
        const char* name;
        float offsetX, offsetY, scale;
        int viewWidth;
        ilTile canvas;
        TpLSVBase::FloatTile buffer;
    };
    // The canvas tile is in canvas pixels and the buffer in view pixels: at scale 2, a 150 by 100
    // view covers 75 by 50 of canvas.
    const Case cases[] = {
        {"whole canvas", 0, 0, 1, 300, ilTile(0, 0, 0, 200, 100, 1), {0, 0, 200, 100}},
        {"its right part beyond the view", 0, 0, 1, 150, ilTile(0, 0, 0, 150, 100, 1), {0, 0, 150, 100}},
        {"enlarged twice", 0, 0, 2, 150, ilTile(0, 0, 0, 75, 50, 1), {0, 0, 150, 100}},
        {"moved left by 50", 50, 0, 1, 150, ilTile(50, 0, 0, 150, 100, 1), {0, 0, 150, 100}},
    };
    for (const Case& c : cases) {
        show(c.offsetX, c.offsetY, c.scale);
        const TpLSVBase::Size view(c.viewWidth, 100);
        ilTile canvas;
        const TpLSVBase::FloatTile buffer = TpLSVBase::getVFBTile(view, m_stack, canvas);
        EXPECT_EQ(canvas, c.canvas) << c.name;
        EXPECT_FLOAT_EQ(buffer.x, c.buffer.x) << c.name;
        EXPECT_FLOAT_EQ(buffer.y, c.buffer.y) << c.name;
        EXPECT_FLOAT_EQ(buffer.width, c.buffer.width) << c.name;
        EXPECT_FLOAT_EQ(buffer.height, c.buffer.height) << c.name;
    }
}

TEST_F(VisibleRegionTest, ACanvasWhollyOutsideTheViewShowsNothing)
{
    show(-1000, 0, 1);
    // Starts out non-empty, so the check below passes only if the call itself empties the tile.
    ilTile canvas(1, 2, 3, 4, 5, 6);
    const TpLSVBase::FloatTile buffer = TpLSVBase::getVFBTile(TpLSVBase::Size(300, 100), m_stack, canvas);
    EXPECT_TRUE(canvas.isEmpty());
    EXPECT_EQ(buffer.x, 0.0f);
    EXPECT_EQ(buffer.y, 0.0f);
    EXPECT_EQ(buffer.width, 0.0f);
    EXPECT_EQ(buffer.height, 0.0f);
}

} // namespace
