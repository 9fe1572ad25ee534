// The tool registry with its active, previous and temporary tools, and the
// synthetic pen pair, on stand-in tools that log their activation calls.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "PaintManager.h"
#include "ProxyParameters.h"
#include "TpActionTypes.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpResumableTool.h"
#include "TpTool.h"
#include "TpToolNeighbours.h"
#include "qoAction.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Log = std::vector<std::string>;

// The tools of a test share the fixture's log by reference, so their calls stand in it in the
// order the manager made them. init() notes its call before it answers, so a refused start shows
// in the log too.
class StandInTool : public TpTool
{
public:
    StandInTool(TpDevuroToolManager* manager, unsigned id, Log& log, bool refuses = false)
        : TpTool(manager, false), m_id(id), m_log(log), m_refuses(refuses)
    {
    }
    bool init() override { return note("init"), !m_refuses; }
    bool exit() override { return note("exit"), true; }
    void pause() override { note("pause"); }
    void resume() override { note("resume"); }
    unsigned getToolName() override { return m_id; }
    const char* getToolNameString() const override { return "StandInTool"; }

private:
    void note(const char* what) { m_log.push_back(what + std::string(" ") + std::to_string(m_id)); }
    unsigned m_id;
    Log& m_log;
    bool m_refuses;
};

class ToolManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TpDevuroToolManager::resetForTests();
        m_manager = TpDevuroToolManager::instance();
        for (unsigned id : {0u, 5u, 7u, 4u})
            m_manager->addTool(std::make_unique<StandInTool>(m_manager, id, m_log));
        m_manager->activateTool(0);
        m_log.clear();
    }
    // The tools write to m_log, so they have to go while the fixture still exists.
    void TearDown() override { TpDevuroToolManager::resetForTests(); }

    Log take()
    {
        Log log;
        log.swap(m_log);
        return log;
    }

    Log m_log;
    TpDevuroToolManager* m_manager = nullptr;
};

// The old tool ends before the new one starts. Asking for the active tool again must also leave
// the remembered one alone: after the second request for 5 the last tool is still 0, and going
// back starts it.
TEST_F(ToolManager, ActivatingEndsTheActiveToolAndRemembersIt)
{
    m_manager->activateTool(5);
    EXPECT_EQ(take(), (Log{"exit 0", "init 5"}));
    EXPECT_EQ(m_manager->lastModalTool()->getToolName(), 0u);
    m_manager->activateTool(5);
    EXPECT_EQ(take(), Log{}) << "the active tool's own id";
    m_manager->activateLastModalTool();
    EXPECT_EQ(take(), (Log{"exit 5", "init 0"}));
    EXPECT_TRUE(m_manager->isToolActive(0));
}

// An id without a tool must be turned down before anything is paused, ended or stored, so the
// brush stays active and the log stays empty through all four calls.
TEST_F(ToolManager, UnknownIdsChangeNothing)
{
    for (unsigned id : {1u, 8u, 10u, 19u, 25u, 26u, 27u, 30u}) {
        SCOPED_TRACE(id);
        m_manager->activateTool(id);
        m_manager->activateMomentaryTool(id);
        m_manager->activateToolAfterMomentaryToolDeactivates(id);
        m_manager->deactivateMomentaryTool();
        EXPECT_EQ(m_manager->getTool(id), nullptr);
        EXPECT_FALSE(m_manager->isToolActive(id));
        EXPECT_FALSE(m_manager->isMomentaryToolActive(id));
        EXPECT_EQ(take(), Log{});
        EXPECT_TRUE(m_manager->isToolActive(0));
    }
}

// The active tool is paused, not ended, and waits until the temporary one exits. Requests do not
// nest: 7 is ignored while 5 runs, and the end still exits 5 and resumes 0.
TEST_F(ToolManager, TheTemporaryToolRunsOverThePausedOne)
{
    m_manager->activateMomentaryTool(0);
    EXPECT_EQ(take(), Log{}) << "the active tool itself";

    m_manager->activateMomentaryTool(5);
    EXPECT_EQ(take(), (Log{"pause 0", "init 5"}));
    EXPECT_TRUE(m_manager->isToolActive(5));
    EXPECT_FALSE(m_manager->isToolActive(0)) << "the paused tool is not the one that answers";
    EXPECT_TRUE(m_manager->getTool(5)->isMomentary());

    m_manager->activateMomentaryTool(7);
    EXPECT_EQ(take(), Log{}) << "a second request";

    m_manager->deactivateMomentaryTool();
    EXPECT_EQ(take(), (Log{"exit 5", "resume 0"}));
    EXPECT_FALSE(m_manager->getTool(5)->isMomentary());
    EXPECT_FALSE(m_manager->hasMomentaryTool());
}

TEST_F(ToolManager, TheToolAfterTheTemporaryOne)
{
    const struct
    {
        const char* name;
        bool running;
        unsigned after;
        Log expected;
    } cases[] = {
        {"without a temporary tool the request is forgotten", false, 7, {"exit 5", "resume 0"}},
        {"another tool is activated; the paused one ends", true, 7, {"exit 5", "exit 0", "init 7"}},
        {"the active tool itself is resumed", true, 0, {"exit 5", "resume 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A request made before the temporary tool starts is not kept, so the paused tool resumes.
        // Made while it runs, a request for 7 ends both 5 and the paused 0, which gets no resume;
        // a request for 0 resumes it without a new init.
        if (!c.running)
            m_manager->activateToolAfterMomentaryToolDeactivates(c.after);
        m_manager->activateMomentaryTool(5);
        if (c.running)
            m_manager->activateToolAfterMomentaryToolDeactivates(c.after);
        take();
        m_manager->deactivateMomentaryTool();
        EXPECT_EQ(take(), c.expected);
    }
}

// The active tool is paused before the other's init() is tried, so a refusal has to be undone by a
// resume. Tool 9 never started and gets no exit.
TEST_F(ToolManager, ARefusingTemporaryToolResumesTheActiveOne)
{
    m_manager->addTool(std::make_unique<StandInTool>(m_manager, 9, m_log, true));
    m_manager->activateMomentaryTool(9);
    EXPECT_EQ(take(), (Log{"pause 0", "init 9", "resume 0"}));
    EXPECT_FALSE(m_manager->hasMomentaryTool());
    EXPECT_FALSE(m_manager->getTool(9)->isMomentary());
}

// activateTool(4) goes to tool 32 as soon as that one is registered. The temporary request for 4
// is not redirected.
TEST_F(ToolManager, TheLayerTransformRequestGoesToTheQuickTransformOnceItIsThere)
{
    m_manager->activateTool(4);
    EXPECT_EQ(take(), (Log{"exit 0", "init 4"})) << "no quick transform tool yet";
    m_manager->addTool(std::make_unique<StandInTool>(m_manager, 32, m_log));
    m_manager->activateTool(0);
    take();
    m_manager->activateTool(4);
    EXPECT_EQ(take(), (Log{"exit 0", "init 32"}));
    m_manager->activateTool(0);
    m_manager->activateMomentaryTool(4);
    EXPECT_TRUE(m_manager->isMomentaryToolActive(4)) << "the temporary tool is the layer transform itself";
}

TEST_F(ToolManager, DeletingAllToolsForgetsThem)
{
    m_manager->activateMomentaryTool(5);
    m_manager->deleteAllTools();
    for (unsigned id : {0u, 4u, 5u, 7u})
        EXPECT_EQ(m_manager->getTool(id), nullptr);
    EXPECT_EQ(m_manager->activeTool(), nullptr);
    EXPECT_FALSE(m_manager->hasMomentaryTool());
    // Both calls come after the tools are gone: the manager must have dropped its pointers to the
    // temporary and the previous tool as well as the one to the active tool.
    m_manager->deactivateMomentaryTool();
    m_manager->activateLastModalTool();
}

// Records the positions asked about, so the test can check the unit and the rounding of the
// coordinates.
class OverTheRing : public TpToolNeighbours
{
public:
    bool isPenOverZavedu(int x, int y) override
    {
        m_asked.push_back({x, y});
        return m_over;
    }
    bool m_over = false;
    std::vector<std::pair<int, int>> m_asked;
};

struct PenLog
{
    void down(const TpPenEvent& e) { events.push_back("down"), last = e; }
    void up(const TpPenEvent& e) { events.push_back("up"), last = e; }
    void air(const TpPenEvent& e) { events.push_back("air"), last = e; }
    void ring(const TpPenEvent& e) { events.push_back("ring"), last = e; }
    Log events;
    TpPenEvent last;
};

TEST_F(ToolManager, TheSyntheticPenPairAtTheCursor)
{
    TpHeadlessRazereVivaController view(200, 100, 2);
    view.m_cursorX = 10.25f;
    view.m_cursorY = 30.5f;
    OverTheRing ring;
    TpToolNeighbours::install(&ring);
    PenLog pen;
    qoRTB::SignalClient client;
    using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, PenLog>;
    m_manager->sigFakePenDown.addCallback(new Handler(&pen, &PenLog::down), client);
    m_manager->sigFakePenUp.addCallback(new Handler(&pen, &PenLog::up), client);
    m_manager->sigPenMoveInAir.addCallback(new Handler(&pen, &PenLog::air), client);
    m_manager->sigPenOverZavedu.addCallback(new Handler(&pen, &PenLog::ring), client);

    // An up without a down, a second down and a second up send nothing, so six calls leave three
    // events.
    m_manager->fakePenUp();
    m_manager->fakePenDown();
    m_manager->fakePenDown();
    m_manager->fakeMoveInAirEvent();
    m_manager->fakePenUp();
    m_manager->fakePenUp();
    EXPECT_EQ(pen.events, (Log{"down", "air", "up"}));
    EXPECT_EQ(pen.last.m_x, 10.25f);
    EXPECT_EQ(pen.last.m_y, 30.5f);
    EXPECT_EQ(pen.last.m_pressure, 0);
    EXPECT_EQ(pen.last.m_tiltAltitude, 0);
    EXPECT_EQ(pen.last.m_deviceType, TpPenEvent::kInputMouse);
    EXPECT_EQ(pen.last.m_viewScale, 2);
    // At scale 2 the cursor at (10.25, 30.5) is at (20.5, 61) in backing pixels, and 20.5 rounds
    // up to 21.
    EXPECT_EQ(ring.m_asked.front(), std::make_pair(21, 61)) << "backing pixels, rounded";

    ring.m_over = true;
    pen.events.clear();
    m_manager->fakePenDown();
    EXPECT_TRUE(m_manager->isFakePenDown()) << "over the ring the flag is set all the same";
    m_manager->fakeMoveInAirEvent();
    m_manager->fakePenUp();
    EXPECT_FALSE(m_manager->isFakePenDown());
    // Over the ring the three calls send one ring event and no down, air or up, though the flag
    // goes on and off as usual.
    EXPECT_EQ(pen.events, Log{"ring"});
    // The fixture's TearDown does not remove neighbours, so the local one is taken out here.
    TpToolNeighbours::install(nullptr);
}


// A selection or crop tool with an edit an undo may bring back.
class ResumableTool : public StandInTool, public TpResumableTool
{
public:
    ResumableTool(TpDevuroToolManager* manager, unsigned id, Log& log, bool ready)
        : StandInTool(manager, id, log), m_ready(ready), m_log(log)
    {
    }
    bool isReadyToXform() const override { return m_ready; }
    // Notes the state at the moment of the refresh: a proxy must be there by then, and since no
    // expected log has the word blocked, redrawing must have been let go again before this call.
    void refreshProxyImage() override
    {
        m_log.push_back(std::string("refresh, ") + (PaintCore.InProxy(-2) ? "in proxy" : "no proxy") +
                        (TpRazereVivaController::currentRazereVivaController()->isRedrawBlocked() ? ", blocked" : ""));
    }

private:
    bool m_ready;
    Log& m_log;
};

// The rectangle selection comes first, then the lasso, then the crop tool, and the first ready one
// is activated: with all three ready it is 2, without the rectangle 6. For a selection a proxy is
// begun when there is none; the crop tool gets a full redraw instead of a refresh.
TEST_F(ToolManager, AfterAnUndoASelectionOrCropReadyToGoOnIsActiveAgain)
{
    const struct
    {
        const char* name;
        bool rect, lasso, crop, inProxy;
        Log calls;
        unsigned active;
    } cases[] = {
        {"the rectangle selection, its proxy begun", true, true, true, false,
         {"exit 0", "init 2", "refresh, in proxy"}, 2},
        {"the lasso when the rectangle is not ready", false, true, true, false,
         {"exit 0", "init 6", "refresh, in proxy"}, 6},
        {"a proxy already there is kept", true, false, false, true, {"exit 0", "init 2", "refresh, in proxy"}, 2},
        {"the crop tool, redrawn", false, false, true, false, {"exit 0", "init 31"}, 31},
        {"nothing ready", false, false, false, false, {}, 0},
    };
    for (const auto& c : cases)
        for (bool redo : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (redo ? " after a redo" : ""));
            // Each case runs once through onUndo() and once through onRedo(), on a new manager and
            // a new engine stack, so that no tool or proxy carries over.
            TearDown();
            SetUp();
            FakeHost host;
            const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 64));
            PaintCore.SetCurrentLayerStack(stack);
            PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false,
                               nullptr, true);
            if (c.inProxy) {
                ProxyParameters parameters;
                int layer = PaintCore.GetCurrentLayer(-2);
                PaintCore.BeginProxy(parameters, 1, &layer, -2);
            }
            TpHeadlessRazereVivaController view(64, 64);
            m_manager->addTool(std::make_unique<ResumableTool>(m_manager, 2, m_log, c.rect));
            m_manager->addTool(std::make_unique<ResumableTool>(m_manager, 6, m_log, c.lasso));
            m_manager->addTool(std::make_unique<ResumableTool>(m_manager, 31, m_log, c.crop));
            redo ? m_manager->onRedo() : m_manager->onUndo();
            EXPECT_EQ(take(), c.calls);
            EXPECT_TRUE(m_manager->isToolActive(c.active));
            EXPECT_FALSE(view.isRedrawBlocked()) << "blocked while activating, then as it was";
            EXPECT_EQ(view.count("redrawAllNoDamage"), c.active == 31 ? 1 : 0);
            // The stack owns the signals it was given and ends them with the
            // proxy.
            PaintCore.EndProxy(-2);
            PaintCore.ResetForTests();
        }
}

TEST(ToolRegistry, TheBrushIsRegisteredAndActiveAfterConstruction)
{
    TpDevuroToolManager::resetForTests();
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    ASSERT_EQ(manager->tools().size(), 6u) << "the tools built so far";
    for (auto [id, name] : {std::pair<unsigned, const char*>{5, "PanZoomTool"}, {3, "ScrollTool"},
                            {4, "TransformLayerTool"}, {7, "EyeDropperTool"}, {9, "BrushResizeTool"}}) {
        ASSERT_NE(manager->getTool(id), nullptr) << name;
        EXPECT_STREQ(manager->getTool(id)->getToolNameString(), name);
    }
    qoTool* brush = manager->getTool(0);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->getToolName(), 0u);
    EXPECT_STREQ(brush->getToolNameString(), "BrushTool");
    EXPECT_EQ(manager->activeTool(), brush);
    TpDevuroToolManager::resetForTests();
}

// Performs a function as a replayed action, so that the manager sees a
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

TEST_F(ToolManager, ActivationRequestsDuringPlaybackAreIgnored)
{
    // With 5 active the previous tool is 0, so activateLastModalTool() would have a change to make
    // if playback did not hold it back.
    m_manager->activateTool(5);
    take();
    qoActionList list;
    // Shows that the action really ran. Without it, a playback that performed nothing would pass
    // too.
    bool ran = false;
    list.addAction(new DuringPlayback([this, &ran] {
        ran = true;
        m_manager->activateTool(7);
        m_manager->activateLastModalTool();
    }));
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startLoadFromFile();
    playback.setActions(list);
    playback.stopLoadFromFile();
    qoPlaybackStats stats;
    playback.playback(stats);
    EXPECT_TRUE(ran);
    EXPECT_EQ(take(), Log{});
    EXPECT_TRUE(m_manager->isToolActive(5));
}

} // namespace
