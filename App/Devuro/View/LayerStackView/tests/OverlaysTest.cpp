/*
 * Checks the overlay list and interface images of a viewer through the redraws it causes. Each
 * test drives a TpCocoaLayerStackView whose native view is a RecordingCanvasView, so a redraw
 * request ends up as a tile and a now flag in m_damage instead of on a screen. Tests clear
 * m_damage before a step whose requests they count. The test of the turned canvas also sets up an
 * engine stack, since the turn comes from the current document's transform.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "FakeHost.h"
#include "PaintManager.h"
#include "RecordingCanvasView.h"
#include "StandInViewNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "ViewerParms.h"
#include "qoReference.h"

namespace {

using Offset = TpLSVBase::Offset;

// Makes an image of four interleaved byte channels, so one 32-bit value fills a whole pixel.
qo::Reference<ilVQMemoryImg> imageOf(int width, int height, std::uint32_t pixel)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    image->fillTile3D(0, 0, 0, width, height, 1, &pixel, nullptr, nullptr);
    return image;
}

std::uint32_t pixelOf(ilVQMemoryImg* image, int x, int y)
{
    std::uint32_t pixel = 0;
    // Four bytes a pixel and rows without padding: pixel (2, 1) of an image 3 wide starts at byte
    // 4 * (2 + 1 * 3) = 20.
    std::memcpy(&pixel, image->getData() + 4 * (x + y * image->getWidth()), 4);
    return pixel;
}

// A viewer over a recording native view, outside any engine stack.
class OverlaysTest : public ::testing::Test
{
protected:
    // The view is built from the canvas's address, so the canvas has to be declared, and thereby
    // constructed, before it.
    OverlaysTest() : canvas(800, 600), view(makeView()) {}

    qo::Reference<TpCocoaLayerStackView> makeView()
    {
        ViewerParms parms;
        // The cast picks the TpNativeCanvasView base of the recording view, the type under which a
        // canvas view puts itself into the parameters.
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&canvas);
        return qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
    }

    StandInViewNeighbours neighbours;
    RecordingCanvasView canvas;
    // Declared last, so this reference is released before the canvas its parameters point to is
    // destroyed.
    qo::Reference<TpCocoaLayerStackView> view;
};

// Covers how z values are handed out, and that changing one re-sorts the list.
TEST_F(OverlaysTest, OverlaysTakeAscendingZFromTheSmallestInt)
{
    qo::Reference<ilVQMemoryImg> a = imageOf(4, 4, 0xffffffffu), b = imageOf(4, 4, 0xffffffffu);
    void* first = view->addManipOverlay(a.get(), Offset(0, 0), false, 1.0f, false);
    void* second = view->addManipOverlay(b.get(), Offset(0, 0), false, 1.0f, false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(view->overlayInfo(first)->m_z, INT_MIN);
    EXPECT_EQ(view->overlayInfo(second)->m_z, INT_MIN + 1);
    EXPECT_EQ(view->addManipOverlay(nullptr, Offset(0, 0), false, 1.0f, false), nullptr);

    // A raised z re-sorts the list; the next overlay goes above it.
    EXPECT_TRUE(view->setManipOverlayZPosition(first, 5, false));
    // The z is already 5, so there is nothing to change and the answer is false.
    EXPECT_FALSE(view->setManipOverlayZPosition(first, 5, false));
    ilVQMemoryImg* listed = nullptr;
    Offset offset;
    ilTile bounds;
    float opacity = 0;
    int z = 0;
    // The second overlay, at INT_MIN + 1, now comes first, and the raised one has moved to index
    // 1.
    ASSERT_TRUE(view->getManipOverlay(1, listed, offset, bounds, opacity, z));
    EXPECT_EQ(listed, a.get());
    // Two overlays are listed, so index 2 is just past the end.
    EXPECT_FALSE(view->getManipOverlay(2, listed, offset, bounds, opacity, z));
    // The image of the second overlay is used again: one image may back several overlays, each
    // with its own handle. The highest z is 5, so this one gets 6.
    void* third = view->addManipOverlay(b.get(), Offset(0, 0), false, 1.0f, false);
    EXPECT_EQ(view->overlayInfo(third)->m_z, 6);
}

// Runs one image through the opacity ranges: not drawn, drawn from a scaled copy, and drawn as it
// is.
TEST_F(OverlaysTest, OpacityDecidesWhatIsDrawn)
{
    const std::uint32_t opaqueGrey = 0xffc8c8c8u; // 200 in every colour, alpha 255
    qo::Reference<ilVQMemoryImg> image = imageOf(3, 2, opaqueGrey);
    struct Case
    {
        const char* name;
        float opacity;
        int scaleByte; // -1: not drawn; 255: the image itself
    };
    // The scale byte is opacity * 225 + 30 with the fraction cut off: 0.5 gives 142.5 and so 142,
    // 0.99 gives 252.75 and so 252. At 30/255 it is 56, while 0.1 lies below that limit.
    const Case cases[] = {
        {"below the least drawn", 0.1f, -1},
        {"just at the least drawn", 30.0f / 255.0f, 56},
        {"half", 0.5f, 142},
        {"almost full", 0.99f, 252},
        {"full", 1.0f, 255},
    };
    for (const Case& c : cases) {
        void* handle = view->addManipOverlay(image.get(), Offset(0, 0), false, c.opacity, false);
        const TpLSVBase::OverlayInfo* overlay = view->overlayInfo(handle);
        ASSERT_TRUE(overlay) << c.name;
        EXPECT_FLOAT_EQ(overlay->m_opacity, c.opacity) << c.name;
        ilVQMemoryImg* drawn = overlay->drawnImage();
        if (c.scaleByte < 0) {
            EXPECT_EQ(drawn, nullptr) << c.name;
        } else if (c.scaleByte == 255) {
            EXPECT_EQ(drawn, image.get()) << c.name;
        } else {
            ASSERT_NE(drawn, nullptr) << c.name;
            // A scaled copy is expected here, not the caller's image.
            ASSERT_NE(drawn, image.get()) << c.name;
            const std::uint32_t pixel = pixelOf(drawn, 2, 1);
            for (int channel = 0; channel < 4; ++channel) {
                const int original = (opaqueGrey >> (8 * channel)) & 0xff;
                // For the half case a grey of 200 becomes 200 * 142 / 255, about 111.4; the
                // tolerance of 1 leaves room for the blender's rounding. Alpha is scaled like the
                // colours.
                const double expected = original * c.scaleByte / 255.0;
                EXPECT_NEAR(int((pixel >> (8 * channel)) & 0xff), expected, 1.0) << c.name << " channel " << channel;
            }
            // Fading must leave the source alone, which the later cases also rely on as they share
            // it.
            EXPECT_EQ(pixelOf(image.get(), 2, 1), opaqueGrey) << c.name;
        }
        // Removal by handle clears the variable, checked next.
        view->removeManipOverlay(handle, false, false);
        EXPECT_EQ(handle, nullptr) << c.name;
    }
}

// Separates the two effects of the redraw flag: it forces an equal value through, and it decides
// whether the native view is asked at all.
TEST_F(OverlaysTest, AnUnchangedValueWithoutRedrawDoesNothing)
{
    qo::Reference<ilVQMemoryImg> image = imageOf(10, 10, 0xffffffffu);
    void* handle = view->addManipOverlay(image.get(), Offset(5, 5), true, 0.5f, true);
    ASSERT_EQ(canvas.m_damage.size(), 1u);
    // Adding damages the plain bounds; the margin of 2 pixels belongs to moves only.
    EXPECT_EQ(canvas.m_damage[0].tile, ilTile(5, 5, 0, 10, 10, 1));
    canvas.m_damage.clear();

    EXPECT_FALSE(view->setManipOverlayOffset(handle, Offset(5, 5), false));
    EXPECT_FALSE(view->setManipOverlayOpacity(handle, 0.5f, false));
    EXPECT_TRUE(canvas.m_damage.empty());

    // With redraw an equal value is still applied and redrawn.
    EXPECT_TRUE(view->setManipOverlayOffset(handle, Offset(5, 5), true));
    EXPECT_EQ(canvas.m_damage.size(), 1u);
    // A change without redraw is made but not drawn.
    canvas.m_damage.clear();
    // The offset differs, so the call succeeds even without redraw, but the viewer passes nothing
    // on to the native view. This also exercises the lookup by image.
    EXPECT_TRUE(view->setManipOverlayOffset(image.get(), Offset(9, 9), false));
    EXPECT_TRUE(canvas.m_damage.empty());
    Offset offset;
    ilTile bounds;
    float opacity = 0;
    int z = 0;
    ASSERT_TRUE(view->getManipOverlayInformation(image.get(), offset, bounds, opacity, z));
    EXPECT_EQ(offset, Offset(9, 9));
    // The bounds follow the new offset although nothing was redrawn.
    EXPECT_EQ(bounds, ilTile(9, 9, 0, 10, 10, 1));
}

// The canvas is not turned here, so the damaged box can be given exactly.
TEST_F(OverlaysTest, AMoveDamagesBothPlacesGrownByTwo)
{
    qo::Reference<ilVQMemoryImg> image = imageOf(20, 10, 0xffffffffu);
    void* handle = view->addManipOverlay(image.get(), Offset(100, 50), false, 1.0f, false);
    ASSERT_TRUE(view->setManipOverlayOffset(handle, Offset(110, 50), true));
    ASSERT_EQ(canvas.m_damage.size(), 1u);
    // The two places span x 100 to 130 and y 50 to 60. Two pixels on each side make that (98, 48)
    // with 34 x 14.
    EXPECT_EQ(canvas.m_damage[0].tile, ilTile(98, 48, 0, 34, 14, 1));
    EXPECT_TRUE(canvas.m_damage[0].now);

    // While redraw is blocked the view draws the area at its next display.
    view->blockRedraw(true);
    // Blocking does not drop the request: it is still recorded, only with now turned off.
    ASSERT_TRUE(view->setManipOverlayOffset(handle, Offset(120, 50), true));
    ASSERT_EQ(canvas.m_damage.size(), 2u);
    EXPECT_FALSE(canvas.m_damage[1].now);
}

// The corners of a box, turned by degrees about (cx, cy), counter-clockwise
// with y up.
std::vector<std::pair<double, double>> turnedCorners(const ilTile& box, double degrees, double cx, double cy)
{
    // Worked out in doubles and apart from getEnclosingTile, so the test does not compare that
    // code with itself.
    const double r = degrees * M_PI / 180.0;
    std::vector<std::pair<double, double>> corners;
    for (double x : {double(box.x), double(box.x + box.nx)}) {
        for (double y : {double(box.y), double(box.y + box.ny)}) {
            const double dx = x - cx, dy = y - cy;
            // The corner is taken relative to the centre, turned, and moved back.
            corners.push_back({cx + dx * std::cos(r) - dy * std::sin(r), cy + dx * std::sin(r) + dy * std::cos(r)});
        }
    }
    return corners;
}

// Repeats the move of the previous test with the canvas turned by 30 degrees, and checks that the
// damage holds the turned box without being much larger.
TEST_F(OverlaysTest, AMoveOnATurnedCanvasDamagesTheTurnedBox)
{
    FakeHost host;
    const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(400, 300));
    LayerStackTransform turned;
    turned.m_angle = 30;
    turned.m_centreX = 200;
    turned.m_centreY = 150;
    turned.RegenMatrix();
    PaintCore.SetLayerStackTransform(turned, stack);
    // The move reads the transform of the stack named here as the current document's, not of the
    // one the viewer was made with.
    neighbours.m_documentStack = stack;

    qo::Reference<ilVQMemoryImg> image = imageOf(20, 10, 0xffffffffu);
    void* handle = view->addManipOverlay(image.get(), Offset(100, 50), false, 1.0f, false);
    ASSERT_TRUE(view->setManipOverlayOffset(handle, Offset(110, 50), true));
    ASSERT_EQ(canvas.m_damage.size(), 1u);
    const ilTile& damaged = canvas.m_damage[0].tile;

    // Both places, grown by 2, turned with the canvas about its centre, lie
    // inside the damage, which is no more than a pixel or two larger.
    const ilTile grown(98, 48, 0, 34, 14, 1);
    // Starts beyond any corner of this test, so the first corner replaces all four.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& corner : turnedCorners(grown, 30, 200, 150)) {
        EXPECT_GE(corner.first, damaged.x);
        EXPECT_LE(corner.first, damaged.x + damaged.nx);
        EXPECT_GE(corner.second, damaged.y);
        EXPECT_LE(corner.second, damaged.y + damaged.ny);
        minX = std::min(minX, corner.first);
        maxX = std::max(maxX, corner.first);
        minY = std::min(minY, corner.second);
        maxY = std::max(maxY, corner.second);
    }
    // Rounding down on the left and up on the right adds less than a pixel each, and
    // getEnclosingTile adds one more, so the width stays within 3 of the exact one.
    EXPECT_LE(damaged.nx, maxX - minX + 3);
    EXPECT_LE(damaged.ny, maxY - minY + 3);

    // Without redraw the same offset answers false and damages nothing.
    canvas.m_damage.clear();
    EXPECT_FALSE(view->setManipOverlayOffset(handle, Offset(110, 50), false));
    EXPECT_TRUE(canvas.m_damage.empty());
    // The stack was added to the shared PaintCore, so it is cleared before other tests use it.
    PaintCore.ResetForTests();
}

// Follows a single overlay through a swap, an override and its removal, then shows that its old
// handle no longer works.
TEST_F(OverlaysTest, SwapsOverridesAndRemovals)
{
    qo::Reference<ilVQMemoryImg> small = imageOf(4, 4, 0xffffffffu), large = imageOf(8, 6, 0xffffffffu);
    void* handle = view->addManipOverlay(small.get(), Offset(10, 10), false, 0.5f, false);

    // A null image is refused, and the overlay keeps the small one.
    EXPECT_FALSE(view->swapManipOverlayImages(handle, nullptr, true));
    ASSERT_TRUE(view->swapManipOverlayImages(small.get(), large.get(), true));
    // The union of 4 x 4 and 8 x 6 at the same offset is the larger box.
    EXPECT_EQ(canvas.m_damage.back().tile, ilTile(10, 10, 0, 8, 6, 1));
    // Until the opacity is set again the new image is drawn at full strength.
    EXPECT_EQ(view->overlayInfo(handle)->drawnImage(), large.get());
    // The lookup goes by the image now held, so the swapped-out one is no longer known.
    EXPECT_FALSE(view->isAManipOverlay(small.get()));
    EXPECT_TRUE(view->isAManipOverlay(large.get()));
    EXPECT_FALSE(view->isAManipOverlay(nullptr));

    ASSERT_TRUE(view->setManipOverlayOverrideBounds(handle, ilTile(0, 0, 0, 50, 40, 1), true));
    // The override encloses the image's box, so the union of the two is the override itself.
    EXPECT_EQ(canvas.m_damage.back().tile, ilTile(0, 0, 0, 50, 40, 1));
    ilVQMemoryImg* found = nullptr;
    Offset offset;
    ilTile bounds;
    float opacity = 0;
    int z = 0;
    ASSERT_TRUE(view->getManipOverlayInformation(handle, &found, offset, bounds, opacity, z));
    EXPECT_EQ(found, large.get());
    // The offset (10, 10) is not added to override bounds.
    EXPECT_EQ(bounds, ilTile(0, 0, 0, 50, 40, 1));

    canvas.m_damage.clear();
    EXPECT_TRUE(view->removeManipOverlay(large.get(), true, true));
    ASSERT_EQ(canvas.m_damage.size(), 1u);
    // Removal damages the override too, not the 8 x 6 of the image.
    EXPECT_EQ(canvas.m_damage[0].tile, ilTile(0, 0, 0, 50, 40, 1));
    EXPECT_FALSE(view->removeManipOverlay(large.get(), true, true));
    // Removing by image left the handle variable set, so it now names an overlay that is gone. A
    // failed removal must leave the caller's variable untouched, which the copy lets the test
    // compare.
    void* stale = handle;
    EXPECT_FALSE(view->removeManipOverlay(stale, true, true));
    EXPECT_EQ(stale, handle);
    EXPECT_FALSE(view->setManipOverlayOpacity(handle, 1.0f, true));
    EXPECT_EQ(view->overlayCount(), 0);
}

// Names two of three overlays, and expects them to trade z values while the third stays between
// them.
TEST_F(OverlaysTest, ReorderingHandsTheZValuesOutByRank)
{
    // All three overlays share this image, so later checks tell them apart by offset.
    qo::Reference<ilVQMemoryImg> image = imageOf(4, 4, 0xffffffffu);
    void* a = view->addManipOverlay(image.get(), Offset(0, 0), false, 1.0f, false);
    void* b = view->addManipOverlay(image.get(), Offset(10, 0), false, 1.0f, false);
    void* c = view->addManipOverlay(image.get(), Offset(20, 0), false, 1.0f, false);
    // These are INT_MIN and INT_MIN + 2; b holds the value between them.
    const int za = view->overlayInfo(a)->m_z, zc = view->overlayInfo(c)->m_z;

    // c first, then a; b is not named and keeps its place.
    qo::vector<TpOverlayOrder> order;
    order.push_back({a, 7});
    order.push_back({c, 2});
    // The null handle has the lowest rank but finds no overlay, so it must not use up a z value.
    order.push_back({nullptr, 1});
    view->adjustOverlayZOrders(order);
    EXPECT_EQ(view->overlayInfo(c)->m_z, za);
    EXPECT_EQ(view->overlayInfo(a)->m_z, zc);
    ASSERT_FALSE(canvas.m_damage.empty());
    // The area runs from a at x 0 to the right edge of c at x 24, across b as well.
    EXPECT_EQ(canvas.m_damage.back().tile, ilTile(0, 0, 0, 24, 4, 1));
    EXPECT_TRUE(canvas.m_damage.back().now);
    ilVQMemoryImg* listed = nullptr;
    Offset offset;
    ilTile bounds;
    float opacity = 0;
    int z = 0;
    ASSERT_TRUE(view->getManipOverlay(0, listed, offset, bounds, opacity, z));
    // The offset (20, 0) shows that c is now the lowest in the list.
    EXPECT_EQ(offset, Offset(20, 0));

    // The same order again changes nothing and redraws nothing.
    canvas.m_damage.clear();
    // c already holds the lower value and a the higher, so no z differs and the call returns
    // before any redraw.
    view->adjustOverlayZOrders(order);
    EXPECT_TRUE(canvas.m_damage.empty());
    EXPECT_EQ(view->overlayInfo(b)->m_z, INT_MIN + 1);
}

// Compares the setters that redraw with those that only store.
TEST_F(OverlaysTest, TheFreeOverlayAndTheCoordinatesFlagRedrawAtOnce)
{
    qo::Reference<ilVQMemoryImg> image = imageOf(6, 5, 0xffffffffu);
    view->setUIOverlay(image.get(), Offset(30, 40));
    // There was no earlier image, and the request for its empty area is made without now, so only
    // the new area reaches the view.
    ASSERT_EQ(canvas.m_damage.size(), 1u);
    EXPECT_EQ(canvas.m_damage[0].tile, ilTile(30, 40, 0, 6, 5, 1));
    EXPECT_EQ(view->uiOverlay(), image.get());

    canvas.m_damage.clear();
    view->showCoordsOverlay(true);
    // The second call changes nothing and must not add a redraw, hence the single entry expected
    // below.
    view->showCoordsOverlay(true);
    ASSERT_EQ(canvas.m_damage.size(), 1u);
    // The whole view, whose size comes from the recording canvas of 800 x 600.
    EXPECT_EQ(canvas.m_damage[0].tile, ilTile(0, 0, 0, 800, 600, 1));

    // Pucks and pads are kept without a redraw.
    canvas.m_damage.clear();
    view->SetPuckImg(image.get());
    view->SetPuckPosition(3, 4);
    view->SetColorPadImage(image.get());
    EXPECT_TRUE(canvas.m_damage.empty());
    EXPECT_EQ(view->puckImage(), image.get());
    EXPECT_EQ(view->puckPosition(), Offset(3, 4));
}

// A new document's viewer takes the controls of the one shown before: the
// overlays keep their handles, places and z order among its own.
TEST_F(OverlaysTest, TheNextViewerTakesTheControls)
{
    qo::Reference<ilVQMemoryImg> pad = imageOf(4, 4, 0xffffffffu), ring = imageOf(6, 5, 0xffffffffu),
                                 own = imageOf(2, 2, 0xffffffffu);
    void* handle = view->addManipOverlay(pad.get(), Offset(7, 8), false, 0.5f, false);
    view->setUIOverlay(ring.get(), Offset(30, 40));
    view->SetPuckImg(pad.get());
    view->SetPuckPosition(3, 4);
    view->SetColorPadImage(pad.get());
    // Both viewers draw to the same recording canvas, so m_damage collects the requests of either.
    qo::Reference<TpCocoaLayerStackView> next = makeView();
    void* below = next->addManipOverlay(own.get(), Offset(0, 0), false, 1.0f, false);
    // The first overlay of an empty list has this z already; the call spells out that it lies
    // below the one handed over.
    next->setManipOverlayZPosition(below, INT_MIN, false);
    // The value 3 puts the overlay above the receiver's own, which decides the order checked after
    // the handover.
    view->setManipOverlayZPosition(handle, 3, false);

    canvas.m_damage.clear();
    view->handOverControlsTo(*next);
    // The former viewer must hold none of the controls any more.
    EXPECT_EQ(view->overlayCount(), 0);
    EXPECT_FALSE(view->isAManipOverlay(pad.get()));
    EXPECT_EQ(view->uiOverlay(), nullptr);
    EXPECT_EQ(view->puckImage(), nullptr);
    EXPECT_EQ(view->colorPadImage(), nullptr);

    ASSERT_EQ(next->overlayCount(), 2);
    EXPECT_EQ(next->overlayAt(0)->m_image.get(), own.get());
    // The handle made by the first viewer finds the same record in the second, now at the top of
    // its list.
    EXPECT_EQ(next->overlayInfo(handle), next->overlayAt(1));
    EXPECT_EQ(next->overlayInfo(handle)->m_offset, Offset(7, 8));
    // The opacity comes along unchanged with the record.
    EXPECT_EQ(next->overlayInfo(handle)->m_opacity, 0.5f);
    EXPECT_EQ(next->uiOverlay(), ring.get());
    EXPECT_EQ(next->uiOverlayPosition(), Offset(30, 40));
    EXPECT_EQ(next->puckImage(), pad.get());
    EXPECT_EQ(next->puckPosition(), Offset(3, 4));
    EXPECT_EQ(next->colorPadImage(), pad.get());
    // The free overlay is redrawn in its new viewer.
    ASSERT_FALSE(canvas.m_damage.empty());
    // The move of the manipulation overlays asks for no redraw; this entry comes from setting the
    // free overlay in the receiver.
    EXPECT_EQ(canvas.m_damage.back().tile, ilTile(30, 40, 0, 6, 5, 1));

    // Handing over to itself keeps everything.
    next->handOverControlsTo(*next);
    // The list would be emptied if the handover did not return early for the same viewer.
    EXPECT_EQ(next->overlayCount(), 2);
    EXPECT_EQ(next->uiOverlay(), ring.get());
}

} // namespace
