// The crop tool's undo steps over a meshless crop engine: what a state keeps
// of the engine's region and gives back, and how a step reaches the crop
// tool and marks the document changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TpCropCommandNew.h"
#include "TpCropToolLink.h"
#include "TpDevuroDocument.h"
#include "UndoCanvas.h"
#include "WarpEngineBase.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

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

} // namespace
