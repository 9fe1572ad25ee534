// The warp action's recorded steps replayed on the warp tool, a warp step's
// undo and redo, and what a state keeps of the warp engine and gives back.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpDevuroDocument.h"
#include "TpSimpleFloatEvent.h"
#include "TpWarpAction.h"
#include "TpWarpCommand.h"
#include "TpWarpCommandState.h"
#include "TpWarpEvent.h"
#include "TpWarpToolLink.h"
#include "UndoCanvas.h"
#include "WarpEngine.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Calls = std::vector<std::string>;

// Records what reaches the link: gesture steps as text in calls, undo and redo states as pointers
// in states. It installs itself when made and clears the link when it goes, so the next test
// starts without a tool.
struct StandInWarpTool : TpWarpToolLink
{
    StandInWarpTool() { install(this); }
    ~StandInWarpTool() override { install(nullptr); }
    bool hasWarpTool() override { return true; }
    void onStart(TpWarpAction&) override { note("start"); }
    void onFinish() override { note("finish"); }
    void onDown(float x, float y) override { note("down", x, y); }
    void onDrag(float x, float y) override { note("drag", x, y); }
    void onUp(float x, float y) override { note("up", x, y); }
    void performSetOperationMode(int mode) override { note("mode", float(mode)); }
    void performNudge(float dx, float dy) override { note("nudge", dx, dy); }
    void performNudgeEnd() override { note("nudged"); }
    void onRedo(const TpWarpCommand& command) override { states.push_back(command.getNewState()); }
    void onUndo(const TpWarpCommand& command) override { states.push_back(command.getOldState()); }
    // Coordinates are cut to whole numbers, and " gesture" is added when the playback manager has
    // a gesture in progress at the moment of the call. A drag to 30, 40 during a gesture becomes
    // "drag 30,40 gesture".
    void note(const char* step, float x = 0, float y = 0)
    {
        calls.push_back(std::string(step) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                        (qoPlaybackManager::instance()->gestureInProgress() ? " gesture" : ""));
    }
    Calls calls;
    // Compared by address, not by content; the test's own references keep the states alive while
    // it checks them.
    std::vector<WarpCommandState*> states;
};

// Covers the order of the calls as well as odd recorded values, which must neither stop the replay
// nor count as errors.
TEST(WarpActions, ARecordedWarpReplaysOnTheWarpTool)
{
    UndoCanvas canvas;
    StandInWarpTool tool;
    // The expected calls below show how odd values arrive: a mode of NaN as 0, a mode of 1.7 as 1,
    // and a nudge of NaN and -5e9 as 0 and -1. The event with code 9 leaves no call at all, so
    // twelve events give eleven calls.
    const qo::vector<qoActionEvent*> events = {
        new TpSimpleFloatEvent(TpSimpleFloatEvent::kBegin, 0, 0),
        new TpWarpEvent(TpWarpAction::kSetOperationMode, 2, 0),
        new TpSimpleFloatEvent(TpSimpleFloatEvent::kDown, 10, 20),
        new TpSimpleFloatEvent(TpSimpleFloatEvent::kDrag, 30, 40),
        new TpWarpEvent(TpWarpAction::kSetOperationMode, std::numeric_limits<float>::quiet_NaN(), 0),
        new TpSimpleFloatEvent(TpSimpleFloatEvent::kUp, 50, 60),
        new TpWarpEvent(TpWarpAction::kSetOperationMode, 1.7f, 0),
        new TpWarpEvent(TpWarpAction::kNudge, 1, 0),
        new TpWarpEvent(TpWarpAction::kNudge, std::numeric_limits<float>::quiet_NaN(), -5e9f),
        new TpWarpEvent(TpWarpAction::kNudgeEnd, 0, 0),
        new TpWarpEvent(9, 1, 0),
        new TpSimpleFloatEvent(TpSimpleFloatEvent::kFinish, 0, 0),
    };
    ManualActionClock clock;
    StandInMessagePump pump;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    qoActionList list;
    // The list takes the action, and the action its events.
    list.addAction(qoActionFactory::instance()->createAction("TpWarpAction", nullptr, events));
    loadAsRecording(list);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    EXPECT_EQ(stats.numErrors(), 0);
    // The canvas fills the view at scale 1, so screen and canvas points agree.
    // The gesture mark is set after the down and cleared after the up.
    EXPECT_EQ(tool.calls, (Calls{"start 0,0", "mode 2,0", "down 10,20", "drag 30,40 gesture", "mode 0,0 gesture",
                                 "up 50,60 gesture", "mode 1,0", "nudge 1,0", "nudge 0,-1", "nudged 0,0",
                                 "finish 0,0"}));
    // The manager is one object shared by the whole process, so a gesture mark left set here would
    // carry over into later tests.
    EXPECT_FALSE(playback.gestureInProgress());
}

// Setting the mode directly must do two things at once: add one event to the action for a later
// replay, and pass the mode to the tool right away.
TEST(WarpActions, AChangedModeIsRecorded)
{
    StandInWarpTool tool;
    TpWarpAction action(false);
    action.setOperationMode(3);
    ASSERT_EQ(action.events().size(), 1u);
    TpWarpEvent* mode = dynamic_cast<TpWarpEvent*>(action.events()[0]);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->type(), TpWarpAction::kSetOperationMode);
    EXPECT_EQ(mode->x(), 3.0f);
    EXPECT_EQ(tool.calls, (Calls{"mode 3,0"}));
}

TEST(WarpActions, AStepUndoesAndRedoesOnTheToolWithTheDirtyMark)
{
    UndoCanvas canvas;
    StandInWarpTool tool;
    qo::Reference<WarpCommandState> before(new TpWarpCommandState()), after(new TpWarpCommandState());
    // Cleared first, so that the dirty mark checked below can only come from making the command.
    canvas.document().setDirty(false);
    qoUndo::Group* group = canvas.manager().newGroup("WarpLayers", false, false);
    // The test keeps no pointer to the command; from here on it is reached through its group and
    // the undo manager.
    new TpWarpCommand(group, nullptr, before, after);
    EXPECT_TRUE(canvas.document().isDirty());
    bool refresh = false;
    // Saved after the step: undoing it leaves the saved state, redoing it
    // comes back to it.
    canvas.document().setDirty(false);
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_TRUE(canvas.document().isDirty());
    ASSERT_TRUE(canvas.manager().doIt(&refresh));
    EXPECT_FALSE(canvas.document().isDirty());
    canvas.document().setDirty(false);
    // The undo came first and handed over the old state, then the redo handed over the new one.
    // Comparing addresses shows that the command passes on the very states it was given.
    EXPECT_EQ(tool.states, (std::vector<WarpCommandState*>{before.get(), after.get()}));

    // Without a warp tool a step still undoes and marks the document.
    TpWarpToolLink::install(nullptr);
    canvas.document().setDirty(false);
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_TRUE(canvas.document().isDirty());
    // The tool object still exists but is no longer behind the link, so the count stays at the two
    // states from before.
    EXPECT_EQ(tool.states.size(), 2u);
}

// All four bytes of the fill pixel are equal, so a check of one byte does not depend on the order
// of the channels.
qo::Reference<ilSmartImage> filled(int size, unsigned char value)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    unsigned char fill[4] = {value, value, value, value};
    image->fillTile3D(0, 0, 0, size, size, 1, fill, nullptr, nullptr);
    return image;
}

// Reads the single pixel at the origin. The buffer starts at zero, so a read that delivers nothing
// gives 0 and not a leftover value.
unsigned char firstByte(ilSmartImage* image)
{
    unsigned char pixel[4] = {};
    image->getSubTile3D(0, 0, 0, 1, 1, 1, pixel, 0, 0, 0, 1, 1, 1, nullptr);
    return pixel[0];
}

// Caches an engine's state, changes the engine in each kept respect, then restores it and expects
// the first values back.
TEST(WarpActions, AStateKeepsPrivateCopiesOfTheEngineAndGivesThemBack)
{
    WarpEngine engine;
    engine.setBoundaryPoints({0, 40, 0}, {0, 0, 0}, {40, 0, 0}, {40, 40, 0});
    engine.setSampleTile(ilTile(0, 0, 0, 40, 40, 1));
    WarpEngine::LayerInfoMap info;
    qo::Reference<WarpEngine::LayerInfo> painted(new WarpEngine::LayerInfo());
    painted->m_source = filled(8, 100);
    info[3] = painted.get();
    // A layer without any info must survive as an entry holding null, not vanish from the map:
    // both the cached and the restored map are expected to have two entries.
    info[5] = nullptr;
    engine.setLayersInfo(info);

    TpWarpCommandState state;
    ASSERT_TRUE(state.cache(&engine));
    EXPECT_EQ(state.sampleTile(), ilTile(0, 0, 0, 40, 40, 1));
    ASSERT_EQ(state.layers().size(), 2u);
    ASSERT_TRUE(state.layers().at(3));
    EXPECT_FALSE(state.layers().at(3)->m_result);
    EXPECT_FALSE(state.layers().at(5));
    EXPECT_NE(state.layers().at(3)->m_source.get(), painted->m_source.get()) << "a copy of its own";

    // Later drags change the engine; the state gives back what it kept.
    unsigned char other[4] = {7, 7, 7, 7};
    // Overwrites the pixels in place, from 100 to 7. If the state shared this image instead of
    // copying it, the last check of firstByte() would find 7.
    painted->m_source->fillTile3D(0, 0, 0, 8, 8, 1, other, nullptr, nullptr);
    engine.setBoundaryPoints({0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0});
    engine.setSampleTile(ilTile(0, 0, 0, 10, 10, 1));
    ASSERT_TRUE(state.restore(&engine));
    EXPECT_EQ(engine.getSampleTile(), ilTile(0, 0, 0, 40, 40, 1));
    qoLinear::PointFlt p[4];
    ASSERT_TRUE(engine.getBoundaryPoints(p[0], p[1], p[2], p[3]));
    // The third corner was moved from x 40 to x 10 after the caching, so 40 shows that the restore
    // put the old corners back.
    EXPECT_EQ(p[2].x, 40);
    engine.getLayersInfo(info);
    // The size is checked before the lookups, because operator[] would add an entry for a missing
    // key and so hide its absence.
    ASSERT_EQ(info.size(), 2u);
    ASSERT_TRUE(info[3]);
    EXPECT_EQ(firstByte(info[3]->m_source.get()), 100);
    EXPECT_FALSE(info[5]);
}

TEST(WarpActions, AStateOfNoWarpEngineKeepsNothing)
{
    // An engine without corners yet: nothing is kept or touched.
    WarpEngine bare;
    TpWarpCommandState state;
    EXPECT_FALSE(state.cache(&bare));
    EXPECT_TRUE(state.layers().empty());
    // After the refused caching the state's tile is still 0 by 0.
    EXPECT_EQ(state.sampleTile(), ilTile(0, 0, 0, 0, 0, 1));
    // An engine of the base type is refused by both cache() and restore(), as is a null engine by
    // cache(); each answers false.
    WarpEngineBase other;
    EXPECT_FALSE(state.cache(&other));
    EXPECT_FALSE(state.restore(&other));
    EXPECT_FALSE(state.cache(nullptr));
}

} // namespace
