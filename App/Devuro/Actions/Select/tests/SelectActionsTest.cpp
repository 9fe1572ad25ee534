// The selection actions' recorded steps replayed on their tools: which tool
// each drives, which tool operation each step becomes, and what each base
// ignores.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpCropAction.h"
#include "TpSelectActions.h"
#include "TpSelectEvent.h"
#include "TpSelectToolLink.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Calls = std::vector<std::string>;

// A tool that notes each call as text, prefixed with its id. It puts itself into the slot for that
// id on construction and empties the slot on destruction, so a test has the tool just as long as
// the object is in scope, and no later test finds a dangling pointer.
struct StandInSelectTool : TpSelectToolLink
{
    explicit StandInSelectTool(int id) : m_id(id) { install(id, this); }
    ~StandInSelectTool() override { install(m_id, nullptr); }
    bool hasSelectTool() override { return true; }
    void onStart() override { log("start"); }
    void onEnd() override { log("end"); }
    void onDown(float x, float y) override { log("down " + point(x, y)); }
    void onDrag(float x, float y) override { log("drag " + point(x, y)); }
    void onUp(float x, float y) override { log("up " + point(x, y)); }
    void newUndoOp(const char* name) override { log(std::string("open ") + name); }
    void finishUndoOp() override { log("close"); }
    // Read on a Select commit (sub-type 5): false leads to performEndUpdation, true to
    // performBakeDown.
    bool isTransformMode() override { return m_transforming; }
    void performBakeDown() override { log("bake down"); }
    void performEndUpdation() override { log("end updation"); }
    void performPaste() override { log("paste"); }
    void performSelectAll() override { log("select all"); }
    void performCrop() override { log("crop"); }
    void performDeselect() override { log("deselect"); }
    void performInvertSelection() override { log("invert"); }
    void performChangeShapeType(int shape) override { log("shape " + std::to_string(shape)); }
    void performChangeOperationMode(int mode) override { log("mode " + std::to_string(mode)); }
    void performChangeMagicWandUseAllLayers(bool all) override { log(all ? "all layers" : "one layer"); }
    void performChangeMagicWandTolerance(int tolerance) override { log("tolerance " + std::to_string(tolerance)); }

    // Casting to int drops the fraction, so 3.9 is logged as 3.
    static std::string point(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
    void log(const std::string& call) { calls.push_back(std::to_string(m_id) + ": " + call); }

    int m_id;
    bool m_transforming = false;
    Calls calls;
};

// Plays back a recording of the action of the name with the events.
void playBack(const char* name, const qo::vector<qoActionEvent*>& events)
{
    ManualActionClock clock;
    StandInMessagePump pump;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    qoActionList list;
    // The list takes the action, and the action its events.
    list.addAction(qoActionFactory::instance()->createAction(name, nullptr, events));
    loadAsRecording(list);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    EXPECT_EQ(stats.numErrors(), 0);
}

// A recorded action of the name with one select event, replayed.
Calls replayed(const char* name, char type, float x, StandInSelectTool& tool)
{
    // The table below reuses its tools row after row; without this a row would see the calls of
    // those before it.
    tool.calls.clear();
    playBack(name, {new TpSelectEvent(type, x, 0)});
    return tool.calls;
}

TEST(SelectActions, EachRecordedStepBecomesItsToolsOperation)
{
    StandInSelectTool rect(TpSelectToolLink::kRectSelect), lasso(TpSelectToolLink::kLassoSelect),
        crop(TpSelectToolLink::kRectCrop), mask(TpSelectToolLink::kSelectNew);
    // Sub-types carry their argument in two ways. Shapes and modes are part of the number: 16
    // gives shape 16 - 12 = 4, and 19 gives mode 19 - 17 = 2. Sub-types 20 and 21 read x instead:
    // 1 means all layers and 0 one layer, and a tolerance is cut to an int, 37.9 to 37. NaN and
    // 1e20 fit no int, and such a cast is undefined in C++, so they must come out as 0. An empty
    // list means that the step reaches the tool as no call at all.
    const struct
    {
        const char* name;
        StandInSelectTool* tool;
        char type;
        float x;
        Calls calls;
    } cases[] = {
        {"Select", &rect, 5, 0, {"2: open Commit", "2: end updation", "2: close"}},
        {"Select", &rect, 7, 0, {"2: paste"}},
        {"Select", &rect, 8, 0, {"2: select all"}},
        {"Select", &rect, 11, 0, {"2: crop"}},
        {"Select", &rect, 9, 0, {}},
        {"Select", &rect, 12, 0, {}},
        {"Select", &rect, 21, 37, {}},
        {"Lasso", &lasso, 8, 0, {"6: select all"}},
        {"Lasso", &lasso, 11, 0, {"6: crop"}},
        {"Crop", &crop, 11, 0, {"14: crop"}},
        {"Crop", &crop, 5, 0, {"14: open Commit", "14: end updation", "14: close"}},
        {"SelectNew", &mask, 5, 0, {"29: open Commit", "29: close"}},
        {"SelectNew", &mask, 7, 0, {}},
        {"SelectNew", &mask, 8, 0, {"29: select all"}},
        {"SelectNew", &mask, 9, 0, {"29: deselect"}},
        {"SelectNew", &mask, 10, 0, {"29: invert"}},
        {"SelectNew", &mask, 11, 0, {"29: crop"}},
        {"SelectNew", &mask, 12, 0, {"29: shape 0"}},
        {"SelectNew", &mask, 16, 0, {"29: shape 4"}},
        {"SelectNew", &mask, 17, 0, {"29: mode 0"}},
        {"SelectNew", &mask, 19, 0, {"29: mode 2"}},
        {"SelectNew", &mask, 20, 1, {"29: all layers"}},
        {"SelectNew", &mask, 20, 0, {"29: one layer"}},
        {"SelectNew", &mask, 21, 37.9f, {"29: tolerance 37"}},
        {"SelectNew", &mask, 21, std::numeric_limits<float>::quiet_NaN(), {"29: tolerance 0"}},
        {"SelectNew", &mask, 21, 1e20f, {"29: tolerance 0"}},
        {"SelectNew", &mask, 22, 0, {}},
        {"SelectNew", &mask, -1, 0, {}},
    };
    // The sub-type is cast for the message because a char would print as a character, not a
    // number.
    for (const auto& c : cases)
        EXPECT_EQ(replayed(c.name, c.type, c.x, *c.tool), c.calls) << c.name << " sub-type " << int(c.type);

    // Set only after the table, whose Select commit expects the other branch.
    rect.m_transforming = true;
    EXPECT_EQ(replayed("Select", 5, 0, rect), (Calls{"2: open Commit", "2: bake down", "2: close"}));
}

TEST(SelectActions, AGestureKeepsAStoppedReplayGoingUntilItsFinish)
{
    StandInSelectTool mask(TpSelectToolLink::kSelectNew);
    TpSelectActionNew action(false);
    // The gesture flag lives in the shared playback manager, not in the action, so a begin without
    // its finish would leave it set for the tests that follow.
    action.begin(0, 0);
    EXPECT_TRUE(qoPlaybackManager::instance()->gestureInProgress());
    action.finish(0, 0);
    EXPECT_FALSE(qoPlaybackManager::instance()->gestureInProgress());
    EXPECT_EQ(mask.calls, (Calls{"29: start", "29: end"}));
}

TEST(SelectActions, TheRecordingSideRecordsWhatItExecutes)
{
    StandInSelectTool mask(TpSelectToolLink::kSelectNew);
    TpSelectActionNew action(false);
    action.setMagicWandTolerance(37);
    action.setMagicWandUseAllLayers(true);
    action.setShapeType(4);
    // Out-of-range values must leave neither an event nor a call. Shape 5 would be recorded as 12
    // + 5 = 17, which replays as mode 0, and mode -1 as 17 - 1 = 16, which replays as shape 4.
    action.setShapeType(5);
    action.setOperationMode(-1);
    action.setOperationMode(2);
    action.invertSelection();
    // Seven calls less the two refused leave five events; an ASSERT, as the next lines index into
    // the list.
    ASSERT_EQ(action.events().size(), 5u);
    TpSelectEvent* tolerance = dynamic_cast<TpSelectEvent*>(action.events()[0]);
    ASSERT_TRUE(tolerance);
    EXPECT_EQ(tolerance->type(), 21);
    EXPECT_EQ(tolerance->x(), 37.0f);
    EXPECT_EQ(mask.calls, (Calls{"29: tolerance 37", "29: all layers", "29: shape 4", "29: mode 2", "29: invert"}));

    // Replayed from its events, the same calls come again.
    mask.calls.clear();
    // Fresh events are needed because the replayed action takes over those it is given, while the
    // recording action still holds its own; passing the originals would give them two owners.
    qo::vector<qoActionEvent*> copies;
    for (qoActionEvent* event : action.events()) {
        TpSelectEvent* e = dynamic_cast<TpSelectEvent*>(event);
        copies.append(new TpSelectEvent(e->type(), e->x(), e->y()));
    }
    playBack("SelectNew", copies);
    EXPECT_EQ(mask.calls, (Calls{"29: tolerance 37", "29: all layers", "29: shape 4", "29: mode 2", "29: invert"}));
}

TEST(SelectActions, WithoutAToolNothingHappens)
{
    TpSelectAction action(false);
    EXPECT_FALSE(action.selectTool().hasSelectTool());
    action.selectAll();
    action.bakeDown();
    EXPECT_EQ(action.events().size(), 2u);
}

} // namespace
