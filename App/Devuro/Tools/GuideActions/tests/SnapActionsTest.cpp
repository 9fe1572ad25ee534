// A snapped stroke: its pen steps reach the active guide live and again in
// a replay, at the recorded pace times the playback speed, with the brush of
// its pen down restored; snapping switched on and off; and the perspective
// guides' undo steps.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StandInMessagePump.h"
#include "PaintColor.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpPenEvent.h"
#include "TpPerspGuidesCommands.h"
#include "TpSnapActions.h"
#include "TpDevuroToolManager.h"
#include "TpSnapTool.h"
#include "TpStrokeEvents.h"
#include "UndoCanvas.h"
#include "qoActionFactory.h"
#include "qoActionIO.h"
#include "qoActionList.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Calls = std::vector<std::string>;

// An active guide that notes each call with the time it came.
struct Guide : TpSnapTool
{
    Guide() : TpSnapTool(TpDevuroToolManager::instance()) { activate(); }
    ~Guide() override { deactivate(); }
    unsigned getToolName() override { return 99; }
    const char* getToolNameString() const override { return "Guide"; }
    void OnPenDown(const TpPenEvent&) override {}
    void OnPenDrag(const TpPenEvent&) override {}
    int getInterpType() const override { return 0; }
    void snapTo(float&, float&, AgSplineRef*) override {}
    void terminate() override {}
    bool IsOnManip(const TpPenEvent&) const override { return false; }
    void OnStartAction(TpSnapAction*) override { note("start"); }
    void OnDownAction(const TpPenEvent& pen) override { note("down", &pen); }
    void OnDragAction(const TpPenEvent& pen) override { note("drag", &pen); }
    void OnUpAction(const TpPenEvent& pen) override { note("up", &pen); }
    void OnFinishAction() override { note("finish"); }
    void OnTurnOnSnapAction(bool snap) override { note(snap ? "snap on" : "snap off"); }
    void note(const char* what, const TpPenEvent* pen = nullptr)
    {
        char line[160];
        if (pen)
            std::snprintf(line, sizeof line, "%s %.2f,%.2f p%.2f r%.0f t%.0f/%.0f @%.2f%s", what, pen->m_x, pen->m_y,
                          pen->m_pressure, pen->m_rotation, pen->m_tiltAltitude, pen->m_tiltDirection, clock->now(),
                          qoPlaybackManager::instance()->gestureInProgress() ? " gesture" : "");
        else
            std::snprintf(line, sizeof line, "%s @%.2f", what, clock->now());
        calls.push_back(line);
    }
    ManualActionClock* clock = ManualActionClock::installed();
    Calls calls;
};

// The brush's colour for the test's time, given back after it.
struct BrushColour
{
    explicit BrushColour(const PaintColor& colour) : m_before(TpBrush::m_color) { TpBrush::m_color = colour; }
    ~BrushColour() { TpBrush::m_color = m_before; }
    PaintColor m_before;
};

const PaintColor kPainted(0.9f, 0.1f, 0.2f, 1), kOther(0.1f, 0.2f, 0.3f, 1);

TpPenEvent pen(float x, float y, float pressure)
{
    return TpPenEvent(x, y, pressure, 30, 60, 90, TpPenEvent::kShift, TpPenEvent::kInputStylus, 2);
}

void replay(qoAction* action, float speed)
{
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    qoActionList list;
    list.addAction(action);
    loadAsRecording(list);
    playback.setPlaybackSpeed(speed);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    playback.setPlaybackSpeed(1);
}

TEST(SnapAction, AStrokeReachesTheGuideLiveAndInAReplayAtTheSpeedsPace)
{
    ManualActionClock clock;
    StandInMessagePump pump;
    Guide guide;
    BrushColour colour(kPainted);
    TpSnapAction* live = new TpSnapAction(false);
    live->begin(0, 0);
    live->down(pen(10, 20, 0.5f));
    clock.advance(1);
    live->drag(pen(15.5f, 20.25f, 1));
    clock.advance(2);
    live->up(pen(30, 40, 0));
    live->finish(0, 0);
    // Live: at once, and the pen at its screen point (view point times view
    // scale) with the modifiers and device dropped.
    // The gesture runs from after the down to after the up.
    EXPECT_EQ(guide.calls, (Calls{"start @0.00", "down 20.00,40.00 p0.50 r30 t60/90 @0.00",
                                  "drag 31.00,40.50 p1.00 r30 t60/90 @1.00 gesture",
                                  "up 60.00,80.00 p0.00 r30 t60/90 @3.00 gesture", "finish @3.00"}));
    EXPECT_FALSE(qoPlaybackManager::instance()->gestureInProgress());
    guide.calls.clear();

    // Replayed at speed 2: the 3 s stroke takes 1.5 s, the colour of the pen
    // down restored before it.
    TpBrush::m_color = kOther;
    replay(live, 2);
    EXPECT_TRUE(TpBrush::m_color == kPainted) << "the pen down's colour is restored";
    EXPECT_EQ(guide.calls, (Calls{"start @3.00", "down 20.00,40.00 p0.50 r30 t60/90 @3.00",
                                  "drag 31.00,40.50 p1.00 r30 t60/90 @3.50 gesture",
                                  "up 60.00,80.00 p0.00 r30 t60/90 @4.50 gesture", "finish @4.50"}));
    EXPECT_FALSE(qoPlaybackManager::instance()->gestureInProgress());
}

// Recorded into a file and read back, the stroke reaches the guide as it
// did live: the same points, pressures and pen angles, with its colour.
TEST(SnapAction, ReplaysFromARecordingFileAsItWasDrawn)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    const std::string file = folder.file("snapped.xml");
    ManualActionClock clock;
    StandInMessagePump pump;
    Guide guide;
    BrushColour colour(kPainted);
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    TpSnapAction* live = new TpSnapAction(true);
    live->begin(0, 0);
    live->down(pen(10.5f, 20, 0.25f));
    clock.advance(0.5);
    live->drag(pen(-3.75f, 1e4f, 0.75f));
    clock.advance(0.5);
    live->up(pen(30, 40, 1));
    live->finish(0, 0);
    playback.addAction(live, false);
    playback.stopRecording();
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(file.c_str(), qoString::UTF8)))
        << qoActionIO::instance()->lastError().asUTF8();
    // Times aside, the live calls are what the replay must repeat.
    const auto withoutTimes = [](Calls calls) {
        Calls out;
        for (std::string& call : calls)
            out.push_back(call.substr(0, call.find(" @")));
        return out;
    };
    const Calls drawn = withoutTimes(guide.calls);
    ASSERT_EQ(drawn.size(), 5u);
    guide.calls.clear();

    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(file.c_str(), qoString::UTF8)))
        << qoActionIO::instance()->lastError().asUTF8();
    TpBrush::m_color = kOther;
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    EXPECT_EQ(withoutTimes(guide.calls), drawn);
    EXPECT_TRUE(TpBrush::m_color == kPainted) << "the pen down's colour is restored";
}

// On a canvas whose stack is offset, the down, the points and the up all
// come back at the screen points they were drawn at.
TEST(SnapAction, StepsComeBackWhereTheyWereDrawnOnAnOffsetStack)
{
    UndoCanvas canvas;
    PaintCore.SetLayerStackOffset(37, -12, canvas.stack());
    ManualActionClock clock;
    Guide guide;
    TpSnapAction live(false);
    live.down(pen(10, 20, 0.5f));
    live.drag(pen(15, 25, 0.5f));
    live.up(pen(30, 40, 0.5f));
    qoPlaybackManager::instance()->setGestureInProgress(false);
    ASSERT_EQ(guide.calls.size(), 3u);
    EXPECT_EQ(guide.calls[0].substr(0, 16), "down 20.00,40.00");
    EXPECT_EQ(guide.calls[1].substr(0, 16), "drag 30.00,50.00");
    EXPECT_EQ(guide.calls[2].substr(0, 14), "up 60.00,80.00");
}

TEST(SnapAction, OfASingleEventReplaysNothing)
{
    ManualActionClock clock;
    StandInMessagePump pump;
    Guide guide;
    TpSnapAction* live = new TpSnapAction(false);
    live->down(pen(10, 20, 0.5f));
    qoPlaybackManager::instance()->setGestureInProgress(false);
    guide.calls.clear();
    replay(live, 1);
    EXPECT_TRUE(guide.calls.empty());
}

TEST(SnapSwitch, TurnsSnappingOnTheActiveGuideAndFailsWithoutOne)
{
    qoDictionary* d = new qoDictionary();
    d->setValueForKey(L"snap", new qoNumberValue(0));
    std::unique_ptr<qoAction> off(qoActionFactory::instance()->createAction("SnapSwitch", d, {}));
    d->release();
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->performAction()) << "no active guide";
    ManualActionClock clock;
    Guide guide;
    EXPECT_TRUE(off->performAction());
    EXPECT_TRUE(TpSnapSwitchAction().performAction()) << "snapping on by default";
    EXPECT_EQ(guide.calls, (Calls{"snap off @0.00", "snap on @0.00"}));
    qoDictionary* written = off->properties();
    EXPECT_FALSE(written->numberValueForKey(L"snap")->booleanValue());
    written->release();
}

// The perspective guides tool, noting what undo and redo hand back.
struct Guides : TpPerspGuidesLink
{
    Guides() { install(this); }
    ~Guides() override { install(nullptr); }
    void onCommandMoveVP(unsigned int index, const Point& p) override
    {
        calls.push_back("point " + std::to_string(index) + " " + std::to_string(int(p.x)) + "," +
                        std::to_string(int(p.y)));
    }
    void onCommandChangeRadius(float r) override { calls.push_back("radius " + std::to_string(int(r))); }
    void onCommandChangeMode(int m) override { calls.push_back("mode " + std::to_string(m)); }
    Calls calls;
};

TEST(PerspGuidesCommands, UndoPutsBackTheOldValueAndRedoTheNew)
{
    using Point = TpPerspGuidesLink::Point;
    struct Case
    {
        const char* name;
        std::function<qoUndo::Command*()> make;
        const char* commandName;
        Calls calls; // undo, redo, undo
    } cases[] = {
        {"a vanishing point",
         [] { return new TpMovePerspectiveGuidesPointCommand(nullptr, 2, Point(10, 20), Point(30, 40)); },
         "Move perspective guides point", {"point 2 10,20", "point 2 30,40", "point 2 10,20"}},
        {"the fish-eye radius", [] { return new TpMovePerspectiveGuidesPointCommand(nullptr, 100.f, 250.f); },
         "Move perspective guides point", {"radius 100", "radius 250", "radius 100"}},
        {"the mode", [] { return new TpChangePerspectiveGuidesModeCommand(nullptr, 1, 3); },
         "Change perspective guides mode", {"mode 1", "mode 3", "mode 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Guides guides;
        std::unique_ptr<qoUndo::Command> command(c.make());
        EXPECT_STREQ(command->getName(), c.commandName);
        EXPECT_TRUE(guides.calls.empty()) << "the tool made the change already";
        EXPECT_TRUE(command->commandUndoIt());
        EXPECT_TRUE(command->commandDoIt());
        EXPECT_TRUE(command->commandUndoIt());
        EXPECT_EQ(guides.calls, c.calls);
    }
    // Without the tool nothing is handed back, and the step still succeeds.
    TpChangePerspectiveGuidesModeCommand alone(nullptr, 0, 2);
    EXPECT_TRUE(alone.commandDoIt());
}

} // namespace
