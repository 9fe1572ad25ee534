// The brush's stroke operations against a sink that records the exact stroke
// calls: the tap's two stamps, tapers, the straight-line constraint, steady
// stroke, tilt, and the refusals at the pen down with their warnings.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TestFactory.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpDrawImage.h"
#include "TpFakeBrushWindows.h"
#include "TpRecordingGuide.h"
#include "TpRecordingOverlays.h"
#include "agConic.h"
#include "agSetup.h"
#include "TpStrokeSink.h"
#include "TpToolOverlays.h"
#include "qoAction.h"
#include "qoActionList.h"
#include "qoAlertMessage.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUserPreferenceTypes.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Takes the place of the paint engine for the brush under test, so a test can compare exact calls
// and stamps instead of pixels. The setters for parameters add nothing to m_calls: an empty list
// means that no operation, stroke or point was begun, even if parameters were sent.
class RecordingSink : public TpStrokeSink
{
public:
    void SetBrushParameters(const BrushParameters& p, bool) override { m_colour = p.color; }
    void SetStrokeParameters(const StrokeParameters& p) override { m_stroke = p; }
    void SetPaintApplication(int) override {}
    void BeginOperation() override { m_calls.push_back("BeginOperation"); }
    // The flag is kept along with the call so that InBrushStroke answers truthfully between begin
    // and end.
    void BeginBrushStroke() override { m_calls.push_back("BeginBrushStroke"), m_inStroke = true; }
    void AddStrokePoint(const npc::DrawStampParams& p, bool, bool) override
    {
        m_points.push_back(p);
        m_calls.push_back("AddStrokePoint");
    }
    void EndBrushStroke() override { m_calls.push_back("EndBrushStroke"), m_inStroke = false; }
    void EndOperation(bool) override { m_calls.push_back("EndOperation"); }
    bool InBrushStroke() override { return m_inStroke; }

    std::vector<std::string> m_calls;
    std::vector<npc::DrawStampParams> m_points;
    PaintColor m_colour;
    StrokeParameters m_stroke;
    bool m_inStroke = false;
};

// Answers each alert at once with 0, so no dialog waits for a user, and keeps the title so a test
// can tell which warning was given.
class CountingPresenter : public qoAlertMessage::Presenter
{
public:
    int present(const qoAlertMessage::Alert& alert) override
    {
        m_titles.push_back(alert.messageText.asUTF8());
        return 0;
    }
    std::vector<std::string> m_titles;
};

// Has no behaviour of its own. Adding an active one to the tool manager is what turns steady
// stroke on in these tests.
class SmoothTool : public TpTool
{
public:
    SmoothTool() : TpTool(nullptr, false) {}
    unsigned getToolName() override { return 24; }
    const char* getToolNameString() const override { return "SmoothTool"; }
};

// The brush under test is m_brush, driven directly through down, drag and up. It is not the brush
// that the tool manager holds as its tool 0; tests that send pen signals through the manager fetch
// that one instead.
class BrushStroke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(256, 256));
        PaintCore.SetCurrentLayerStack(m_stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        m_preset = new BrushPreset(nullptr);
        // The ranges are chosen to make results easy to trace: a pressure of 0.25 gives a flow of
        // 0.2 + 0.8 * 0.25 = 0.4 and an opacity of 0.5 + 0.5 * 0.25 = 0.625.
        m_preset->setRadius({2, 10});
        m_preset->setFlow({0.2f, 1});
        m_preset->setStrokeOpacity({0.5f, 1});
        m_preset->setTiltFactor(3);
        // Set directly, without the queue or the brush manager, so a test can change the preset
        // through m_preset between strokes.
        TpBrush::m_brushPreset = m_preset;
        TpBrush::m_color = PaintColor(1, 0, 0, 1);
        TpStrokeSink::install(&m_sink);
        m_previousPresenter = qoAlertMessage::setPresenter(&m_presenter);
        m_brush = std::make_unique<TpBrush>(TpDevuroToolManager::instance());
    }
    void TearDown() override
    {
        // The brush goes first, while the sink and the tool manager it works with are still in
        // place.
        m_brush.reset();
        qoAlertMessage::setPresenter(m_previousPresenter);
        TpStrokeSink::install(nullptr);
        TpBrush::resetForTests();
        TpDevuroToolManager::resetForTests();
        PaintCore.ResetForTests();
    }

    void down(float x, float y, float pressure = 0.5f, unsigned bits = 0)
    {
        m_brush->OnDown(x, y, pressure, 0, 90, 0, bits);
    }
    void drag(float x, float y, float pressure = 0.5f, float elevation = 90)
    {
        m_brush->OnDrag(x, y, pressure, 0, elevation, 0);
    }
    // The pen up reports position 0, 0 and no pressure. The stamps expected by the tests lie at
    // the pen down or the drags, so the brush must not paint at the place the pen up gives.
    void up() { m_brush->OnUp(0, 0, 0, 0, 90, 0); }

    std::vector<float> pressuresOfFlow() const
    {
        // flow = 0.2 + 0.8 c, so c = (flow - 0.2) / 0.8.
        std::vector<float> c;
        // This undoes the flow range set in SetUp and is right only while that range stays 0.2 to
        // 1.
        for (const auto& p : m_sink.m_points)
            c.push_back((p.flow - 0.2f) / 0.8f);
        return c;
    }

    TestFactory m_factory;
    FakeHost m_host;
    TpHeadlessRazereVivaController m_view{256, 256};
    int m_stack = -1;
    qo::Reference<BrushPreset> m_preset;
    RecordingSink m_sink;
    CountingPresenter m_presenter;
    qoAlertMessage::Presenter* m_previousPresenter = nullptr;
    std::unique_ptr<TpBrush> m_brush;
};

// Only the radius ignores the pressure: at 0.25 the range 2 to 10 would give 4, but a tap uses its
// lower end, 2. Flow and opacity do follow the pen down.
TEST_F(BrushStroke, ATapPaintsTwoStampsOfTheZeroPressureRadius)
{
    down(20, 30, 0.25f);
    up();
    ASSERT_EQ(m_sink.m_points.size(), 2u);
    for (const auto& p : m_sink.m_points) {
        EXPECT_EQ(p.x, 20);
        EXPECT_FLOAT_EQ(p.radius, 2);
        EXPECT_FLOAT_EQ(p.flow, 0.4f) << "by the pen-down pressure";
        EXPECT_FLOAT_EQ(p.strokeOpacity, 0.625f);
    }
    EXPECT_EQ(m_sink.m_points[0].y, 30);
    // The second stamp lies a tenth of a pixel further along y, so the two do not coincide.
    EXPECT_FLOAT_EQ(m_sink.m_points[1].y, 30.1f);
    EXPECT_EQ(m_sink.m_calls.back(), "EndOperation");
    EXPECT_EQ(m_sink.m_colour, PaintColor(1, 0, 0, 1));
}

TEST_F(BrushStroke, ASmearTapPaintsNothing)
{
    m_preset->setMediaType(BrushPreset::Smear);
    down(20, 30);
    up();
    EXPECT_TRUE(m_sink.m_points.empty());
    // The operation was opened at the pen down, so it must be closed even though no stamp was
    // painted.
    EXPECT_EQ(m_sink.m_calls.back(), "EndOperation");
}

// Eight drags 4 pixels apart end at x = 42. The start rises over the first six points, and the pen
// up adds four more at 43, 44, 45 and 46 that run out to 0, twelve in all.
TEST_F(BrushStroke, AFullPressureStartTapersBothEnds)
{
    down(10, 10, 1);
    for (int i = 1; i <= 8; ++i)
        drag(10 + 4.0f * float(i), 10, 1);
    EXPECT_TRUE(m_brush->isTapered());
    up();
    const std::vector<float> want = {0.05f, 0.1f, 0.25f, 0.5f, 0.813f, 0.9f, 1, 1, 0.8f, 0.5f, 0.2f, 0};
    const std::vector<float> got = pressuresOfFlow();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
    // The trailing points run one segment length further, in quarters.
    EXPECT_FLOAT_EQ(m_sink.m_points.back().x, 46);
    EXPECT_FLOAT_EQ(m_sink.m_points[8].x, 43);
}

// A busy loop merges a quick drag's moves into one: the stroke still runs
// from the pen down to that sample, tapered at both ends.
TEST_F(BrushStroke, AFlickOfOneSampleIsPaintedFromThePenDown)
{
    down(10, 10, 1);
    drag(90, 10, 1);
    EXPECT_TRUE(m_sink.m_points.empty()) << "held back for its second sample";
    up();
    // Asserted, not just expected, because element 7 is read below.
    ASSERT_GE(m_sink.m_points.size(), 8u);
    // The drag of 80 pixels is divided into eight steps of 10, so the first point lies at 20 and
    // the eighth at 90.
    EXPECT_FLOAT_EQ(m_sink.m_points.front().x, 20) << "the first of eight samples along the drag";
    EXPECT_FLOAT_EQ(m_sink.m_points[7].x, 90) << "the pen's own sample";
    const std::vector<float> got = pressuresOfFlow();
    EXPECT_NEAR(got.front(), 0.05f, 1e-5f);
    EXPECT_NEAR(got.back(), 0, 1e-5f) << "the end runs out";
    EXPECT_EQ(m_sink.m_calls.back(), "EndOperation");
}

// The taper is decided at the pen down alone. Reaching full pressure in the third sample must not
// switch it on, since the earlier points have already been painted.
TEST_F(BrushStroke, AStartBelowFullPressureIsNotTapered)
{
    down(10, 10, 0.999f);
    drag(14, 10, 0.999f);
    drag(18, 10, 1);
    EXPECT_FALSE(m_brush->isTapered());
    EXPECT_EQ(m_sink.m_points.size(), 2u) << "nothing held back";
}

TEST_F(BrushStroke, ShiftDrawsAStraightLineFromThePenDown)
{
    down(100, 100, 0.5f, TpPenEvent::kShift);
    drag(103, 101);
    EXPECT_TRUE(m_sink.m_points.empty()) << "the first drag";
    drag(105, 104);
    EXPECT_TRUE(m_sink.m_points.empty()) << "within 10 pixels of the start";
    drag(120, 120);
    // Nothing can be painted before the direction is known, so the start is added only together
    // with the sample that leaves the 10-pixel circle.
    ASSERT_EQ(m_sink.m_points.size(), 2u) << "the start, then the deciding sample";
    EXPECT_EQ(m_sink.m_points[0].x, 100);
    EXPECT_EQ(m_sink.m_points[0].y, 100);
    EXPECT_EQ(m_sink.m_points[1].x, 120);
    EXPECT_EQ(m_sink.m_points[1].y, 100) << "|dy| = |dx| locks the line horizontal";
    // Here the pen is 40 away in y and only 30 in x, yet y stays 100: the direction is locked once
    // and not chosen again.
    drag(130, 140);
    EXPECT_EQ(m_sink.m_points[2].y, 100);
}

TEST_F(BrushStroke, TheDiagonalKeyPullsBackTheGreaterOffset)
{
    TpBrush::m_DiagonalConstraint = true;
    down(100, 100);
    drag(101, 101);
    drag(120, 120);
    // The offsets from the start are 10 and 4. The smaller one is used for both axes, giving (104,
    // 104).
    drag(110, 104);
    ASSERT_EQ(m_sink.m_points.size(), 3u);
    EXPECT_EQ(m_sink.m_points[2].x, 104);
    EXPECT_EQ(m_sink.m_points[2].y, 104);
}

// The painted point moves only when the pen pulls the string tight. At 130 and at exactly 40
// pixels, 140, it rests; at 150 it is drawn along to 150 - 40 = 110.
TEST_F(BrushStroke, SteadyStrokeTrailsThePenByFortyPixels)
{
    auto smooth = std::make_unique<SmoothTool>();
    smooth->setActive();
    TpDevuroToolManager::instance()->addTool(std::move(smooth));
    down(100, 100);
    drag(130, 100);
    drag(140, 100);
    EXPECT_TRUE(m_sink.m_points.empty()) << "within the string's length";
    drag(150, 100);
    ASSERT_EQ(m_sink.m_points.size(), 1u);
    EXPECT_FLOAT_EQ(m_sink.m_points[0].x, 110);
    EXPECT_EQ(m_factory.timersMade(), 1);
    up();
    m_sink.m_calls.clear();
    m_factory.advance(1);
}

using RecordingOverlays = TpRecordingOverlays;

// The pixels lie row by row with four bytes each, the alpha last.
bool opaqueAt(ilVQMemoryImg* image, int x, int y)
{
    return image->getData()[(x + y * image->getSize().x) * 4 + 3] != 0;
}

TEST_F(BrushStroke, TheSteadyStrokeIndicatorShowsTheStringCentredOnThePaintedPoint)
{
    RecordingOverlays overlays;
    TpToolOverlays::install(&overlays);
    auto smooth = std::make_unique<SmoothTool>();
    smooth->setActive();
    TpDevuroToolManager::instance()->addTool(std::move(smooth));
    down(100, 100);
    drag(130, 100);
    TpDrawImage* indicator = m_brush->steadyIndicator();
    ASSERT_TRUE(indicator);
    // An odd side gives the image a true centre pixel, index 200, on which the painted point lies.
    EXPECT_EQ(indicator->getSize().x, 401);
    EXPECT_EQ(indicator->getSize().y, 401);
    // Centred on the pen down at (100, 100): 100 + 0.5 - 200.5 - 0.5.
    EXPECT_EQ(overlays.m_log, std::vector<std::string>{"add -100 -99"});
    EXPECT_TRUE(opaqueAt(indicator, 200, 200)) << "the string starts at the centre";
    EXPECT_TRUE(opaqueAt(indicator, 220, 200)) << "and runs towards the pen, 30 pixels on";
    // The pen moved only to the right, so the pixel 30 rows away from the centre stays empty.
    EXPECT_FALSE(opaqueAt(indicator, 200, 230));
    drag(140, 100);
    EXPECT_EQ(overlays.m_log.back(), "move -100 -99 redraw") << "the stroke's first move redraws";
    drag(135, 100);
    EXPECT_EQ(overlays.m_log.back(), "move -100 -99") << "later ones only on the timer's tick";
    // Lets the timer tick once, so the next move may redraw the image as well as shift it.
    m_factory.advance(0.034);
    // The pen is 50 pixels from the start, which pulls the painted point from 100 to 110 and the
    // image with it, from -100 to -90.
    drag(150, 100);
    EXPECT_EQ(overlays.m_log.back(), "move -90 -99 redraw") << "moved with the painted point";
    EXPECT_EQ(m_brush->steadyIndicator(), indicator) << "the image is reused";
    up();
    EXPECT_TRUE(overlays.m_shown.empty());
    EXPECT_FALSE(m_brush->steadyIndicator());
    TpToolOverlays::install(nullptr);
}

// The eraser on a transparency-locked layer is refused at the pen down. The drag is longer than
// the string, so it would paint if the press had been accepted, and the pen up must not close a
// stroke that never began.
TEST_F(BrushStroke, ARefusedPressLeavesNoSteadyStrokeTimer)
{
    auto smooth = std::make_unique<SmoothTool>();
    smooth->setActive();
    TpDevuroToolManager::instance()->addTool(std::move(smooth));
    m_preset->setBlendStyles(StrokeParameters::eStampBlendEraser, npc::BlendMode(0));
    PaintCore.SetChannelLock(1, PaintCore.GetCurrentLayer(m_stack), m_stack);
    down(100, 100);
    drag(150, 100);
    up();
    EXPECT_TRUE(m_sink.m_calls.empty());
    // A timer may be made only after the press is accepted, because a refused press has no stroke
    // whose end would stop it.
    EXPECT_EQ(m_factory.timersMade(), 0);
}

TEST_F(BrushStroke, TheStrokePreferencesAreHeldToTheirRangesWhenRead)
{
    // The pointers reach the stored preferences themselves, so the test can write values outside
    // the range. They outlast the test, which is why each is put back after use.
    float* smoothness = qoUserPreferenceFloat::sCreate(L"Steady Stroke Smoothness", 0.2f);
    float* start = qoUserPreferenceFloat::sCreate(L"Stylus Tilt Start Angle", 75);
    float* end = qoUserPreferenceFloat::sCreate(L"Stylus Tilt End Angle", 30);
    auto smooth = std::make_unique<SmoothTool>();
    smooth->setActive();
    TpDevuroToolManager::instance()->addTool(std::move(smooth));

    *smoothness = -1;
    down(100, 100);
    drag(130, 100);
    ASSERT_EQ(m_sink.m_points.size(), 1u);
    EXPECT_FLOAT_EQ(m_sink.m_points[0].x, 130) << "a negative string is no string, not one that pushes the point away";
    up();
    *smoothness = 0.2f;

    *start = *end = 45;
    // Equal angles leave no span to interpolate over, so the scale must be 1 before any division
    // by it.
    EXPECT_EQ(TpBrush::tiltScale(3, 10), 1) << "equal angles: no tilt";
    *start = 75;
    *end = 30;
    m_factory.advance(1);
}

// At 52.5 degrees the pen is halfway from 75 to 30: (75 - 52.5) / 45 = 0.5, so the stretch is 1 +
// 0.5 * (3 - 1) = 2. Outside the two angles it stays at 1 or at the preset's factor 3.
TEST_F(BrushStroke, TiltScalesTheStampBetweenTheTwoAngles)
{
    const struct
    {
        float elevation, want;
    } cases[] = {{90, 1}, {75, 1}, {52.5f, 2}, {30, 3}, {10, 3}};
    down(10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elevation);
        // The position is the same each time, but each drag still adds a stamp, so the last one
        // belongs to this elevation.
        drag(20, 10, 0.5f, c.elevation);
        EXPECT_FLOAT_EQ(m_sink.m_points.back().stretch, c.want);
    }
}

// Performs a function as a replayed action, so that the brush sees a
// recording playing.
class DuringPlayback : public qoAction
{
public:
    explicit DuringPlayback(std::function<void()> body) : m_body(std::move(body)) {}
    bool performAction() override
    {
        m_body();
        return true;
    }
    qoString::CString stringName() const override { return "DuringPlayback"; }

private:
    std::function<void()> m_body;
};

// The actions are handed over between the start and the stop of a load, as for a recording read
// from a file. The body runs inside playback(), so its effects can be checked as soon as this
// function returns.
void playBack(std::function<void()> body)
{
    qoActionList list;
    list.addAction(new DuringPlayback(std::move(body)));
    qoPlaybackManager& manager = *qoPlaybackManager::instance();
    manager.startLoadFromFile();
    manager.setActions(list);
    manager.stopLoadFromFile();
    qoPlaybackStats stats;
    manager.playback(stats);
}

TEST_F(BrushStroke, RefusedPressesBeginNoStrokeAndWarn)
{
    const auto eraser = [](BrushPreset& p) {
        p.setBlendStyles(StrokeParameters::eStampBlendEraser, npc::BlendMode(0));
    };
    // Sets the engine's colour; the brush's own colour comes from the case's colour field, and
    // both are transparent in that case.
    const auto transparentEngineColour = [](BrushPreset&) {
        BrushParameters brush = PaintCore.GetBrushParameters();
        brush.color = PaintColor(0, 0, 0, 0);
        PaintCore.SetBrushParameters(brush, true);
    };
    const auto blur = [](BrushPreset&) { PaintCore.SetBlurBrush(true, true); };
    const struct
    {
        const char* name;
        std::function<void(BrushPreset&)> make;
        bool locked;
        PaintColor colour;
        bool marker;
        // What a press by hand and a replayed press must do. They differ only for blur on an empty
        // layer, which is refused by hand but painted in a replay.
        bool paints, paintsInReplay;
        // A part of the expected title, empty where the press paints and no dialog may appear.
        const char* warning;
    } cases[] = {
        {"an eraser on a transparency-locked layer", eraser, true, PaintColor(1, 0, 0, 1), false, false, false,
         "Unlock it's transparency"},
        {"an eraser elsewhere paints transparent", eraser, false, PaintColor(1, 0, 0, 1), false, true, true, ""},
        {"the transparent colour on a transparency-locked layer", transparentEngineColour, true,
         PaintColor(0, 0, 0, 0), false, false, false, "Transparent color"},
        {"a white marker", [](BrushPreset&) {}, false, PaintColor(1, 1, 1, 1), true, false, false, "A white marker"},
        {"a nearly opaque white marker", [](BrushPreset&) {}, false, PaintColor(1, 1, 1, 0.999f), true, true, true,
         ""},
        {"blur on an empty layer", blur, false, PaintColor(1, 0, 0, 1), false, false, true, "Layer is empty"},
    };
    for (const auto& c : cases)
        for (bool replaying : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replaying ? " during playback" : ""));
            // The fixture is rebuilt by hand for each run, so locks, colours and open strokes do
            // not carry over. The framework's own TearDown then clears up after the last one.
            TearDown();
            SetUp();
            m_presenter.m_titles.clear();
            m_sink.m_calls.clear();
            // Runs after SetUp, because it changes the new preset or the engine's state that SetUp
            // has just prepared.
            c.make(*m_preset);
            PaintCore.SetChannelLock(c.locked ? 1 : 0, PaintCore.GetCurrentLayer(m_stack), m_stack);
            TpBrush::m_color = c.colour;
            // Read, changed and written back, so the marker flag is the only stroke parameter that
            // differs.
            StrokeParameters stroke = PaintCore.GetStrokeParameters();
            stroke.useMarkerBlend = c.marker;
            PaintCore.SetStrokeParameters(stroke);
            const auto paint = [this] {
                down(10, 10);
                drag(20, 20);
                up();
            };
            if (replaying)
                playBack(paint);
            else
                paint();
            EXPECT_EQ(!m_sink.m_calls.empty(), replaying ? c.paintsInReplay : c.paints);
            // A replay must show no dialog even when it refuses the press; only a refusal by hand
            // gives a warning, and exactly one.
            if (replaying || c.paints) {
                EXPECT_TRUE(m_presenter.m_titles.empty()) << "no dialog";
            } else {
                ASSERT_EQ(m_presenter.m_titles.size(), 1u);
                EXPECT_NE(m_presenter.m_titles[0].find(c.warning), std::string::npos) << m_presenter.m_titles[0];
            }
        }
}

// canDraw does more than answer: it turns culling off for the stroke about to begin, and in
// capture mode it takes the capture. A refusal has to leave culling on, since no stroke will
// follow to turn it back.
TEST_F(BrushStroke, CanDrawAnswersTheGuidesAndARefusalLeavesCullingOn)
{
    const struct
    {
        const char* name;
        std::function<void()> make;
        bool can;
        const char* capture;
    } cases[] = {
        {"a paintable layer", [] {}, true, nullptr},
        {"a locked layer", [this] { PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(m_stack), m_stack); },
         false, nullptr},
        {"a stroke already open", [this] { down(10, 10); }, false, nullptr},
        {"capture mode captures instead", [] { TpBrush::setCaptureMode(1); }, false, "captureEmptyWarning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Made before the case is prepared, so that it is there to receive the capture notice.
        TpFakeBrushWindows windows;
        c.make();
        // The case with an open stroke has recorded its own calls by now; clearing them leaves
        // only what canDraw might add.
        m_sink.m_calls.clear();
        EXPECT_EQ(m_brush->canDraw(30, 30), c.can);
        EXPECT_EQ(m_view.isCullingEnabled(), !c.can) << "off only for a stroke that begins";
        EXPECT_EQ(windows.m_capture, c.capture ? std::vector<std::string>{c.capture} : std::vector<std::string>{});
        EXPECT_TRUE(m_sink.m_calls.empty()) << "asking begins nothing";
        // The view is built once for the whole test and SetUp does not renew it, so culling is put
        // back by hand for the next case.
        m_view.setCullingEnabled(true);
        TpBrush::setCaptureMode(0);
    }
}

TEST_F(BrushStroke, AnActiveGuideTakesThePenAndItsStrokesSnapAlongACopyOfItsCurve)
{
    ag_init();
    // A level line at y = 100, so a snapped point is recognised by its y while its x stays the
    // pen's.
    const double from[2] = {0, 100}, to[2] = {200, 100};
    const qo::Reference<AgSplineRef> curve(
        new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(ag_bs_line_2pt(from, to, 2))));
    std::vector<std::string> log;
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    // The manager takes ownership below; the plain pointer is kept only to set the guide up and
    // read what it recorded.
    auto* guide = new TpRecordingGuide(manager, log);
    manager->addTool(std::unique_ptr<qoTool>(guide));
    guide->m_curve = curve;

    // Shift would constrain the stroke; along a guide it does not.
    down(10, 10, 0.5f, TpPenEvent::kShift);
    EXPECT_EQ(m_sink.m_stroke.interpolationType, 2) << "the guide's interpolation";
    EXPECT_EQ(m_sink.m_stroke.guideCurve.get(), curve.get()) << "and its curve";
    drag(20, 30);
    drag(40, 50);
    up();
    // The two samples, 28 pixels apart, snap with the seven points at most
    // 4 pixels apart between them.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log.front(), "snapTo copy 20,30");
    // The way from (20, 30) to (40, 50) is divided into eight steps of 2.5 on each axis. The
    // second point is (22.5, 32.5), logged without its fraction.
    EXPECT_EQ(log[1], "snapTo copy 22,32");
    EXPECT_EQ(log.back(), "snapTo copy 40,50");
    ASSERT_EQ(guide->m_snapCurves.size(), 9u);
    ASSERT_NE(guide->m_snapCurves[0].get(), nullptr);
    EXPECT_NE(guide->m_snapCurves[0].get(), curve.get());
    // Both the reference object and the spline inside it must differ from the guide's, so changing
    // or releasing the guide's curve does not reach a stroke in progress.
    EXPECT_NE(guide->m_snapCurves[0]->object(), curve->object()) << "a copy of the spline, the stroke's own";
    for (const auto& snapCurve : guide->m_snapCurves)
        EXPECT_EQ(snapCurve.get(), guide->m_snapCurves[0].get()) << "one copy for the whole stroke";
    ASSERT_EQ(m_sink.m_points.size(), 9u);
    EXPECT_EQ(m_sink.m_points.front().y, 100);
    EXPECT_EQ(m_sink.m_points.back().x, 40);

    // A tap's dot snaps onto the guide without a curve.
    log.clear();
    m_sink.m_points.clear();
    down(10, 10);
    up();
    // The tap snaps once and both of its stamps come from that one point, the second again 0.1
    // further along y.
    EXPECT_EQ(log, std::vector<std::string>{"snapTo none 10,10"});
    ASSERT_EQ(m_sink.m_points.size(), 2u);
    EXPECT_EQ(m_sink.m_points[0].y, 100);
    EXPECT_FLOAT_EQ(m_sink.m_points[1].y, 100.1f);

    // The pen goes to the guide; the brush records nothing.
    log.clear();
    m_sink.m_calls.clear();
    // The signals below go to the manager's own tools, so its brush is the one to watch, not
    // m_brush.
    auto* brush = dynamic_cast<TpBrush*>(manager->getTool(0));
    ASSERT_TRUE(brush && brush->action());
    // Counted beforehand because only the difference matters: pen events taken by the guide must
    // not end up in the brush's recorded action.
    const size_t recorded = brush->action()->events().size();
    const TpPenEvent pen(5, 6, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
    manager->sigPenDown.send(pen);
    manager->sigPenDrag.send(pen);
    manager->sigPenUp.send(pen);
    EXPECT_EQ(log, (std::vector<std::string>{"OnPenDown 5,6", "OnPenDrag 5,6"}));
    EXPECT_TRUE(m_sink.m_calls.empty());
    EXPECT_EQ(brush->action()->events().size(), recorded);

    // The guide may set the cursor; it hears of a temporary tool over the
    // brush; the mode exits switch it off.
    guide->m_cursor = 17;
    m_view.m_log.clear();
    brush->DoCursor(0, 0);
    EXPECT_EQ(m_view.m_log, std::vector<std::string>{"setCursor 17"});
    log.clear();
    // Suspending and resuming the brush must be passed on to the guide, and leaving the modeless
    // tools must end it, so that no snap tool is left active.
    brush->pause();
    brush->resume();
    manager->exitModalessTools();
    EXPECT_EQ(log, (std::vector<std::string>{"onBrushToolSuspended", "onBrushToolResumed", "terminate"}));
    EXPECT_EQ(TpSnapTool::activeTool(), nullptr);
}

// Pausing and ending both interrupt a stroke before its pen up arrives. If the stroke stayed open,
// the next press would be refused, as a second stroke cannot begin inside the first.
TEST_F(BrushStroke, LeavingTheBrushMidStrokeEndsTheStrokeSoTheNextPressPaints)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    auto* brush = dynamic_cast<TpBrush*>(manager->getTool(0));
    ASSERT_TRUE(brush);
    const TpPenEvent pen(20, 20, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused" : "ended");
        m_sink.m_calls.clear();
        manager->sigPenDown.send(pen);
        ASSERT_TRUE(m_sink.InBrushStroke());
        // The casts to void give both branches of the conditional the same type, as the language
        // requires.
        pause ? brush->pause() : (void)brush->exit();
        EXPECT_FALSE(m_sink.InBrushStroke());
        EXPECT_EQ(m_sink.m_calls.back(), "EndOperation");
        // The pen down turned culling off for the stroke, so closing it here has to turn it on
        // again just as a pen up would.
        EXPECT_TRUE(m_view.isCullingEnabled());
        // Each way out has its own way back: resume after pause, init after exit.
        pause ? brush->resume() : (void)brush->init();
        m_sink.m_calls.clear();
        manager->sigPenDown.send(pen);
        EXPECT_TRUE(m_sink.InBrushStroke()) << "the next press begins a stroke";
        manager->sigPenUp.send(pen);
        EXPECT_FALSE(m_sink.InBrushStroke());
    }
}

TEST_F(BrushStroke, WithoutABrushNothingHappens)
{
    // The preset is missing from the pen down on, so the drag and the pen up must also cope
    // without a stroke and without a preset.
    TpBrush::m_brushPreset = nullptr;
    down(10, 10);
    drag(20, 20);
    up();
    EXPECT_TRUE(m_sink.m_calls.empty()) << "a stroke begun here would never end";
}

} // namespace
