#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "FakeUndoCallback.h"
#include "LayerImages.h"
#include "LayerScreenBuffer.h"
#include "PaintUndoList.h"
#include "Smooth2D.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"
#include "StampRenderer.h"
#include "StrokeParameters.h"
#include "qoVector.h"

namespace {

// A canvas of 100 x 80 with one layer holding an opaque box at (10, 10) of
// 20 x 20, a white square in its middle.
class BrushTest : public StackTest
{
protected:
    // Two packed pixels within tolerance in every channel.
    static void expectNear(std::uint32_t got, std::uint32_t expected, int tolerance, const char* what)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            const int g = int(got >> shift & 0xffu), e = int(expected >> shift & 0xffu);
            EXPECT_NEAR(g, e, tolerance) << what << ", channel at bit " << shift;
        }
    }

    void SetUp() override
    {
        LayerScreenBuffer::Renew();
        StackTest::SetUp();
        a = add("A");
        ilImage* image = layer(a)->GetImage();
        fillBox(image, ilTile(10, 10, 0, 20, 20, 1), 0xff402010u);
        fillBox(image, ilTile(16, 16, 0, 8, 8, 1), 0xffffffffu);
        host.clearLog();
    }

    ilSmartImage* processed() const { return m_stack->GetProcessedLayerImage(); }

    // The busy cursor goes off as often as it goes on.
    void expectBusyCursorBalanced(int times)
    {
        EXPECT_EQ(host.count("BusyCursor(1)"), times);
        EXPECT_EQ(host.count("BusyCursor(0)"), times);
    }

    static npc::DrawStampParams sample(float x, float y, float radius)
    {
        npc::DrawStampParams p;
        p.x = x;
        p.y = y;
        p.radius = radius;
        p.flow = 1;
        p.strokeOpacity = 1;
        p.stretch = 1;
        p.squish = 1;
        return p;
    }
};

// The blur spreads the layer by the kernel's half width; the sharpen keeps to
// the layer's bounds.
TEST_F(BrushTest, TheProcessedImageCoversTheBoundsAndTheBlurMargin)
{
    struct Case
    {
        const char* name;
        bool blur;
        float radius;
        ilTile expected;
    };
    const Case cases[] = {
        {"blur of half width 3", true, 3, ilTile(7, 7, 0, 26, 26, 1)},
        {"blur of half width 5", true, 5.9f, ilTile(5, 5, 0, 30, 30, 1)},
        {"sharpen of half width 3", false, 3, ilTile(10, 10, 0, 20, 20, 1)},
        {"sharpen of half width 1", false, 1.5f, ilTile(10, 10, 0, 20, 20, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.SetBlurBrush(false, true);
        PaintCore.SetSharpenBrush(false, true);
        host.clearLog();
        if (c.blur) {
            PaintCore.SetBlurRadius(c.radius);
            PaintCore.SetBlurBrush(true, true);
        } else {
            PaintCore.SetSharpenRadius(c.radius);
            PaintCore.SetSharpenBrush(true, true);
        }
        ASSERT_TRUE(processed());
        EXPECT_EQ(processed()->getBounds(), c.expected);
        expectBusyCursorBalanced(1);
        // The layer itself is left alone.
        EXPECT_EQ(LayerImages::bounds(layer(a)->GetImage()), ilTile(10, 10, 0, 20, 20, 1));
    }
}

TEST_F(BrushTest, BlurSoftensAndSharpenSteepensTheEdges)
{
    PaintCore.SetBlurBrush(true, true);
    ASSERT_TRUE(processed());
    const std::uint32_t outside = pixelAt(processed(), 8, 20);
    const std::uint32_t inside = pixelAt(processed(), 11, 20);
    EXPECT_GT(outside >> 24, 0u) << "alpha bleeds out of the box";
    EXPECT_LT(inside >> 24, 255u) << "and in at its edge";
    EXPECT_EQ(pixelAt(processed(), 5, 5), 0u) << "beyond the margin nothing";

    PaintCore.SetSharpenBrush(true, true);
    EXPECT_FALSE(PaintCore.IsBlurBrush());
    ASSERT_TRUE(processed());
    // Beside the white square the dark box gets darker, away from it not.
    const std::uint32_t nearWhite = pixelAt(processed(), 15, 20);
    EXPECT_LT(nearWhite & 0xffu, 0x10u);
    expectNear(pixelAt(processed(), 12, 12), 0xff402010u, 1, "away from the white square");
    EXPECT_EQ(pixelAt(processed(), 9, 20), 0u) << "nothing beyond the bounds";
}

// The mode flags, the stack's enabled flags and what each setter rebuilds.
TEST_F(BrushTest, BlurAndSharpenModes)
{
    // Turning blur on builds the copy once; on again changes nothing.
    PaintCore.SetBlurBrush(true, true);
    ilSmartImage* first = processed();
    ASSERT_TRUE(first);
    PaintCore.SetBlurBrush(true, true);
    EXPECT_EQ(processed(), first);
    expectBusyCursorBalanced(1);

    // The same radius changes nothing, a new one rebuilds (each build shows
    // the busy cursor once).
    PaintCore.SetBlurRadius(3);
    expectBusyCursorBalanced(1);
    PaintCore.SetBlurRadius(2);
    EXPECT_TRUE(processed());
    EXPECT_TRUE(PaintCore.IsBlurBrush());
    EXPECT_EQ(PaintCore.GetBlurRadius(), 2.f);
    expectBusyCursorBalanced(2);
    // Sharpen settings leave the blur copy alone.
    PaintCore.SetSharpness(7);
    PaintCore.SetSharpenRadius(2.5f);
    expectBusyCursorBalanced(2);
    EXPECT_FALSE(PaintCore.IsSharpenBrush());

    // Sharpen on takes blur off; a new sharpness rebuilds.
    PaintCore.SetSharpenBrush(true, true);
    EXPECT_TRUE(PaintCore.IsSharpenBrush());
    EXPECT_FALSE(PaintCore.IsBlurBrush());
    ASSERT_TRUE(processed());
    expectBusyCursorBalanced(3);
    PaintCore.SetSharpness(8);
    PaintCore.SetSharpenRadius(2.5f);
    expectBusyCursorBalanced(4);
    PaintCore.SetSharpenRadius(2);
    expectBusyCursorBalanced(5);
    EXPECT_TRUE(PaintCore.IsSharpenBrush());

    // A stack that does not let the blur work: the sharpen brush goes, no copy.
    host.clearLog();
    PaintCore.SetBlurEnabled(-2, false);
    PaintCore.SetBlurBrush(true, true);
    EXPECT_TRUE(PaintCore.IsBlurBrush());
    EXPECT_FALSE(PaintCore.IsSharpenBrush());
    EXPECT_FALSE(processed());
    expectBusyCursorBalanced(0);
    PaintCore.SetBlurEnabled(-2, true);
    PaintCore.SetSharpenEnabled(m_slot, false);
    EXPECT_TRUE(m_stack->IsBlurEnabled());
    EXPECT_FALSE(m_stack->IsSharpenEnabled());
    PaintCore.SetBlurEnabled(77, false);

    // Off drops the copy; off again while off changes nothing.
    PaintCore.SetBlurBrush(true, true);
    ASSERT_TRUE(processed());
    PaintCore.SetBlurBrush(false, true);
    EXPECT_FALSE(PaintCore.IsBlurBrush());
    EXPECT_FALSE(processed());
    PaintCore.SetSharpenBrush(false, true);
    EXPECT_FALSE(PaintCore.IsSharpenBrush());
}

// Without a current layer, a smart colour image or content nothing is built,
// and the busy cursor never stays on.
TEST_F(BrushTest, NothingToProcess)
{
    // An empty layer keeps the stack's previous copy.
    PaintCore.SetBlurBrush(true, true);
    ilSmartImage* before = processed();
    ASSERT_TRUE(before);
    add("empty");
    host.clearLog();
    PaintCore.CreateProcessedLayerImage();
    EXPECT_EQ(processed(), before);
    expectBusyCursorBalanced(1);

    // No stack at all.
    PaintCore.DeleteLayerStack(-2);
    host.clearLog();
    PaintCore.CreateProcessedLayerImage();
    PaintCore.SetBlurBrush(false, true);
    PaintCore.SetSharpenBrush(true, true);
    PaintCore.SetSharpenRadius(4);
    expectBusyCursorBalanced(0);
}

// Operations that change the current stack give the brush the new stack's
// layer: the old copy goes, one of the new stack is built.
TEST_F(BrushTest, ChangingTheCurrentStackRebuildsTheCopy)
{
    PaintCore.SetBlurBrush(true, true);
    ASSERT_TRUE(processed());
    const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(50, 50));
    LayerStack* second = PaintCore.GetLayerStack(other);
    EXPECT_FALSE(m_stack->GetProcessedLayerImage()) << "taken from the stack left";
    EXPECT_TRUE(PaintCore.IsBlurBrush());
    EXPECT_FALSE(second->GetProcessedLayerImage()) << "the new stack has no layer yet";

    PaintCore.SetCurrentLayerStack(m_slot);
    EXPECT_TRUE(m_stack->GetProcessedLayerImage());
    EXPECT_TRUE(PaintCore.IsBlurBrush());
}

TEST_F(BrushTest, PointSmoother)
{
    using Point = ilXYobj<ilXYstruct<float>, float>;
    qo::vector<Point> smoothed;
    smoothed.push_back(Point(1, 1));
    EXPECT_EQ(PaintCore.SmoothPoints(Point(5, 5), smoothed), 0) << "before any reset";
    EXPECT_EQ(smoothed.size(), 0);

    // The smoother hands out what a smoother of its own settings gives.
    const Point path[] = {{0, 0}, {10, 0}, {20, 5}, {30, 20}, {30, 40}, {25, 45}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        PaintCore.ResetPointSmoother();
        qo::Reference<Smooth2D> reference(new Smooth2D(0.9f, 0.921f, 6));
        for (const Point& p : path) {
            reference->add_point(p);
            std::vector<Point> expected;
            Point next;
            while (reference->interpolate(next))
                expected.push_back(next);
            ASSERT_EQ(PaintCore.SmoothPoints(p, smoothed), int(expected.size()));
            ASSERT_EQ(smoothed.size(), int(expected.size()));
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(smoothed[int(i)].x, expected[i].x);
                EXPECT_EQ(smoothed[int(i)].y, expected[i].y);
            }
        }
    }
}

// A stamp source reaches the stamp renderer that strokes and the preview
// share, until it is cleaned.
TEST_F(BrushTest, TheStampSourceGoesToTheSharedStampRenderer)
{
    qo::Reference<ilSmartImage> source = colourImage();
    PaintCore.SetStampSourceImage(qo::Reference<ilImage>(source.get()), -2);
    EXPECT_EQ(PaintCore.GetStampRenderer()->getCustomColorImage().get(), source.get());
    PaintCore.CleanStampSourceImage(-2);
    EXPECT_FALSE(PaintCore.GetStampRenderer()->getCustomColorImage());
    PaintCore.SetStampSourceImage(qo::Reference<ilImage>(source.get()), 5);
    PaintCore.SetStampSourceImage(nullptr, -2);
    EXPECT_FALSE(PaintCore.GetStampRenderer()->getCustomColorImage()) << "none clears it";
}

// A preview puts a pending thumbnail refresh off to 1030 ms after it and
// starts none of its own.
TEST_F(BrushTest, APreviewPostponesThePendingThumbnailRefresh)
{
    PaintCore.BrushPreviewPoint(sample(20, 20, 4), true);
    EXPECT_EQ(host.runningTimerCount(), 0) << "no refresh pending, none started";

    PaintCore.StartThumbnailUpdateTimer();
    host.advance(2000);
    host.clearLog();
    PaintCore.BrushPreviewPoint(sample(20, 20, 4), true);
    EXPECT_EQ(host.entries("St"), (std::vector<std::string>{"StopTimer(1)", "StartTimer(1030)=1"}));
    host.advance(1029);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 0);
    host.advance(1);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 1);
    EXPECT_EQ(host.runningTimerCount(), 0);
}

// The preview is shown from the layer's sub-image: the layer's own pixels
// never change, whatever the brush, and clearing takes the preview away.
TEST_F(BrushTest, APreviewLeavesTheLayerAsItWas)
{
    const StackFingerprint before = fingerprintOf(*m_stack);
    Layer* current = layer(a);
    PaintCore.BrushPreviewPoint(sample(50, 40, 6), false);
    EXPECT_FALSE(PaintCore.InBrushPreview());
    EXPECT_EQ(fingerprintOf(*m_stack), before);
    ASSERT_TRUE(current->getSubColorImage()) << "the sub-image stays";
    EXPECT_EQ(host.count("ForceUpdate()"), 0) << "composited here, not handed to the host";

    PaintCore.BrushPreviewPoint(sample(20, 20, 6), true);
    EXPECT_FALSE(current->getSubColorImage()) << "cleared afterwards";
    EXPECT_EQ(fingerprintOf(*m_stack), before);

    PaintCore.BrushPreviewPoint(sample(30, 30, 6), false);
    PaintCore.ClearBrushPreview(true, true);
    EXPECT_FALSE(current->getSubColorImage());
    EXPECT_FALSE(current->getSubMaskImage());
    EXPECT_EQ(fingerprintOf(*m_stack), before);
}

// Without a current stack the preview does nothing and clearing forces no
// update.
TEST_F(BrushTest, NoCurrentStackNoPreview)
{
    PaintCore.DeleteLayerStack(-2);
    host.clearLog();
    PaintCore.BrushPreviewPoint(sample(20, 20, 4), false);
    PaintCore.ClearBrushPreview(true, true);
    EXPECT_FALSE(PaintCore.InBrushPreview());
    EXPECT_TRUE(host.entries("ForceUpdate").empty());
    EXPECT_TRUE(host.entries("StartTimer").empty());
}

// ---- with the stroke engine: brushes set, strokes drawn ------------------------------

BrushParameters roundBrush(float minRadius, float maxRadius, PaintColor colour = PaintColor(1, 0, 0, 1))
{
    BrushParameters b;
    b.color = colour;
    b.profile.type = BrushProfile::eCustom;
    b.hardness = 1;
    b.minRadius = minRadius;
    b.maxRadius = maxRadius;
    b.minOpacity = 0.2f;
    b.maxOpacity = 1;
    return b;
}

StrokeParameters strokeOf(int interpolation)
{
    StrokeParameters s;
    s.interpolationType = interpolation;
    return s;
}

using Style = StrokeParameters::EStampBlendStyle;

class BrushStrokes : public BrushTest
{
protected:
    void SetUp() override
    {
        BrushTest::SetUp();
        PaintCore.InitPaintManager();
        m_stack->EndUpdate();
        PaintCore.SetBrushParameters(roundBrush(4, 4), true);
        PaintCore.SetStrokeParameters(strokeOf(StrokeParameters::eInterpolateStraight));
        host.clearLog();
    }

    void TearDown() override
    {
        undo.list().FlushUndoDatabase();
        BrushTest::TearDown();
    }

    StackFingerprint live() { return fingerprintOf(*PaintCore.GetLayerStack(m_slot)); }

    void stroke(const std::vector<npc::DrawStampParams>& samples)
    {
        PaintCore.BeginBrushStroke();
        for (const npc::DrawStampParams& s : samples)
            PaintCore.AddStrokePoint(s, false, false);
        PaintCore.EndBrushStroke();
    }

    // Undoing the last record gives before back bit for bit, redoing after.
    void expectUndoRestores(const StackFingerprint& before, const StackFingerprint& after)
    {
        const unsigned int id = undo.lastID();
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        EXPECT_EQ(live(), before) << "undone";
        EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
        EXPECT_EQ(live(), after) << "redone";
    }

    FakeUndoCallback undo;
    bool redrawLater = false;
};

TEST_F(BrushStrokes, TheBrushFalloffFollowsTheProfile)
{
    GenericFunction* custom = PaintCore.GetBrushFalloff();
    ASSERT_TRUE(custom);
    // The brush holds its falloff: a new profile releases the old one.
    const int customClass = custom->classId();
    BrushParameters hard = roundBrush(4, 4);
    hard.profile.type = BrushProfile::eHardSolid;
    PaintCore.SetBrushParameters(hard, false);
    GenericFunction* solid = PaintCore.GetBrushFalloff();
    ASSERT_TRUE(solid);
    EXPECT_NE(solid->classId(), customClass);
    EXPECT_FLOAT_EQ((*solid)(0.0f), 1.0f);
}

// The stamp under the pen shows in the image plane over the layer, and the
// layer itself is left as it was.
TEST_F(BrushStrokes, APreviewShowsOneStampOverTheLayer)
{
    const StackFingerprint before = live();
    PaintCore.BrushPreviewPoint(sample(60.5f, 50.5f, 4), false);
    EXPECT_EQ(live(), before);
    Layer* current = layer(a);
    ASSERT_TRUE(current->getSubColorImage());
    EXPECT_GE(pixelAt(current->getSubColorImage(), 60, 50) >> 24, 0xfeu) << "the stamp in the sub-image";
    EXPECT_EQ(pixelAt(current->GetImage(), 60, 50), 0u) << "not in the layer";
    std::vector<std::uint32_t>& plane = host.viewer(m_stack->GetViewer())->pixels;
    expectNear(plane[50 * 100 + 60], 0xff0000ffu, 2, "red over the white background on screen");
    EXPECT_EQ(plane[50 * 100 + 90], 0u) << "nothing beyond the stamp is composited";

    // Clearing takes it off the screen again.
    PaintCore.ClearBrushPreview(true, true);
    EXPECT_EQ(plane[50 * 100 + 60], 0xffffffffu);
    EXPECT_EQ(live(), before);
}

// What the preview's sub-image starts from and how it shows, and which
// brushes draw no preview stamp (they pick up the canvas as they move).
TEST_F(BrushStrokes, ThePreviewSubImageFollowsTheBrush)
{
    struct Case
    {
        const char* name;
        int style;
        npc::BlendMode mode;
        PaintColor colour;
        bool smear;
        bool blur;
        bool seeded;
        npc::BlendMode shownAs;
        bool visible;
    };
    const PaintColor red(1, 0, 0, 1), clear(0, 0, 0, 0);
    const Case cases[] = {
        {"normal", Style::eStampBlendNormal, npc::eBlendNormal, red, false, false, true, npc::eBlendReplace, true},
        {"normal in Multiply", Style::eStampBlendNormal, npc::eBlendMultiply, red, false, false, false,
         npc::eBlendMultiply, true},
        {"an unknown mode shows as Normal", Style::eStampBlendNormal, npc::BlendMode(77), red, false, false, false,
         npc::eBlendNormal, true},
        {"marker", Style::eStampBlendMarker, npc::eBlendMultiply, red, false, false, true, npc::eBlendReplace, true},
        {"oil painting in Multiply", Style::eStampBlendOilPainting, npc::eBlendMultiply, red, false, false, false,
         npc::eBlendMultiply, true},
        // A transparent stamp erases, which shows nothing over nothing.
        {"a transparent colour", Style::eStampBlendNormal, npc::eBlendMultiply, clear, false, false, true,
         npc::eBlendReplace, false},
        {"smudge", Style::eStampBlendSmudge, npc::eBlendNormal, red, false, false, true, npc::eBlendReplace, false},
        {"smear", Style::eStampBlendNormal, npc::eBlendMultiply, red, true, false, true, npc::eBlendReplace, false},
        {"blur brush", Style::eStampBlendNormal, npc::eBlendMultiply, red, false, true, true, npc::eBlendReplace,
         false},
    };
    PaintCore.SetDisplayUpdate(-2, true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrushParameters brush = roundBrush(4, 4, c.colour);
        brush.smear = c.smear;
        PaintCore.SetBrushParameters(brush, true);
        StrokeParameters stroke = strokeOf(StrokeParameters::eInterpolateStraight);
        stroke.stampBlendStyle = StrokeParameters::EStampBlendStyle(c.style);
        stroke.strokeBlendMode = c.mode;
        stroke.strokeBlendOpacity = 0.75f;
        PaintCore.SetStrokeParameters(stroke);
        PaintCore.SetBlurBrush(c.blur, true);
        host.clearLog();

        PaintCore.BrushPreviewPoint(sample(60.5f, 50.5f, 4), false);
        Layer* current = layer(a);
        ilZUZImage* sub = current->getSubColorImage();
        ASSERT_TRUE(sub);
        EXPECT_EQ(pixelAt(sub, 15, 15), c.seeded ? pixelAt(current->GetImage(), 15, 15) : 0u) << "seeded";
        EXPECT_EQ(current->getSubImageBlendMode(), c.shownAs);
        EXPECT_EQ(current->getSubImageOpacity(), 0.75f);
        EXPECT_EQ(pixelAt(sub, 60, 50) != 0, c.visible) << "stamp seen";
        EXPECT_EQ(host.count("ForceUpdate()"), 1) << "shown";
        PaintCore.ClearBrushPreview(false, true);
    }
}

// Through a visible selection the preview is masked by its coverage.
TEST_F(BrushStrokes, APreviewThroughASelectionIsMaskedByIt)
{
    ilImage* mask = m_stack->GetSelectionMaskLayer()->GetImage();
    const std::uint8_t protectedValue = 255;
    mask->setFill(ilPixel(ilUChar, 1, &protectedValue));
    fillBox(mask, ilTile(0, 0, 0, 50, 80, 1), 0u);
    m_stack->GetSelectionMaskLayer()->SetActive(false, kLayerActiveUser);
    m_stack->SetCurrentLayer(m_stack->GetIndexFromLayer(layer(a), true), false, true, true);
    ASSERT_TRUE(m_stack->IsSelectionVisible());

    PaintCore.BrushPreviewPoint(sample(48.5f, 40.5f, 4), false);
    ilZUZImage* coverage = layer(a)->getSubMaskImage();
    ASSERT_TRUE(coverage);
    EXPECT_EQ(pixelAt(coverage, 45, 40) & 0xffu, 255u) << "selected: full coverage";
    EXPECT_EQ(pixelAt(coverage, 55, 40) & 0xffu, 0u) << "protected: none";
}

// A preview while a stroke is drawn would take the stroke's sub-image and
// renderer away: it does nothing, and the stroke comes out as without it.
TEST_F(BrushStrokes, NoPreviewDuringAStroke)
{
    StrokeParameters multiply = strokeOf(StrokeParameters::eInterpolateStraight);
    multiply.strokeBlendMode = npc::eBlendMultiply;
    PaintCore.SetStrokeParameters(multiply);
    const StackFingerprint before = live();
    const std::vector<npc::DrawStampParams> path = {{40, 50, 4, 1, 1, 0, 1, 1}, {80, 50, 4, 1, 1, 0, 1, 1}};
    stroke(path);
    const StackFingerprint plain = live();
    ASSERT_TRUE(undo.list().Undo(undo.lastID(), &redrawLater));
    ASSERT_EQ(live(), before);

    PaintCore.BeginBrushStroke();
    PaintCore.AddStrokePoint(path[0], false, false);
    ilZUZImage* strokeImage = layer(a)->getSubColorImage();
    ASSERT_TRUE(strokeImage);
    PaintCore.BrushPreviewPoint(sample(20.5f, 20.5f, 4), false);
    EXPECT_EQ(layer(a)->getSubColorImage(), strokeImage);
    PaintCore.AddStrokePoint(path[1], false, false);
    PaintCore.EndBrushStroke();
    EXPECT_EQ(live(), plain);
}

// A recorded path: pressure clamped to 0 .. 1 picks radius and flow between
// the brush's extremes, and the path is one stroke with one record.
TEST_F(BrushStrokes, ARecordedPathIsOneStrokeOfItsPressures)
{
    PaintCore.SetBrushParameters(roundBrush(2, 6), true);
    const StrokeParameters smooth = strokeOf(StrokeParameters::eInterpolateSmooth);
    PaintCore.SetStrokeParameters(smooth);
    const StackFingerprint before = live();
    qo::vector<StrokePointData> path;
    path.push_back(StrokePointData{40, 50, -0.5f});
    path.push_back(StrokePointData{60, 50, 0.5f});
    path.push_back(StrokePointData{80, 50, 2});
    const size_t announced = undo.ids().size();
    PaintCore.drawPaintCorePath(path, 1, 0);
    EXPECT_EQ(undo.ids().size(), announced + 1) << "one record";
    EXPECT_FALSE(PaintCore.InBrushStroke());
    EXPECT_FALSE(PaintCore.InOperation());
    EXPECT_FALSE(m_stack->AreCompositesSuspended());
    EXPECT_EQ(PaintCore.GetStrokeParameters().interpolationType, smooth.interpolationType) << "given back";
    const StackFingerprint drawn = live();
    EXPECT_NE(drawn, before);
    expectUndoRestores(before, drawn);

    // The same stroke drawn sample by sample, straight, with the radii and
    // flows the pressures give.
    EXPECT_TRUE(undo.list().Undo(undo.lastID(), &redrawLater));
    PaintCore.SetStrokeParameters(strokeOf(StrokeParameters::eInterpolateStraight));
    stroke({{40, 50, 2, 0.2f, 1, 0, 1, 1}, {60, 50, 4, 0.6f, 1, 0, 1, 1}, {80, 50, 6, 1, 1, 0, 1, 1}});
    EXPECT_EQ(live(), drawn);
}

TEST_F(BrushStrokes, NoPathWithoutACurrentStack)
{
    PaintCore.DeleteLayerStack(-2);
    const size_t announced = undo.ids().size();
    qo::vector<StrokePointData> path;
    path.push_back(StrokePointData{10, 10, 1});
    PaintCore.drawPaintCorePath(path, 1, 0);
    EXPECT_EQ(undo.ids().size(), announced);
    EXPECT_FALSE(PaintCore.InBrushStroke());
    EXPECT_FALSE(PaintCore.InOperation());
}

// Blur and sharpen strokes copy the processed layer into the layer along
// their path, leave one record each and undo bit for bit.
TEST_F(BrushStrokes, BlurAndSharpenStrokesPaintFromTheProcessedLayer)
{
    struct Case
    {
        const char* name;
        bool blur;
    };
    for (const Case& c : {Case{"blur", true}, Case{"sharpen", false}}) {
        SCOPED_TRACE(c.name);
        if (c.blur)
            PaintCore.SetBlurBrush(true, true);
        else
            PaintCore.SetSharpenBrush(true, true);
        ASSERT_TRUE(processed());
        const StackFingerprint before = live();
        const size_t announced = undo.ids().size();
        stroke({{5, 20, 6, 1, 1, 0, 1, 1}, {35, 20, 6, 1, 1, 0, 1, 1}});
        EXPECT_EQ(undo.ids().size(), announced + 1);
        const StackFingerprint after = live();
        EXPECT_NE(after, before);
        // Along the path the layer now holds the processed pixels.
        // (A full-flow stamp covers 254 of 255 at its centre.)
        expectNear(pixelAt(layer(a)->GetImage(), 16, 20), pixelAt(processed(), 16, 20), 2, "inside the box");
        expectNear(pixelAt(layer(a)->GetImage(), 9, 20), pixelAt(processed(), 9, 20), 2, "beside the box");
        expectUndoRestores(before, after);
    }
}

} // namespace
