/*
 * Checks how points and boxes travel between the stack, its layers, the screen and the virtual
 * frame buffer. Going to the screen, a point is scaled, has the view offset subtracted, and is
 * then turned about a centre; the way back undoes these steps in reverse. The first tests use the
 * transform on its own, the later ones set it on a 100 x 80 stack, where a layer's own offset is
 * added before scaling. Frame buffer coordinates stop before the turn and subtract the buffer's
 * origin instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LayerStackTransform.h"
#include "StackTestSupport.h"

namespace {

LayerStackTransform transformOf(float offsetX, float offsetY, float scaleX, float scaleY, float angle,
                                float centreX = 0, float centreY = 0)
{
    LayerStackTransform t;
    t.m_offsetX = offsetX;
    t.m_offsetY = offsetY;
    t.m_scaleX = scaleX;
    t.m_scaleY = scaleY;
    t.m_angle = angle;
    t.m_centreX = centreX;
    t.m_centreY = centreY;
    // The inverse scales and the sines and cosines are derived from the fields above, so this has
    // to come after the last assignment; otherwise the mappings would run on stale values.
    t.RegenMatrix();
    return t;
}

using Point = LayerStack::FloatPoint;

TEST(LayerStackTransform, MapsPointsToTheScreenAndBack)
{
    struct Case {
        const char* name;
        LayerStackTransform transform;
        bool skipRotation;
        Point from, screen;
    };
    // The last case takes all steps: (40, 20) halves to (20, 10), less the offset (-3, 7) gives
    // (23, 3), and the half turn about (50, 40) gives (100 - 23, 80 - 3) = (77, 77). The offset is
    // in screen units, as the second case shows: 5 * 2 - 10 = 0.
    const Case cases[] = {
        {"identity", LayerStackTransform(), false, {3.5f, -7.25f}, {3.5f, -7.25f}},
        {"scale 2 and offset", transformOf(10, 20, 2, 2, 0), false, {5, 5}, {0, -10}},
        {"quarter turn about a centre", transformOf(0, 0, 1, 1, 90, 100, 100), false, {110, 100}, {100, 110}},
        {"quarter turn skipped", transformOf(0, 0, 1, 1, 90, 100, 100), true, {110, 100}, {110, 100}},
        {"turned, scaled and moved", transformOf(-3, 7, 0.5f, 0.5f, 180, 50, 40), false, {40, 20}, {77, 77}},
    };
    for (const Case& c : cases) {
        Point p = c.from;
        c.transform.XformCoords(p.x, p.y, LayerStackTransform::kDefaultScale, c.skipRotation);
        EXPECT_NEAR(p.x, c.screen.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.screen.y, 1e-4) << c.name;
        // The point just mapped is sent back in place, with the same rotation choice, and must
        // return to where it started.
        c.transform.InvXformCoords(p.x, p.y, LayerStackTransform::kDefaultScale, c.skipRotation);
        EXPECT_NEAR(p.x, c.from.x, 1e-4) << c.name << " back";
        EXPECT_NEAR(p.y, c.from.y, 1e-4) << c.name << " back";
    }
}

// Unequal scales and negative angles can be undone as well, as long as both directions agree on
// skipping the turn. The tolerance is wider than in the test before because the coordinates run
// into the thousands and are single precision.
TEST(LayerStackTransform, EveryMappingIsUndoneByItsInverse)
{
    const LayerStackTransform transforms[] = {
        transformOf(12.5f, -40, 3, 0.25f, 0),       transformOf(0, 0, 1, 1, 33.3f, 960, 640),
        transformOf(-200, 75, 1.5f, 1.5f, -120, 400, 300), transformOf(7, 7, 0.1f, 4, 270, -50, 20),
        transformOf(30, -2, 2, 2, 0, 15, -8),       // angle 0 with a centre: still inverted
    };
    const Point points[] = {{0, 0}, {1919, 1279}, {-333.25f, 88.5f}, {4000, -17}};
    for (const LayerStackTransform& t : transforms) {
        for (bool skip : {false, true}) {
            for (const Point& from : points) {
                Point p = from;
                t.XformCoords(p.x, p.y, LayerStackTransform::kDefaultScale, skip);
                t.InvXformCoords(p.x, p.y, LayerStackTransform::kDefaultScale, skip);
                EXPECT_NEAR(p.x, from.x, 1e-2) << "angle " << t.m_angle << " skip " << skip;
                EXPECT_NEAR(p.y, from.y, 1e-2) << "angle " << t.m_angle << " skip " << skip;
            }
        }
    }
}

TEST(LayerStackTransform, DerivedFieldsFollowTheScaleAndAngle)
{
    const LayerStackTransform flat = transformOf(0, 0, 0, 4, 0);
    EXPECT_EQ(flat.m_inverseScaleX, 0.0f) << "a scale of 0 has an inverse of 0";
    EXPECT_EQ(flat.m_inverseScaleY, 0.25f);
    float x = 123, y = 8;
    // An inverse scale of 0 sends any x to 0, so 123 is lost without a division by zero, while y
    // still maps normally: 8 * 0.25 = 2.
    flat.InvXformCoords(x, y, LayerStackTransform::kDefaultScale, false);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 2.0f);

    // The half turns are single precision, the radians double.
    const LayerStackTransform turned = transformOf(0, 0, 1, 1, 33.3f);
    // 33.3 degrees is 0.185 of a half turn, about 0.581 radians. The comparisons below are exact,
    // so the expression must round in the same places as the transform does; doing the division in
    // double could change the last bit.
    const double radians = double(33.3f / 360 * 2) * 3.14159265358979323846;
    EXPECT_EQ(turned.m_sine, float(std::sin(radians)));
    EXPECT_EQ(turned.m_cosine, float(std::cos(radians)));
    EXPECT_EQ(turned.m_inverseSine, float(std::sin(-radians)));
    // The cosine of an angle and of its negative are equal, so turning back needs just a new sine.
    EXPECT_EQ(turned.m_inverseCosine, turned.m_cosine);
}

// A stack of 100 x 80 on the fake host's 1920 x 1280 display.
class StackCoordinates : public StackTest
{
protected:
    void setView(const LayerStackTransform& t) { m_stack->SetTransform(t); }
};

TEST_F(StackCoordinates, LayersAddTheirOffsetAndAMissingLayerNone)
{
    a = add("A");
    layer(a)->SetOffset(3, 4);
    setView(transformOf(10, 20, 2, 2, 0));
    // The layer offset goes in before the scale: (5 + 3) * 2 - 10 = 6 and (5 + 4) * 2 - 20 = -2.
    // The selection mask at index 2 and the missing layer 7 add nothing, which leaves (0, -10),
    // the same as plain stack coordinates.
    struct Case { const char* name; int index; Point screen; };
    const Case cases[] = {
        {"the current layer", -2, {6, -2}},
        {"by index", 1, {6, -2}},
        {"the selection mask", 2, {0, -10}},
        {"no such layer", 7, {0, -10}},
    };
    for (const Case& c : cases) {
        Point p(5, 5);
        m_stack->CurrentLayerToScreenCoords(p.x, p.y, c.index);
        EXPECT_EQ(p, c.screen) << c.name;
        m_stack->ScreenToCurrentLayerCoords(p.x, p.y, c.index);
        EXPECT_EQ(p, Point(5, 5)) << c.name << " back";
    }
    Point p(5, 5);
    m_stack->LayerStackToScreenCoords(p.x, p.y);
    EXPECT_EQ(p, Point(0, -10));
    m_stack->ScreenToLayerStackCoords(p.x, p.y);
    EXPECT_EQ(p, Point(5, 5));
}

TEST_F(StackCoordinates, FrameBufferCoordinatesAreUnrotatedLessTheOrigin)
{
    std::vector<unsigned int> pixels(300 * 200);
    // The third argument is the origin of the buffer, the point that is subtracted below.
    m_stack->SetVirtualFrameBuffer(pixels.data(), {300, 200}, {40, 30}, {300, 200});
    // The 45 degrees must leave no trace in the result, which is (-40, -40) from scale, offset and
    // origin alone.
    setView(transformOf(10, 20, 2, 2, 45, 960, 640));
    Point p(5, 5);
    m_stack->LayerStackToVFBCoords(p.x, p.y);
    EXPECT_EQ(p, Point(2 * 5 - 10 - 40, 2 * 5 - 20 - 30));
}

TEST_F(StackCoordinates, BoundingBoxesRoundByAddingAHalfAndTruncating)
{
    // Adding a half and cutting toward zero is ordinary rounding for positive values but not for
    // negative ones: -1.6 + 0.5 = -1.1 becomes -1. Width and height are differences of rounded
    // corners, so the last box is 2 - (-1) = 3 wide, and a single point gives a box of size 0.
    struct Case { const char* name; qo::vector<Point> points; ilTile box; };
    const Case cases[] = {
        {"one point", {{2.4f, 2.6f}}, ilTile(2, 3, 0, 0, 0, 1)},
        {"-0.4 and -0.6 both go to 0", {{-0.4f, -0.6f}, {10.4f, 5.6f}}, ilTile(0, 0, 0, 10, 6, 1)},
        {"-1.6 goes to -1", {{-1.6f, 3}, {1.5f, 4.49f}}, ilTile(-1, 3, 0, 3, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerStack::GetBoundingBox(c.points), c.box) << c.name;
}

TEST_F(StackCoordinates, ScreenBoxesAreClippedToTheScreen)
{
    std::vector<unsigned int> pixels(300 * 200);
    m_stack->SetVirtualFrameBuffer(pixels.data(), 300, 200);
    setView(transformOf(10, 20, 2, 2, 0));
    // The box is scaled first and then cut to the 300 x 200 buffer. The second one spans -30 to 30
    // across and 180 to 240 down, of which 0 to 30 and 180 to 200 remain.
    struct Case { const char* name; ilTile tile; ilTile screen; };
    const Case cases[] = {
        {"inside", ilTile(20, 30, 0, 10, 10, 1), ilTile(30, 40, 0, 20, 20, 1)},
        {"partly outside", ilTile(-10, 100, 0, 30, 30, 1), ilTile(0, 180, 0, 30, 20, 1)},
    };
    for (const Case& c : cases) {
        ilTile tile = c.tile;
        EXPECT_EQ(m_stack->ConvertTileToScreenCoords(tile), c.screen) << c.name;
    }
    ilTile outside(500, 500, 0, 10, 10, 1);
    EXPECT_TRUE(m_stack->ConvertTileToScreenCoords(outside).isEmpty()) << "wholly outside";
    // The canvas ends at 100 * 2 - 10 = 190 and 80 * 2 - 20 = 140, and its negative part is cut
    // off.
    EXPECT_EQ(m_stack->GetCanvasScrnBounds(), ilTile(0, 0, 0, 190, 140, 1));

    // The origin reports the canvas corner before clipping, so it can be negative although the
    // returned tile starts at 0. It follows the rounding of the bounding boxes: -10 + 0.5 = -9.5
    // becomes -9.
    LayerStack::FloatPoint origin;
    EXPECT_EQ(m_stack->GetVisibleTile(origin), ilTile(0, 0, 0, 190, 140, 1));
    EXPECT_EQ(origin, Point(-9, -19)) << "-10 and -20 rounded toward zero";
}

// The clipper may start the outline at any corner: the boxes are compared.
TEST_F(StackCoordinates, TheClippingBoundaryIsTheShownCanvasOutline)
{
    std::vector<unsigned int> pixels(300 * 200);
    m_stack->SetVirtualFrameBuffer(pixels.data(), {300, 200}, {5, 5}, {300, 200});
    struct Case { const char* name; LayerStackTransform view; int points; float x0, y0, x1, y1; };
    // In the second case the canvas spans 250 to 350 and is cut at 301.5, slightly past the
    // buffer's width of 300; less the origin of 5 that is 296.5. In the third the turn puts the
    // canvas at -40 to 60 down the screen, so the part above 0 is cut. Turned back, that removes x
    // from -30 to 10, and less the origin the outline runs from 5 to 65.
    const Case cases[] = {
        {"identity: the canvas less the origin", LayerStackTransform(), 4, -5, -5, 95, 75},
        {"moved half off the screen", transformOf(-250, 0, 1, 1, 0), 4, 245, -5, 296.5f, 75},
        {"turned: clipped on screen, handed back unturned", transformOf(30, 0, 1, 1, 90, 50, 40), 4, 5, -5, 65, 75},
    };
    for (const Case& c : cases) {
        setView(c.view);
        qo::vector<Point> boundary;
        m_stack->GetLayerStackClippingBoundary(boundary);
        // The first point is read right after this, so an empty or unexpected outline has to end
        // the test here.
        ASSERT_EQ(boundary.size(), c.points) << c.name;
        float x0 = boundary[0].x, x1 = x0, y0 = boundary[0].y, y1 = y0;
        for (const Point& p : boundary) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        EXPECT_NEAR(x0, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(y0, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(x1, c.x1, 1e-3) << c.name;
        EXPECT_NEAR(y1, c.y1, 1e-3) << c.name;
    }
}

TEST_F(StackCoordinates, FrameBufferTilesAreFlaggedRowByRow)
{
    std::vector<unsigned int> pixels(300 * 200);
    m_stack->SetVirtualFrameBuffer(pixels.data(), 300, 200);
    // The six flags are two rows of three, starting at the top left. A polygon reaching beyond the
    // buffer sets all six and adds no more.
    struct Case { const char* name; qo::vector<Point> polygon; std::vector<bool> flags; };
    const Case cases[] = {
        {"top left only", {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, {true, false, false, false, false, false}},
        {"the bottom right corner", {{260, 150}, {290, 150}, {290, 190}}, {false, false, false, false, false, true}},
        {"everything", {{-5, -5}, {400, -5}, {400, 300}, {-5, 300}}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        qo::vector<bool> flags;
        m_stack->GetProxyImageTileVisibilities(c.polygon, flags);
        EXPECT_EQ(std::vector<bool>(flags.begin(), flags.end()), c.flags) << c.name;
    }
}

TEST_F(StackCoordinates, TheImagePlaneInTheCoordinatesOfALayer)
{
    a = add("A");
    layer(a)->SetOffset(3, -4);
    // Seen from a layer moved by (3, -4), the canvas lies the opposite way, at (-3, 4), with its
    // size unchanged. The selection mask has no offset, and an unknown handle gives a default
    // tile.
    EXPECT_EQ(m_stack->GetLayerStackBndInLayerCoord(a), ilTile(-3, 4, 0, 100, 80, 1));
    EXPECT_EQ(m_stack->GetLayerStackBndInLayerCoord(kCurrentLayerHandle), ilTile(-3, 4, 0, 100, 80, 1));
    EXPECT_EQ(m_stack->GetLayerStackBndInLayerCoord(m_stack->GetSelectionMaskLayer()->GetHandle()),
              ilTile(0, 0, 0, 100, 80, 1));
    EXPECT_EQ(m_stack->GetLayerStackBndInLayerCoord(LayerHandleOf(999999)), ilTile());
    // Starting from 7 shows that the call really writes both zeros.
    int x = 7, y = 7;
    m_stack->GetSelMaskOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// The stack offset moves into the layers' whole-pixel offsets, and no layer
// moves on screen.
TEST_F(StackCoordinates, NormalisingTheStackOffsetMovesItIntoTheLayers)
{
    a = add("A");
    g = addGroup("G");
    x = add("x", -2, g);
    layer(a)->SetOffset(2.7f, 1);
    layer(x)->SetOffset(-4, 6);
    const int dirty = m_stack->GetDirtyCount();
    m_stack->NormalizeLayerStackOffset();
    EXPECT_EQ(m_stack->GetDirtyCount(), dirty) << "no stack offset: nothing";

    // A goes from 2.7 to 7 and from 1 to -2, and x, inside the group, from -4 to 1 and from 6 to
    // 3, so children are reached as well as top-level layers.
    m_stack->SetLayerStackOffset(5, -3);
    Point before(10, 10);
    m_stack->CurrentLayerToScreenCoords(before.x, before.y, m_stack->GetLayerIndex(a, true));
    m_stack->NormalizeLayerStackOffset();
    // Preset to 1, so that the zeros below can be told from values left untouched.
    int sx = 1, sy = 1;
    m_stack->GetLayerStackOffset(sx, sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
    float fx = 0, fy = 0;
    layer(a)->GetOffset(fx, fy);
    EXPECT_EQ(fx, 7.0f) << "the fraction is dropped";
    EXPECT_EQ(fy, -2.0f);
    layer(x)->GetOffset(fx, fy);
    EXPECT_EQ(fx, 1.0f);
    EXPECT_EQ(fy, 3.0f);
    Point after(10, 10);
    m_stack->CurrentLayerToScreenCoords(after.x, after.y, m_stack->GetLayerIndex(a, true));
    // The match is exact even though A loses its 0.7, so that fraction had no effect on the
    // mapping before either.
    EXPECT_EQ(after, before);
    EXPECT_GT(m_stack->GetDirtyCount(), dirty);
}

// The cached runs below the current layer were composited at the old
// offsets: every run goes.
TEST_F(StackCoordinates, NormalisingTheStackOffsetDropsTheCachedRuns)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        add(name);
    m_stack->MakeBelow();
    // Without a cached run to begin with, the count of 0 at the end would prove nothing.
    ASSERT_GT(m_stack->GetBlendCache().GetEntryCount(), 0);
    m_stack->SetLayerStackOffset(5, -3);
    m_stack->NormalizeLayerStackOffset();
    EXPECT_EQ(m_stack->GetBlendCache().GetEntryCount(), 0);
}

} // namespace
