// An engine layer stack made through the program's host table: its viewer,
// the strokes composited into the viewer's canvas image, the redraws the
// engine asks for, the canvas image cache, the timed updates and the end of
// the viewer with the stack.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "ManualTimerClock.h"
#include "PaintManager.h"
#include "RecordingCanvasView.h"
#include "ReferenceBlender.h"
#include "StandInViewNeighbours.h"
#include "StrokeParameters.h"
#include "TpCocoaLayerStackView.h"
#include "TpEngineTimers.h"
#include "TpHostCallBacks.h"
#include "ViewerParms.h"
#include "agGeometry.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Reads one pixel through getSubTile3D, packed one byte per channel into 32 bits, so the caller
// needs an image of four 8-bit channels. The same read serves the layer's image and the flat
// canvas image, which lets the stroke test compare them directly.
std::uint32_t pixelOf(ilImage* image, int x, int y)
{
    std::uint32_t pixel = 0;
    image->getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

// Builds a fresh engine stack around a recording view for each test. The members are made before
// SetUp and outlive TearDown, so the engine lets go of its stacks while the canvas, the clock and
// the neighbours still exist.
class EngineStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ag_init();
        // The host table has to be handed over before a stack is made, since AddLayerStack gets
        // its viewer through it.
        PntCallBackInitialize();
        PaintCore.InitPaintManager();
        m_canvasImage = new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved);
        ViewerParms parms;
        parms.m_canvasImage = m_canvasImage;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        parms.m_viewWidth = kWidth;
        parms.m_viewHeight = kHeight;
        m_stack = PaintCore.AddLayerStack(parms);
        // A fatal failure here makes gtest skip the test body, so no test runs with the handle -1.
        ASSERT_GE(m_stack, 0);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        // As the canvas view sets up each canvas: updates go to the viewer.
        PaintCore.SetDisplayUpdate(m_stack, true, true);
    }

    void TearDown() override { PaintCore.ResetForTests(); }

    // Gives a borrowed pointer and takes no count, so it dangles once the last stack holding the
    // viewer is gone.
    TpCocoaLayerStackView* viewer() const
    {
        return static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_stack));
    }

    StandInViewNeighbours m_neighbours;
    ManualTimerClock m_clock;
    RecordingCanvasView m_canvas{kWidth, kHeight};
    qo::Reference<ilVQMemoryImg> m_canvasImage;
    int m_stack = -1;
};

TEST_F(EngineStackTest, TheStackGetsAViewerOfItsOwnThatCopiesShare)
{
    TpCocoaLayerStackView* view = viewer();
    ASSERT_TRUE(view);
    // The new stack's hold is the one count; the steps below raise it to 2 and then 3 without a
    // second viewer being made.
    EXPECT_EQ(view->ref_count(), 1);
    // The viewer's parameters name the viewer itself. That is why handing them to AddLayerStack
    // further down shares this viewer, while the parameters in SetUp, which named none, got a new
    // one.
    EXPECT_EQ(view->GetViewerParms().m_viewer, static_cast<void*>(view));
    EXPECT_EQ(view->viewerImage(), m_canvasImage.get());
    EXPECT_EQ(view->GetLayerStackHandle(), m_stack);
    EXPECT_EQ(PaintCore.GetViewerParms(m_stack), &view->GetViewerParms());

    // A snapshot leaves a copy of the stack in the slot; both hold the viewer.
    const int snapshot = PaintCore.MakeLayerStackSnapshot(m_stack);
    ASSERT_GE(snapshot, 0);
    EXPECT_EQ(PaintCore.GetViewer(m_stack), static_cast<void*>(view));
    EXPECT_EQ(PaintCore.GetViewer(snapshot), static_cast<void*>(view));
    EXPECT_EQ(view->ref_count(), 2);

    // Parameters that name the viewer give a stack that shares it.
    const int sharing = PaintCore.AddLayerStack(view->GetViewerParms());
    EXPECT_EQ(PaintCore.GetViewer(sharing), static_cast<void*>(view));
    EXPECT_EQ(view->ref_count(), 3);
}

TEST_F(EngineStackTest, AStrokeIsCompositedIntoTheCanvasImage)
{
    BrushParameters brush;
    brush.color = PaintColor(0, 0, 1, 1);
    brush.profile.type = BrushProfile::eCustom;
    brush.hardness = 1;
    // Equal minimum and maximum keep the radius at 5 and the opacity at 0.6 along the stroke. A
    // partial opacity makes the comparison exercise real blending and not just replacement.
    brush.minRadius = brush.maxRadius = 5;
    brush.minOpacity = brush.maxOpacity = 0.6f;
    PaintCore.SetBrushParameters(brush, true);
    StrokeParameters stroke;
    stroke.interpolationType = StrokeParameters::eInterpolateStraight;
    PaintCore.SetStrokeParameters(stroke);

    // Drops the damage recorded during setup, so that what is found after the stroke comes from
    // the stroke.
    m_canvas.m_damage.clear();
    PaintCore.BeginBrushStroke();
    // Steps of 2 are exact in float, so x = 50 is reached: 21 points along y = 24, the middle of
    // the canvas. With radius 5 the stroke covers roughly x 5 to 55 and stays inside 64 x 48.
    for (float x = 10; x <= 50; x += 2)
        PaintCore.AddStrokePoint(npc::DrawStampParams{x, 24, 5, 1, 1, 0, 1, 1}, false, false);
    PaintCore.EndBrushStroke();
    // Brings the canvas image up to date before its pixels are compared.
    PaintCore.ForceUpdate();

    // The damage reached the native view through the viewer, which draws
    // what the engine brings up to date in the canvas image.
    EXPECT_FALSE(m_canvas.m_damage.empty());
    ilVQMemoryImg* update = PaintCore.GetUpdateImage(m_stack, false);
    ASSERT_TRUE(update);
    // Equal data pointers show that the engine composites straight into the viewer's memory, so
    // reading m_canvasImage below reads the engine's own output.
    EXPECT_EQ(update->getData(), m_canvasImage->getData());

    ilImage* layer = PaintCore.GetCurrentLayerImage(m_stack);
    ASSERT_TRUE(layer);
    int painted = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t source = pixelOf(layer, x, y);
            painted += source != 0 ? 1 : 0;
            // The expected pixel is the layer's pixel blended over opaque white at full layer
            // opacity. Where the layer is empty this must leave white, so the pixels outside the
            // stroke are checked too.
            const std::uint32_t expected = ReferenceBlender::blendPixel(npc::eBlendNormal, source, 0xffffffffu, 1);
            const std::uint32_t shown = pixelOf(m_canvasImage.get(), x, y);
            for (int channel = 0; channel < 4; ++channel) {
                // Takes one byte out of each word: channel 1 of 0x00c08040 is (0x00c08040 >> 8) &
                // 0xff = 0x80. Signed ints keep s - e meaningful when it is negative, and a
                // difference of 2 is allowed for rounding.
                const int e = (expected >> (8 * channel)) & 0xff, s = (shown >> (8 * channel)) & 0xff;
                ASSERT_LE(std::abs(s - e), 2) << x << ", " << y << " channel " << channel;
            }
        }
    }
    // Without this the comparison would also pass for a stroke that painted nothing, as white
    // would equal white everywhere.
    EXPECT_GT(painted, 100);
}

TEST_F(EngineStackTest, CachingAndRestoringGiveTheCanvasImageBack)
{
    // Settles pending compositing before the pattern is written, since an update afterwards could
    // paint over it.
    PaintCore.UpdateImagePlaneBits(true, true, m_stack, true);
    std::uint8_t* pixels = m_canvasImage->getData();
    // Fills all 12288 bytes with a pattern that wraps at 256: i = 37 gives 259, stored as 3. As 7
    // is odd, all 256 byte values occur before the pattern repeats.
    for (int i = 0; i < kWidth * kHeight * 4; ++i)
        pixels[i] = std::uint8_t(i * 7);
    // A copy of its own, because the viewer swaps its canvas image below and the pixels pointer
    // must not be relied on after that.
    const std::vector<std::uint8_t> before(pixels, pixels + kWidth * kHeight * 4);

    TpCocoaLayerStackView* view = viewer();
    qo::Reference<ilSmartImage> cached = view->CacheCanvasImage();
    ASSERT_TRUE(cached);
    EXPECT_EQ(view->cachedCanvasImage(), cached.get());
    // While the pixels are cached the viewer keeps an image of 1 x 1 instead of none, so code that
    // asks for the viewer's image still gets one.
    ASSERT_TRUE(view->viewerImage());
    EXPECT_EQ(view->viewerImage()->getWidth(), 1);
    EXPECT_EQ(view->viewerImage()->getHeight(), 1);
    EXPECT_EQ(PaintCore.GetLayerStackImagePlane(m_stack)->getWidth(), 1) << "the engine was told";

    view->RestoreCanvasImage();
    EXPECT_EQ(view->cachedCanvasImage(), nullptr);
    ilVQMemoryImg* restored = view->viewerImage();
    ASSERT_TRUE(restored);
    // The size is asserted before the bytes are compared, as memcmp would read past the end of a
    // smaller image.
    ASSERT_EQ(restored->getWidth(), kWidth);
    ASSERT_EQ(restored->getHeight(), kHeight);
    EXPECT_EQ(std::memcmp(restored->getData(), before.data(), before.size()), 0);
    EXPECT_EQ(PaintCore.GetLayerStackImagePlane(m_stack)->getWidth(), kWidth);

    // Shrinking drops the cached pixels for good: the image stays 1 x 1, and a later restore
    // changes nothing.
    view->CacheCanvasImage();
    view->ShrinkCanvasImage();
    EXPECT_EQ(view->cachedCanvasImage(), nullptr);
    EXPECT_EQ(view->viewerImage()->getWidth(), 1);
    view->RestoreCanvasImage();
    EXPECT_EQ(view->viewerImage()->getWidth(), 1) << "nothing cached to restore";
}

TEST_F(EngineStackTest, TimedUpdatesRedrawOnTheEngineTimers)
{
    TpCocoaLayerStackView* view = viewer();
    PaintCore.HostCallBacks().m_beginTimerBasedUpdate(view, 17);
    const int id = view->timerBasedUpdateId();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(TpEngineTimers::theOne().running(id));

    // The update is due every 17 ms. After 10 ms nothing has been drawn; at 20 ms it has fired
    // once.
    m_canvas.m_damage.clear();
    m_clock.advance(0.010);
    EXPECT_TRUE(m_canvas.m_damage.empty());
    m_clock.advance(0.010);
    ASSERT_EQ(m_canvas.m_damage.size(), 1u);
    // The tile lies outside the 64 x 48 canvas, so it asks for a redraw without naming changed
    // pixels.
    EXPECT_EQ(m_canvas.m_damage[0].tile, ilTile(100, 100, 0, 1, 1, 1));
    EXPECT_TRUE(m_canvas.m_damage[0].now);

    // The update check fires due timers itself.
    m_clock.m_now += 0.020;
    EXPECT_TRUE(PaintCore.HostCallBacks().m_timeToUpdate(view));
    EXPECT_EQ(m_canvas.m_damage.size(), 2u);

    // A second begin replaces the running update.
    PaintCore.HostCallBacks().m_beginTimerBasedUpdate(view, 50);
    const int second = view->timerBasedUpdateId();
    EXPECT_EQ(second, id) << "the entry just stopped is taken again";
    EXPECT_TRUE(TpEngineTimers::theOne().running(second));
    PaintCore.HostCallBacks().m_endTimerBasedUpdate(view);
    EXPECT_EQ(view->timerBasedUpdateId(), 0);
    EXPECT_FALSE(TpEngineTimers::theOne().running(second));
}

TEST_F(EngineStackTest, DeletingTheStackEndsTheViewerAndItsTimers)
{
    TpCocoaLayerStackView* view = viewer();
    view->BeginTimerBasedUpdate(17);
    const int id = view->timerBasedUpdateId();
    ASSERT_TRUE(TpEngineTimers::theOne().running(id));
    // Taken while the viewer lives, so the count includes the reference held by its parameters.
    const int heldBefore = m_canvasImage->getRefCount();

    // The stack held the only count, so the viewer goes with it. From here on view must not be
    // used; the timer is looked up by its saved id.
    PaintCore.DeleteLayerStack(m_stack);
    EXPECT_FALSE(TpEngineTimers::theOne().running(id));
    EXPECT_EQ(m_canvasImage->getRefCount(), heldBefore - 1) << "the viewer's copy of the parameters is gone";
}

TEST_F(EngineStackTest, TheStackQuestionsAnswerForTheCurrentViewer)
{
    const PntCallBackTable& t = PaintCore.HostCallBacks();
    EXPECT_TRUE(t.m_verifyLSH(m_stack));
    EXPECT_FALSE(t.m_verifyLSH(m_stack + 1));
    EXPECT_FALSE(t.m_isBusy());

    // The frame buffer is made anew after a stack change.
    viewer()->GetViewerParms().m_vfbParms.setValid(true);
    t.m_notifyLayerStackChanged(true);
    EXPECT_FALSE(viewer()->GetViewerParms().m_vfbParms.m_valid);

    // Without a current stack there is no viewer to ask.
    PaintCore.DeleteLayerStack(-2);
    EXPECT_FALSE(t.m_verifyLSH(m_stack));
    // Nothing is expected afterwards: the test is that the notice returns when there is no current
    // viewer.
    t.m_notifyLayerStackChanged(true);
}

TEST_F(EngineStackTest, ScreenAnswersOfTheViewer)
{
    TpCocoaLayerStackView* view = viewer();
    EXPECT_EQ(view->viewerScreenBounds(), ilTile(0, 0, 0, kWidth, kHeight, 1));
    EXPECT_EQ(view->viewHeight(), kHeight);
    // Without a frame buffer image the size is 0 x 0; once one is set, its own size is the answer.
    EXPECT_EQ(view->GetVFBSize(), TpLSVBase::Size(0, 0));
    view->GetViewerParms().m_vfbParms.m_image = new ilVQMemoryImg(ilSize(30, 20, 1, 4), ilUChar, ilInterleaved);
    EXPECT_EQ(view->GetVFBSize(), TpLSVBase::Size(30, 20));

    // A forced update is drawn at once unless redraw is blocked.
    m_canvas.m_damage.clear();
    PaintCore.HostCallBacks().m_forceUpdate(view);
    view->blockRedraw(true);
    EXPECT_TRUE(view->isRedrawBlocked());
    PaintCore.HostCallBacks().m_forceUpdate(view);
    ASSERT_EQ(m_canvas.m_damage.size(), 2u);
    EXPECT_TRUE(m_canvas.m_damage[0].now);
    // Blocking does not drop a forced update. The request still reaches the native view, but with
    // now false.
    EXPECT_FALSE(m_canvas.m_damage[1].now);
    view->invalidateTile(ilTile(1, 2, 0, 3, 4, 1), false);
    EXPECT_EQ(m_canvas.m_damage.size(), 2u) << "an invalidation that is not for now draws nothing";
}

} // namespace
