// Pen strokes through PaintCore on a small canvas: what they paint, where the
// stamps go (the layer or a sub-image), the screen updates while they are
// drawn, the settings before them, and the one undo record each leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BrushParameters.h"
#include "CompositeTestSupport.h"
#include "ReferenceComposite.h"
#include "DrawStampParams.h"
#include "FakeUndoCallback.h"
#include "PaintUndoList.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"
#include "Stamp.h"
#include "StrokeParameters.h"
#include "Symmetry.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

using Style = StrokeParameters::EStampBlendStyle;
using Point = std::pair<float, float>;

// Packed pixels hold red in the lowest byte, then green, blue and alpha, so 0xff0000ff is opaque
// red. White is also the ground over which the expected canvases below are composited.
const std::uint32_t kWhite = 0xffffffffu;

// A hard, opaque brush whose minimum and maximum agree, which leaves pressure no range to work in.
// With the default stroke style it needs neither a sub-image nor 16-bit accumulation, so a test
// gets those just by changing the setting it is about.
BrushParameters roundBrush(float radius, PaintColor colour = PaintColor(1, 0, 0, 1))
{
    BrushParameters b;
    b.color = colour;
    b.profile.type = BrushProfile::eCustom;
    b.hardness = 1;
    b.minRadius = b.maxRadius = radius;
    b.minOpacity = b.maxOpacity = 1;
    return b;
}

StrokeParameters straightStroke()
{
    StrokeParameters s;
    s.interpolationType = StrokeParameters::eInterpolateStraight;
    return s;
}

// A horizontal run of points in layer coordinates.
std::vector<Point> run(float x0, float x1, float y, float step)
{
    // Both ends are included where the step meets them: run(10, 30, 20, 2) gives 11 points, at x
    // 10, 12 and so on to 30. The step has to be positive for the loop to end.
    std::vector<Point> points;
    for (float x = x0; x <= x1; x += step)
        points.push_back({x, y});
    return points;
}

// Sets up one stack with one painted-on layer and a plain brush. Tests give pen positions in the
// current layer's coordinates; point() turns them into screen positions, and stroke() puts a whole
// path between the begin and end calls. Tests that loop over cases call PaintCore.ResetForTests()
// and then SetUp() again, which gives m_stack its new value.
class PaintManagerStrokes : public StackTest
{
protected:
    void SetUp() override
    {
        StackTest::SetUp();
        // The paint manager has to be running before the brush and stroke settings below, which
        // have no effect without it.
        PaintCore.InitPaintManager();
        add("paint");
        // Ends the update that adding the layer began, so a test that measures damage does not
        // find this layer's.
        m_stack->EndUpdate();
        PaintCore.SetBrushParameters(roundBrush(4), true);
        PaintCore.SetStrokeParameters(straightStroke());
        host.clearLog();
    }

    void TearDown() override
    {
        // The undo records go before the stack does, since a record can hold a stack or work on
        // the one in the slot.
        undo.list().FlushUndoDatabase();
        StackTest::TearDown();
    }

    // Looked up through m_stack at each call, so m_stack has to be assigned again after anything
    // that replaces the stack in the slot.
    Layer* current() const { return m_stack->GetCurrentLayerObject(); }

    // One pen sample at a layer position of the current layer.
    void point(float x, float y, float radius)
    {
        // Half a pixel is added to aim at the pixel's centre: x 20 becomes 20.5. The stroke
        // functions take screen coordinates, hence the conversion before the sample is handed
        // over.
        float sx = x + 0.5f, sy = y + 0.5f;
        PaintCore.CurrentLayerToScreenCoords(sx, sy, -2, -2);
        PaintCore.AddStrokePoint(npc::DrawStampParams{sx, sy, radius, 1, 1, 0, 1, 1}, false, false);
    }

    void points(const std::vector<Point>& path, float radius)
    {
        for (const Point& p : path)
            point(p.first, p.second, radius);
    }

    void stroke(const std::vector<Point>& path, float radius = 4)
    {
        PaintCore.BeginBrushStroke();
        points(path, radius);
        PaintCore.EndBrushStroke();
    }

    std::uint32_t layerPixel(int x, int y) const { return pixelAt(current()->GetImage(), x, y); }

    // Reads the stack that is in the slot now and not m_stack, because undoing a stack record
    // exchanges them.
    StackFingerprint live() { return fingerprintOf(*PaintCore.GetLayerStack(m_slot)); }

    // A selection that lets work through box only; the tint is not shown.
    void select(const ilTile& box)
    {
        ilImage* mask = m_stack->GetSelectionMaskLayer()->GetImage();
        const std::uint8_t protectedValue = 255;
        // In the selection mask 255 protects and 0 lets paint through. The whole mask is protected
        // first and the box is then opened; in the other order the fill would close the box again.
        mask->setFill(ilPixel(ilUChar, 1, &protectedValue));
        fillBox(mask, box, 0u);
        // Hides the mask's tint from the canvas without ending the selection: IsSelectionVisible()
        // is still expected to be true after this.
        m_stack->GetSelectionMaskLayer()->SetActive(false, kLayerActiveUser);
        m_stack->SetCurrentLayer(m_stack->GetIndexFromLayer(current(), true), false, true, true);
        m_stack->EndUpdate();
    }

    FakeUndoCallback undo;
    bool redrawLater = false;
};

// Each case makes a stroke, a stack record and a second stroke, undoes the three in reverse and
// redoes them in the order they were made. A fingerprint taken after each stroke is what the later
// states are compared with.
TEST_F(PaintManagerStrokes, AStrokePaintsItsPathAndUndoesByIDBitForBit)
{
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
    };
    // Each case sends the stamps by another route: Multiply at half opacity and a selection ask
    // for a sub-image, symmetry adds mirrored stamps, and an opacity of 0.1 is faint enough for
    // 16-bit accumulation. The selection covers x 0 to 39, so the path from 10 to 30 lies inside
    // it.
    const Case cases[] = {
        {"straight into the layer", [] {}},
        {"through a sub-image",
         [] {
             StrokeParameters s = straightStroke();
             s.strokeBlendMode = npc::eBlendMultiply;
             s.strokeBlendOpacity = 0.5f;
             PaintCore.SetStrokeParameters(s);
         }},
        {"through a selection", [this] { select(ilTile(0, 0, 0, 40, 80, 1)); }},
        {"with symmetry",
         [] {
             PaintCore.GetSymmetry()->setSymmetryCenter(qoLinear::Point2Flt(50.0f, 40.0f));
             PaintCore.GetSymmetry()->setXSymmetry(true);
         }},
        {"accumulated in 16 bits",
         [] {
             BrushParameters b = roundBrush(4);
             b.minOpacity = b.maxOpacity = 0.1f;
             PaintCore.SetBrushParameters(b, true);
             ASSERT_TRUE(PaintCore.Use16BitBrush());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        c.setUp();
        const StackFingerprint before = live();
        // The undo callback belongs to the fixture and keeps its ids across cases, so new records
        // are counted from here.
        const size_t announced = undo.ids().size();

        stroke(run(10, 30, 20, 2));
        ASSERT_FALSE(PaintCore.InBrushStroke());
        EXPECT_EQ(current()->getSubColorImage(), nullptr) << "the sub-image has merged";
        EXPECT_NE(layerPixel(20, 20), 0u) << "on the path";
        // The path runs at y 20 with radius 4. Its mirror images about (50, 40) would lie at x 70
        // to 90 or at y 60, so (90, 5) stays clear in the symmetry case too.
        EXPECT_EQ(layerPixel(90, 5), 0u) << "off the path";
        ASSERT_EQ(undo.ids().size(), announced + 1) << "one record";
        const unsigned int first = undo.lastID();
        EXPECT_TRUE(undo.list().GetUndoOper(first)->IsNamed("ZuzStroke"));
        const StackFingerprint afterFirst = live();
        // If the stroke had changed nothing, the undo checks below would pass without proving
        // anything.
        ASSERT_NE(afterFirst, before);

        // Ids run on across record kinds.  The stack record keeps the stack
        // and puts a copy into the slot, so the strokes undo in order around
        // it.
        ASSERT_TRUE(PaintCore.AddUndoLayerStack(m_slot, true));
        const unsigned int stackRecord = undo.lastID();
        EXPECT_EQ(stackRecord, first + 1);
        // The old pointer now names the stack kept by the record, while the second stroke goes
        // into the copy in the slot.
        m_stack = PaintCore.GetLayerStack(m_slot);
        stroke(run(10, 30, 50, 2));
        const unsigned int second = undo.lastID();
        EXPECT_EQ(second, first + 2);
        const StackFingerprint afterSecond = live();

        EXPECT_TRUE(undo.list().Undo(second, &redrawLater));
        EXPECT_EQ(live(), afterFirst) << "undo of the second stroke";
        // The copy was equal to the stack it stood in for, so undoing this record exchanges stacks
        // but leaves the fingerprint as it was.
        EXPECT_TRUE(undo.list().Undo(stackRecord, &redrawLater));
        EXPECT_EQ(live(), afterFirst) << "undo of the stack record";
        EXPECT_TRUE(undo.list().Undo(first, &redrawLater));
        EXPECT_EQ(live(), before) << "undo of the first stroke";
        // Redoing follows the order of making, because the second stroke belongs to the stack that
        // the stack record's redo puts back.
        EXPECT_TRUE(undo.list().Redo(first, &redrawLater));
        EXPECT_EQ(live(), afterFirst) << "redo of the first stroke";
        EXPECT_TRUE(undo.list().Redo(stackRecord, &redrawLater));
        EXPECT_TRUE(undo.list().Redo(second, &redrawLater));
        EXPECT_EQ(live(), afterSecond) << "redo of the second stroke";
        // Drops the records before the next case resets PaintCore and builds another stack.
        undo.list().FlushUndoDatabase();
    }
}

// A stroke's jitter is drawn from one sequence, and stamps of nearby sizes
// share a cached mask, so what a stroke paints can depend on the strokes
// before it; a recording and its replay restart the sequence and paint alike
// whatever came before either.
TEST_F(PaintManagerStrokes, ARestartedSequencePaintsAsAFreshOneWhateverCameBefore)
{
    // The second stroke's pixels, well away from the first's.
    auto paint = [this](bool strokeBefore) {
        PaintCore.ResetForTests();
        SetUp();
        BrushParameters soft = roundBrush(20.3f);
        soft.hardness = 0.4f;
        PaintCore.SetBrushParameters(soft, true);
        // Jitter in radius and spacing makes the stroke draw on the shared sequence; without it
        // the restart would make no difference to the pixels.
        StrokeParameters jittered = straightStroke();
        jittered.radiusJitter = 5;
        jittered.spacingNoise = 0.5f;
        PaintCore.SetStrokeParameters(jittered);
        if (strokeBefore)
            stroke(run(10, 90, 76, 3), 20.3f);
        // Comes after the optional first stroke and before the one compared. A restart before the
        // first stroke would leave the sequence already advanced when the second begins.
        PaintCore.RestartStrokeSequence();
        stroke(run(10, 90, 18, 3), 20.4f);
        std::vector<std::uint32_t> pixels;
        // Rows 0 to 44 hold the second stroke by itself. Centred at 18.5 with radius 20.4, and 5
        // more if the jitter adds its full amount, it ends at 43.9, while the first, centred at
        // 76.5, starts at about 51 even at its widest.
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(layerPixel(x, y));
        undo.list().FlushUndoDatabase();
        return pixels;
    };
    const std::vector<std::uint32_t> fresh = paint(false);
    // Two blank layers would also be equal, so at least one pixel has to be painted.
    EXPECT_NE(std::count(fresh.begin(), fresh.end(), 0u), std::ptrdiff_t(fresh.size())) << "painted";
    EXPECT_EQ(paint(true), fresh);
}

TEST_F(PaintManagerStrokes, NoStrokeStartsOnALockedOrHiddenLayerOrWithoutAStack)
{
    struct Case
    {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"locked layer", [this] { m_stack->SetLayerLocked(-2, true); }},
        {"hidden layer", [this] { current()->SetActive(false, kLayerActiveUser); }},
        {"no current stack", [this] { PaintCore.DeleteLayerStack(m_slot); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        // Holds the layer for the whole case. The last case deletes the stack, after which the
        // layer could no longer be reached through m_stack, yet its image is still hashed below.
        qo::Reference<Layer> layer(current());
        c.setUp();
        const size_t announced = undo.ids().size();
        const std::string image = imageHash(layer->GetImage());
        host.clearLog();

        PaintCore.BeginBrushStroke();
        EXPECT_FALSE(PaintCore.InBrushStroke());
        // Samples are sent although no stroke began, as a host might do when it does not ask. They
        // and the end call must leave no paint, no record, no timed update and no timer.
        for (const Point& p : run(10, 30, 20, 2))
            PaintCore.AddStrokePoint(npc::DrawStampParams{p.first, p.second, 4, 1, 1, 0, 1, 1}, false, false);
        PaintCore.EndBrushStroke();

        EXPECT_EQ(imageHash(layer->GetImage()), image);
        EXPECT_EQ(undo.ids().size(), announced);
        EXPECT_EQ(host.count("TimeToUpdate()"), 0);
        EXPECT_EQ(host.entries("StartTimer").size(), 0u);
    }
}

TEST_F(PaintManagerStrokes, AfterShutdownStrokesAndSettingsDoNothing)
{
    // From here the symmetry and stamp getters return null, so a caller has to check them. The
    // setters, the cache reset and the stroke calls must simply return, and no stroke may start.
    PaintCore.ShutdownPaintManager();
    EXPECT_EQ(PaintCore.GetSymmetry(), nullptr);
    EXPECT_EQ(PaintCore.GetStamp(), nullptr);
    PaintCore.SetBrushParameters(roundBrush(7), true);
    PaintCore.SetColor(PaintColor(0, 1, 0, 1), false);
    PaintCore.ResetStampCache();
    PaintCore.BeginBrushStroke();
    EXPECT_FALSE(PaintCore.InBrushStroke());
    PaintCore.AddStrokePoint(10, 10, 4, 1, 1, 0, false, false, 1);
    PaintCore.EndBrushStroke();
    EXPECT_EQ(PaintCore.GetCurrentLayerStackPtr_Private_(), nullptr);
}

TEST_F(PaintManagerStrokes, TheSubImageDecision)
{
    // What the stamps go into: the layer itself, a sub-image that starts empty, or one that starts
    // as a copy of the layer.
    enum Target { kStraight, kEmpty, kSeeded };
    struct Case
    {
        const char* name;
        bool selection;
        float minOpacity, maxOpacity, jitter;
        npc::BlendMode mode;
        Style style;
        bool zeroColour, smear;
        Target target;
        npc::BlendMode merge; // the sub-image's mode
    };
    const npc::BlendMode normal = npc::eBlendNormal, multiply = npc::eBlendMultiply, replace = npc::eBlendReplace;
    const Style plain = Style::eStampBlendNormal;
    // A visible selection, an opacity below 1, opacity jitter or a stroke mode other than Normal
    // asks for a sub-image. A copy style or a zero colour does not ask by itself; it decides
    // whether the sub-image is seeded once something else has asked. A seeded one merges by
    // Replace, since it already holds the layer's pixels and Multiply would apply them twice.
    // Differences of about 0.0000001 from 1 or 0 do not count.
    const Case cases[] = {
        {"nothing asks for one", false, 1, 1, 0, normal, plain, false, false, kStraight, normal},
        {"a copy style alone", false, 1, 1, 0, normal, Style::eStampBlendMarker, false, false, kStraight, normal},
        {"a zero colour alone", false, 1, 1, 0, normal, plain, true, false, kStraight, normal},
        {"a visible selection", true, 1, 1, 0, normal, plain, false, false, kEmpty, normal},
        {"minimum opacity", false, 0.5f, 1, 0, normal, plain, false, false, kEmpty, normal},
        {"maximum opacity", false, 1, 0.5f, 0, normal, plain, false, false, kEmpty, normal},
        {"opacity jitter", false, 1, 1, 0.3f, normal, plain, false, false, kEmpty, normal},
        {"a stroke blend mode", false, 1, 1, 0, multiply, plain, false, false, kEmpty, multiply},
        {"within the tolerance", false, 1.0000001f, 1, 0.0000001f, normal, plain, false, false, kStraight, normal},
        {"mode and selection", true, 1, 1, 0, multiply, plain, false, false, kEmpty, multiply},
        {"mode with the marker style", false, 1, 1, 0, multiply, Style::eStampBlendMarker, false, false, kSeeded,
         replace},
        {"mode with smudge", false, 1, 1, 0, multiply, Style::eStampBlendSmudge, false, false, kSeeded, replace},
        {"mode with the eraser", false, 1, 1, 0, multiply, Style::eStampBlendEraser, false, false, kSeeded,
         replace},
        {"mode with the glow brush", false, 1, 1, 0, multiply, Style::eStampBlendGlowBrush, false, false, kSeeded,
         replace},
        {"mode with oil painting", false, 1, 1, 0, multiply, Style::eStampBlendOilPainting, false, false, kEmpty,
         multiply},
        {"mode with replace", false, 1, 1, 0, multiply, Style::eStampBlendReplace, false, false, kEmpty, multiply},
        {"selection with a zero colour", true, 1, 1, 0, multiply, plain, true, false, kSeeded, replace},
        {"opacity with a smear brush", false, 0.5f, 1, 0, normal, plain, false, true, kSeeded, replace},
        {"an unknown mode paints as Normal", false, 1, 1, 0, npc::BlendMode(99), plain, false, false, kEmpty,
         normal},
        {"a brush mode paints as Normal", false, 1, 1, 0, npc::eBlendMarker, plain, false, false, kEmpty, normal},
        {"Replace as stroke mode paints as Normal", false, 1, 1, 0, replace, plain, false, false, kEmpty, normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        // Opaque green tells the two kinds of sub-image apart: at (70, 70) a copy shows green and
        // an empty one shows 0.
        fillBox(current()->GetImage(), ilTile(0, 0, 0, 100, 80, 1), 0xff00ff00u);
        if (c.selection)
            select(ilTile(0, 0, 0, 50, 80, 1));
        ASSERT_EQ(m_stack->IsSelectionVisible(), c.selection);
        BrushParameters b = roundBrush(4, c.zeroColour ? PaintColor(0, 0, 0, 0) : PaintColor(1, 0, 0, 1));
        b.smear = c.smear;
        PaintCore.SetBrushParameters(b, true);
        StrokeParameters s = straightStroke();
        s.minStrokeOpacity = c.minOpacity;
        s.maxStrokeOpacity = c.maxOpacity;
        s.opacityJitter = c.jitter;
        s.strokeBlendMode = c.mode;
        s.stampBlendStyle = c.style;
        // This opacity is passed on to the sub-image but does not ask for one: the first case also
        // has 0.75 and still paints straight into the layer.
        s.strokeBlendOpacity = 0.75f;
        PaintCore.SetStrokeParameters(s);

        // No sample is added in this test, so the sub-image is examined exactly as the start of
        // the stroke made it.
        PaintCore.BeginBrushStroke();
        ASSERT_TRUE(PaintCore.InBrushStroke());
        ilZUZImage* sub = current()->getSubColorImage();
        if (c.target == kStraight) {
            EXPECT_EQ(sub, nullptr);
        } else {
            ASSERT_NE(sub, nullptr);
            ilSmartImage* smart = isSmartImage(sub);
            ASSERT_NE(smart, nullptr);
            if (c.target == kSeeded) {
                EXPECT_EQ(smart->GetSeedImage(), current()->GetImage()) << "a copy of the layer";
                EXPECT_EQ(pixelAt(sub, 70, 70), 0xff00ff00u);
            } else {
                EXPECT_EQ(pixelAt(sub, 70, 70), 0u) << "empty";
            }
            EXPECT_EQ(current()->getSubImageBlendMode(), c.merge);
            EXPECT_FLOAT_EQ(current()->getSubImageOpacity(), 0.75f);
            // The selection gets a mask beside the sub-image; the other reasons for a sub-image do
            // not bring one.
            EXPECT_EQ(current()->getSubMaskImage() != nullptr, c.selection);
        }
        // Ending the stroke has to take away the sub-image and its mask even when nothing was
        // painted.
        PaintCore.EndBrushStroke();
        EXPECT_EQ(current()->getSubColorImage(), nullptr);
        EXPECT_EQ(current()->getSubMaskImage(), nullptr);
    }
}

TEST_F(PaintManagerStrokes, TheSixteenBitDecision)
{
    struct Case
    {
        const char* name;
        Style style;
        // The two flow values go into the brush's minimum and maximum opacity below.
        float hardness, minFlow, maxFlow;
        bool expected;
    };
    // The first six styles accumulate in 16 bits even with a hard, full brush, while oil painting
    // and replace do not even with a faint one. Normal and eraser depend on the brush: hardness
    // below 0.75 or either flow below 0.2 asks for it. The limits themselves do not, as 0.75 with
    // 0.2 gives false and 0.74 or 0.19 gives true.
    const Case cases[] = {
        {"marker", Style::eStampBlendMarker, 1, 1, 1, true},
        {"smudge", Style::eStampBlendSmudge, 1, 1, 1, true},
        {"acrylic", Style::eStampBlendAcrylic, 1, 1, 1, true},
        {"colourless marker", Style::eStampBlendMarkerColorless, 1, 1, 1, true},
        {"pastel", Style::eStampBlendPastel, 1, 1, 1, true},
        {"glow brush", Style::eStampBlendGlowBrush, 1, 1, 1, true},
        {"oil painting", Style::eStampBlendOilPainting, 0.1f, 0.1f, 0.1f, false},
        {"replace", Style::eStampBlendReplace, 0.1f, 0.1f, 0.1f, false},
        {"normal, hard and full", Style::eStampBlendNormal, 0.75f, 0.2f, 0.2f, false},
        {"normal, soft", Style::eStampBlendNormal, 0.74f, 1, 1, true},
        {"normal, faint at low pressure", Style::eStampBlendNormal, 1, 0.19f, 1, true},
        {"normal, faint at full pressure", Style::eStampBlendNormal, 1, 1, 0.19f, true},
        {"eraser, hard and full", Style::eStampBlendEraser, 1, 1, 1, false},
        {"eraser, soft", Style::eStampBlendEraser, 0.5f, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrushParameters b = roundBrush(4);
        b.hardness = c.hardness;
        b.minOpacity = c.minFlow;
        b.maxOpacity = c.maxFlow;
        StrokeParameters s = straightStroke();
        s.stampBlendStyle = c.style;
        // The static form judges the parameters it is given, so it can be asked before they are
        // set; the member form below reads the current settings.
        EXPECT_EQ(PaintManager::Use16BitBrush(b, s), c.expected);
        PaintCore.SetBrushParameters(b, true);
        PaintCore.SetStrokeParameters(s);
        EXPECT_EQ(PaintCore.Use16BitBrush(), c.expected);

        // A brush that reads the canvas never does.
        BrushParameters smear = b;
        smear.smear = true;
        // Set through PaintCore because the smear and clone rules belong to the member form. The
        // last check of the loop shows that the static form gives the same answer with clone on as
        // without it.
        PaintCore.SetBrushParameters(smear, true);
        EXPECT_FALSE(PaintCore.Use16BitBrush()) << "smear";
        BrushParameters clone = b;
        clone.clone = true;
        PaintCore.SetBrushParameters(clone, true);
        EXPECT_FALSE(PaintCore.Use16BitBrush()) << "layer as stamp source";
        EXPECT_EQ(PaintManager::Use16BitBrush(clone, s), c.expected) << "the static form does not look";
    }
}

// The brush keeps its colour straight, whatever the swizzle flag says; the
// marker's saturation changes it only when forced.  How the colour is painted
// is the next test's.
TEST_F(PaintManagerStrokes, TheColourSettingReachesTheBrush)
{
    struct Case
    {
        const char* name;
        bool marker, scaleSaturation, swizzled, force;
        PaintColor colour, brush;
    };
    // The marker scales saturation to 0.85 here: pure red keeps its 1, and its green and blue rise
    // from 0 to 0.15.
    const PaintColor red(1, 0, 0, 1), paler(1, 0.15f, 0.15f, 1);
    const Case cases[] = {
        {"translucent", false, false, false, false, PaintColor(1, 0.5f, 0, 0.5f), PaintColor(1, 0.5f, 0, 0.5f)},
        {"swizzled", false, false, true, false, PaintColor(1, 0.5f, 0, 0.5f), PaintColor(1, 0.5f, 0, 0.5f)},
        {"marker alone", true, false, false, true, red, red},
        {"marker saturation with force", true, true, false, true, red, paler},
        {"marker saturation without force", true, true, false, false, red, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        StrokeParameters s = straightStroke();
        s.useMarkerBlend = c.marker;
        s.scaleSaturation = c.scaleSaturation;
        PaintCore.SetStrokeParameters(s);
        // Sets blue first, so that finding the wanted colour afterwards proves the call under test
        // put it there.
        PaintCore.SetColor(PaintColor(0, 0, 1, 1), true);
        // The flag is shared by the whole class and not kept per colour, so it is on for just the
        // one call and cleared again before the result is read and the next case runs.
        PaintColor::SetColorSwizle(c.swizzled);
        PaintCore.SetColor(c.colour, c.force);
        PaintColor::SetColorSwizle(false);
        const PaintColor& brush = PaintCore.GetBrushParameters().color;
        // Walks r, g, b and a as four floats in a row starting at r, which relies on PaintColor
        // declaring them in that order.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR((&brush.r)[k], (&c.brush.r)[k], 1e-5f) << "brush channel " << k;
    }
}

// A translucent colour lays down its premultiplied self: where the brush
// covers fully, the layer holds the colour over what was there by the Normal
// formula (s + d (1 - sa)), and no colour byte anywhere exceeds its alpha.
TEST_F(PaintManagerStrokes, ATranslucentColourPaintsByTheNormalFormula)
{
    const std::uint32_t paper = 0xff5080c8u; // (200, 128, 80), opaque
    struct Case
    {
        const char* name;
        PaintColor colour;
        std::uint32_t under;
    };
    // An under value of 0 means an untouched layer: the fill is skipped and the formula leaves
    // just the premultiplied colour. Red at 0.2 then gives 51 in both red and alpha.
    const Case cases[] = {
        {"white at 0.5 on nothing", PaintColor(1, 1, 1, 0.5f), 0},
        {"red at 0.2 on nothing", PaintColor(1, 0, 0, 0.2f), 0},
        {"white at 0.5 over paper", PaintColor(1, 1, 1, 0.5f), paper},
        {"red at 0.2 over paper", PaintColor(1, 0, 0, 0.2f), paper},
        {"blue-grey at 0.75 over paper", PaintColor(0.3f, 0.4f, 0.9f, 0.75f), paper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        if (c.under)
            fillBox(current()->GetImage(), ilTile(0, 0, 0, 100, 80, 1), c.under);
        PaintCore.SetBrushParameters(roundBrush(6, c.colour), true);
        // Two samples a tenth of a pixel apart put the stamp in one place, so (35, 40) lies at the
        // middle of the brush, where it covers fully.
        stroke({{35, 40}, {35, 40.1f}}, 6);

        const float a = c.colour.a;
        const float straight[3] = {c.colour.r, c.colour.g, c.colour.b};
        std::uint32_t expected = 0;
        for (int k = 0; k < 4; ++k) {
            // The brush colour is straight, so red, green and blue are multiplied by alpha first,
            // while alpha stands for itself. For red at 0.2 over paper the red byte is 51 + 200 *
            // 0.8 = 211, green is 128 * 0.8 = 102 after rounding, blue is 64 and alpha is 255.
            const float s = k < 3 ? straight[k] * a : a;
            const float d = float((c.under >> (8 * k)) & 0xffu) / 255.0f;
            expected |= std::uint32_t(std::lround((s + d * (1 - a)) * 255)) << (8 * k);
        }
        EXPECT_TRUE(pixelNear(layerPixel(35, 40), expected));

        ilImage* image = current()->GetImage();
        int above = 0;
        // The whole layer is scanned and not just the centre, because the partly covered pixels at
        // the stamp's edge are where a colour byte could outgrow its alpha. The count gives one
        // failure instead of thousands.
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                const std::uint32_t p = pixelAt(image, x, y), alpha = p >> 24;
                if ((p & 0xffu) > alpha || ((p >> 8) & 0xffu) > alpha || ((p >> 16) & 0xffu) > alpha)
                    ++above;
            }
        }
        EXPECT_EQ(above, 0) << "pixels with colour above alpha";
    }
}

TEST_F(PaintManagerStrokes, SettingsAreIgnoredDuringAStroke)
{
    BrushParameters b = roundBrush(4);
    PaintCore.SetBrushParameters(b, true);
    StrokeParameters s = straightStroke();
    // Below the smallest spacing bias a stroke runs with, so that the start of the stroke has
    // something to raise.
    s.spacingBias = 0.05f;
    PaintCore.SetStrokeParameters(s);
    PaintCore.BeginBrushStroke();
    ASSERT_TRUE(PaintCore.InBrushStroke());
    EXPECT_FLOAT_EQ(PaintCore.GetStrokeParameters().spacingBias, 0.1f) << "raised at the start";

    // Colour, brush and stroke settings are each tried while the stroke runs. Each new value
    // differs from the one in force, so a setting that got through would show.
    PaintCore.SetColor(PaintColor(0, 0, 1, 1), true);
    BrushParameters other = roundBrush(9, PaintColor(0, 1, 0, 1));
    PaintCore.SetBrushParameters(other, true);
    StrokeParameters otherStroke = straightStroke();
    otherStroke.strokeBlendMode = npc::eBlendScreen;
    PaintCore.SetStrokeParameters(otherStroke);
    EXPECT_EQ(PaintCore.GetBrushParameters().color, b.color);
    EXPECT_EQ(PaintCore.GetBrushParameters().maxRadius, 4);
    EXPECT_EQ(PaintCore.GetStrokeParameters().strokeBlendMode, npc::eBlendNormal);
    PaintCore.EndBrushStroke();
    // The raised value is written into the settings and not just used for the stroke, so 0.05 does
    // not come back when the stroke ends.
    EXPECT_FLOAT_EQ(PaintCore.GetStrokeParameters().spacingBias, 0.1f) << "until the next setting";
}

TEST_F(PaintManagerStrokes, APointForcesAnUpdateOnlyWhenTheDamageOutgrowsTheBrush)
{
    // The damage is kept as page tiles, and its box reaches a page past the
    // last tile's corner: single stamps at a range of positions give boxes
    // on both sides of the limit.  At y 102 a stamp of radius 100 has a box
    // 255 high, so its width decides.
    struct Case
    {
        const char* name;
        float radius;
        bool radial;
        // The largest damage, in width or height, that is still left to the timed updates; one
        // pixel more forces an update.
        int limit;
    };
    const Case cases[] = {
        {"radius 100", 100, false, 278},
        {"radius 256", 256, false, 512},
        {"radius 300", 300, false, 512},
        {"radial symmetry", 100, true, 102400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        m_stack->SetDisplayUpdate(true, true);
        if (c.radial) {
            PaintCore.GetSymmetry()->setRadialSymmetry(true);
            PaintCore.GetSymmetry()->setRadialSections(2);
            PaintCore.GetSymmetry()->setSymmetryCenter(qoLinear::Point2Flt(50.0f, 40.0f));
        }
        PaintCore.SetBrushParameters(roundBrush(c.radius), true);
        // The low and high starting values lie outside every extent, so the checks after the sweep
        // fail if no box was found on one side of the limit.
        int closestBelow = 0, closestAbove = 1 << 30;
        // Moving the stamp by 3 pixels at a time shifts it against the page grid, and that is what
        // makes the damage box change size while the radius stays the same.
        for (float x = 150; x < 290; x += 3) {
            // A pen that does not move: the stamp comes with the second sample.
            PaintCore.BeginBrushStroke();
            point(x, 102, c.radius);
            // Ends the update after the first sample, so the damage read below comes from the
            // second one, whose stamp is being measured.
            m_stack->EndUpdate();
            host.clearLog();
            point(x, 102.1f, c.radius);
            const ilTile& damage = m_stack->GetUpdateRegions().getUnionTile();
            const int extent = std::max(damage.nx, damage.ny);
            // An extent equal to the limit does not force an update; it has to be larger.
            ASSERT_EQ(host.count("ForceUpdate()"), extent > c.limit ? 1 : 0) << "damage " << extent << " at x " << x;
            if (extent > c.limit)
                closestAbove = std::min(closestAbove, extent);
            else
                closestBelow = std::max(closestBelow, extent);
            PaintCore.EndBrushStroke();
            m_stack->EndUpdate();
        }
        // Checked for radius 100 without symmetry. The sweep must meet a box of at least 270 that
        // did not force an update and one of at most 286 that did, which pins the limit of 278
        // from both sides.
        if (c.radius < 256 && !c.radial) {
            EXPECT_GE(closestBelow, c.limit - 8) << "a box just within the limit";
            EXPECT_LE(closestAbove, c.limit + 8) << "a box just beyond it";
        }
        // With radial symmetry a box wider than 278 passed without a forced update, so the limit
        // for the plain brush of radius 100 was not the one applied.
        if (c.radial) {
            EXPECT_GT(closestBelow, 278) << "boxes beyond the radius rule";
        }
    }
}

TEST_F(PaintManagerStrokes, TheTimedUpdateIsCheckedAtEveryFifthPointAcrossStrokes)
{
    m_stack->SetDisplayUpdate(true, true);
    // Adds the given number of single points and returns, counting from 1, those at which the host
    // was asked for a timed update. The brush stays in one place, so its damage never forces an
    // update.
    const auto checksAtPoints = [&](int count) {
        std::vector<int> at;
        for (int i = 1; i <= count; ++i) {
            host.clearLog();
            point(50, 40, 2);
            EXPECT_EQ(host.count("ForceUpdate()"), 0);
            if (host.count("TimeToUpdate()") == 1)
                at.push_back(i);
        }
        return at;
    };
    PaintCore.BeginBrushStroke();
    EXPECT_EQ(host.count("BeginTimerBasedUpdate(17)"), 1);
    EXPECT_EQ(host.count("TimeToUpdate()"), 1) << "checked once at the start";
    // Twelve points take two full countdowns of five and leave two points counted towards the
    // next.
    EXPECT_EQ(checksAtPoints(12), (std::vector<int>{5, 10}));
    host.clearLog();
    PaintCore.EndBrushStroke();
    EXPECT_EQ(host.count("TimeToUpdate()"), 1) << "and once at the end";
    EXPECT_EQ(host.count("EndTimerBasedUpdate()"), 1);

    // Two points are left over from the first stroke; a run of points
    // leaves the countdown alone.
    PaintCore.BeginBrushStroke();
    host.clearLog();
    // Six points as x, y pairs; the 6 passed below counts points and not floats.
    const float run[] = {50, 40, 51, 40, 52, 40, 53, 40, 54, 40, 55, 40};
    PaintCore.AddStrokePoints(run, 6, 2, 1, 1, 0, false, false, 1);
    EXPECT_EQ(host.count("TimeToUpdate()"), 0);
    EXPECT_EQ(host.count("ForceUpdate()"), 1) << "once at the end of the run";
    // The two points left over from the first stroke need three more to make five, hence 3 and
    // then 8. Had the run of six been counted, or the countdown restarted with the stroke, other
    // points would have come out.
    EXPECT_EQ(checksAtPoints(8), (std::vector<int>{3, 8}));
    host.clearLog();
    // A run of no points still applies its settings, as the stamp's opacity of 0.25 shows.
    PaintCore.AddStrokePoints(run, 0, 2, 0.25f, 1, 0, false, false, 1);
    EXPECT_EQ(host.count("ForceUpdate()"), 1) << "also for no points";
    EXPECT_FLOAT_EQ(PaintCore.GetStamp()->opacity(), 0.25f);
    PaintCore.EndBrushStroke();
}

// A host that draws the stroke's damage as the canvas view does, on the fake
// clock: a forced update at once, a timed one when 17 ms have passed since
// its last drawing; each drawing composites the image plane.
struct DrawingHost
{
    FakeHost& host;
    LayerStack& stack;
    std::vector<long long> draws;
    int forced = 0;

    DrawingHost(FakeHost& h, LayerStack& s) : host(h), stack(s)
    {
        // The callbacks are plain functions that cannot capture anything, so they find their
        // object through this static pointer. That allows one DrawingHost at a time.
        active = this;
        // Begins with a copy of the callbacks now in use, so that apart from the two replaced here
        // the fake host's stay in place and its log goes on.
        PntCallBackTable table = PaintCore.HostCallBacks();
        table.m_forceUpdate = [](void*) {
            ++active->forced;
            active->draw();
        };
        table.m_timeToUpdate = [](void*) {
            // Refuses a timed drawing less than 17 ms after the last one. With no drawing noted
            // yet it draws at once.
            if (!active->draws.empty() && active->host.now() - active->draws.back() < 17)
                return false;
            active->draw();
            return true;
        };
        PntCallBackInitialize(table);
    }
    ~DrawingHost() { active = nullptr; }

    void draw()
    {
        draws.push_back(host.now());
        // Composites the damaged part into the image plane; ending the update afterwards forgets
        // that damage, so the next drawing has only what came since.
        stack.GetUpdateImage(false);
        stack.EndUpdate();
    }
    std::uint32_t screenPixel(int x, int y) { return pixelAt(stack.GetImagePlane(), x, y); }

    static DrawingHost* active;
};

DrawingHost* DrawingHost::active = nullptr;

// Pens that give samples every few milliseconds: a slow one whose damage
// the timed updates keep small, and fast ones whose damage outgrows the brush
// within a frame.  The screen is drawn at most once a frame of 17 ms, each
// stamp within a frame of the sample that made it, and the last ones by the
// end of the stroke; afterwards it shows what a full redraw shows.
TEST_F(PaintManagerStrokes, TheScreenFollowsAStrokeOnceAFrame)
{
    struct Case
    {
        const char* name;
        float step;       // pixels between samples
        int milliseconds; // between samples
        float radius;
        size_t draws;     // at least
    };
    // From x 6 to 394 the slow pen gives 389 samples in 778 ms, room for 45 frames of 17 ms. The
    // fast pens give 98 and 130 samples at 1 ms each, room for 5 and 7. The least numbers of draws
    // asked for are 40, 5 and 6.
    const Case cases[] = {
        {"slow pen", 1, 2, 4, 40},
        {"fast pen", 4, 1, 4, 5},
        {"fast pen, large brush", 3, 1, 12, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        // Three pages wide, so that damage crosses page edges.
        m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(400, 80));
        m_stack = PaintCore.GetLayerStack(m_slot);
        PaintCore.InitPaintManager();
        add("paint");
        PaintCore.SetBrushParameters(roundBrush(c.radius), true);
        PaintCore.SetStrokeParameters(straightStroke());
        m_stack->SetDisplayUpdate(true, true);
        // Made after the stack, to which it keeps a reference, and before the first redraw, so
        // that the drawing already goes through it.
        DrawingHost screen(host, *m_stack);
        m_stack->RedrawEntireCanvas(true, true);
        const std::uint32_t before = screen.screenPixel(50, 40);
        PaintCore.BeginBrushStroke();
        // The start of the stroke asks for a timed update itself, so its drawing is left out. With
        // the list empty, the next timed request draws without waiting.
        screen.draws.clear();
        host.clearLog();
        std::vector<long long> samples;
        for (float x = 6; x <= 394; x += c.step) {
            // The clock moves before each sample, so a sample's time is the time at which its
            // stamps are made.
            host.advance(c.milliseconds);
            samples.push_back(host.now());
            point(x, 40, c.radius);
        }
        PaintCore.EndBrushStroke();
        ASSERT_GE(screen.draws.size(), c.draws);
        // Leaves out the last gap: the end of the stroke draws whatever is still missing, even if
        // a frame has not passed since the drawing before.
        for (size_t i = 1; i + 1 < screen.draws.size(); ++i)
            EXPECT_GE(screen.draws[i] - screen.draws[i - 1], 17) << "draws " << i - 1 << " and " << i;
        EXPECT_EQ(screen.draws.back(), samples.back()) << "the end of the stroke draws";
        for (size_t i = 0; i < samples.size(); ++i) {
            // Finds the first drawing at or after the sample. The search needs the times in rising
            // order, which they have because each is read from a clock that only moves forward.
            const auto drawn = std::lower_bound(screen.draws.begin(), screen.draws.end(), samples[i]);
            ASSERT_NE(drawn, screen.draws.end());
            EXPECT_LE(*drawn - samples[i], 17) << "the stamps of sample " << i;
        }
        // Picks out the two fast pens, which are meant to outrun the timed updates.
        if (c.milliseconds == 1) {
            EXPECT_GE(screen.forced, 3) << "outgrown damage forces updates";
        }
        const size_t draws = screen.draws.size();
        // Long enough for five more frames, so a timer still running would show itself as another
        // drawing.
        host.advance(100);
        EXPECT_EQ(screen.draws.size(), draws) << "no frames after the stroke";

        std::vector<std::uint32_t> shown, redrawn;
        for (int x = 0; x < 400; x += 3)
            shown.push_back(screen.screenPixel(x, 40));
        // The canvas as the stroke left it is read first and compared with a full redraw. A
        // difference would mean that some damage was never drawn, for instance at a page edge.
        m_stack->RedrawEntireCanvas(true, true);
        for (int x = 0; x < 400; x += 3)
            redrawn.push_back(screen.screenPixel(x, 40));
        EXPECT_EQ(shown, redrawn);
        EXPECT_NE(screen.screenPixel(50, 40), before) << "the stroke shows";
    }
}

// The canvas view redraws from the host's image-plane notice: every screen
// update that composites the plane gives one, one that finds nothing damaged
// gives none.
TEST_F(PaintManagerStrokes, EachUpdateOfTheImagePlaneIsAnnounced)
{
    struct Case
    {
        const char* name;
        std::function<void(LayerStack&)> act;
        int notices;
    };
    // A whole stroke gives a single notice and not one for each stamp. The last two cases separate
    // the request from the work: a forced update on a clean canvas announces nothing, while
    // duplicating a layer does.
    const Case cases[] = {
        {"a stroke", [this](LayerStack&) { stroke(run(10, 30, 20, 2)); }, 1},
        {"a forced update of damage",
         [](LayerStack& stack) {
             stack.DamageUnClippedRegionOfLayer(ilTile(5, 5, 0, 20, 10, 1), nullptr);
             stack.ForceUpdate();
         },
         1},
        {"a forced update without damage", [](LayerStack& stack) { stack.ForceUpdate(); }, 0},
        {"a layer duplicate", [](LayerStack& stack) { stack.DuplicateCurrentLayer(false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        fillBox(current()->GetImage(), ilTile(0, 0, 0, 40, 40, 1), 0xff204060u);
        // The fill and the new layer are settled before the log is cleared, so just the notices of
        // the act are counted.
        m_stack->EndUpdate();
        host.clearLog();
        c.act(*m_stack);
        EXPECT_EQ(host.count("NotifyImagePlaneChanged()"), c.notices);
    }
}

TEST_F(PaintManagerStrokes, SymmetricCopiesAboutTheCentreInLayerCoordinates)
{
    // The layer lies at (7, 3) in a stack moved by (5, 2): the centre, given
    // in image-plane coordinates, is (38, 35) in the layer's own.
    const float cx = 38, cy = 35, px = 22, py = 30;
    struct Case
    {
        const char* name;
        bool x, y, radial;
        int sections;
        // Painted at the pen, mirrored in x, mirrored in y, turned half way.
        bool pen, mirrorX, mirrorY, turned, quarter;
    };
    const Case cases[] = {
        {"none", false, false, false, 1, true, false, false, false, false},
        {"x", true, false, false, 1, true, false, true, false, false},
        {"y", false, true, false, 1, true, true, false, false, false},
        {"x and y", true, true, false, 1, true, true, true, true, false},
        {"radial, two sections", false, false, true, 2, true, false, false, true, false},
        {"radial, four sections", false, false, true, 4, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        current()->SetOffset(7, 3);
        m_stack->SetLayerStackOffset(5, 2);
        Symmetry& symmetry = *PaintCore.GetSymmetry();
        // The centre is given with both offsets added, (38 + 7 + 5, 35 + 3 + 2) = (50, 40). If
        // either offset were left out when it is turned back into layer coordinates, the copies
        // would land beside the expected places.
        symmetry.setSymmetryCenter(qoLinear::Point2Flt(cx + 7 + 5, cy + 3 + 2));
        symmetry.setXSymmetry(c.x);
        symmetry.setYSymmetry(c.y);
        symmetry.setRadialSymmetry(c.radial);
        symmetry.setRadialSections(c.sections);
        symmetry.setOrientation(0);
        // The second sample at nearly the same place brings out the stamp, so each copy is a
        // single dot.
        stroke({{px, py}, {px, py + 0.1f}}, 3);
        const auto painted = [&](float x, float y) { return layerPixel(int(x), int(y)) != 0; };
        EXPECT_EQ(painted(px, py), c.pen) << "pen";
        EXPECT_EQ(painted(2 * cx - px, py), c.mirrorX) << "mirrored across the vertical";
        EXPECT_EQ(painted(px, 2 * cy - py), c.mirrorY) << "mirrored across the horizontal";
        EXPECT_EQ(painted(2 * cx - px, 2 * cy - py), c.turned) << "turned half way";
        // A quarter turn of (px, py) about the centre.
        EXPECT_EQ(painted(cx - (py - cy), cy + (px - cx)) || painted(cx + (py - cy), cy - (px - cx)), c.quarter)
            << "turned a quarter";
    }
}

TEST_F(PaintManagerStrokes, TheIdleHandlerRunsOnce2030MillisecondsAfterTheLastStroke)
{
    stroke(run(10, 30, 20, 2));
    host.clearLog();
    // One millisecond short of the delay nothing may have run; the next step reaches it exactly.
    host.advance(2029);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 0);
    host.advance(1);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 1);
    host.advance(10000);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 1) << "the timer stopped";

    // A busy host puts it off to a later firing.
    stroke(run(10, 30, 20, 2));
    host.clearLog();
    host.setBusy(true);
    // Three firings pass while the host is busy. They are put off and not added up, as the single
    // notice after the next 2030 ms shows.
    host.advance(2030 * 3);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 0);
    host.setBusy(false);
    host.advance(2030);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 1);

    // A new stroke stops a pending timer; the handler waits for its end.
    stroke(run(10, 30, 20, 2));
    host.advance(1000);
    PaintCore.BeginBrushStroke();
    host.clearLog();
    // Much longer than what was left of the earlier delay, so a timer that had kept running would
    // have been noticed.
    host.advance(5000);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 0);
    PaintCore.EndBrushStroke();
    // The full delay counts again from the end of this stroke; the 1000 ms that passed before it
    // are not credited.
    host.advance(2030);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 1);
}

// Below: a teal layer; current: green on its left half; above: a red box.
// The stroke paints through a sub-image at half opacity in Multiply, inside a
// selection, over both halves of the current layer.
TEST_F(PaintManagerStrokes, AStrokeThroughASubImageShowsAsItWillMerge)
{
    constexpr int kWidth = 100, kHeight = 80;
    // Adding a layer makes the new one current, so each layer's pointer is taken before the next
    // is added.
    Layer* below = current();
    fillBox(below->GetImage(), ilTile(0, 0, 0, kWidth, kHeight, 1), 0xff808000u);
    add("current");
    Layer* layer = current();
    // Partly transparent on the left and empty on the right, so the stroke is merged both over
    // existing paint and over nothing.
    fillBox(layer->GetImage(), ilTile(0, 0, 0, 50, kHeight, 1), 0xc0009000u);
    add("above");
    Layer* above = current();
    fillBox(above->GetImage(), ilTile(60, 30, 0, 10, 10, 1), 0xff0000ffu);
    // The red box was added last and is current, so the middle layer has to be chosen again before
    // the selection and the stroke.
    m_stack->SetCurrentLayer(m_stack->GetIndexFromLayer(layer, true), false, true, true);
    const ilTile selected(20, 10, 0, 60, 40, 1);
    select(selected);
    m_stack->RedrawEntireCanvas(true, true);
    m_stack->GetUpdateImage(false);
    m_stack->EndUpdate();

    StrokeParameters s = straightStroke();
    s.strokeBlendMode = npc::eBlendMultiply;
    s.strokeBlendOpacity = 0.5f;
    PaintCore.SetStrokeParameters(s);
    PaintCore.SetBrushParameters(roundBrush(6, PaintColor(0.2f, 0.4f, 1, 1)), true);
    const qo::Reference<ilImage> before(layer->GetImage());
    std::vector<std::uint32_t> original(size_t(kWidth) * kHeight);
    // Copies the pixel values, since ending the stroke merges into the layer and the image may
    // then no longer hold what was there before.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            original[size_t(y) * kWidth + size_t(x)] = pixelAt(before.get(), x, y);

    // The stroke is begun and ended by hand, because the test needs to look at the canvas while
    // the sub-image still exists.
    PaintCore.BeginBrushStroke();
    points(run(5, 95, 20, 2), 6);
    ilZUZImage* sub = layer->getSubColorImage();
    ASSERT_NE(sub, nullptr);
    // What the layer will hold: its pixels with the stroke multiplied in at
    // half opacity where the selection lets it through.
    std::vector<std::uint32_t> merged(original.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= selected.x && x < selected.x + selected.nx && y >= selected.y &&
                                y < selected.y + selected.ny;
            // The blend's mask argument counts the other way from the selection mask: 255 lets the
            // stroke through and 0 keeps the layer's pixel, whereas the selection mask holds 0
            // where paint may go.
            merged[size_t(y) * kWidth + size_t(x)] =
                ReferenceBlender::blendPixel(npc::eBlendMultiply, pixelAt(sub, x, y),
                                             original[size_t(y) * kWidth + size_t(x)], 0.5f, inside ? 255 : 0);
        }
    }
    // Builds the expected canvas from the bottom up: white, the teal layer, the current layer as
    // it will be after the merge, then the red box. The same expectation serves before and after
    // the merge, which is the point of the test.
    const auto expectedPlane = [&](int x, int y) {
        std::uint32_t out = kWhite;
        out = ReferenceBlender::blendPixel(npc::eBlendNormal, pixelAt(below->GetImage(), x, y), out, 1);
        out = ReferenceBlender::blendPixel(npc::eBlendNormal, merged[size_t(y) * kWidth + size_t(x)], out, 1);
        return ReferenceBlender::blendPixel(npc::eBlendNormal, pixelAt(above->GetImage(), x, y), out, 1);
    };
    // Damages and composites the whole canvas before comparing. A failed ASSERT leaves just the
    // lambda, so the test goes on with its next step.
    const auto planeMatches = [&](const char* when) {
        m_stack->DamageRegion(ilTile(0, 0, 0, kWidth, kHeight, 1));
        m_stack->GetUpdateImage(false);
        m_stack->EndUpdate();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_TRUE(pixelNear(pixelAt(m_stack->GetImagePlane(), x, y), expectedPlane(x, y)))
                    << when << " at " << x << ", " << y;
    };
    EXPECT_NE(pixelAt(sub, 40, 20), 0u) << "the stroke is in the sub-image";
    // The point (40, 20) lies on the path, inside the selection and on the painted half, yet the
    // layer there must stay unchanged until the stroke ends.
    EXPECT_EQ(pixelAt(layer->GetImage(), 40, 20), original[20 * kWidth + 40]) << "and not yet in the layer";
    planeMatches("while drawn");

    PaintCore.EndBrushStroke();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_TRUE(pixelNear(pixelAt(layer->GetImage(), x, y), merged[size_t(y) * kWidth + size_t(x)]))
                << "merged at " << x << ", " << y;
    // The path crosses (10, 20), but the selection starts at x 20.
    EXPECT_EQ(pixelAt(layer->GetImage(), 10, 20), original[20 * kWidth + 10]) << "outside the selection";
    planeMatches("after the merge");
}

TEST_F(PaintManagerStrokes, InCellDebugModeEachPointIsMarkedInRed)
{
    struct Case
    {
        const char* name;
        int code;
        bool marked;
    };
    const Case cases[] = {{"debug code 8001", 8001, true}, {"another code", 0x2016, false}, {"none", 0, false}};
    const std::uint32_t red = 0xff0000ffu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        // Set after SetUp(), so nothing in the reset or the set-up can take the code away before
        // the stroke.
        host.setCellDebug(c.code);
        // The brush is green, so any red found afterwards comes from the marks and not from the
        // stroke.
        PaintCore.SetBrushParameters(roundBrush(2, PaintColor(0, 1, 0, 1)), true);
        stroke({{20, 20}, {40, 20}, {60, 20}, {80, 20}}, 2);
        // The last point, at x 80, is not among those checked. For the others the centre and the
        // upper left corner stand for the 3 x 3 mark.
        for (int x : {20, 40, 60}) {
            EXPECT_EQ(layerPixel(x, 20) == red, c.marked) << "point at " << x;
            EXPECT_EQ(layerPixel(x - 1, 19) == red, c.marked) << "3 x 3 around " << x;
        }
        // (30, 20) lies midway between two points, so stamps placed there by the stroke itself
        // must not be marked.
        EXPECT_NE(layerPixel(30, 20), red) << "between the points";
    }
}

TEST_F(PaintManagerStrokes, CoordinatesFollowTheNamedStack)
{
    current()->SetOffset(7, 3);
    m_stack->SetLayerStackOffset(5, 2);
    float x = 30, y = 20;
    PaintCore.CurrentLayerToScreenCoords(x, y, -2, -2);
    float back = x, down = y;
    // The way out names the stack by -2 and the way back by its slot number. Returning to (30, 20)
    // shows that both reach the same stack.
    PaintCore.ScreenToCurrentLayerCoords(back, down, -2, m_slot);
    EXPECT_FLOAT_EQ(back, 30);
    EXPECT_FLOAT_EQ(down, 20);
    float sx = 30, sy = 20;
    PaintCore.LayerStackToScreenCoords(sx, sy, -2);
    // The same position without the layer's offset of 7 comes out 7 to the left, so the canvas is
    // shown at scale 1 here.
    EXPECT_FLOAT_EQ(sx - x, -7) << "the layer's offset is not in it";
    float untouched = 1, alsoUntouched = 2;
    // None of 99, -7 and 600 names a stack here. The functions then leave the coordinates as they
    // were, so a caller gets its own values back.
    PaintCore.ScreenToCurrentLayerCoords(untouched, alsoUntouched, -2, 99);
    PaintCore.CurrentLayerToScreenCoords(untouched, alsoUntouched, -2, -7);
    PaintCore.LayerStackToScreenCoords(untouched, alsoUntouched, 600);
    EXPECT_EQ(untouched, 1);
    EXPECT_EQ(alsoUntouched, 2);
    EXPECT_EQ(PaintCore.GetCurrentLayerStackPtr_Private_(), m_stack);
}

} // namespace

// The layer pane adds a group, and a layer at the top of a group or of the
// stack, without making the composites below and above the current item;
// the current item changes all the same.  A stroke on the new layer, and
// the whole canvas drawn again after it, must show every layer: none may
// drop out for lying between a composite made for the old item and the new
// one.
TEST_F(PaintManagerStrokes, AfterATreeEditThatMakesNoCompositesTheCanvasShowsEveryLayer)
{
    // Asked for anew at each use, so an edit that puts another stack in the slot cannot leave a
    // stale pointer here.
    const auto stack = [this] { return PaintCore.GetLayerStack(m_slot); };
    // A null group means the stack itself, and position -1 means the top of whichever was named.
    // The new layer becomes current, so the strokes that follow go into it.
    const auto addLayer = [this](void* group, int position) {
        PaintCore.AddChildLayer(group, nullptr, true, m_slot, position, nullptr, 0, 0, true);
    };
    // Leaves the new group current and returns its handle, so a case can add a layer to it or stop
    // with the group empty.
    const auto addGroup = [this](PSDBlendMode mode) {
        void* group = PaintCore.AddLayerGroup(text("G"), true, m_slot, nullptr, -2, true);
        PaintCore.GetLayerStack(m_slot)->GetLayerFromHandle(group)->SetLayerBlendMode(mode);
        return group;
    };
    const struct
    {
        const char* name;
        // From the painted bottom layer, current.
        std::function<void()> edit;
    } cases[] = {
        {"a layer into a new group above the second",
         [&] {
             addLayer(nullptr, 1);
             stroke(run(10, 30, 35, 2));
             addLayer(addGroup(kPSDBlendPassThrough), -1);
         }},
        {"a layer into a new Normal group above the second",
         [&] {
             addLayer(nullptr, 1);
             stroke(run(10, 30, 35, 2));
             addLayer(addGroup(kPSDBlendNormal), -1);
         }},
        {"a new group above the second, current and empty",
         [&] {
             addLayer(nullptr, 1);
             stroke(run(10, 30, 35, 2));
             addGroup(kPSDBlendPassThrough);
         }},
        {"a layer at the top of the stack while the bottom one is current",
         [&] {
             addLayer(nullptr, 1);
             stroke(run(10, 30, 35, 2));
             // Goes back to the bottom layer, so the layer added next at the top becomes current
             // with the painted second layer lying between the two.
             stack()->SetCurrentLayer(1, true, true, true);
             addLayer(nullptr, -1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        stroke(run(10, 30, 20, 2));
        c.edit();
        // A group has no pixels to paint on, so the case that ends with an empty group current
        // goes without the last stroke.
        if (!LayerGroup::As_LayerGroup(stack()->GetCurrentLayerObject()))
            stroke(run(10, 30, 50, 2));
        // The canvas is first checked as the edit and the stroke left it. A redraw before that
        // could put back a layer that had dropped out and hide the failure.
        for (bool whole : {false, true}) {
            SCOPED_TRACE(whole ? "the whole canvas drawn again" : "after the stroke");
            if (whole)
                stack()->RedrawEntireCanvas(false, false);
            std::vector<std::uint32_t> expected(100 * 80, kWhite);
            referenceComposite(stack()->GetFirstLayer(), expected, 100);
            ilImage* plane = stack()->GetImagePlane();
            // The rows of the three strokes: 20 on the bottom layer, 35 on the second and 50 on
            // the new one, each crossed in the middle at x 20. A layer missing from the composite
            // shows as a wrong pixel in its own row.
            for (int y : {20, 35, 50})
                EXPECT_TRUE(pixelNear(pixelAt(plane, 20, y), expected[size_t(y) * 100 + 20])) << "row " << y;
        }
    }
}
