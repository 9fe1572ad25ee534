/*
 * Checks how a LayerStack gets its image plane into a frame buffer, either one the caller supplies
 * or the shared LayerScreenBuffer. Most tests fill a layer, and often the plane too, then record
 * damage, call GetUpdateImage(true) and compare pixels with a pattern, a reference composite or a
 * separate scaled read. Damage stays recorded between updates until EndUpdate drops it, so where a
 * test places that call decides what the next update draws. The later tests cover the damage
 * records themselves, forced and timed updates, and the marching-ants timer, using the fake host's
 * log and clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CompositeTestSupport.h"
#include "LayerScreenBuffer.h"
#include "ReferenceComposite.h"
#include "StackTestSupport.h"
#include "ilVQMemoryImg.h"

namespace {

// Prefilled into frame buffers so that pixels an update never wrote can be recognised. Its top
// byte is 0xde, so it cannot equal an opaque pixel, whose top byte is 0xff.
constexpr std::uint32_t kPoison = 0xdeadbeefu;

// Builds a view transform without rotation. RegenMatrix comes after the four assignments so that
// the matrix is made from the new values and not from the defaults.
LayerStackTransform scaled(float scaleX, float scaleY, float offsetX = 0, float offsetY = 0)
{
    LayerStackTransform t;
    t.m_scaleX = scaleX;
    t.m_scaleY = scaleY;
    t.m_offsetX = offsetX;
    t.m_offsetY = offsetY;
    t.RegenMatrix();
    return t;
}

class Screen : public StackTest
{
protected:
    // The shared screen buffer outlives tests: each starts with one at the
    // fake host's display size.
    void SetUp() override
    {
        // The base set-up has to run first, because Renew sizes the shared buffer from the fake
        // host's display.
        StackTest::SetUp();
        LayerScreenBuffer::Renew();
    }

    // The image plane is the fake viewer's buffer, pixel (x, y) at x + y * width.
    std::vector<std::uint32_t>& plane(LayerStack* stack = nullptr)
    {
        // A null stack means the fixture's m_stack. Several tests point m_stack at another stack,
        // so call this again after such a change: a reference taken earlier still belongs to the
        // old stack's viewer.
        return host.viewer((stack ? stack : m_stack)->GetViewer())->pixels;
    }

    // An opaque pattern no filter leaves alone, in layer A and in the image
    // plane alike: what the plane shows whether it is recomposited or not.
    void paintPattern(int width, int height)
    {
        // This is a reference to the live plane, so the loop below paints the plane in place. The
        // width passed in must be the plane's own, since x and y are recovered from the running
        // index. Pixel (1, 2), for example, gets r = 37 + 22 = 59, g = 10 and b = 3 * 23 = 69,
        // which packs to 0xff450a3b.
        std::vector<std::uint32_t>& pixels = plane();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t x = std::uint32_t(i % size_t(width)), y = std::uint32_t(i / size_t(width));
            const std::uint32_t r = (x * 37 + y * 11) & 0xffu, g = (x * y * 5) & 0xffu, b = ((x ^ y) * 23) & 0xffu;
            pixels[i] = r | g << 8 | b << 16 | 0xff000000u;
        }
        // The layer is filled from the plane's own pixels, which is what keeps the two identical.
        // Layer A must have been added before this runs.
        layer(a)->GetImage()->setSubTile3D(0, 0, 0, width, height, 1, pixels.data(), 0, 0, 0, width, height, 1,
                                           nullptr);
    }
};

// Setting identical frame-buffer parameters must keep the existing image object, which is why the
// test compares pointers and not just sizes. Both forms of the setter are covered, then a real
// size change.
TEST_F(Screen, TheSameFrameBufferAgainChangesNothing)
{
    // Large enough for the biggest size used, so the later 200 x 100 setting can reuse the same
    // memory.
    std::vector<unsigned int> pixels(300 * 200);
    m_stack->SetVirtualFrameBuffer(pixels.data(), 300, 200);
    ilVQMemoryImg* first = m_stack->GetUpdateImage(true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getData(), reinterpret_cast<std::uint8_t*>(pixels.data()));
    EXPECT_EQ(first->getWidth(), 300);
    EXPECT_EQ(first->getHeight(), 200);
    m_stack->SetVirtualFrameBuffer(pixels.data(), 300, 200);
    EXPECT_EQ(m_stack->GetUpdateImage(true), first) << "three arguments";

    using Pair = LayerStack::IntPair;
    m_stack->SetVirtualFrameBuffer(pixels.data(), Pair(300, 200), Pair(4, 6), Pair(250, 150));
    ilVQMemoryImg* second = m_stack->GetUpdateImage(true);
    m_stack->SetVirtualFrameBuffer(pixels.data(), Pair(300, 200), Pair(4, 6), Pair(250, 150));
    EXPECT_EQ(m_stack->GetUpdateImage(true), second) << "four arguments";

    // Going back to the three-argument form also replaces the origin (4, 6) and extent (250, 150)
    // set above: the getter below reports origin (0, 0) and an extent equal to the size.
    m_stack->SetVirtualFrameBuffer(pixels.data(), 200, 100);
    ilVQMemoryImg* smaller = m_stack->GetUpdateImage(true);
    EXPECT_EQ(smaller->getWidth(), 200) << "a new size makes a new image";
    EXPECT_EQ(smaller->getHeight(), 100);

    unsigned int* given = nullptr;
    Pair size, origin, extent;
    m_stack->GetVirtualFrameBuffer(given, size, origin, extent);
    EXPECT_EQ(given, pixels.data());
    EXPECT_EQ(size, Pair(200, 100));
    EXPECT_EQ(origin, Pair(0, 0));
    EXPECT_EQ(extent, Pair(200, 100));
}

// With no pixels given, the stack draws into the shared screen buffer at the host's display size.
// This holds both for a stack that never had a frame buffer and for one that gives its own up.
TEST_F(Screen, WithoutPixelsTheFrameBufferIsTheDisplaySized)
{
    ilVQMemoryImg* shared = m_stack->GetUpdateImage(true);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->getWidth(), FakeHost::kDisplayWidth) << "slot 12";
    EXPECT_EQ(shared->getHeight(), FakeHost::kDisplayHeight);
    EXPECT_EQ(shared->getData(), reinterpret_cast<std::uint8_t*>(LayerScreenBuffer::Shared()->pixels()));

    using Pair = LayerStack::IntPair;
    std::vector<unsigned int> pixels(64 * 64);
    m_stack->SetVirtualFrameBuffer(pixels.data(), Pair(64, 64), Pair(3, 4), Pair(60, 50));
    host.setDisplaySize(640, 480);
    // The size (1, 1) passed with null pixels is not used: the image comes out at the new 640 x
    // 480 display size, and the getter reports size (0, 0). The origin and extent of (9, 9) are
    // dropped too, leaving the values from the call before.
    m_stack->SetVirtualFrameBuffer(nullptr, Pair(1, 1), Pair(9, 9), Pair(9, 9));
    ilVQMemoryImg* renewed = m_stack->GetUpdateImage(true);
    EXPECT_EQ(renewed->getWidth(), 640);
    EXPECT_EQ(renewed->getHeight(), 480);
    // The outputs start non-null and non-zero, so the null pointer and zero size expected below
    // can only come from the getter writing them.
    unsigned int* given = &pixels[0];
    Pair size(7, 7), origin, extent;
    m_stack->GetVirtualFrameBuffer(given, size, origin, extent);
    EXPECT_EQ(given, nullptr);
    EXPECT_EQ(size, Pair(0, 0));
    EXPECT_EQ(origin, Pair(3, 4)) << "the four-argument form keeps origin and extent";
    EXPECT_EQ(extent, Pair(60, 50));
    m_stack->SetVirtualFrameBuffer(nullptr, 0, 0);
    m_stack->GetVirtualFrameBuffer(given, size, origin, extent);
    EXPECT_EQ(origin, Pair(0, 0)) << "the three-argument form clears all";
}

// Fault: a stack whose frame buffer wrapped the shared screen buffer kept
// drawing into it after another stack had it freed and made anew at a new
// display size.  The sanitizer build catches a write into the freed buffer.
TEST_F(Screen, AStackDrawsIntoTheScreenBufferThatReplacedItsOwn)
{
    a = add("A");
    // The box ends at x = 99, y = 79, and the last two checks of this test probe that corner.
    fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 100, 80, 1), 0xff0000ffu);
    ilVQMemoryImg* before = m_stack->GetUpdateImage(true);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->getWidth(), FakeHost::kDisplayWidth);

    const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(50, 40));
    LayerStack* second = PaintCore.GetLayerStack(other);
    host.setDisplaySize(320, 200);
    // Null pixels on the second stack, after the display changed size, make the shared buffer
    // anew. The first stack is not told directly and still has an image made for the old buffer.
    second->SetVirtualFrameBuffer(nullptr, 0, 0);

    PaintCore.SetCurrentLayerStack(m_slot);
    // The plane gets the same colour as the layer, so the expected pixels are the same whether or
    // not the update recomposites the plane.
    std::fill(plane().begin(), plane().end(), 0xff0000ffu);
    m_stack->DamageRegion(ilTile(0, 0, 0, 100, 80, 1));
    ilVQMemoryImg* after = m_stack->GetUpdateImage(true);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getWidth(), 320);
    EXPECT_EQ(after->getHeight(), 200);
    EXPECT_EQ(after->getData(), reinterpret_cast<std::uint8_t*>(LayerScreenBuffer::Shared()->pixels()));
    // Rows are now 320 pixels apart, the new display width. (99, 79) is the last pixel of the box
    // and (100, 79) the first one past it, so a stale row length or a spill to the right would
    // show here.
    EXPECT_EQ(LayerScreenBuffer::Shared()->pixels()[99 + 79 * 320], 0xff0000ffu);
    EXPECT_EQ(LayerScreenBuffer::Shared()->pixels()[100 + 79 * 320], 0u);
}

// Fault: only SetVirtualFrameBuffer made the shared buffer anew; a display
// change seen by a recomposite must move every stack over to the new size.
TEST_F(Screen, ARecompositeMatchesTheScreenBufferToTheDisplay)
{
    a = add("A");
    fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 100, 80, 1), 0xff0000ffu);
    ASSERT_TRUE(m_stack->GetUpdateImage(true));
    const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(50, 40));
    LayerStack* second = PaintCore.GetLayerStack(other);
    second->AddLayer(colourImage(4).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false,
                     nullptr, true);
    // The second stack's layer is reached as its current layer, the one just added. Opaque green
    // tells its pixels from the first stack's opaque red once both share one buffer.
    fillBox(second->GetCurrentLayerObject()->GetImage(), ilTile(0, 0, 0, 50, 40, 1), 0xff00ff00u);
    ASSERT_TRUE(second->GetUpdateImage(true));
    // Kept only for comparing addresses. The object is replaced by the update below, so this
    // pointer must not be dereferenced after that.
    const LayerScreenBuffer* old = LayerScreenBuffer::Shared();

    host.setDisplaySize(320, 200);
    // No SetVirtualFrameBuffer call follows the size change, so the update itself has to notice
    // that the shared buffer no longer fits the display.
    m_stack->DamageRegion(ilTile(0, 0, 0, 100, 80, 1));
    ilVQMemoryImg* first = m_stack->GetUpdateImage(true);
    ASSERT_NE(LayerScreenBuffer::Shared(), old);
    EXPECT_EQ(LayerScreenBuffer::Shared()->width(), 320);
    EXPECT_EQ(LayerScreenBuffer::Shared()->height(), 200);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getData(), reinterpret_cast<std::uint8_t*>(LayerScreenBuffer::Shared()->pixels()))
        << "the update that made the buffer anew draws into it";
    EXPECT_EQ(LayerScreenBuffer::Shared()->pixels()[99 + 79 * 320], 0xff0000ffu);

    // The second stack last updated before the buffer was replaced, so its own next update has to
    // pick up the new one.
    second->DamageRegion(ilTile(0, 0, 0, 50, 40, 1));
    ilVQMemoryImg* moved = second->GetUpdateImage(true);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->getWidth(), 320);
    EXPECT_EQ(moved->getData(), reinterpret_cast<std::uint8_t*>(LayerScreenBuffer::Shared()->pixels()));
    EXPECT_EQ(LayerScreenBuffer::Shared()->pixels()[49 + 39 * 320], 0xff00ff00u);
    // (60, 39) lies outside the second stack's 50 x 40 box but inside the first stack's 100 x 80
    // one. Finding red there shows that the second update wrote its own damage and did not clear
    // the rest of the shared buffer.
    EXPECT_EQ(LayerScreenBuffer::Shared()->pixels()[60 + 39 * 320], 0xff0000ffu) << "the other stack's pixels";
    second->EndUpdate();
    m_stack->EndUpdate();
}

// A real stack shown in a frame buffer: every pixel against the reference
// compositor, placed by the frame-buffer origin and the view offset.
TEST_F(Screen, TheFrameBufferShowsTheReferenceComposite)
{
    constexpr int kWidth = 120, kHeight = 100;
    struct Case { const char* name; bool currentOnTop; bool inGroup; };
    const Case cases[] = {
        {"current below a Multiply layer", false, false},
        {"current Multiply layer on top", true, false},
        {"current in a Normal group", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty PaintCore, so the stack, the handles and the plane
        // reference all have to be fetched again below.
        PaintCore.ResetForTests();
        const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kWidth, kHeight));
        m_stack = PaintCore.GetLayerStack(slot);
        a = add("A");
        std::vector<std::uint32_t>& pixels = plane();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t x = std::uint32_t(i % kWidth), y = std::uint32_t(i / kWidth);
            // A smooth gradient whose channels stay within a byte: at the far corner (119, 99)
            // they are 238, 198 and 218.
            pixels[i] = (x * 2) | (y * 2) << 8 | ((x + y) & 0xffu) << 16 | 0xff000000u;
        }
        layer(a)->GetImage()->setSubTile3D(0, 0, 0, kWidth, kHeight, 1, pixels.data(), 0, 0, 0, kWidth, kHeight, 1,
                                           nullptr);
        if (c.inGroup) {
            g = addGroup("G");
            m_stack->GetLayerFromHandle(g)->SetLayerBlendMode(kPSDBlendNormal);
            m_stack->GetLayerFromHandle(g)->SetOpacity(0.75f);
        }
        b = add("B", -2, c.inGroup ? g : nullptr);
        // The box is partly transparent (alpha 0xc0) and, once offset by (30, 20), covers plane
        // pixels 30 to 89 across and 20 to 69 down. The gradient below therefore shows through it
        // and also around it.
        fillBox(layer(b)->GetImage(), ilTile(0, 0, 0, 60, 50, 1), 0xc0604020u);
        layer(b)->SetOffset(30, 20);
        layer(b)->SetLayerBlendMode(kPSDBlendMultiply);
        layer(b)->SetOpacity(0.5f);
        // The current layer is varied because the result must not depend on which layer is
        // current, nor on whether it sits in a group.
        m_stack->SetCurrentLayer(m_stack->GetLayerIndex(c.currentOnTop ? b : a, true), false, false, true);

        std::vector<unsigned int> frame(size_t(kWidth) * kHeight, kPoison);
        // The origin (2, 1) adds to the view offset (3, 2) set next, which gives the total shift
        // of (5, 3) used in the comparison.
        m_stack->SetVirtualFrameBuffer(frame.data(), {kWidth, kHeight}, {2, 1}, {kWidth, kHeight});
        m_stack->SetTransform(scaled(1, 1, 3, 2));
        m_stack->RedrawEntireCanvas(true, true);
        ASSERT_EQ(m_stack->GetUpdateImage(true)->getData(), reinterpret_cast<std::uint8_t*>(frame.data()));
        m_stack->EndUpdate();

        // The reference starts from opaque white, the backdrop under the bottom layer.
        std::vector<std::uint32_t> expected(size_t(kWidth) * kHeight, 0xffffffffu);
        referenceComposite(m_stack->GetFirstLayer(), expected, kWidth);
        // Plane pixel (x, y) lands at (x - 5, y - 3).
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The shift leaves the last five columns and the last three rows with no plane
                // pixel behind them. Those must still hold the poison exactly, so they get a
                // tolerance of 0, while blended pixels may differ by kBlendTolerance.
                const bool shown = x + 5 < kWidth && y + 3 < kHeight;
                const std::uint32_t want = shown ? expected[size_t(x + 5) + size_t(y + 3) * kWidth] : kPoison;
                ASSERT_TRUE(pixelNear(frame[size_t(x) + size_t(y) * kWidth], want, shown ? kBlendTolerance : 0))
                    << x << ", " << y;
            }
        }
    }
}

// The current layer's group is composited ahead of the display, also while
// the view moves and the image plane is left as it is.
TEST_F(Screen, TheCurrentGroupIsCompositedAheadOfTheDisplay)
{
    a = add("A");
    fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 100, 80, 1), 0xffffffffu);
    g = addGroup("G");
    LayerGroup* group = LayerGroup::As_LayerGroup(layer(g));
    group->SetLayerBlendMode(kPSDBlendNormal);
    x = add("x", -2, g);
    std::vector<unsigned int> frame(100 * 80, kPoison);
    m_stack->SetVirtualFrameBuffer(frame.data(), 100, 80);
    // A full redraw followed by EndUpdate settles the group and the plane, so the only work left
    // later is the box painted next.
    m_stack->RedrawEntireCanvas(true, true);
    m_stack->GetUpdateImage(true);
    m_stack->EndUpdate();

    fillBox(layer(x)->GetImage(), ilTile(10, 10, 0, 20, 20, 1), 0xff0000ffu);
    m_stack->DamageRegion(ilTile(10, 10, 0, 20, 20, 1));
    // During view interaction the update composites the group but leaves the plane alone.
    // EndUpdate is not called afterwards, so the damage is still recorded when the next update,
    // with interaction off, brings the plane up to date.
    PaintCore.SetViewInteraction(true);
    m_stack->GetUpdateImage(true);
    PaintCore.SetViewInteraction(false);
    EXPECT_EQ(pixelAt(group->GetImage(), 15, 15), 0xff0000ffu) << "the group composite";
    EXPECT_TRUE(group->DirtyTiles().isEmpty());
    EXPECT_FALSE(group->IsFullRecomposite());
    EXPECT_EQ(plane()[15 + 15 * 100], 0xffffffffu) << "the plane waits for the view to rest";

    m_stack->GetUpdateImage(true);
    m_stack->EndUpdate();
    EXPECT_EQ(plane()[15 + 15 * 100], 0xff0000ffu);
    EXPECT_EQ(frame[15 + 15 * 100], 0xff0000ffu);
    // (35, 15) is to the right of the box, which ends at x = 29, so it keeps the white of layer A.
    EXPECT_EQ(frame[35 + 15 * 100], 0xffffffffu);
}

// The message is compared in full, including the size and the newline, so rewording it breaks this
// test.
TEST_F(Screen, RebuildingTheImagePlaneSaysSo)
{
    testing::internal::CaptureStdout();
    m_stack->NotifyImagePlaneResize(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "imagePlane created (100, 80).\n");

    m_stack->SetViewerParms(FakeHost::viewerParms(64, 32));
    // Cleared after SetViewerParms so that the count below covers NotifyImagePlaneResize(true)
    // alone.
    host.clearLog();
    testing::internal::CaptureStdout();
    m_stack->NotifyImagePlaneResize(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "imagePlane created (64, 32).\n");
    EXPECT_EQ(*m_stack->GetCanvasBounds(), ilTile(0, 0, 0, 64, 32, 1));
    EXPECT_EQ(host.count("NotifyLayerStackChanged(1)"), 1);
}

// Only the damaged boxes reach the frame buffer; the rest of it keeps what it
// held.  The image plane holds what the layer composites to (an opaque layer
// over the whole canvas), so the test reads alike whether the plane is
// recomposited or not.
TEST_F(Screen, OnlyTheDamageIsScaledIntoTheFrameBuffer)
{
    const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(300, 300));
    m_stack = PaintCore.GetLayerStack(slot);
    a = add("A");
    fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 300, 300, 1), 0xff336699u);
    std::fill(plane().begin(), plane().end(), 0xff336699u);
    std::vector<unsigned int> pixels(300 * 300, kPoison);
    m_stack->SetVirtualFrameBuffer(pixels.data(), 300, 300);
    PaintCore.SetDisplayFilters(1, 1);
    // Drops the damage recorded while setting up. Without this the update could draw more than the
    // two boxes below and overwrite poison that the test expects to find.
    m_stack->EndUpdate();

    m_stack->DamageRegion(ilTile(120, 5, 0, 20, 10, 1));
    // This box goes in through the frame buffer's own damage record, the one above through the
    // canvas record. The view has no offset or scale here, so both appear at the coordinates
    // given.
    m_stack->DamageVFBRegion(ilTile(250, 250, 0, 4, 4, 1));
    ASSERT_EQ(m_stack->GetUpdateImage(true)->getData(), reinterpret_cast<std::uint8_t*>(pixels.data()));
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            // Both boxes are half-open: 120 to 139 by 5 to 14, and 250 to 253 in each direction.
            const bool damaged = (x >= 120 && x < 140 && y >= 5 && y < 15) || (x >= 250 && x < 254 && y >= 250 &&
                                                                               y < 254);
            ASSERT_EQ(pixels[size_t(x + y * 300)], damaged ? 0xff336699u : kPoison) << x << ", " << y;
        }
    }
}

// Damage across page edges is several tiles, one to a page covering what was
// damaged in it; each of their pixels shows, and only they, however the
// tiles are scaled into the frame buffer.
TEST_F(Screen, DamageAcrossPageEdgesShowsWholeAndAlone)
{
    struct Case { const char* name; std::vector<ilTile> boxes; };
    // Pages are 128 pixels on a side, so the first box, x 100 to 159 and y 110 to 149, is cut at
    // 128 in both directions. The L is there because its covering box within a page is larger than
    // the L itself.
    const Case cases[] = {
        {"a box across four pages", {ilTile(100, 110, 0, 60, 40, 1)}},
        {"an L across a page edge", {ilTile(100, 110, 0, 60, 10, 1), ilTile(100, 120, 0, 10, 30, 1)}},
        {"two boxes apart", {ilTile(120, 120, 0, 20, 20, 1), ilTile(250, 10, 0, 8, 8, 1)}},
    };
    constexpr int kSide = 300;
    const int offsetX = 7, offsetY = 3, originX = 2, originY = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        m_stack = PaintCore.GetLayerStack(PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide)));
        a = add("A");
        paintPattern(kSide, kSide);
        std::vector<unsigned int> frame(size_t(kSide) * kSide, kPoison);
        m_stack->SetVirtualFrameBuffer(frame.data(), {kSide, kSide}, {originX, originY}, {kSide, kSide});
        m_stack->SetTransform(scaled(1, 1, float(offsetX), float(offsetY)));
        // Forgets the damage from setting up the frame buffer and the transform, leaving just the
        // case's boxes.
        m_stack->EndUpdate();
        for (const ilTile& box : c.boxes)
            m_stack->DamageRegion(box);
        ASSERT_EQ(m_stack->GetUpdateImage(true)->getData(), reinterpret_cast<std::uint8_t*>(frame.data()));
        // Plane pixel (x, y) lands at (x - 9, y - 4).
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Goes from the frame pixel back to the plane pixel it shows, so offset and origin
                // are added: frame (0, 0) shows plane (9, 4).
                const int px = x + offsetX + originX, py = y + offsetY + originY;
                // The damage's covering box within the page of (px, py).
                const int pageX = px / 128 * 128, pageY = py / 128 * 128;
                // Starts as an inverted, empty box. If no damage touches this page it stays that
                // way, and the test for damaged below is false.
                int left = kSide, top = kSide, right = 0, bottom = 0;
                for (const ilTile& box : c.boxes) {
                    const int l = std::max(box.x, pageX), t = std::max(box.y, pageY);
                    const int r = std::min(box.x + box.nx, pageX + 128), b = std::min(box.y + box.ny, pageY + 128);
                    // Boxes that miss the page are skipped, as they would wrongly stretch the
                    // cover. For the L in page (0, 0) the parts are x 100 to 127, y 110 to 119 and
                    // x 100 to 109, y 120 to 127. Their cover is x 100 to 127, y 110 to 127, so
                    // (120, 125) counts as damaged though neither box contains it.
                    if (l < r && t < b) {
                        left = std::min(left, l);
                        top = std::min(top, t);
                        right = std::max(right, r);
                        bottom = std::max(bottom, b);
                    }
                }
                const bool damaged = px >= left && px < right && py >= top && py < bottom;
                // px and py can run past the plane, up to 308 and 303. The plane is read only for
                // damaged pixels, and these lie inside the case's boxes, so the index stays in
                // range.
                const std::uint32_t want = damaged ? plane()[size_t(px) + size_t(py) * kSide] : kPoison;
                ASSERT_EQ(frame[size_t(x) + size_t(y) * kSide], want) << x << ", " << y;
            }
        }
    }
}

// The view offset (10, 20) and the frame-buffer origin (5, 5) both move the image up and to the
// left, and they add up.
TEST_F(Screen, TheViewOffsetAndTheFrameBufferOriginPlaceTheImage)
{
    a = add("A");
    paintPattern(100, 80);
    std::vector<unsigned int> pixels(100 * 100, kPoison);
    m_stack->SetVirtualFrameBuffer(pixels.data(), {100, 100}, {5, 5}, {100, 100});
    m_stack->SetTransform(scaled(1, 1, 10, 20));
    m_stack->DamageRegion(ilTile(0, 0, 0, 100, 80, 1));
    m_stack->GetUpdateImage(true);
    // Image-plane pixel (x, y) lands at (x - 15, y - 25).
    EXPECT_EQ(pixels[size_t(30 - 15 + (40 - 25) * 100)], plane()[size_t(30 + 40 * 100)]);
    EXPECT_EQ(pixels[size_t(99 - 15 + (79 - 25) * 100)], plane()[size_t(99 + 79 * 100)]);
    // The canvas's last pixel, (99, 79), lands at (84, 54), so (85, 55) is the first one
    // diagonally past it and must stay unwritten.
    EXPECT_EQ(pixels[size_t(85 + 55 * 100)], kPoison) << "past the canvas";
}

// The display filters as the scaled read takes them: bicubic shown bilinear,
// nearest when a scale is 0 or the filter is overridden.
TEST_F(Screen, TheScreenImageFollowsTheFilterRules)
{
    const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 64));
    m_stack = PaintCore.GetLayerStack(slot);
    a = add("A");
    paintPattern(64, 64);
    std::vector<unsigned int> pixels(256 * 256);
    m_stack->SetVirtualFrameBuffer(pixels.data(), 256, 256);

    // What a read of the plane with the given modes writes.
    auto expectedRead = [&](int minify, int magnify, float sx, float sy, const float* scale, const float* offset) {
        // Reads from a copy of the plane, so the filter, colour and scale settings made here do
        // not disturb the stack's own image.
        qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(ilSize(64, 64, 1, 4), ilUChar, ilInterleaved));
        std::memcpy(copy->getData(), plane().data(), plane().size() * 4);
        copy->SetFilterModes(minify, magnify);
        copy->SetRGBAScaleAndOffset(scale[0], scale[1], scale[2], scale[3], offset[0], offset[1], offset[2],
                                    offset[3]);
        copy->SetScaleAndRotation(sx, sy, 0, 0, 0);
        // Prefilled with the same poison as the frame buffer under test, so that pixels neither
        // read writes compare equal too.
        std::vector<unsigned int> out(256 * 256, kPoison);
        copy->getScaleTile(0, 0, 64, 64, out.data(), 256, 256);
        return out;
    };
    const float identity[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 0};
    // A guard on the test itself: if nearest and bilinear gave the same output for this pattern,
    // the cases below could not tell a wrong filter from the right one.
    ASSERT_NE(expectedRead(1, 1, 2, 2, identity, none), expectedRead(0, 0, 2, 2, identity, none))
        << "the pattern tells the filters apart";

    // Mind the order: the filters asked for are listed magnify first, as SetDisplayFilters takes
    // them, but the expected ones minify first, as expectedRead takes them. The case asking for
    // magnify 1 and minify 0 therefore expects 0, 1.
    struct Case {
        const char* name;
        int magnify, minify;
        bool overridden;
        float sx, sy;
        int expectedMinify, expectedMagnify;
    };
    const Case cases[] = {
        {"bilinear, enlarged", 1, 1, false, 2, 2, 1, 1},
        {"bicubic is shown bilinear", 2, 2, false, 2.5f, 2.5f, 1, 1},
        {"bicubic reduced, bilinear", 2, 2, false, 0.5f, 0.5f, 1, 1},
        {"nearest asked", 0, 0, false, 2, 2, 0, 0},
        {"the magnify filter when enlarging", 1, 0, false, 2, 2, 0, 1},
        {"overridden: nearest", 1, 1, true, 2, 2, 0, 0},
        {"a scale of 0: nearest", 1, 1, false, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        PaintCore.SetDisplayFilters(c.magnify, c.minify);
        PaintCore.OverrideDisplayFilter(c.overridden);
        m_stack->SetTransform(scaled(c.sx, c.sy));
        // Wiped for each case, so pixels drawn at a larger scale by the case before cannot remain
        // and spoil the comparison.
        std::fill(pixels.begin(), pixels.end(), kPoison);
        m_stack->DamageRegion(ilTile(0, 0, 0, 64, 64, 1));
        m_stack->GetUpdateImage(true);
        EXPECT_TRUE(pixels == expectedRead(c.expectedMinify, c.expectedMagnify, c.sx, c.sy, identity, none))
            << c.name;
    }

    // The host's per-channel display scale and offset reach the read.
    PaintCore.OverrideDisplayFilter(false);
    PaintCore.SetDisplayFilters(1, 1);
    m_stack->SetTransform(scaled(2, 2));
    // Halves the first channel and adds a quarter to the second, so swapping the two arrays or the
    // channel order would change the result.
    const float scale[4] = {0.5f, 1, 1, 1}, offset[4] = {0, 0.25f, 0, 0};
    host.setImageScaleAndOffset(scale, offset);
    std::fill(pixels.begin(), pixels.end(), kPoison);
    m_stack->DamageRegion(ilTile(0, 0, 0, 64, 64, 1));
    m_stack->GetUpdateImage(true);
    EXPECT_TRUE(pixels == expectedRead(1, 1, 2, 2, scale, offset));
    // Shows that the scale and offset do alter the output; otherwise the match above would hold
    // even if they never reached the read.
    EXPECT_FALSE(pixels == expectedRead(1, 1, 2, 2, identity, none));
}

// Passing false returns the image plane itself and not a scaled screen image.
TEST_F(Screen, TheImagePlaneWithoutDamageIsLeftAlone)
{
    a = add("A");
    paintPattern(100, 80);
    // A copy by value. Binding a reference here would compare the plane with itself.
    const std::vector<std::uint32_t> before = plane();
    EXPECT_EQ(m_stack->GetUpdateImage(false), m_stack->GetImagePlane());
    EXPECT_EQ(plane(), before);
}

// Follows the separate damage records, for the canvas, its tiles and the frame buffer, through
// clipping, merging and clearing.
TEST_F(Screen, DamageRecords)
{
    const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(0, 0));
    LayerStack* planeless = PaintCore.GetLayerStack(slot);
    ASSERT_EQ(planeless->GetImagePlane(), nullptr);
    // The depth position 3 and depth 9 come back as 0 and 1: the region is always stored as one
    // flat slice, with or without a plane to clip against.
    planeless->SetUpdateRegion(ilTile(-5, -5, 3, 500, 500, 9));
    EXPECT_EQ(*planeless->GetUpdateRegion(), ilTile(-5, -5, 0, 500, 500, 1)) << "no image plane: unclipped";
    m_stack->SetUpdateRegion(ilTile(-5, -5, 3, 500, 500, 9));
    EXPECT_EQ(*m_stack->GetUpdateRegion(), ilTile(0, 0, 0, 100, 80, 1)) << "clipped to the canvas";

    a = add("A");
    layer(a)->SetOffset(1, 1);
    m_stack->EndUpdate();
    m_stack->DamageUnClippedRegionOfLayer(ilTile(2, 2, 0, 4, 4, 1), layer(a));
    // The layer's offset (1, 1) moves the boxes to (3, 3) and (91, 71), each 4 x 4. Their union
    // runs from 3 to 95 across and from 3 to 75 down, hence 92 x 72.
    m_stack->DamageUnClippedRegionOfLayer(ilTile(90, 70, 0, 4, 4, 1), layer(a));
    ilPageTileManager damage = m_stack->GetUpdateRegions();
    // The tiles are brought up to date before they are read. The whole 100 x 80 canvas fits in a
    // single 128-pixel page, so one tile is expected.
    damage.forceSyncPagsAndTiles();
    ASSERT_EQ(damage.getTiles().size(), 1u);
    EXPECT_EQ(damage.getTiles()[0], ilTile(3, 3, 0, 92, 72, 1)) << "the whole box spanning both";

    m_stack->DamageVFBRegion(ilTile(0, 0, 0, 2, 2, 1));
    m_stack->DamageVFBRegion(ilTile(10, 10, 0, 2, 2, 1));
    EXPECT_EQ(*m_stack->GetUpdateVFBRegion(), ilTile(0, 0, 0, 12, 12, 1));
    m_stack->SetBrushPreviewRegion(ilTile(200, 200, 0, 8, 8, 1));
    m_stack->DamageBrushPreviewRegion();
    m_stack->BeginUpdate();
    EXPECT_TRUE(m_stack->InUpdate());
    m_stack->EndUpdate();
    EXPECT_FALSE(m_stack->InUpdate());
    EXPECT_TRUE(m_stack->GetUpdateRegions().isEmpty());
    // EndUpdate leaves an empty region whose depth is still 1, unlike the all-zero tile a forced
    // update leaves in the next test.
    EXPECT_EQ(*m_stack->GetUpdateVFBRegion(), ilTile(0, 0, 0, 0, 0, 1));
    // With a null layer there is no offset to apply, so the box is recorded where it was given.
    m_stack->DamageUnClippedRegionOfLayer(ilTile(50, 50, 0, 1, 1, 1), nullptr);
    damage = m_stack->GetUpdateRegions();
    damage.forceSyncPagsAndTiles();
    EXPECT_EQ(damage.getTiles()[0], ilTile(50, 50, 0, 1, 1, 1)) << "EndUpdate forgot the earlier boxes";
}

// Steps ForceUpdate through the SetDisplayUpdate flags. With (true, true) the call goes to the
// host unless the host is busy; with (false, true) the frame-buffer damage is cleared; with
// (false, false) it is kept.
TEST_F(Screen, ForcedUpdatesGoToTheHostWhileDeferred)
{
    m_stack->SetDisplayUpdate(true, true);
    host.setBusy(true);
    host.clearLog();
    m_stack->ForceUpdate();
    EXPECT_EQ(host.count("ForceUpdate()"), 0) << "busy: nothing";
    host.setBusy(false);
    m_stack->ForceUpdate();
    EXPECT_EQ(host.count("ForceUpdate()"), 1);

    m_stack->SetDisplayUpdate(false, true);
    m_stack->SetUpdateRegion(ilTile(1, 1, 0, 5, 5, 1));
    m_stack->DamageVFBRegion(ilTile(1, 1, 0, 5, 5, 1));
    m_stack->ForceUpdate();
    EXPECT_EQ(*m_stack->GetUpdateVFBRegion(), ilTile()) << "all zero, the depth too";
    m_stack->SetDisplayUpdate(false, false);
    m_stack->DamageVFBRegion(ilTile(1, 1, 0, 5, 5, 1));
    m_stack->ForceUpdate();
    EXPECT_EQ(*m_stack->GetUpdateVFBRegion(), ilTile(1, 1, 0, 5, 5, 1)) << "kept";
}

// Each CheckTimerBasedUpdate asks the host afresh and returns its answer, so the log holds
// TimeToUpdate twice. The log is compared whole, so an extra host call or a changed order fails as
// well.
TEST_F(Screen, TimedUpdatesAskTheHost)
{
    host.clearLog();
    m_stack->BeginTimerBasedUpdate(17);
    EXPECT_FALSE(m_stack->CheckTimerBasedUpdate());
    host.setTimeToUpdate(true);
    EXPECT_TRUE(m_stack->CheckTimerBasedUpdate());
    m_stack->EndTimerBasedUpdate();
    EXPECT_EQ(host.log(), (std::vector<std::string>{"BeginTimerBasedUpdate(17)", "TimeToUpdate()", "TimeToUpdate()",
                                                    "EndTimerBasedUpdate()"}));
}

// The timer function starts a timer only while the draw style calls for one, and each firing
// decides again whether to go on.
TEST_F(Screen, TheMarchingAntsTimerFollowsTheDrawStyle)
{
    // A null stack must be tolerated.
    MarchingAntsTimerFunc(nullptr);
    MarchingAntsTimerFunc(m_stack);
    EXPECT_EQ(m_stack->GetMarchingAntsTimer(), 0) << "style 0, the tinted overlay: no timer";

    m_stack->SetSelectionMaskDrawStyle(1);
    MarchingAntsTimerFunc(m_stack);
    const int id = m_stack->GetMarchingAntsTimer();
    ASSERT_GT(id, 0);
    EXPECT_EQ(host.timerInterval(id), 100);
    host.clearLog();
    // At an interval of 100, the timer fires at 100 and 200 within these 250 units, and the next
    // firing is due at 300.
    host.advance(250);
    EXPECT_EQ(host.count("Fire(" + std::to_string(id) + ")"), 2);
    EXPECT_TRUE(host.timerRunning(m_stack->GetMarchingAntsTimer())) << "restarted each time it fires";

    m_stack->SetSelectionMaskDrawStyle(0);
    // Changing the style does not need to stop the timer at once. Moving from 250 to 350 passes
    // the firing due at 300, which finds style 0 and lets the timer end.
    host.advance(100);
    EXPECT_EQ(m_stack->GetMarchingAntsTimer(), 0);
    EXPECT_EQ(host.runningTimerCount(), 0) << "not restarted after it fired";

    // A copy takes the source's timer away; a dying stack stops its own.
    m_stack->SetSelectionMaskDrawStyle(1);
    MarchingAntsTimerFunc(m_stack);
    {
        const qo::Reference<LayerStack> copy(new LayerStack(m_stack));
        EXPECT_EQ(m_stack->GetMarchingAntsTimer(), 0);
        EXPECT_EQ(copy->GetMarchingAntsTimer(), 0);
        copy->SetSelectionMaskDrawStyle(1);
        MarchingAntsTimerFunc(copy.get());
        // Exactly one timer runs: the source's was stopped by the copying, and this one belongs to
        // the copy. Leaving the scope releases the copy, which has to stop it.
        EXPECT_EQ(host.runningTimerCount(), 1);
    }
    EXPECT_EQ(host.runningTimerCount(), 0);
}

} // namespace
