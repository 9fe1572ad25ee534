// The brush's hover preview and outline: the outline's size on screen and
// its limits, the corner brackets of capture mode, when an outline is shown
// (the three display preferences, forcing, the reset), the white-in-black
// circles, one drawing for many hovers at one size, the tool ring and the
// pucks under the pen, and the preview stamp's flow with a spacing bias of 0.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TestFactory.h"
#include "TpBrush.h"
#include "TpBrushManager.h"
#include "TpDevuroToolManager.h"
#include "TpDrawImage.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpRecordingOverlays.h"
#include "TpStrokeSink.h"
#include "TpToolNeighbours.h"
#include "qoUserPreferenceTypes.h"

namespace {

// usePreset registers each preset under this one id, so a later preset takes the place of the one
// before it.
constexpr unsigned kBrushId = 5;

// The preview stamps that reach the engine.
class PreviewSink : public TpStrokeSink
{
public:
    void BrushPreviewPoint(const npc::DrawStampParams& p, bool clear) override
    {
        // The stamp is copied before the base class runs, and the call is still passed on, so
        // recording changes nothing for the code under test. The clear flag is passed on but not
        // recorded.
        m_previews.push_back(p);
        TpStrokeSink::BrushPreviewPoint(p, clear);
    }
    void BeginBrushStroke() override
    {
        ++m_strokes;
        TpStrokeSink::BeginBrushStroke();
    }
    std::vector<npc::DrawStampParams> m_previews;
    int m_strokes = 0;
};

// The tool ring under the pen or not, and the puck under it, if any.
class Ring : public TpToolNeighbours
{
public:
    enum Puck { kNone, kBrushPuck, kColourPad };
    bool isPenOverZavedu(int, int) override { return m_over; }
    // The press and the hover answers both come from m_puck, so one assignment puts the pen over a
    // puck for both kinds of event, whatever its coordinates are.
    bool brushPadHandleEvent(const TpPenEvent&) override { return m_puck == kBrushPuck; }
    bool colorPadHandleEvent(const TpPenEvent&) override { return m_puck == kColourPad; }
    bool brushPadPenMoveInAir(const TpPenEvent&) override { return m_puck == kBrushPuck; }
    bool colorPadPenMoveInAir(const TpPenEvent&) override { return m_puck == kColourPad; }
    bool m_over = false;
    Puck m_puck = kNone;
};

// Returns the address of the stored value. The tests write through one call and read through a
// later one, so two calls with the same name must give the same bool.
bool* preference(const wchar_t* name, bool defaultValue)
{
    return qoUserPreferenceBool::sCreate(name, defaultValue, 0);
}

// Four bytes in the image's order, with the colours already multiplied by a. Compare colours
// through lightness(), not by r directly.
struct Pixel
{
    int r, g, b, a;
};

// Rows are taken as packed, four bytes to a pixel: in an image 25 wide, pixel (12, 12) starts at
// byte (12 + 12 * 25) * 4 = 1248. Nothing checks the range, so x and y must lie inside the image.
Pixel pixelAt(ilVQMemoryImg* image, int x, int y)
{
    const unsigned char* p = image->getData() + (x + y * image->getSize().x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The grey level of a premultiplied pixel's own colour.
int lightness(const Pixel& p)
{
    // Red alone is enough because the outline is black and white. Dividing by alpha undoes the
    // premultiplying: r = 100 at a = 200 gives 127. A clear pixel gives 0, the same as black, so a
    // caller that must tell them apart has to look at alpha first.
    return p.a ? p.r * 255 / p.a : 0;
}

// Drives a TpBrush of its own by hovers and watches three ends: the stamps in m_sink, the overlay
// calls in m_overlays and the image from outline(). The recorders are installed globally and live
// in the fixture, so the destructor has to uninstall them. A test chooses a preset and a scale
// first and then hovers, since the hover is what brings the outline up to date.
class BrushOutline : public ::testing::Test
{
protected:
    BrushOutline()
    {
        m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(256, 256));
        PaintCore.SetCurrentLayerStack(m_stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        // The tool manager and the brush keep static state, so both are reset before this test's
        // brush is made.
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpStrokeSink::install(&m_sink);
        TpToolOverlays::install(&m_overlays);
        TpToolNeighbours::install(&m_ring);
        m_brush = std::make_unique<TpBrush>(TpDevuroToolManager::instance());
        usePreset(radius(10));
    }
    ~BrushOutline() override
    {
        // The brush goes first, while the recorders it may still call are installed. Left to the
        // member's own destruction, it would go only after the globals had been cleared.
        m_brush.reset();
        TpToolNeighbours::install(nullptr);
        TpToolOverlays::install(nullptr);
        TpStrokeSink::install(nullptr);
        TpBrushManager::theOne().resetForTests();
        TpBrush::resetForTests();
        TpDevuroToolManager::resetForTests();
        PaintCore.ResetForTests();
        *preference(L"Automatically Display Brush Outline", true) = true;
        *preference(L"Always Display Brush Outline", false) = false;
        *preference(L"Display Brush Stamp", true) = true;
    }

    // A pencil-like brush of full-pressure radius r.
    static qo::Reference<BrushPreset> radius(float r)
    {
        qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
        // The lower end is capped at r so that the range never runs backwards: r = 10 gives 1 to
        // 10, r = 1 gives 1 to 1.
        preset->setRadius({std::min(r, 1.0f), r});
        preset->setFlow({0.5f, 1});
        preset->setStrokeOpacity({0.5f, 1});
        preset->setSquish(1);
        preset->setTiltFactor(1);
        return preset;
    }
    static qo::Reference<BrushPreset> eraser(float r)
    {
        qo::Reference<BrushPreset> preset = radius(r);
        // The setter takes both styles, so the stroke blend mode is handed back as it was and only
        // the stamp style changes.
        preset->setBlendStyles(StrokeParameters::eStampBlendEraser, preset->getStrokeBlendMode());
        return preset;
    }
    void usePreset(const qo::Reference<BrushPreset>& preset)
    {
        // The preset is set in three places that must agree: the manager's entry, the effective id
        // and the brush's static reference. The tests hover afterwards to have the outline follow
        // the new preset.
        TpBrushManager::theOne().setPresetForTests(kBrushId, preset.get());
        TpBrush::m_EffectiveBrushId = kBrushId;
        TpBrush::m_brushPreset = preset;
    }
    void setCanvasScale(float scale)
    {
        // Works on a copy of the stack's transform. The matrix is regenerated after the scales are
        // set and before the copy is stored, so that the stored matrix matches its scales.
        LayerStackTransform view = *PaintCore.GetLayerStackTransform(m_stack);
        view.m_scaleX = view.m_scaleY = scale;
        view.RegenMatrix();
        PaintCore.SetLayerStackTransform(view, m_stack);
    }
    void hover(float x = 100, float y = 100, float elevation = 90, float azimuth = 0)
    {
        m_brush->OnMoveInAir(x, y, 0, elevation, azimuth);
    }
    // A side of 0 stands for no outline, which lets the size table state "none" as a number.
    int outlineSide() const { return m_brush->outline() ? m_brush->outline()->getSize().x : 0; }
    bool anyOpaque() const
    {
        // Needs an outline to be present. A pixel with alpha above 0 is enough to count, so this
        // tells a wholly clear image from one with something drawn in it.
        ilVQMemoryImg* image = m_brush->outline();
        for (int y = 0; y < image->getSize().y; ++y)
            for (int x = 0; x < image->getSize().x; ++x)
                if (pixelAt(image, x, y).a != 0)
                    return true;
        return false;
    }

    // Members are built in this order before the constructor's body runs, so the factory, host and
    // view exist by the time the layer stack is added.
    TestFactory m_factory;
    FakeHost m_host;
    TpHeadlessRazereVivaController m_view{256, 256};
    int m_stack = -1;
    PreviewSink m_sink;
    TpRecordingOverlays m_overlays;
    Ring m_ring;
    std::unique_ptr<TpBrush> m_brush;
};

// Above the smallest size the side is twice the radius on screen plus 5: radius 10 gives 25, and
// 320 on a canvas zoomed 2 is 640 on screen and gives 1285. Radius 1 would give 7 but is held at
// 9, or at 17 when the view scale is 2. Forcing raises the limit from 640 to 896, so 321 * 2 = 642
// is shown only when forced and 449 * 2 = 898 not even then.
TEST_F(BrushOutline, TheOutlineIsSizedByTheRadiusOnScreen)
{
    struct Case { const char* name; float r, canvasScale, viewScale; bool forced; int side; bool circles; };
    const Case cases[] = {
        {"radius 10", 10, 1, 1, false, 25, true},
        {"radius 11", 11, 1, 1, false, 27, true},
        {"radius 1: the smallest, no circles", 1, 1, 1, false, 9, false},
        {"radius 1 at high density", 1, 1, 2, false, 17, false},
        {"radius 1 forced has circles", 1, 1, 1, true, 9, true},
        {"radius 5 on a canvas zoomed 2", 5, 2, 1, false, 25, true},
        {"640 on screen", 320, 2, 1, false, 1285, true},
        {"beyond 640: none", 321, 2, 1, false, 0, false},
        {"beyond 640 forced", 321, 2, 1, true, 1289, true},
        {"beyond 896 forced: none", 449, 2, 1, true, 0, false},
    };
    for (const Case& c : cases) {
        // Set in every case, false included, so that forcing does not carry over from the case
        // before. Clearing the preview then makes each case start without an outline.
        m_brush->forceOutlineOn(c.forced);
        m_brush->clearPreview();
        usePreset(eraser(c.r));
        setCanvasScale(c.canvasScale);
        m_view.setViewScale(c.viewScale);
        hover();
        EXPECT_EQ(outlineSide(), c.side) << c.name;
        // Cases with side 0 have no image to look into. An unforced radius of 1 does have one, but
        // it is wholly clear, which is why circles is checked apart from the side.
        if (m_brush->outline()) {
            EXPECT_EQ(m_brush->outline()->getSize().y, c.side) << c.name;
            EXPECT_EQ(anyOpaque(), c.circles) << c.name;
        }
    }
}

TEST_F(BrushOutline, AnOutlineIsShownForBrushesWhoseStampSaysLittle)
{
    const auto styled = [](StrokeParameters::EStampBlendStyle style) {
        qo::Reference<BrushPreset> p = radius(10);
        p->setBlendStyles(style, p->getStrokeBlendMode());
        return p;
    };
    const auto media = [](BrushPreset::MediaType type) {
        qo::Reference<BrushPreset> p = radius(10);
        p->setMediaType(type);
        return p;
    };
    // Both ranges end at 0.04, so this stamp stays weak even at full pressure, unlike the
    // pencil's, which reach 1.
    qo::Reference<BrushPreset> faint = radius(10);
    faint->setFlow({0.04f, 0.04f});
    faint->setStrokeOpacity({0.01f, 0.04f});
    struct Case { const char* name; qo::Reference<BrushPreset> preset; bool automatic, always, shown; };
    const Case cases[] = {
        {"pencil", radius(10), true, false, false},
        {"eraser", eraser(10), true, false, true},
        {"faint", faint, true, false, true},
        {"smudge style", styled(StrokeParameters::eStampBlendSmudge), true, false, true},
        {"colourless marker style", styled(StrokeParameters::eStampBlendMarkerColorless), true, false, true},
        {"smear", media(BrushPreset::Smear), true, false, true},
        {"blur", media(BrushPreset::Blur), true, false, true},
        {"sharpen", media(BrushPreset::Sharpen), true, false, true},
        {"pencil, always", radius(10), false, true, true},
        {"eraser, neither", eraser(10), false, false, false},
    };
    for (const Case& c : cases) {
        *preference(L"Automatically Display Brush Outline", true) = c.automatic;
        *preference(L"Always Display Brush Outline", false) = c.always;
        usePreset(c.preset);
        hover();
        EXPECT_EQ(m_brush->previewOutlineHeuristic(), c.shown) << c.name;
        EXPECT_EQ(m_brush->outline() != nullptr, c.shown) << c.name;
        // The overlays are not cleared between cases: an outline that stays on must still count as
        // one, and the last case, which shows none, must take away the one left by "pencil,
        // always".
        EXPECT_EQ(m_overlays.m_shown.size(), c.shown ? 1u : 0u) << c.name;
        EXPECT_EQ(m_sink.m_previews.size(), 1u) << c.name << ": the stamp is previewed too";
        m_sink.m_previews.clear();
    }
}

TEST_F(BrushOutline, AResetWithBitZeroRestoresTheDisplayPreferences)
{
    // Each round first sets all three preferences to the opposite of their defaults. Type 2 has
    // bit 0 clear and must leave them so; type 1 must bring back true, false and true. The middle
    // default is false, hence the !reset.
    for (unsigned type : {2u, 1u}) {
        *preference(L"Automatically Display Brush Outline", true) = false;
        *preference(L"Always Display Brush Outline", false) = true;
        *preference(L"Display Brush Stamp", true) = false;
        qoPersistentData::reset(qoPersistentData::PrefResetType(type), false);
        const bool reset = type & 1u;
        EXPECT_EQ(*preference(L"Automatically Display Brush Outline", true), reset) << type;
        EXPECT_EQ(*preference(L"Always Display Brush Outline", false), !reset) << type;
        EXPECT_EQ(*preference(L"Display Brush Stamp", true), reset) << type;
    }
}

TEST_F(BrushOutline, ResizingForcesTheOutlineOnAndItGoesAfterwards)
{
    hover();
    EXPECT_EQ(m_brush->outline(), nullptr) << "a pencil shows none";
    // The return value is the previous state: false here, true at the second call. Switching the
    // forcing off takes the outline away at once, with no hover in between.
    EXPECT_FALSE(m_brush->forceOutlineOn(true));
    hover();
    EXPECT_NE(m_brush->outline(), nullptr);
    EXPECT_TRUE(m_brush->forceOutlineOn(false));
    EXPECT_EQ(m_brush->outline(), nullptr);
    EXPECT_TRUE(m_overlays.m_shown.empty());
}

TEST_F(BrushOutline, HoversAtOneSizeDrawTheOutlineOnceAndThenOnlyMoveIt)
{
    usePreset(eraser(10));
    for (int i = 0; i < 100; ++i)
        hover(100 + float(i), 100);
    EXPECT_EQ(m_brush->outlineDrawCount(), 1);
    ASSERT_EQ(m_overlays.m_log.size(), 100u);
    // Centred on the pen: 100 + 0.5 - 25 / 2 - 1 / 2 and 100 + 1.5 - 12.5 - 0.5.
    EXPECT_EQ(m_overlays.m_log.front(), "add 87 88");
    // The last hover has i = 99 and the pen at x = 199: 199 + 0.5 - 12.5 - 0.5 = 186.5, logged as
    // 186. One "add" and 99 moves make up the 100 entries, so index 100 below is the first entry
    // of the new size.
    EXPECT_EQ(m_overlays.m_log.back(), "move 186 88");
    EXPECT_EQ(m_sink.m_previews.size(), 100u);

    usePreset(eraser(11));
    hover();
    EXPECT_EQ(m_brush->outlineDrawCount(), 2);
    EXPECT_EQ(outlineSide(), 27);
    EXPECT_EQ(m_overlays.m_log[100], "swap") << "the overlay shows the larger image in place";
    EXPECT_EQ(m_overlays.m_shown.size(), 1u);
}

TEST_F(BrushOutline, TheToolRingAndClearingRemoveTheOutlineAndTheNextHoverDrawsItAgain)
{
    usePreset(eraser(10));
    hover();
    m_ring.m_over = true;
    hover();
    EXPECT_EQ(m_brush->outline(), nullptr);
    EXPECT_TRUE(m_overlays.m_shown.empty());
    m_ring.m_over = false;
    hover();
    EXPECT_EQ(outlineSide(), 25);
    m_brush->clearPreview();
    EXPECT_TRUE(m_overlays.m_shown.empty());
    hover();
    // The first hover, the one after the ring and the one after clearing each draw; the hover over
    // the ring does not. A removed outline is drawn anew even though its size is still 25.
    EXPECT_EQ(m_brush->outlineDrawCount(), 3);
}

TEST_F(BrushOutline, ThePenOverAPuckRemovesTheOutlineAndAPressThereStartsNoStroke)
{
    usePreset(eraser(10));
    // The active brush, whose action's events reach the manager's brush.
    TpBrush& brush = *dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(0));
    const TpPenEvent pen(100, 100, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
    for (Ring::Puck puck : {Ring::kBrushPuck, Ring::kColourPad}) {
        SCOPED_TRACE(puck);
        // Each round starts away from the pucks, so that there is an outline for the puck to
        // remove. The pen event never changes; only the ring's answer does.
        m_ring.m_puck = Ring::kNone;
        brush.OnPenMoveInAir(pen);
        ASSERT_NE(brush.outline(), nullptr);
        const size_t previews = m_sink.m_previews.size();
        m_ring.m_puck = puck;
        brush.OnPenMoveInAir(pen);
        EXPECT_EQ(brush.outline(), nullptr);
        EXPECT_TRUE(m_overlays.m_shown.empty());
        EXPECT_EQ(m_sink.m_previews.size(), previews) << "no stamp under the puck";
        brush.OnPenDown(pen);
        EXPECT_EQ(m_sink.m_strokes, 0);
        // Ends the press so that the next round begins with the pen up.
        brush.OnPenUp(pen);
    }
}

TEST_F(BrushOutline, AnEraserShowsAWhiteCircleInsideABlackOne)
{
    usePreset(eraser(10));
    hover();
    ilVQMemoryImg* image = m_brush->outline();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelAt(image, 12, 12).a, 0) << "the inside is clear";
    EXPECT_EQ(pixelAt(image, 0, 0).a, 0) << "so is the corner";
    // Along each half axis from the centre the lightest pixel lies inside
    // the darkest one.
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : steps) {
        int lightest = -1, darkest = -1;
        // The image is 25 wide with its middle pixel at 12, so 12 steps reach the border pixel, 0
        // or 24, without leaving the image.
        for (int i = 0; i <= 12; ++i) {
            const Pixel p = pixelAt(image, 12 + d[0] * i, 12 + d[1] * i);
            // Nearly clear pixels are skipped: a clear one reads as lightness 0 and would win as
            // the darkest, and at low alpha the division magnifies rounding.
            if (p.a < 30)
                continue;
            if (lightest < 0 || lightness(p) > lightness(pixelAt(image, 12 + d[0] * lightest, 12 + d[1] * lightest)))
                lightest = i;
            if (darkest < 0 || lightness(p) < lightness(pixelAt(image, 12 + d[0] * darkest, 12 + d[1] * darkest)))
                darkest = i;
        }
        // The first pixel that counts sets both indices, so this check covers darkest as well.
        ASSERT_GE(lightest, 0);
        EXPECT_LT(lightest, darkest);
        EXPECT_GT(lightness(pixelAt(image, 12 + d[0] * lightest, 12 + d[1] * lightest)), 200);
        EXPECT_LT(lightness(pixelAt(image, 12 + d[0] * darkest, 12 + d[1] * darkest)), 60);
        // Pixel i spans distances i - 0.5 to i + 0.5 from the centre 12.5: the
        // white line covers 9 to 10 and the black one 10 to 11.
        EXPECT_EQ(lightest, 9);
        // Pixel 10 spans 9.5 to 10.5 and mixes both lines into a grey. Pixel 9 holds only white
        // and pixel 11 only black, each beside clear space, so these are the extremes once alpha
        // is divided out.
        EXPECT_EQ(darkest, 11);
    }
}

TEST_F(BrushOutline, CaptureModeDrawsCornerBracketsAndIgnoresTheTilt)
{
    qo::Reference<BrushPreset> preset = radius(20);
    // A tilt factor of 3 and the slanted hover below, at elevation 30, would show in the size if
    // tilt counted. The side must still be 2 * 20 + 5 = 45.
    preset->setTiltFactor(3);
    usePreset(preset);
    TpBrush::setCaptureMode(1);
    // The brackets' arms are c pixels long: 4 at view scale 1, 8 above.
    for (const auto& density : {std::pair<float, int>{1, 4}, std::pair<float, int>{2, 8}}) {
        const int c = density.second;
        SCOPED_TRACE(c);
        // Removes the outline of the previous density. The side is 45 at both, so the size alone
        // would not tell the two drawings apart.
        m_brush->clearPreview();
        m_view.setViewScale(density.first);
        hover(100, 100, 30, 45);
        EXPECT_TRUE(m_sink.m_previews.empty()) << "no stamp is previewed";
        ASSERT_EQ(outlineSide(), 45);
        ilVQMemoryImg* image = m_brush->outline();
        struct Spot { const char* name; int x, y; bool opaque; };
        const Spot spots[] = {
            {"corner", 1, 1, true}, {"arm along x", c, 1, true}, {"arm along y", 1, c, true},
            {"past the arm", c + 2, 1, false}, {"middle of a side", 1, 22, false}, {"far corner", 43, 43, true},
            {"outside the brackets", 0, 0, false},
        };
        for (const Spot& s : spots)
            EXPECT_EQ(pixelAt(image, s.x, s.y).a > 128, s.opaque) << s.name;
        EXPECT_LT(lightness(pixelAt(image, 0, 1)), 60) << "black outside";
        EXPECT_GT(lightness(pixelAt(image, 2, 2)), 200) << "white inside";
    }
    // Capture mode is set on the class and not on m_brush, so destroying the brush is not what
    // ends it.
    TpBrush::setCaptureMode(0);
}

// The expected flow is the upper flow, 0.05, divided by the bias or by 0.1, whichever is larger: a
// bias of 0.05 gives 0.05 / 0.1 = 0.5 and not 1, and a bias of 1 gives 0.05. The floor must also
// hold for a NaN, for which every ordered comparison is false, so the order of operands in such a
// clamp matters.
TEST_F(BrushOutline, APreviewStampsFlowNeverDividesByASpacingBiasBelowATenth)
{
    struct Case { const char* name; float bias, flow; };
    const Case cases[] = {{"bias 0", 0, 0.5f}, {"bias 0.05", 0.05f, 0.5f}, {"bias 0.1", 0.1f, 0.5f},
                          {"bias 1", 1, 0.05f}, {"not a number", std::nanf(""), 0.5f}};
    for (const Case& c : cases) {
        qo::Reference<BrushPreset> preset = radius(10);
        preset->setFlow({0.01f, 0.05f});
        preset->setSpacingBias(c.bias);
        usePreset(preset);
        // Emptied just before the hover, so that entry 0 is this case's stamp.
        m_sink.m_previews.clear();
        hover();
        ASSERT_EQ(m_sink.m_previews.size(), 1u) << c.name;
        EXPECT_NEAR(m_sink.m_previews[0].flow, c.flow, 1e-6) << c.name;
    }
}

} // namespace
