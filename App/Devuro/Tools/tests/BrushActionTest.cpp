// The recorded "Brush" action: how samples become point and delta events,
// where an executed event reaches the brush, and that a replay paints what
// the live stroke painted, stamp for stamp and pixel for pixel, with its
// events executed when the scaled replay clock reaches them.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "TestFactory.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpStrokeSink.h"
#include "qoActionFactory.h"
#include "qoPlaybackManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Records each stamp with the replay clock's reading, and lets the engine
// paint it.
class TracingSink : public TpStrokeSink
{
public:
    // Copies the stamp before handing it on; m_points and m_times grow together and share indexes.
    // With no manual clock installed the time is 0.
    void AddStrokePoint(const npc::DrawStampParams& p, bool a, bool b) override
    {
        m_points.push_back(p);
        m_times.push_back(ManualActionClock::installed() ? ManualActionClock::installed()->now() : 0);
        TpStrokeSink::AddStrokePoint(p, a, b);
    }
    std::vector<npc::DrawStampParams> m_points;
    std::vector<double> m_times;
};

// Compares floats exactly, without a tolerance, since a replay has to repeat the live stroke bit
// for bit; a NaN in a compared field makes the lists differ. Colour is not compared, so the pixel
// hash has to cover it.
bool sameStamps(const std::vector<npc::DrawStampParams>& a, const std::vector<npc::DrawStampParams>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].radius != b[i].radius || a[i].flow != b[i].flow ||
            a[i].strokeOpacity != b[i].strokeOpacity || a[i].rotation != b[i].rotation ||
            a[i].stretch != b[i].stretch || a[i].squish != b[i].squish)
            return false;
    return true;
}

// Gives each test a brush, a canvas and a recording action, with time moved by hand through
// m_clock. Calls on m_action both paint live, which m_sink traces, and record events; a replay
// test then wipes the canvas and performs the recording.
class BrushAction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fresh();
        TpDevuroToolManager::resetForTests();
        TpDevuroToolManager* manager = TpDevuroToolManager::instance();
        manager->addTool(std::make_unique<TpBrush>(manager));
        TpBrush::resetForTests();
        qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
        preset->setRadius({3, 9});
        preset->setFlow({0.3f, 1});
        preset->setStrokeOpacity({1, 1});
        preset->setTiltFactor(2);
        TpBrush::SetEffectiveBrushPreset(preset.get(), false);
        TpBrush::m_color = PaintColor(0.25f, 0.5f, 1, 1);
        TpStrokeSink::install(&m_sink);
        m_action = std::make_unique<TpBrushAction>(false);
    }
    void TearDown() override
    {
        // The action goes first, while the brush, sink and canvas it worked with are still in
        // place.
        m_action.reset();
        // m_sink dies with the fixture, so the global hook must not keep pointing at it.
        TpStrokeSink::install(nullptr);
        TpBrush::resetForTests();
        TpDevuroToolManager::resetForTests();
        PaintCore.ResetForTests();
    }

    // A new 256 × 256 canvas with one layer.
    void fresh()
    {
        PaintCore.ResetForTests();
        m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(256, 256));
        PaintCore.SetCurrentLayerStack(m_stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
    }

    std::string layerHash() { return imageHash(PaintCore.GetCurrentLayerImage(m_stack)); }

    // A stroke with varying pressure, tilt and azimuth, 16 ms apart.
    void stroke(float x0, float y0)
    {
        // Each of the twenty drags moves 5.5 px in x and 2.25 px in y, small enough for a delta
        // once a full point precedes it. The last lands at x0 + 110, y0 + 45 with pressure 0.9,
        // and the pen up repeats that sample 16 ms later.
        m_action->down(x0, y0, 0.4f, 0, 80, 10, 0);
        for (int i = 1; i <= 20; ++i) {
            m_clock.advance(0.016);
            m_action->drag(x0 + 5.5f * float(i), y0 + 2.25f * float(i), 0.3f + 0.03f * float(i), 0,
                           90 - 3 * float(i), 10 + 7 * float(i));
        }
        m_clock.advance(0.016);
        m_action->up(x0 + 110, y0 + 45, 0.9f, 0, 30, 150);
    }

    std::vector<unsigned short> codes(const qoAction& action)
    {
        std::vector<unsigned short> out;
        for (qoActionEvent* e : action.events())
            out.push_back(e->name());
        return out;
    }

    ManualActionClock m_clock;
    TestFactory m_factory;
    FakeHost m_host;
    TpHeadlessRazereVivaController m_view{256, 256};
    int m_stack = -1;
    TracingSink m_sink;
    std::unique_ptr<TpBrushAction> m_action;
};

TEST_F(BrushAction, TheFactoryMakesBrushActions)
{
    std::unique_ptr<qoAction> made(qoActionFactory::instance()->createAction("Brush", nullptr, {}));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->stringName() == qoString::CString("Brush"));
}

TEST_F(BrushAction, SamplesBecomeDeltasWhileTheyFitSixteenBits)
{
    // A signed 16-bit offset in 1/256 px ends at 32767: 127.99 px gives 32765 and fits, 128 px
    // gives 32768 and does not. An unsigned 16-bit millisecond count ends at 65535, hence the
    // limit between 65.535 s and 65.536 s.
    const struct
    {
        const char* name;
        float dx;
        double seconds;
        unsigned short want;
    } cases[] = {
        {"127.99 px is a delta", 127.99f, 0.016, TpStrokeDeltaEvent::kCode},
        {"128 px is a full point", 128, 0.016, TpStrokePointEvent::kCode},
        {"65.535 s is a delta", 1, 65.535, TpStrokeDeltaEvent::kCode},
        {"65.536 s is a full point", 1, 65.536, TpStrokePointEvent::kCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an action with no events yet, so the fixture is rebuilt inside the loop.
        TearDown();
        SetUp();
        m_action->down(10, 10, 0.5f, 0, 90, 0, 0);
        // The first drag after a press is recorded as a full point, so only the second one can
        // show the limit.
        m_action->drag(20, 10, 0.5f, 0, 90, 0);
        m_clock.advance(c.seconds);
        m_action->drag(20 + c.dx, 10, 1, 0, 90, 0);
        EXPECT_EQ(codes(*m_action),
                  (std::vector<unsigned short>{TpStrokeDownEvent::kCode, TpStrokePointEvent::kCode, c.want}));
        m_action->up(0, 0, 0, 0, 90, 0);
    }
}

TEST_F(BrushAction, ADownReachesTheBrushHalfAPixelOnInFixedPoint)
{
    // A tap paints its dot where OnDown was given the press.
    m_action->down(10.3f, 4.7f, 0.5f, 0, 90, 0, 0);
    m_action->up(10.3f, 4.7f, 0.5f, 0, 90, 0);
    ASSERT_EQ(m_sink.m_points.size(), 2u);
    // 10.3 + 0.5 = 10.8, and 10.8 × 256 = 2764.8 is cut to 2764, which is 10.796875. Likewise 5.2
    // × 256 = 1331.2 is cut to 1331, which is 5.19921875.
    EXPECT_EQ(m_sink.m_points[0].x, 10.796875f);
    EXPECT_EQ(m_sink.m_points[0].y, 5.19921875f);
}

TEST_F(BrushAction, AfterAnInterruptionTheNextDragIsAFullPoint)
{
    m_action->down(10, 10, 0.5f, 0, 90, 0, 0);
    m_action->drag(20, 10, 0.5f, 0, 90, 0);
    m_action->drag(30, 10, 0.5f, 0, 90, 0);
    // Hands over the events so far, pen down included, as a piece the caller owns. m_action goes
    // on recording the same stroke, but its next drag has no earlier point in its own piece to be
    // an offset from.
    std::unique_ptr<qoAction> first(m_action->interruptAction());
    m_action->drag(40, 10, 0.5f, 0, 90, 0);
    m_action->drag(50, 10, 0.5f, 0, 90, 0);
    m_action->up(50, 10, 0.5f, 0, 90, 0);
    EXPECT_EQ(codes(*m_action), (std::vector<unsigned short>{TpStrokePointEvent::kCode, TpStrokeDeltaEvent::kCode,
                                                              TpStrokeUpEvent::kCode}));

    // Both pieces replayed on a clean canvas paint the live stroke.
    const std::string live = layerHash();
    const auto liveStamps = m_sink.m_points;
    fresh();
    m_sink.m_points.clear();
    // The pieces must run in this order, as only the first holds the pen down and only the second
    // the pen up.
    first->performAction();
    m_action->performAction();
    EXPECT_TRUE(sameStamps(m_sink.m_points, liveStamps));
    EXPECT_EQ(layerHash(), live);
    EXPECT_FALSE(PaintCore.InBrushStroke());
}

TEST_F(BrushAction, AReplayPaintsTheLiveStrokeBitForBit)
{
    stroke(20, 30);
    stroke(60, 150);
    const std::string live = layerHash();
    const auto liveStamps = m_sink.m_points;
    ASSERT_EQ(liveStamps.size(), 40u);
    // The comma expression wipes the canvas before hashing it, so this check also supplies the
    // blank canvas on which the replay paints.
    EXPECT_NE(live, (fresh(), layerHash())) << "the stroke painted something";

    // Replayed at speed 10 with another colour current.
    TpBrush::m_color = PaintColor(0, 1, 0, 1);
    m_sink.m_points.clear();
    qoPlaybackManager::instance()->setPlaybackSpeed(10);
    m_action->performAction();
    qoPlaybackManager::instance()->setPlaybackSpeed(1);
    EXPECT_TRUE(sameStamps(m_sink.m_points, liveStamps));
    // The hash, not the stamp comparison, shows that the recorded colour was painted and not the
    // green set above.
    EXPECT_EQ(layerHash(), live);
}

TEST_F(BrushAction, ADeltaExecutesWhenTheScaledReplayClockPassesItsTime)
{
    // A press away from clock zero shows that event times count from the press: 2 s at speed 2
    // gives 1 s, where the clock reading of 3 s would give 1.5 s.
    m_clock.advance(1);
    m_action->down(10, 10, 0.5f, 0, 90, 0, 0);
    m_clock.advance(2);
    m_action->drag(20, 10, 0.5f, 0, 90, 0);
    m_clock.advance(0.016);
    m_action->drag(30, 10, 0.5f, 0, 90, 0);
    m_action->up(30, 10, 0.5f, 0, 90, 0);
    ASSERT_EQ(m_action->events()[2]->name(), TpStrokeDeltaEvent::kCode);
    EXPECT_EQ(static_cast<TpStrokeDeltaEvent*>(m_action->events()[2])->m_dt, 16);

    fresh();
    m_sink.m_points.clear();
    m_sink.m_times.clear();
    qoPlaybackManager::instance()->setPlaybackSpeed(2);
    const double start = m_clock.now();
    m_action->performAction();
    qoPlaybackManager::instance()->setPlaybackSpeed(1);
    // The point recorded at 2.000 s paints after 1 s at speed 2, the delta
    // 16 ms later in the recording after 1.008 s.
    ASSERT_EQ(m_sink.m_times.size(), 2u);
    EXPECT_NEAR(m_sink.m_times[0] - start, 1.0, 0.0015);
    EXPECT_NEAR(m_sink.m_times[1] - start, 1.008, 0.0015);
}

TEST_F(BrushAction, APieceOfOneEventStillReplays)
{
    m_action->down(10, 10, 0.5f, 0, 90, 0, 0);
    m_action->drag(20, 10, 0.5f, 0, 90, 0);
    std::unique_ptr<qoAction> first(m_action->interruptAction());
    // The only event left in m_action, since the press and the drag went with the first piece,
    // whose replay therefore leaves the stroke open.
    m_action->up(20, 10, 0.5f, 0, 90, 0);
    fresh();
    first->performAction();
    EXPECT_TRUE(PaintCore.InBrushStroke());
    m_action->performAction();
    EXPECT_FALSE(PaintCore.InBrushStroke()) << "the lone pen up ended the stroke";
}

TEST_F(BrushAction, ADeltaWithNothingBeforeItIsSkipped)
{
    TpBrushAction loaded(false);
    auto* delta = new TpStrokeDeltaEvent;
    // A nonzero offset, so that an empty trace means the event was skipped and not merely that it
    // moved nowhere.
    delta->m_dx = 256;
    qo::vector<qoActionEvent*> events;
    events.append(delta);
    loaded.setEvents(events);
    loaded.performAction();
    EXPECT_TRUE(m_sink.m_points.empty());
}

TEST(StrokeEvents, PressureIsHeldToItsRangeAndTimesRoundToTheMillisecond)
{
    // 0.5 × 65535 = 32767.5 is cut to 32767; values beyond the ends are clamped, and NaN counts as
    // 0.
    EXPECT_EQ(tpPressureToFixed(0.5f), 32767);
    EXPECT_EQ(tpPressureToFixed(2), 65535);
    EXPECT_EQ(tpPressureToFixed(-1), 0);
    EXPECT_EQ(tpPressureToFixed(std::numeric_limits<float>::quiet_NaN()), 0);
    TpStrokePointEvent point;
    // ms * 0.001 need not be exact in binary and may fall just under the whole millisecond, where
    // truncating would lose one.
    for (int ms = 0; ms < 5000; ++ms) {
        point.setTimeStamp(ms * 0.001);
        ASSERT_EQ(point.m_milliseconds, unsigned(ms));
    }
}


TEST_F(BrushAction, APenDownRecordsTheColourTheStrokePaints)
{
    // A hover of the eraser left the engine's colour transparent.
    BrushParameters engine = PaintCore.GetBrushParameters();
    engine.color = PaintColor(0, 0, 0, 0);
    PaintCore.SetBrushParameters(engine, true);
    // Built after the engine's colour changed, so it would hold the transparent one if it read the
    // engine; the expected colour is TpBrush::m_color from SetUp().
    TpStrokeDownEvent down;
    EXPECT_EQ(down.m_colour, PaintColor(0.25f, 0.5f, 1, 1));
}

TEST_F(BrushAction, APenDownsPresetBecomesTheBrushInUseThroughOneReplayCopy)
{
    TpStrokeDownEvent first, second;
    first.preset()->setRadius({4, 12});
    second.preset()->setRadius({5, 5});
    TpBrushAction::setBrushPreset(nullptr);
    EXPECT_EQ(TpBrush::GetBrushPreset()->getRadius().maximum, 9) << "nothing for no event";

    TpBrushAction::setBrushPreset(&first);
    BrushPreset* inUse = TpBrush::GetBrushPreset().get();
    EXPECT_NE(inUse, first.preset()) << "a copy, which the event's going does not touch";
    EXPECT_EQ(inUse->getRadius().maximum, 12);
    EXPECT_EQ(PaintCore.GetBrushParameters().maxRadius, 12) << "and in the engine";

    // The pointer stays the same while its contents are overwritten, so a holder of inUse sees the
    // maximum radius go from 12 to 5.
    TpBrushAction::setBrushPreset(&second);
    EXPECT_EQ(TpBrush::GetBrushPreset().get(), inUse) << "one copy, reused";
    EXPECT_EQ(inUse->getRadius().maximum, 5);
}

} // namespace
