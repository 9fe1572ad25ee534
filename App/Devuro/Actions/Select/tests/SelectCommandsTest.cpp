// The selection tools' undo steps: which image each gives the tool on do
// and undo, the selection and its transform put back, and the mask's
// re-reading from the engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MaskImageManager.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "TpOperateMaskImgCommand.h"
#include "TpPaintCoreCommand.h"
#include "TpSelectCommand.h"
#include "TpSelectImageCommands.h"
#include "TpSelectState.h"
#include "TpSelectToolLink.h"
#include "TpXFormMatrix.h"
#include "TpXFormSelectionCommand.h"
#include "UndoCanvas.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoUndoManager.h"

namespace {

// Keeps each image it is given in order, nulls included, as bare pointers that own nothing. It is
// handed straight to the commands, so it is never installed under a tool id.
struct ImageTool : TpSelectToolLink
{
    void setSelMaskImg(ilSmartImage* image) override { mask.push_back(image); }
    void setOrigLayerImg(ilSmartImage* image) override { original.push_back(image); }
    std::vector<ilSmartImage*> mask, original;
};

TEST(SelectCommands, AnImageStepPutsAndTakesTheImage)
{
    UndoCanvas canvas;
    ImageTool tool;
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    bool refresh = false;
    // Each list is the whole history of calls, so undone repeats the entry from done and adds the
    // undo's: setting gives the image and then null, taking gives null and then the image.
    const struct
    {
        bool set;
        std::vector<ilSmartImage*> done, undone;
    } cases[] = {
        {true, {image.get()}, {image.get(), nullptr}},
        {false, {nullptr}, {nullptr, image.get()}},
    };
    for (const auto& c : cases) {
        for (bool mask : {true, false}) {
            SCOPED_TRACE(std::string(mask ? "mask" : "original") + (c.set ? " set" : " taken"));
            tool.mask.clear();
            tool.original.clear();
            qoUndo::Group* group = canvas.manager().newGroup("Select", false, false);
            if (mask)
                EXPECT_TRUE(TpSetSelectMaskImgCommand::performCommand(group, c.set, image.get(), &tool));
            else
                EXPECT_TRUE(TpSetSelectOrigLayerImgCommand::performCommand(group, c.set, image.get(), &tool));
            // A reference, so that the check after the undo sees the entry which the undo appends.
            std::vector<ilSmartImage*>& given = mask ? tool.mask : tool.original;
            EXPECT_EQ(given, c.done) << "done at once";
            ASSERT_TRUE(canvas.manager().undoIt(&refresh));
            EXPECT_EQ(given, c.undone);
            EXPECT_TRUE((mask ? tool.original : tool.mask).empty());
        }
    }
}

TEST(SelectCommands, TheMaskIsReadAgainAfterUndoAndRedoOnly)
{
    UndoCanvas canvas;
    MaskImageManager& masks = *MaskImageManager::instance();
    // The flag belongs to a shared manager and may be set already, so it is cleared here, again
    // between undo and redo, so that each check sees its own step's effect, and once more at the
    // end for later tests.
    masks.setNeedSyncMaskImageFromPaintCore(false);
    TpOperateMaskImgCommand::performCommand(canvas.manager().newGroup("Select", false, false));
    EXPECT_FALSE(masks.needSyncMaskImageFromPaintCore()) << "nothing runs when made";
    bool refresh = false;
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_TRUE(masks.needSyncMaskImageFromPaintCore());
    masks.setNeedSyncMaskImageFromPaintCore(false);
    ASSERT_TRUE(canvas.manager().doIt(&refresh));
    EXPECT_TRUE(masks.needSyncMaskImageFromPaintCore());
    masks.setNeedSyncMaskImageFromPaintCore(false);
}

// A classic selection tool in one fixed way: its selection is a rectangle,
// which a change selects through the engine's selection mask inside the
// change's undo group and closes with the selection's step, as the tool
// closes each gesture's group.
struct Rectangle : TpSelectState
{
    Rectangle(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    float left, top, right, bottom;
};

// Gives TpSelectCommand a selection to save and restore. States cross the link as copies, so one
// saved earlier does not follow later changes of m_shown.
class RectangleTool : public TpSelectToolLink
{
public:
    std::unique_ptr<TpSelectState> getSelectState() override { return std::make_unique<Rectangle>(m_shown); }
    // The cast to a reference throws std::bad_cast for a state that is not a Rectangle, leaving
    // m_shown as it was.
    void setSelectState(const TpSelectState& state) override { m_shown = dynamic_cast<const Rectangle&>(state); }

    // The order matters. The earlier state is copied before anything changes; the engine calls run
    // while the group is set, so that their records land in it; m_shown changes before the step is
    // made, because the step is given just the earlier state and the tool, and can learn the later
    // state from nowhere else.
    void select(qoUndo::Manager& history, const Rectangle& area)
    {
        qoUndo::Group* group = history.newGroup("Drag", false, false);
        std::unique_ptr<TpSelectState> before = getSelectState();
        // Four points as x, y pairs around the outline: 10, 10, 40, 30 becomes (10,10) (40,10)
        // (40,30) (10,30). The 4 passed below counts points, not floats.
        float corners[] = {area.left, area.top, area.right, area.top, area.right, area.bottom, area.left, area.bottom};
        TpPaintCoreCommand::setUndoGroupNoUpdate(group);
        PaintCore.FillSelectionMask(-2);
        PaintCore.LassoSelection(corners, 4, -2);
        TpPaintCoreCommand::setUndoGroupNoUpdate(nullptr);
        m_shown = area;
        new TpSelectCommand(group, "Select", std::move(before), this);
    }
    std::string shown() const
    {
        return std::to_string(int(m_shown.left)) + "," + std::to_string(int(m_shown.top)) + " " +
               std::to_string(int(m_shown.right)) + "," + std::to_string(int(m_shown.bottom));
    }

private:
    Rectangle m_shown{0, 0, 0, 0};
};

TEST(SelectCommands, UndoAndRedoPutTheSelectionBackWithTheEnginesMask)
{
    UndoCanvas canvas;
    RectangleTool tool;
    struct Point
    {
        StackFingerprint layers;
        std::string shown;
    };
    // Entry n is the state after n selections, entry 0 being the untouched canvas, so an undo from
    // n must match n - 1 in both the engine's mask and the tool's rectangle.
    std::vector<Point> history{{canvas.fingerprint(), tool.shown()}};
    for (const Rectangle& area : {Rectangle(10, 10, 40, 30), Rectangle(50, 20, 90, 70)}) {
        tool.select(canvas.manager(), area);
        history.push_back({canvas.fingerprint(), tool.shown()});
    }
    // Were two neighbouring fingerprints equal, the comparisons below would pass even if undo did
    // nothing to the mask.
    ASSERT_NE(history[0].layers, history[1].layers) << "the first selection changes the mask";
    ASSERT_NE(history[1].layers, history[2].layers) << "and so does the second";
    EXPECT_EQ(canvas.groups(), (std::vector<std::string>{"Drag:3", "Drag:3"})) << "two mask records and the step";

    bool refresh = false;
    for (size_t at = history.size() - 1; at > 0; --at) {
        SCOPED_TRACE("undo to " + std::to_string(at - 1));
        ASSERT_TRUE(canvas.manager().undoIt(&refresh));
        EXPECT_EQ(canvas.fingerprint(), history[at - 1].layers);
        EXPECT_EQ(tool.shown(), history[at - 1].shown);
    }
    for (size_t at = 1; at < history.size(); ++at) {
        SCOPED_TRACE("redo to " + std::to_string(at));
        ASSERT_TRUE(canvas.manager().doIt(&refresh));
        EXPECT_EQ(canvas.fingerprint(), history[at].layers);
        EXPECT_EQ(tool.shown(), history[at].shown);
    }
}

// Writes the six values row by row, as a b tx c d ty, with fractions dropped; a move by 7, 8 reads
// 1 0 7 0 1 8.
std::string text(const TpXFormMatrix& m)
{
    std::string out;
    for (float v : {m.a, m.b, m.tx, m.c, m.d, m.ty})
        out += (out.empty() ? "" : " ") + std::to_string(int(v));
    return out;
}

struct XFormTool : TpSelectToolLink
{
    void setXForm(const TpXFormMatrix& current, const TpXFormMatrix& previous) override
    {
        calls.push_back("xform " + text(current) + " / " + text(previous));
    }
    void updateProxyImage(const TpXFormMatrix& current) override { calls.push_back("proxy " + text(current)); }
    std::vector<std::string> calls;
};

TEST(SelectCommands, ATransformStepPutsBothMatricesAndThePreviewOnlyWhenAsked)
{
    // The four matrices all differ, so a step that swapped current with previous, or before with
    // after, would log a different text.
    const TpXFormMatrix currentBefore{2, 0, 5, 0, 3, 6}, previousBefore{1, 0, -5, 0, 1, -6};
    const TpXFormMatrix currentAfter{4, 1, 7, -1, 4, 8}, previousAfter{1, 0, -7, 0, 1, -8};
    const std::string after = "xform 4 1 7 -1 4 8 / 1 0 -7 0 1 -8", before = "xform 2 0 5 0 3 6 / 1 0 -5 0 1 -6";
    const struct
    {
        const char* name;
        bool refreshProxy;
        std::vector<std::string> done, undone;
    } cases[] = {
        {"with the preview", true, {after, "proxy 4 1 7 -1 4 8"}, {before, "proxy 2 0 5 0 3 6"}},
        {"matrices only", false, {after}, {before}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UndoCanvas canvas;
        XFormTool tool;
        // Unlike the image steps' performCommand, the constructor does not run the step, so
        // commandDoIt is called once by hand before there is anything to undo.
        auto* step = new TpXFormSelectionCommand(canvas.manager().newGroup("Drag", false, false),
                                                 "XFormSelectionMove", currentBefore, previousBefore, currentAfter,
                                                 previousAfter, &tool, c.refreshProxy);
        EXPECT_TRUE(tool.calls.empty()) << "nothing runs when it is made";
        EXPECT_TRUE(step->commandDoIt()) << "the tool executes it once";
        EXPECT_EQ(tool.calls, c.done);
        tool.calls.clear();
        bool refresh = false;
        ASSERT_TRUE(canvas.manager().undoIt(&refresh));
        EXPECT_EQ(tool.calls, c.undone);
        tool.calls.clear();
        ASSERT_TRUE(canvas.manager().doIt(&refresh));
        EXPECT_EQ(tool.calls, c.done);
    }
}

TEST(SelectCommands, WithoutAToolTheSelectionStepsDoNothing)
{
    UndoCanvas canvas;
    const TpXFormMatrix identity;
    // Two ways of having no tool: a null link, and the link for an id with nothing installed. The
    // cast gives both list entries one type, which the loop needs to deduce its element type.
    for (TpSelectToolLink* tool : {static_cast<TpSelectToolLink*>(nullptr),
                                   &TpSelectToolLink::forTool(TpSelectToolLink::kRectSelect)}) {
        qoUndo::Group* group = canvas.manager().newGroup("Drag", false, false);
        new TpSelectCommand(group, "Select", std::make_unique<TpSelectState>(), tool);
        new TpXFormSelectionCommand(group, "SelectionClearMatrix", identity, identity, identity, identity, tool,
                                    true);
        bool refresh = false;
        // True although there is no tool to change: a missing tool must not stop the history.
        EXPECT_TRUE(canvas.manager().undoIt(&refresh));
        EXPECT_TRUE(canvas.manager().doIt(&refresh));
    }
}

} // namespace
