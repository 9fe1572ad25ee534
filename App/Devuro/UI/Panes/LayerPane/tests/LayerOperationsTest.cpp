// The layer pane's operations as recordings replay them, on a real stack of
// two painted layers and a group holding a third: for each command the undo
// step it makes, whether the layers change, and that undo and redo follow;
// the text layers that the pane adds and rasterizes; and the reordering of
// layers, from recordings with gaps and statuses.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LayerTextObj.h"
#include "LayerTypes.h"
#include "PSDBlendMode.h"
#include "PaintManager.h"
#include "StandInLayerTools.h"
#include "TpActionTypes.h"
#include "TpLayerPaneActions.h"
#include "TpLayerPaneController.h"
#include "UndoCanvas.h"
#include "qoActionFactory.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Layers, bottom up: 1 and 2 painted, then a group holding a painted
// layer; the current layer is 2.
struct LayeredCanvas
{
    // Strokes at 20, 35 and 50 give the three painted layers content of their own, so a merge or a
    // reorder shows in the fingerprint. The order matters: layer 3 has to exist before it can be
    // grouped, and the current layer is set last because adding layers and grouping may move it.
    LayeredCanvas()
    {
        canvas.stroke(20);
        for (int i = 0; i < 2; ++i) {
            PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false,
                               false, nullptr, true);
            canvas.stroke(float(35 + 15 * i));
        }
        PaintCore.GroupLayers({3}, canvas.stack(), false);
        // Layer indices start at 1 and count groups too. The group's index is looked up instead of
        // assumed, and stays -1 if no group is found.
        for (int index = 1; index <= PaintCore.GetLayerCount(canvas.stack(), true); ++index)
            if (PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(index, canvas.stack(), true), canvas.stack()))
                group = index;
        PaintCore.SetCurrentLayer(2, canvas.stack(), false, false, true);
        // Building the canvas makes undo steps of its own. Dropping them lets a test count from
        // zero, so one group in the history means one step by the operation under test.
        canvas.manager().clearAllGroups();
    }
    UndoCanvas canvas;
    int group = -1;
};

// Builds the action from a property dictionary through the factory, the way a recording is read
// back, and not through a constructor. The caller gets it unperformed. The layers keep the order
// given, and the rich text key is present even when the text is empty.
std::unique_ptr<qoAction> operation(int code, const std::vector<int>& layers, int stack,
                                    const qoString::IString& rtf = {})
{
    qoDictionary* d = new qoDictionary();
    d->setValueForKey(L"textRtf", new qoStringValue(rtf));
    d->setValueForKey(L"operation", new qoNumberValue(code));
    qoArray* list = new qoArray();
    for (int layer : layers)
        list->addValue(new qoNumberValue(layer));
    d->setValueForKey(L"layerIndex", list);
    d->setValueForKey(L"LayerStackHandle", new qoNumberValue(stack));
    std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction("LayersEditorOperation", d, {}));
    // Drops the reference that came with new, and only after the factory has had the dictionary to
    // read.
    d->release();
    return action;
}

std::string stepName(UndoCanvas& c)
{
    // Takes the newest undo group and cuts its text at the first colon, leaving the step's name.
    // An entry without a colon comes back whole, because find then gives npos; an empty history
    // gives "none", which the table below uses for commands that make no step.
    const std::vector<std::string> groups = c.groups();
    return groups.empty() ? "none" : groups.back().substr(0, groups.back().find(':'));
}

// The fingerprint with whether each group is collapsed, which it leaves out.
StackFingerprint withCollapse(UndoCanvas& c)
{
    // Works on a copy and adds one line for each group, such as "group 4 collapsed 1", so two
    // fingerprints that differ only in a collapsed group compare unequal.
    StackFingerprint out = c.fingerprint();
    for (int index = 1; index <= PaintCore.GetLayerCount(c.stack(), true); ++index) {
        void* layer = PaintCore.GetLayerHandle(index, c.stack(), true);
        if (PaintCore.IsLayerGroup(layer, c.stack()))
            out.text += "group " + std::to_string(index) + " collapsed " +
                        std::to_string(PaintCore.IsGroupCollapsed(layer, c.stack())) + "\n";
    }
    return out;
}

// The fingerprint without the line of the current layer.
std::string withoutCurrent(const StackFingerprint& fingerprint)
{
    // Cuts from "current " through the end of that line, so "a\ncurrent 2\nb\n" becomes "a\nb\n".
    // A text with no such line is returned as it is.
    const std::string& text = fingerprint.text;
    const size_t at = text.find("current ");
    return at == std::string::npos ? text : text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

// Each row runs on a canvas of its own: perform, compare the fingerprint, undo back to the state
// before, redo to the state after. A new command code is covered by adding a row.
TEST(LayerOperations, EachCodeIsOneStepThatUndoAndRedoFollow)
{
    // The group's index is known only once a canvas is built, so the loop below swaps every -1 in
    // a row's list for it.
    const int kGroup = -1; // stands for the group's index
    // kNoChange still expects a named step though the fingerprint stays the same; kNoStep expects
    // neither. kGroupBecomesCurrent is for commands whose undo does not bring the current layer
    // back, so the line of the current layer is left out of that comparison.
    enum Change { kChanges, kNoChange, kNoStep, kGroupBecomesCurrent };
    struct Row
    {
        int code;
        std::vector<int> layers;
        const char* step;
        Change change;
        // Zero means no preparation. Code 596, for instance, needs 595 before it, or there would
        // be no lock to take off and no change to see.
        int first = 0; // a code performed beforehand, so that the row's undoes it
    } rows[] = {
        {590, {2}, "GenericPaintCore", kChanges},      // a new layer above layer 2
        {590, {kGroup}, "GenericPaintCore", kChanges}, // into the expanded group
        {592, {1}, "GenericPaintCore", kChanges},
        {593, {2}, "Merge Layers", kChanges},
        {594, {1}, "Merge Layers", kChanges},
        {595, {1, 2}, "LockLayer", kChanges},
        {744, {kGroup}, "LockLayer", kChanges},
        {597, {2}, "HideLayer", kChanges},
        {599, {2}, "GenericPaintCore", kChanges},
        {600, {1}, "PreserveTransparency", kChanges},
        {613, {2}, "SetBlendMode", kNoChange}, // Normal, the mode it has
        {615, {1, 2}, "SetBlendMode", kChanges}, // Multiply
        {705, {2}, "SetBlendMode", kChanges},    // ColorDodge
        {640, {1}, "SetColorLable", kChanges},   // label 1
        {694, {kGroup}, "GenericPaintCore", kChanges},
        {695, {kGroup}, "GenericPaintCore", kChanges},
        {736, {2}, "GenericPaintCore", kChanges},
        {737, {1, 2}, "GenericPaintCore", kChanges},
        {738, {1, 2}, "GenericPaintCore", kChanges},
        {739, {-1}, "GenericPaintCore", kChanges},
        {740, {1, 2}, "GenericPaintCore", kChanges},
        {747, {kGroup}, "GroupCollapsed", kGroupBecomesCurrent},
        {703, {1}, "none", kNoStep}, // left to the pane's request side
        {596, {1, 2}, "LockLayer", kChanges, 595},
        {745, {kGroup}, "LockLayer", kChanges, 744},
        {598, {2}, "HideLayer", kChanges, 597},
        {601, {1}, "PreserveTransparency", kChanges, 600},
        {741, {1}, "GenericPaintCore", kChanges, 597}, // layer 2 hidden first
        {748, {kGroup}, "GroupCollapsed", kGroupBecomesCurrent, 747},
    };
    for (const Row& row : rows) {
        LayeredCanvas layered;
        UndoCanvas& c = layered.canvas;
        // The rows are const, so the group's index is filled into a copy.
        std::vector<int> layers = row.layers;
        for (int& layer : layers)
            if (layer == kGroup)
                layer = layered.group;
        SCOPED_TRACE("code " + std::to_string(row.code) + " on " + std::to_string(layers.front()));
        if (row.first) {
            // Hiding goes to layer 2 whatever the row lists: row 741 names layer 1 but needs layer
            // 2 hidden. The other preparations use the row's own layers. The history is cleared
            // afterwards so that the preparation does not count as a step.
            ASSERT_TRUE(operation(row.first, row.first == 597 ? std::vector<int>{2} : layers, c.stack())
                            ->performAction());
            c.manager().clearAllGroups();
        }
        // Taken after the preparation, so undo has to lead back to the prepared state and not to
        // the fresh canvas.
        const StackFingerprint before = withCollapse(c);
        ASSERT_TRUE(operation(row.code, layers, c.stack())->performAction());
        const StackFingerprint after = withCollapse(c);
        EXPECT_EQ(stepName(c), row.step);
        // The step's name is already checked at this point. With nothing changed, undo and redo
        // would have nothing to show, so the row ends here.
        if (row.change == kNoStep || row.change == kNoChange) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_NE(after, before);
        // A command may touch several layers or properties, yet a single undo has to take back all
        // of it.
        ASSERT_EQ(c.groups().size(), 1u) << "one step";
        bool refresh = false;
        ASSERT_TRUE(c.manager().undoIt(&refresh));
        // Collapsing and expanding make the group current either way.
        if (row.change == kGroupBecomesCurrent)
            EXPECT_EQ(withoutCurrent(withCollapse(c)), withoutCurrent(before));
        else
            EXPECT_EQ(withCollapse(c), before);
        // Redo is compared in full, the current layer included, for the collapse commands as well.
        ASSERT_TRUE(c.manager().doIt(&refresh));
        EXPECT_EQ(withCollapse(c), after);
    }
}

TEST(LayerOperations, EachBlendModeAndLabelCodeSetsItsOwnValue)
{
    // The mode numbers do not follow the codes: 614 gives 2 while 615 gives 1, and 705 gives 21
    // between 704 with 13 and 706 with 14. The pairs are therefore spelled out and not computed.
    const struct
    {
        int code, mode;
    } modes[] = {{613, 0},  {615, 1},  {614, 2},  {616, 3},  {696, 4},  {697, 5},  {698, 6},  {699, 8},  {700, 9},
                 {701, 10}, {702, 11}, {704, 13}, {706, 14}, {707, 15}, {708, 16}, {705, 21}, {714, 22}, {715, 23}};
    for (const auto& m : modes) {
        SCOPED_TRACE("code " + std::to_string(m.code));
        LayeredCanvas layered;
        const int stack = layered.canvas.stack();
        ASSERT_TRUE(operation(m.code, {1}, stack)->performAction());
        EXPECT_EQ(int(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(1, stack, true), stack)), m.mode);
    }
    // Labels run in step with their codes, 639 for label 0 up to 646 for label 7.
    for (int label = 0; label < 8; ++label) {
        SCOPED_TRACE("label " + std::to_string(label));
        LayeredCanvas layered;
        const int stack = layered.canvas.stack();
        // Label 0 could not be told from an untouched layer, so the layer gets label 3 first and
        // code 639 has to take it away.
        if (label == 0)
            PaintCore.SetLayerColorLabel(LayerColorLabel(3), 1, stack);
        ASSERT_TRUE(operation(639 + label, {1}, stack)->performAction());
        EXPECT_EQ(int(PaintCore.GetLayerColorLabel(1, stack)), label);
    }
}

TEST(LayerOperations, PassThroughChangesOnlyGroups)
{
    LayeredCanvas layered;
    UndoCanvas& c = layered.canvas;
    const int stack = c.stack();
    void* group = PaintCore.GetLayerHandle(layered.group, stack, true);
    // The group is brought to mode 0 first, so the 0xffff found after code 713 must come from that
    // command.
    ASSERT_TRUE(operation(613, {layered.group}, stack)->performAction());
    ASSERT_EQ(int(PaintCore.GetLayerBlendMode(group, stack)), 0);
    // Two painted layers and the group go in together: the command succeeds as a whole, skips the
    // painted ones, which keep mode 0, and changes the group.
    ASSERT_TRUE(operation(713, {1, 2, layered.group}, stack)->performAction());
    EXPECT_EQ(int(PaintCore.GetLayerBlendMode(group, stack)), 0xffff);
    EXPECT_EQ(int(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(1, stack, true), stack)), 0);
    EXPECT_EQ(int(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(2, stack, true), stack)), 0);
}

TEST(LayerOperations, ANewLayerGoesAboveItsReferenceOrIntoAnExpandedGroup)
{
    {
        LayeredCanvas layered;
        const int stack = layered.canvas.stack();
        // The handle identifies the layer while its index shifts. Found at 4 afterwards, it shows
        // that the new layer took index 3 and pushed this one up.
        void* third = PaintCore.GetLayerHandle(3, stack, true);
        ASSERT_TRUE(operation(590, {2}, stack)->performAction());
        EXPECT_EQ(PaintCore.GetCurrentLayer(stack), 3) << "directly above layer 2";
        EXPECT_EQ(PaintCore.GetLayerHandle(4, stack, true), third);
    }
    {
        LayeredCanvas layered;
        const int stack = layered.canvas.stack();
        void* group = PaintCore.GetLayerHandle(layered.group, stack, true);
        ASSERT_TRUE(operation(590, {layered.group}, stack)->performAction());
        EXPECT_EQ(PaintCore.GetGroup(PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(stack), stack, true), stack),
                  group);
        // Same group, now collapsed: the reference no longer takes the new layer in but gets it as
        // a neighbour.
        PaintCore.SetGroupCollapsed(group, true, stack);
        int groupIndex = -1, groupStack = -1;
        // The layer just added inside the group has shifted the group's own index, so it is read
        // again from the handle before the next command names it.
        PaintCore.GetLayerFromHandle(group, groupIndex, groupStack);
        ASSERT_TRUE(operation(590, {groupIndex}, stack)->performAction());
        void* added = PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(stack), stack, true);
        EXPECT_NE(PaintCore.GetGroup(added, stack), group) << "beside a collapsed group";
    }
}

// Layer 1 is named while layer 2 is current, so the command must act on the recorded index and not
// on the current layer.
TEST(LayerOperations, HideAndShowActOnTheRecordedStack)
{
    LayeredCanvas layered;
    UndoCanvas& c = layered.canvas;
    ASSERT_TRUE(operation(597, {1}, c.stack())->performAction());
    EXPECT_FALSE(PaintCore.isLayerActive(1, c.stack(), nullptr));
    ASSERT_TRUE(operation(598, {1}, c.stack())->performAction());
    EXPECT_TRUE(PaintCore.isLayerActive(1, c.stack(), nullptr));
}

// An unknown code and an empty layer list make performAction return false, and the stack keeps its
// fingerprint. Compare the text operations further down, which return true although they do
// nothing.
TEST(LayerOperations, RefusedOperationsChangeNothing)
{
    LayeredCanvas layered;
    const StackFingerprint before = layered.canvas.fingerprint();
    EXPECT_FALSE(operation(-1, {1}, layered.canvas.stack())->performAction());
    EXPECT_FALSE(operation(592, {}, layered.canvas.stack())->performAction());
    EXPECT_EQ(layered.canvas.fingerprint(), before);
}

// One string with one style, placed at the origin. The caller gets a counted reference; where it
// calls get() on the temporary, the object lives until that full expression ends, long enough for
// the conversion to rich text.
qo::Reference<LayerTextObj> textObject(const char* text, float size)
{
    TxtStyle style;
    style.size = size;
    return new LayerTextObj(&text, &style, 1, 1, 1, 0, LayerTextObj::Point(0, 0));
}

TEST(LayerOperations, ATextLayerIsAddedCentredAndRasterizedAsOneStepEach)
{
    LayeredCanvas layered;
    UndoCanvas& c = layered.canvas;
    // The tools write into the canvas's own log, which is how the rendering of the text can be
    // checked as the last call below.
    StandInLayerTools tools(c.log);
    const qoString::IString rtf = tools.GetRTFStringFromTextObject(textObject("Title", 20).get());
    const int count = PaintCore.GetLayerCount(c.stack(), true);
    const StackFingerprint before = c.fingerprint();

    ASSERT_TRUE(operation(602, {2}, c.stack(), rtf)->performAction());
    ASSERT_EQ(PaintCore.GetLayerCount(c.stack(), true), count + 1);
    const int added = PaintCore.GetCurrentLayer(c.stack());
    ASSERT_TRUE(PaintCore.isTextLayer(added, c.stack()));
    // Kept across the rasterizing further down: the same layer changes its kind there and is not
    // replaced by another.
    void* handle = PaintCore.GetLayerHandle(added, c.stack(), true);
    const LayerTextObj* text = PaintCore.GetLayerTextObject(handle, c.stack());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getTextString(0), "Title");
    // 50 x 20 on the 100 x 80 canvas: its pivot in the middle, the layer
    // where the text stands centred.
    float width = 0, height = 0;
    text->getSize(width, height);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(text->getPivot().x, 50);
    EXPECT_EQ(text->getPivot().y, 40);
    // Centring worked out: (100 - 50) / 2 = 25 across and (80 - 20) / 2 = 30 down for the layer's
    // offset, while the pivot is the canvas's middle, 100 / 2 = 50 and 80 / 2 = 40.
    int x = 0, y = 0;
    PaintCore.GetCurrentLayerOffset(x, y, -2, c.stack());
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(c.log.calls().back(), "RenderText(layer " + std::to_string(added) + ")");
    ASSERT_EQ(c.groups().size(), 1u) << "one step";
    const StackFingerprint withText = c.fingerprint();

    // The text flag goes and kNewLayer is the one flag left, so the layer counts as a plain one
    // from here on.
    ASSERT_TRUE(operation(621, {added}, c.stack())->performAction());
    EXPECT_FALSE(PaintCore.isTextLayer(added, c.stack()));
    EXPECT_EQ(PaintCore.GetLayerFlags(handle, c.stack()), LayerFlag::kNewLayer);
    // The history was not cleared in between, so two groups mean one for adding and one for
    // rasterizing.
    ASSERT_EQ(c.groups().size(), 2u) << "one step";
    bool refresh = false;
    // The first undo gives back the text layer, the second takes it away, and one redo brings it
    // back still as text.
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    EXPECT_EQ(c.fingerprint(), withText);
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    EXPECT_EQ(c.fingerprint(), before);
    ASSERT_TRUE(c.manager().doIt(&refresh));
    EXPECT_EQ(c.fingerprint(), withText);
}

TEST(LayerOperations, TextLayerOperationsThatCannotBeDoneChangeNothing)
{
    LayeredCanvas layered;
    UndoCanvas& c = layered.canvas;
    StandInLayerTools tools(c.log);
    const StackFingerprint before = c.fingerprint();
    // RTF the reader does not understand, and rasterizing a layer that is
    // not a text layer (which would lose a group's or a mask's kind).
    EXPECT_TRUE(operation(602, {2}, c.stack(), L"not rich text")->performAction());
    // The fingerprint holds the current layer, so moving it calls for a new reference value; layer
    // 2 is made current again before the comparison with the first one.
    PaintCore.SetCurrentLayer(layered.group, c.stack(), false, false, true);
    const StackFingerprint onGroup = c.fingerprint();
    EXPECT_TRUE(operation(621, {layered.group}, c.stack())->performAction());
    EXPECT_EQ(c.fingerprint(), onGroup);
    PaintCore.SetCurrentLayer(2, c.stack(), false, false, true);
    EXPECT_EQ(c.fingerprint(), before);
    // An empty history shows that neither the two operations nor the changes of the current layer
    // left a step behind.
    EXPECT_TRUE(c.groups().empty());
}

TEST(LayerOperations, MergingIntoATextLayerLeavesAPlainLayer)
{
    LayeredCanvas layered;
    UndoCanvas& c = layered.canvas;
    StandInLayerTools tools(c.log);
    // Text added at layer 1 lands at index 2, directly under the old layer 2, which can then be
    // merged down into it.
    PaintCore.SetCurrentLayer(1, c.stack(), false, false, true);
    ASSERT_TRUE(operation(602, {1}, c.stack(), tools.GetRTFStringFromTextObject(textObject("Low", 12).get()))
                    ->performAction());
    const int text = PaintCore.GetCurrentLayer(c.stack());
    ASSERT_TRUE(PaintCore.isTextLayer(text, c.stack()));
    c.manager().clearAllGroups();
    const StackFingerprint before = c.fingerprint();
    // The current layer moves after the reference fingerprint was taken, which is why the
    // comparison after undo leaves that line out.
    PaintCore.SetCurrentLayer(text + 1, c.stack(), false, false, true);
    ASSERT_TRUE(operation(593, {text + 1}, c.stack())->performAction());
    EXPECT_FALSE(PaintCore.isTextLayer(PaintCore.GetCurrentLayer(c.stack()), c.stack()));
    ASSERT_EQ(c.groups().size(), 1u) << "one step";
    bool refresh = false;
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    EXPECT_EQ(withoutCurrent(c.fingerprint()), withoutCurrent(before));
}

TEST(LayerOperations, ATextLayerAddedAtAnExpandedGroupGoesIntoIt)
{
    LayeredCanvas layered;
    UndoCanvas& c = layered.canvas;
    StandInLayerTools tools(c.log);
    void* group = PaintCore.GetLayerHandle(layered.group, c.stack(), true);
    // Naming the expanded group as the reference puts the text layer among its content, as code
    // 590 does with a plain layer, and still in one undo step.
    ASSERT_TRUE(operation(602, {layered.group}, c.stack(),
                          tools.GetRTFStringFromTextObject(textObject("In", 12).get()))
                    ->performAction());
    void* added = PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(c.stack()), c.stack(), true);
    EXPECT_EQ(PaintCore.GetGroup(added, c.stack()), group);
    EXPECT_NE(PaintCore.GetLayerTextObject(added, c.stack()), nullptr);
    EXPECT_EQ(c.groups().size(), 1u);
}

// Writes only the keys it is given, so a test can leave out a layer or the status just as a
// recording might. The caller owns the result.
std::unique_ptr<TpReorderLayersAction> reorder(const std::vector<std::pair<const wchar_t*, int>>& keys)
{
    qoDictionary* d = new qoDictionary();
    for (const auto& key : keys)
        d->setValueForKey(key.first, new qoNumberValue(key.second));
    std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction("ReorderLayers", d, {}));
    d->release();
    // The cast is unchecked and rests on the factory making this type for "ReorderLayers".
    // Releasing the first pointer leaves one owner.
    return std::unique_ptr<TpReorderLayersAction>(static_cast<TpReorderLayersAction*>(action.release()));
}

TEST(LayerOperations, ReorderRecordingsReadTheLayersThatArePresent)
{
    // The count says three but "layer2" is absent: the reader skips the gap and goes on to
    // "layer3". An index of 0, as in the next recording, is skipped the same way.
    auto gap = reorder({{L"sourceLayerCount", 3}, {L"layer1", 1}, {L"layer3", 3}, {L"movingLayerStatus", 4}});
    EXPECT_EQ(gap->layers(), (qo::vector<int>{1, 3}));
    EXPECT_EQ(gap->status(), 4);
    auto zero = reorder({{L"sourceLayerCount", 3}, {L"layer1", 1}, {L"layer2", 0}, {L"layer3", 3}});
    EXPECT_EQ(zero->layers(), (qo::vector<int>{1, 3}));
    // Status 4 is kept above, while 7 is read as 0.
    EXPECT_EQ(reorder({{L"sourceLayerCount", 1}, {L"layer1", 2}, {L"movingLayerStatus", 7}})->status(), 0);
    EXPECT_FALSE(reorder({{L"sourceLayerCount", 0}})->performAction());
}

TEST(LayerOperations, ReorderingMovesTheLayersAsOneStep)
{
    LayeredCanvas layered;
    UndoCanvas& c = layered.canvas;
    const StackFingerprint before = c.fingerprint();
    // The handle tells the layers apart after the move, when index 1 belongs to another one.
    void* bottom = PaintCore.GetLayerHandle(1, c.stack(), true);
    ASSERT_TRUE(
        reorder({{L"sourceLayerCount", 1}, {L"layer1", 1}, {L"destinationLayerIndex", 2}, {L"movingLayerStatus", 0}})
            ->performAction());
    EXPECT_NE(c.fingerprint(), before);
    EXPECT_NE(PaintCore.GetLayerHandle(1, c.stack(), true), bottom) << "the bottom layer moved up";
    EXPECT_EQ(c.groups().size(), 1u);
    bool refresh = false;
    ASSERT_TRUE(c.manager().undoIt(&refresh));
    EXPECT_EQ(c.fingerprint(), before);

    // Dropped onto the background row: to the bottom of the top level.
    void* second = PaintCore.GetLayerHandle(2, c.stack(), true);
    // Undo has put the layers back, so index 2 is the original second layer again; with
    // destination 1 and status 4 it ends up at index 1.
    ASSERT_TRUE(reorder({{L"sourceLayerCount", 1}, {L"layer1", 2}, {L"destinationLayerIndex", 1},
                         {L"movingLayerStatus", 4}})
                    ->performAction());
    EXPECT_EQ(PaintCore.GetLayerHandle(1, c.stack(), true), second);
}

} // namespace
