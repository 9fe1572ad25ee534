/*
 * Runs a real WarpEngine on a small headless canvas and checks that repeated boundary drags turn
 * into separately undoable commands inside one preview group. Each drag goes through step(), which
 * hands the engine a state from before and after the move and asks it to record the pair. Undo and
 * redo come back through ToolCommand, which restores one of those states and redraws. Neighbouring
 * commands hold the same state object, so a live count shows both the sharing and the final
 * release. Layer hashes tell whether the pixels followed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeUndoCallback.h"
#include "HeadlessEngine.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "WarpCommand.h"
#include "WarpCommandCreator.h"
#include "WarpCommandState.h"
#include "WarpEngine.h"
#include "ilSmartImage.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

using qoLinear::PointFlt;

// Null in gives null out, so a layer that lacks a source or a result stays that way in the copy.
qo::Reference<ilSmartImage> deepCopy(ilSmartImage* image)
{
    if (!image)
        return nullptr;
    qo::Reference<ilSmartImage> copy(new ilSmartImage(image->getFill()));
    const ilTile box = image->getBounds();
    // Source and destination use the same coordinates, so the copy lies where the original does
    // and not at the origin.
    copy->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
    return copy;
}

// Copies of the per-layer images, so that later draws into the engine's
// images leave the state as it was.
void copyLayers(const WarpEngine::LayerInfoMap& from, qo::map<int, qo::Reference<WarpEngine::LayerInfo>>& to)
{
    to.clear();
    for (auto it = from.begin(); it != from.end(); ++it) {
        // A null entry becomes an empty LayerInfo, which keeps its key in the map.
        qo::Reference<WarpEngine::LayerInfo> copy(new WarpEngine::LayerInfo);
        if (it.value()) {
            copy->m_source = deepCopy(it.value()->m_source.get());
            copy->m_result = deepCopy(it.value()->m_result.get());
        }
        to[it.key()] = copy;
    }
}

// The warp tool's state: the boundary, the bias position, the sample tile
// and copies of the layers' sources and results.
class ToolState : public WarpCommandState
{
public:
    // Counted here and in the destructor, so a state that some reference still holds shows up in
    // sm_live.
    ToolState() { ++sm_live; }
    ~ToolState() override { --sm_live; }

    // Fails for another engine type or when the boundary or the bias can't be read; the layers are
    // then left as they were.
    bool cache(WarpEngineBase* base) override
    {
        WarpEngine* engine = dynamic_cast<WarpEngine*>(base);
        if (!engine || !engine->getBoundaryPoints(m_leftTop, m_leftBottom, m_rightBottom, m_rightTop) ||
            !engine->getBiasPosition(m_bias))
            return false;
        m_sample = engine->getSampleTile();
        WarpEngine::LayerInfoMap info;
        engine->getLayersInfo(info);
        // The state needs pixels of its own, because the next doWarp would otherwise change what
        // an undo is meant to bring back.
        copyLayers(info, m_layers);
        return true;
    }

    // Can run many times on one state, as undo and redo alternate, so it must leave the members
    // unchanged.
    bool restore(WarpEngineBase* base) override
    {
        WarpEngine* engine = dynamic_cast<WarpEngine*>(base);
        if (!engine)
            return false;
        engine->setBoundaryPoints(m_leftTop, m_leftBottom, m_rightBottom, m_rightTop);
        float u = 0, v = 0;
        engine->setBias(m_bias, u, v, false);
        engine->setSampleTile(m_sample);
        WarpEngine::LayerInfoMap mine, copies;
        for (auto it = m_layers.begin(); it != m_layers.end(); ++it)
            mine[it.key()] = it.value().get();
        // A second round of copies goes to the engine. Handing over m_layers itself would let the
        // redraw after the restore write into the saved images. held keeps the new copies alive
        // until setLayersInfo has returned.
        qo::map<int, qo::Reference<WarpEngine::LayerInfo>> held;
        copyLayers(mine, held);
        for (auto it = held.begin(); it != held.end(); ++it)
            copies[it.key()] = it.value().get();
        engine->setLayersInfo(copies);
        return true;
    }

    PointFlt m_leftTop, m_leftBottom, m_rightBottom, m_rightTop, m_bias;
    ilTile m_sample;
    qo::map<int, qo::Reference<WarpEngine::LayerInfo>> m_layers;

    // Static, so it carries over between tests unless SetUp clears it.
    static int sm_live;
};

int ToolState::sm_live = 0;

// Undoing puts the state before the step back and draws it, redoing the
// state after it, as the manipulator does.
class ToolCommand : public WarpCommand
{
public:
    // The engine is kept by reference and must outlive the command.
    ToolCommand(qoUndo::Group* group, qo::Reference<WarpCommandState> oldState,
                qo::Reference<WarpCommandState> newState, WarpEngine& engine)
        : WarpCommand(group, nullptr, oldState, newState), m_engine(engine)
    {
    }

    bool commandDoIt() override { return show(m_newState.get()); }
    bool commandUndoIt() override { return show(m_oldState.get()); }

private:
    // Puts the state into the engine first and then runs a full begin, draw and end, so the layer
    // shows the restored boundary. A missing state or a failed restore stops it before anything is
    // drawn; otherwise endWarp decides the result.
    bool show(WarpCommandState* state)
    {
        if (!state || !state->restore(&m_engine))
            return false;
        m_engine.beginWarp();
        ilTile drawn;
        m_engine.doWarp(drawn);
        return m_engine.endWarp();
    }

    WarpEngine& m_engine;
};

class ToolCreator : public WarpCommandCreator
{
public:
    explicit ToolCreator(WarpEngine& engine) : m_engine(engine) {}

    // Both states are passed on as references, which is how one state can be the new state of one
    // command and the old state of the next.
    WarpCommand* createCommand(qoUndo::Group* group, char const*, qo::Reference<WarpCommandState> oldState,
                               qo::Reference<WarpCommandState> newState) override
    {
        return new ToolCommand(group, oldState, newState, m_engine);
    }
    WarpCommandState* createCommandState() override { return new ToolState; }

private:
    WarpEngine& m_engine;
};

qo::Reference<ilSmartImage> patterned(const ilTile& box)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    std::vector<uint32_t> pixels(size_t(box.nx) * box.ny);
    // Neighbouring pixels get different values, so even a shift by one pixel changes the hash.
    // Pixel 0 is 0xff000000; for pixel 1 the product is 0x9e3779b1, which gives 0xff9e3779.
    for (size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = 0xff000000u | (uint32_t(k * 2654435761u) >> 8);
    image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    return image;
}

class WarpSteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh manager for each test, so the group counts start at zero.
        qoUndo::installManager(qoUndo::newManager());
        ToolState::sm_live = 0;
    }
    void TearDown() override { qoUndo::installManager(nullptr); }

    // One drag: the state before it (the previous step's end, or a new one),
    // the boundary moved and drawn, the state after it, the step recorded.
    WarpCommand* step(float dx)
    {
        // From the second step on this is the state that ended the previous step. Taking it again,
        // instead of caching a new one, is what makes two commands share it. beginWarp is left to
        // the test, which calls it once before the first step.
        qo::Reference<WarpCommandState> before = m_warp.getNewCommandState();
        if (!before) {
            before = m_warp.newCommandState();
            // Must come before setQuad, or the first undo would lead back to the moved boundary.
            before->cache(&m_warp);
        }
        m_warp.setOldCommandState(before.get());
        setQuad(dx);
        ilTile drawn;
        m_warp.doWarp(drawn);
        m_warp.endWarp();
        qo::Reference<WarpCommandState> after = m_warp.newCommandState();
        // Cached after the draw, so the state holds this step's results along with its boundary.
        after->cache(&m_warp);
        m_warp.setNewCommandState(after.get());
        return m_warp.tryTxn();
    }

    // Moves and skews the boundary relative to m_bounds, not to the last position, so steps don't
    // add up. With bounds (10, 10) sized 40 by 30 and dx 4, the left top is (18, 40), left bottom
    // (14, 10), right bottom (54, 10) and right top (54, 44). With dx 0 it is the plain rectangle.
    void setQuad(float dx)
    {
        const float x0 = float(m_bounds.x) + dx, y0 = float(m_bounds.y);
        const float x1 = float(m_bounds.x + m_bounds.nx) + dx, y1 = float(m_bounds.y + m_bounds.ny);
        m_warp.setBoundaryPoints(PointFlt(x0 + dx, y1, 0.0f), PointFlt(x0, y0, 0.0f), PointFlt(x1, y0, 0.0f),
                                 PointFlt(x1, y1 + dx, 0.0f));
    }

    // Hashes the image PaintCore holds for the layer, not a copy taken from the engine.
    std::string layerHash() const
    {
        int x = 0, y = 0;
        return imageHash(PaintCore.GetRawLayerImage(x, y, m_layer, -2));
    }

    HeadlessEngine m_engine{80, 60};
    FakeUndoCallback m_undo;
    WarpEngine m_warp;
    // Declared after m_warp, since it is built from it and is destroyed before it.
    ToolCreator m_creator{m_warp};
    void* m_layer = nullptr;
    ilTile m_bounds;
};

// Three drags, one undo and one redo, then the commit, with the layer compared by hash at each
// stage.
TEST_F(WarpSteps, EachDragIsOneCommandOfThePreviewGroupAndUndoingOneGoesBackAStep)
{
    m_layer = m_engine.addLayer("A", patterned(ilTile(10, 10, 0, 40, 30, 1)).get());
    const std::string original = layerHash();
    m_warp.setWarpCommandCreator(&m_creator);
    qo::vector<int> layers;
    layers.append(PaintCore.GetCurrentLayer(-2));
    ASSERT_TRUE(m_warp.getInitWarpImageBounds(nullptr, nullptr, layers, 1.0f, m_bounds));
    m_warp.setSampleTile(m_bounds);
    setQuad(0);
    m_warp.setResampleFilter(kResampleNearest, 4, 4);
    m_warp.setInInteraction(true);
    m_warp.beginWarp();

    // beginWarp has run, but no state has been set yet, so there is nothing to record.
    EXPECT_EQ(m_warp.tryTxn(), nullptr) << "no step without both states";
    std::vector<std::string> hashes;
    std::vector<PointFlt> corners;
    for (const float dx : {4.0f, 9.0f, 15.0f}) {
        ASSERT_NE(step(dx), nullptr);
        hashes.push_back(layerHash());
        PointFlt lt, lb, rb, rt;
        m_warp.getBoundaryPoints(lt, lb, rb, rt);
        // The left bottom corner has x equal to the bounds' x plus dx, so it differs in each step
        // and identifies the step an undo lands on.
        corners.push_back(lb);
    }
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    ASSERT_EQ(manager->getNumGroups(false), 1) << "one group for the whole warp";
    qoUndo::Group* group = manager->getGroup(-1);
    EXPECT_STREQ(group->getName(), "WarpLayers");
    EXPECT_TRUE(group->isPreview());
    EXPECT_EQ(group->commandUndoRedoStep(), 1);
    EXPECT_EQ(group->getNumCommands(), 3);
    // Three commands refer to six states, but only the start and the three ends exist as objects.
    EXPECT_EQ(ToolState::sm_live, 4) << "consecutive steps share the state between them";

    // Takes back the last command alone, not the group, so the expected values are those at index
    // 1.
    ASSERT_TRUE(manager->undoIt(nullptr));
    PointFlt lt, lb, rb, rt;
    ASSERT_TRUE(m_warp.getBoundaryPoints(lt, lb, rb, rt));
    EXPECT_FLOAT_EQ(lb.x, corners[1].x) << "the boundary of step 2";
    EXPECT_EQ(layerHash(), hashes[1]) << "the layer as after step 2";
    // Without this difference the hash checks around the undo and redo would prove nothing.
    EXPECT_NE(hashes[1], hashes[2]);
    ASSERT_TRUE(manager->doIt(nullptr));
    EXPECT_EQ(layerHash(), hashes[2]) << "redone";

    // Applying deletes the group with its commands; the engine's own two
    // references go with it last.
    m_warp.commitTxn();
    EXPECT_EQ(manager->getNumGroups(false), 0);
    EXPECT_EQ(m_undo.ids().size(), 1u) << "the whole warp is one engine undo step";
    m_warp.setOldCommandState(nullptr);
    m_warp.setNewCommandState(nullptr);
    EXPECT_EQ(ToolState::sm_live, 0) << "every state freed";
    // The single engine undo entry must take the layer past all three drags to its first pixels.
    ASSERT_TRUE(m_undo.list().Undo(m_undo.lastID(), nullptr));
    EXPECT_EQ(layerHash(), original);
}

// The manager can delete the group while the warp is still running; the next step then has to open
// a new one.
TEST_F(WarpSteps, CancelDropsTheGroupAndAGroupTheHistoryDroppedIsNotReused)
{
    m_layer = m_engine.addLayer("A", patterned(ilTile(0, 0, 0, 30, 30, 1)).get());
    const std::string original = layerHash();
    m_warp.setWarpCommandCreator(&m_creator);
    qo::vector<int> layers;
    layers.append(PaintCore.GetCurrentLayer(-2));
    ASSERT_TRUE(m_warp.getInitWarpImageBounds(nullptr, nullptr, layers, 1.0f, m_bounds));
    m_warp.setSampleTile(m_bounds);
    setQuad(0);
    m_warp.setInInteraction(true);
    m_warp.beginWarp();
    ASSERT_NE(step(3), nullptr);
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    // Removes the first step's group behind the engine's back.
    manager->clearAllGroups();
    ASSERT_NE(step(6), nullptr) << "a new group takes the step";
    EXPECT_EQ(manager->getNumGroups(false), 1);
    m_warp.rollbackTxn();
    EXPECT_EQ(manager->getNumGroups(false), 0);
    // The rollback undoes the drawing of both drags, including the one whose command was already
    // gone.
    EXPECT_EQ(layerHash(), original);
    EXPECT_TRUE(m_undo.ids().empty());
    EXPECT_TRUE(PaintCore.UndoEnable());
}

} // namespace
