// Screen and layer-stack points through the engine's current stack: a
// literal case of the unrotated view, the way back at any zoom and rotation,
// and the point left alone when there is no canvas.

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpCoords.h"

namespace {

// Gives each test a fresh 64 by 48 stack in the shared PaintCore and resets the engine afterwards,
// so that no view or offset reaches the next test. The conversions take no stack argument; the
// tests count on the stack added here being the current one.
class Coords : public ::testing::Test
{
protected:
    void SetUp() override { m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 48)); }
    void TearDown() override { PaintCore.ResetForTests(); }

    // Sets one scale for both axes. The matrix is regenerated after the last field is set and
    // before the transform is handed over, since the conversions work from the derived fields as
    // well.
    void view(float scale, float offsetX, float offsetY, float angle, float centreX, float centreY)
    {
        LayerStackTransform t;
        t.m_scaleX = t.m_scaleY = scale;
        t.m_offsetX = offsetX;
        t.m_offsetY = offsetY;
        t.m_angle = angle;
        t.m_centreX = centreX;
        t.m_centreY = centreY;
        t.RegenMatrix();
        PaintCore.SetLayerStackTransform(t, m_stack);
    }

    // As a member it is built before SetUp adds the stack and destroyed after TearDown has reset
    // the engine.
    FakeHost m_host;
    int m_stack = -1;
};

TEST_F(Coords, UnrotatedViewScalesThenMovesBackByTheOffset)
{
    view(2, 10, 4, 0, 0, 0);
    PaintCore.SetLayerStackOffset(5, 2, m_stack);
    float x = 3, y = 5;
    TpCoords::convertToScreenCoords(x, y);
    // (3 + 5, 5 + 2) scaled by 2, less (10, 4).
    EXPECT_FLOAT_EQ(x, 6);
    EXPECT_FLOAT_EQ(y, 10);
    // The way back undoes the steps in reverse: (6 + 10) / 2 - 5 = 3 and (10 + 4) / 2 - 2 = 5.
    TpCoords::convertToLayerStackCoords(x, y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 5);
}

TEST_F(Coords, ScreenAndBackReturnsThePointAtAnyZoomAndRotation)
{
    const struct
    {
        const char* name;
        float scale, offsetX, offsetY, angle, centreX, centreY;
    } views[] = {
        {"identity", 1, 0, 0, 0, 0, 0},
        {"zoomed in and moved", 4, -30, 12, 0, 0, 0},
        {"zoomed out, turned about the middle", 0.25f, 3, 7, 30, 32, 24},
        {"turned past half a turn", 1.5f, 0, 0, 200, 10, 90},
        {"zoom 3 turned 37 degrees", 3, 5, -8, 37, 20, 30},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        view(v.scale, v.offsetX, v.offsetY, v.angle, v.centreX, v.centreY);
        // With y = 2p + 1 the points are (-17.25, -33.5), (0, 1) and (41.5, 84). Two of them lie
        // outside the canvas, so a conversion that clamped to it would fail here.
        for (const float p : {-17.25f, 0.0f, 41.5f}) {
            float x = p, y = 2 * p + 1;
            TpCoords::convertToScreenCoords(x, y);
            TpCoords::convertToLayerStackCoords(x, y);
            // Sines, cosines and divisions by the scale round in single precision, so the point
            // comes back close but not exactly.
            EXPECT_NEAR(x, p, 1e-3f);
            EXPECT_NEAR(y, 2 * p + 1, 1e-3f);
        }
    }
}

// Covers the unrotated path, where two corners are enough. At zoom 2 the tile from 10 to 15 maps
// to 20 to 30, ten pixels wide; mapping the last pixel's origin, 14, would end the box at 28. At
// zoom 1.5 the edges -4.5 and -1.5 round outward to -5 and -1, a width of 4.
TEST_F(Coords, ATilesScreenBoxCoversEveryPixelItTouches)
{
    const struct
    {
        const char* name;
        float scale, offsetX, offsetY;
        ilTile tile, want;
    } cases[] = {
        {"zoom 2: the far edge is mapped, not the last pixel", 2, 0, 0, ilTile(10, 10, 0, 5, 5, 1),
         ilTile(20, 20, 0, 10, 10, 1)},
        {"zoom 1 leaves the box alone", 1, 0, 0, ilTile(3, 4, 0, 7, 2, 1), ilTile(3, 4, 0, 7, 2, 1)},
        // -4.5 to -1.5 on the screen.
        {"a negative origin rounds outward", 1.5f, 0, 0, ilTile(-3, -3, 0, 2, 2, 1), ilTile(-5, -5, 0, 4, 4, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view(c.scale, c.offsetX, c.offsetY, 0, 0, 0);
        ilTile tile = c.tile;
        TpCoords::convertToScreenCoords(tile);
        EXPECT_EQ(tile, c.want) << tile.x << " " << tile.y << " " << tile.nx << " " << tile.ny;
    }
}

// With the view turned by 30 degrees the extremes can come from any of the four corners, so each
// is converted by itself and must fall within the box. This checks that the box encloses them, not
// that it is the tightest one.
TEST_F(Coords, ARotatedTilesScreenBoxEnclosesItsCorners)
{
    view(2, 3, 1, 30, 40, 20);
    const ilTile layerBox(5, 6, 0, 20, 10, 1);
    ilTile box = layerBox;
    TpCoords::convertToScreenCoords(box);
    for (const float cx : {5.0f, 25.0f})
        for (const float cy : {6.0f, 16.0f}) {
            float x = cx, y = cy;
            TpCoords::convertToScreenCoords(x, y);
            // The far edges are inclusive, because a corner may land exactly on the rounded-up
            // bound.
            EXPECT_TRUE(box.x <= x && x <= box.x + box.nx && box.y <= y && y <= box.y + box.ny) << x << " " << y;
        }
}

// Needs no fixture, as rotatePoint does not touch the engine. The first two cases fix the
// direction of the turn, which a half turn alone could not tell apart.
TEST(CoordsPlain, TurningAPointAboutACentre)
{
    using P = TpCoords::Point;
    const struct
    {
        const char* name;
        P p;
        float degrees;
        P centre, want;
    } cases[] = {
        {"a quarter turn takes +x to -y", P(1, 0), 90, P(0, 0), P(0, -1)},
        {"and +y to +x", P(0, 1), 90, P(0, 0), P(1, 0)},
        {"about another centre", P(3, 2), 180, P(2, 2), P(1, 2)},
        {"no turn", P(0.3f, 7), 0, P(5, 5), P(0.3f, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        P p = c.p;
        TpCoords::rotatePoint(p, c.degrees, c.centre);
        EXPECT_NEAR(p.x, c.want.x, 1e-6f);
        EXPECT_NEAR(p.y, c.want.y, 1e-6f);
    }
}

// Exact comparison is possible because the values are short binary fractions: 3.25 - 7 = -3.75 and
// -1.5 + 12 = 10.5 carry no rounding.
TEST_F(Coords, ImagePlaneAndBackIsExact)
{
    PaintCore.SetLayerStackOffset(-7, 12, m_stack);
    float x = 3.25f, y = -1.5f;
    TpCoords::convertLayerStackToImagePlaneCoords(x, y);
    EXPECT_EQ(x, -3.75f);
    EXPECT_EQ(y, 10.5f);
    TpCoords::convertImagePlaneToLayerStackCoords(x, y);
    EXPECT_EQ(x, 3.25f);
    EXPECT_EQ(y, -1.5f);
    float d = 4;
    // The stack still has its offset of (-7, 12); the distance comes out as 4 * 2.5 whatever the
    // offset is.
    view(2.5f, 0, 0, 0, 0, 0);
    TpCoords::convertToScreenDistance(d);
    EXPECT_EQ(d, 10);
}

// A stack is present here, so the point would be converted if the document were not checked first.
TEST_F(Coords, NoDocumentNoImageCoordinates)
{
    float x = 4, y = 5;
    EXPECT_FALSE(TpCoords::screenToImageCoords(nullptr, x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
}

TEST_F(Coords, WithoutACanvasThePointStays)
{
    // Drops the stack that SetUp made. TearDown then resets a second time, so a reset has to work
    // on an engine that is already empty.
    PaintCore.ResetForTests();
    float x = 12.5f, y = -3;
    TpCoords::convertToScreenCoords(x, y);
    TpCoords::convertToLayerStackCoords(x, y);
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(y, -3);
}

} // namespace
