// Screen and layer-stack points through the engine's current stack: a
// literal case of the unrotated view, the way back at any zoom and rotation,
// and the point left alone when there is no canvas.

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpCoords.h"

namespace {

// The conversions under test take no stack argument, so they work on whatever PaintCore holds as
// current. Each test therefore starts with one new stack and ends by resetting PaintCore, which
// outlives the fixture.
class Coords : public ::testing::Test
{
protected:
    void SetUp() override { m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 48)); }
    void TearDown() override { PaintCore.ResetForTests(); }

    // The fields are all set before RegenMatrix, and the finished transform is handed to the stack
    // last. One scale serves both axes.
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
    // The way back undoes the steps in reverse: (6 + 10) / 2 - 5 is 3 and (10 + 4) / 2 - 2 is 5.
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
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        view(v.scale, v.offsetX, v.offsetY, v.angle, v.centreX, v.centreY);
        // With y = 2p + 1 the two coordinates differ at each p, so swapped axes would show. The
        // point (-17.25, -33.5) also lies outside the 64 × 48 canvas.
        for (const float p : {-17.25f, 0.0f, 41.5f}) {
            float x = p, y = 2 * p + 1;
            TpCoords::convertToScreenCoords(x, y);
            TpCoords::convertToLayerStackCoords(x, y);
            EXPECT_NEAR(x, p, 1e-3f);
            EXPECT_NEAR(y, 2 * p + 1, 1e-3f);
        }
    }
}

TEST_F(Coords, WithoutACanvasThePointStays)
{
    // This drops the stack that SetUp added; TearDown then resets a second time.
    PaintCore.ResetForTests();
    float x = 12.5f, y = -3;
    TpCoords::convertToScreenCoords(x, y);
    TpCoords::convertToLayerStackCoords(x, y);
    // The comparison is exact because the point must be left alone, not converted and brought
    // back.
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(y, -3);
}

} // namespace
