// The crop tool's undo steps over a meshless crop engine: what a state keeps
// of the engine's region and gives back, and how a step reaches the crop
// tool and marks the document changed.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "LoadedRecording.h"
#include "TpActionTypes.h"
#include "TpCropActionNew.h"
#include "TpCropCommandNew.h"
#include "TpCropEvent.h"
#include "TpCropToolLink.h"
#include "TpDevuroDocument.h"
#include "UndoCanvas.h"
#include "WarpEngineBase.h"
#include "ManualActionClock.h"
#include "StandInMessagePump.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoPlaybackStats.h"
#include "qoPlaybackManager.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// A crop engine with nothing but its region, noting where its bias goes.
class RegionEngine : public WarpEngineBase
{
public:
    bool setBias(const qoLinear::PointFlt& position, float& u, float& v, bool) override
    {
        biases.push_back(position);
        u = v = 0.5f;
        return true;
    }
    std::vector<qoLinear::PointFlt> biases;
};

std::string corners(const WarpEngineBase& engine)
{
    qoLinear::PointFlt p[4];
    if (!engine.getBoundaryPoints(p[0], p[1], p[2], p[3]))
        return "none";
    std::string out;
    for (const qoLinear::PointFlt& point : p)
        out += std::to_string(int(point.x)) + "," + std::to_string(int(point.y)) + " ";
    return out;
}

void setRegion(WarpEngineBase& engine, float x, float y, float w, float h)
{
    engine.setBoundaryPoints({x, y + h, 0.0f}, {x, y, 0.0f}, {x + w, y, 0.0f}, {x + w, y + h, 0.0f});
}

struct StandInCropTool : TpCropToolLink
{
    StandInCropTool() { install(this); }
    ~StandInCropTool() override { install(nullptr); }
    bool hasCropTool() override { return true; }
    void onStart(TpCropActionNew&) override { note("start"); }
    void onFinish() override { note("finish"); }
    void onDown(float x, float y) override { note("down", x, y); }
    void onDrag(float x, float y) override { note("drag", x, y); }
    void onUp(float x, float y) override { note("up", x, y); }
    void performResizeRegion(int width, int height) override { note("resize", float(width), float(height)); }
    void performNudge(float dx, float dy) override { note("nudge", dx, dy); }
    void performNudgeEnd() override { note("nudged"); }
    void note(const char* step, float x = 0, float y = 0)
    {
        steps.push_back(std::string(step) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                        (qoPlaybackManager::instance()->gestureInProgress() ? " gesture" : ""));
    }
    std::vector<std::string> steps;
    void onRedo(const TpCropCommandNew& command) override { calls.push_back(command.getNewState()); }
    void onUndo(const TpCropCommandNew& command) override { calls.push_back(command.getOldState()); }
    std::vector<WarpCommandState*> calls;
};

TEST(CropToolCommands, AStateKeepsTheRegionAndGivesItBack)
{
    RegionEngine engine;
    setRegion(engine, 10, 20, 100, 50);
    TpCropCommandState before;
    ASSERT_TRUE(before.cache(&engine));
    ASSERT_TRUE(before.holdsRegion());
    setRegion(engine, 0, 0, 30, 30);
    ASSERT_TRUE(before.restore(&engine));
    EXPECT_EQ(corners(engine), "10,70 10,20 110,20 110,70 ");
    ASSERT_EQ(engine.biases.size(), 1u);
    EXPECT_EQ(engine.biases[0].x, 10) << "the bias goes to the first corner";
    EXPECT_EQ(engine.biases[0].y, 70);

    // An engine without a four-cornered region: nothing is kept, and giving
    // back leaves the engine's region alone rather than collapsing it.
    RegionEngine empty;
    TpCropCommandState nothing;
    EXPECT_TRUE(nothing.cache(&empty));
    EXPECT_FALSE(nothing.holdsRegion());
    EXPECT_TRUE(nothing.restore(&engine));
    EXPECT_EQ(corners(engine), "10,70 10,20 110,20 110,70 ");
    EXPECT_FALSE(nothing.cache(nullptr));
}

TEST(CropToolCommands, AStepAsksTheCropToolAndMarksTheDocument)
{
    UndoCanvas canvas;
    StandInCropTool tool;
    qo::Reference<WarpCommandState> before(new TpCropCommandState()), after(new TpCropCommandState());
    qoUndo::Group* group = canvas.manager().newGroup("CropRegion", false, false);
    canvas.document().setDirty(false);
    new TpCropCommandNew(group, nullptr, before, after);
    EXPECT_TRUE(canvas.document().isDirty());
    bool refresh = false;
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    ASSERT_TRUE(canvas.manager().doIt(&refresh));
    EXPECT_EQ(tool.calls, (std::vector<WarpCommandState*>{before.get(), after.get()}));

    // Without a crop tool a step still undoes, as nothing.
    TpCropToolLink::install(nullptr);
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_EQ(tool.calls.size(), 2u);
}

TEST(CropToolCommands, ARecordedCropGestureDrivesTheCropTool)
{
    UndoCanvas canvas;
    StandInCropTool tool;
    const qo::vector<qoActionEvent*> events = {
        new TpCropEvent(TpSimpleFloatEvent::kBegin, 0, 0), new TpCropEvent(TpSimpleFloatEvent::kDown, 10, 20),
        new TpCropEvent(TpSimpleFloatEvent::kDrag, 30, 40), new TpCropEvent(TpSimpleFloatEvent::kUp, 50, 60),
        new TpCropEvent(TpCropActionNew::kResizeRegion, 300.7f, 200),
        new TpCropEvent(TpCropActionNew::kResizeRegion, std::numeric_limits<float>::quiet_NaN(), 1e20f),
        new TpCropEvent(TpCropActionNew::kNudge, -1, 0),
        new TpCropEvent(TpCropActionNew::kNudge, 7, std::numeric_limits<float>::infinity()),
        new TpCropEvent(TpCropActionNew::kNudgeEnd, 0, 0),
        new TpCropEvent(TpSimpleFloatEvent::kFinish, 0, 0),
    };
    ManualActionClock clock;
    StandInMessagePump pump;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    qoActionList list;
    // The list takes the action, and the action its events.
    list.addAction(qoActionFactory::instance()->createAction("CropNew", nullptr, events));
    loadAsRecording(list);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    EXPECT_EQ(stats.numErrors(), 0);
    // The canvas fills the view at scale 1, so screen and canvas points agree.
    // The gesture mark is set after the start and cleared after the finish,
    // so that a stopped replay still ends the gesture.
    EXPECT_EQ(tool.steps, (std::vector<std::string>{"start 0,0", "down 10,20 gesture", "drag 30,40 gesture",
                                                    "up 50,60 gesture", "resize 300,200 gesture",
                                                    "resize 0,0 gesture", "nudge -1,0 gesture",
                                                    "nudge 1,0 gesture", "nudged 0,0 gesture", "finish 0,0 gesture"}));
    EXPECT_FALSE(qoPlaybackManager::instance()->gestureInProgress());
}

} // namespace
