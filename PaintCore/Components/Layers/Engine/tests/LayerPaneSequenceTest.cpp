// A seeded random run of layer-pane operations through the paint manager,
// with indices and handles that name nothing and operations that are refused
// among them.  After every step the tree must hold together; undoing the steps
// one by one from the last must give back each earlier state exactly, and
// redoing them all the last one.
//
// LAYER_SEQUENCE_STEPS sets the length (a short run by default) and
// LAYER_SEQUENCE_SEED the seed, for longer runs by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FakeUndoCallback.h"
#include "PaintUndoList.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"

namespace {

// An unset or empty variable gives the fallback. Text that is no number gives 0, which as a length
// runs no steps.
int fromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Empty when the tree holds together, else what is wrong.
std::string treeFault(LayerStack& stack)
{
    // Layers are remembered by address, which catches one reached through two lists. Faults are
    // appended, so one message can name several.
    std::set<const Layer*> seen;
    std::string fault;
    int topLevel = 0;
    // Held in a std::function so that the lambda can call itself for the children of a group. One
    // call checks one sibling list from bottom to top.
    std::function<void(Layer*, Layer*, LayerGroup*)> walk = [&](Layer* first, Layer* last, LayerGroup* parent) {
        Layer* previous = nullptr;
        for (Layer* layer = first; layer; layer = layer->GetNext()) {
            if (!seen.insert(layer).second)
                fault += "a layer twice in the tree; ";
            // For the bottom layer previous is still null, so its back link must be null as well.
            if (layer->GetPrevious() != previous)
                fault += "a broken link below " + nameOf(layer) + "; ";
            if (layer->GetParent() != parent)
                fault += "a wrong parent of " + nameOf(layer) + "; ";
            if (stack.GetLayerFromHandle(layer->GetHandle()) != layer)
                fault += "the handle of " + nameOf(layer) + " finds another layer; ";
            // With true the index counts nested layers too. The check is a round trip: the index
            // found for a layer must lead back to that same layer.
            const int index = stack.GetIndexFromLayer(layer, true);
            if (stack.GetLayerFromIndex(index, true) != layer)
                fault += "the index of " + nameOf(layer) + " names another layer; ";
            if (!parent)
                ++topLevel;
            if (LayerGroup* group = LayerGroup::As_LayerGroup(layer))
                walk(group->GetFirstChild(), group->GetLastChild(), group);
            previous = layer;
        }
        // After the loop previous is the topmost layer reached, which must match the end the list
        // itself keeps. An empty list passes when both are null.
        if (previous != last)
            fault += "the last layer of a list is not its top; ";
    };
    walk(stack.GetFirstLayer(), stack.GetLastLayer(), nullptr);
    if (topLevel != stack.GetLayerCount(false))
        fault += "the top-level count is off; ";
    // The selection mask belongs to the stack but lies outside its layer lists. It may still be
    // the current layer, so the next check lets it through.
    Layer* mask = stack.GetSelectionMaskLayer();
    if (mask && seen.count(mask))
        fault += "the selection mask is in the tree; ";
    Layer* current = stack.GetCurrentLayerObject();
    if (current && current != mask && !seen.count(current))
        fault += "the current layer is outside the tree; ";
    // Only an empty tree may be without a current layer, a state "delete all" can lead to.
    if (!current && !seen.empty())
        fault += "no current layer; ";
    return fault;
}

class LayerPaneSequence : public StackTest
{
protected:
    void TearDown() override
    {
        // The records go before the base teardown takes its turn, so none of them outlasts the
        // fixture.
        undo.list().FlushUndoDatabase();
        StackTest::TearDown();
    }

    // Read from the slot on each call, because undo, redo and some steps may put another stack
    // object there, which would leave a kept pointer stale.
    LayerStack* live() const { return PaintCore.GetLayerStack(m_slot); }

    int anyIndex()
    {
        const int count = live()->GetLayerCount(true);
        // Real indices run from 1 to count. With five layers the draw is from -3 to 7, so five of
        // eleven values name a layer and the rest test refusals.
        return std::uniform_int_distribution<int>(-3, count + 2)(m_random);
    }

    qo::vector<int> someIndices()
    {
        // May be empty or hold the same index more than once, which the operations have to cope
        // with.
        qo::vector<int> indices;
        for (int n = std::uniform_int_distribution<int>(0, 3)(m_random); n > 0; --n)
            indices.append(anyIndex());
        return indices;
    }

    // A layer's handle, the current or no layer, or one that names nothing.
    void* anyHandle()
    {
        switch (std::uniform_int_distribution<int>(0, 5)(m_random)) {
        case 0:
            return kCurrentLayerHandle;
        case 1:
            return kNoLayerHandle;
        case 2:
            return reinterpret_cast<void*>(0x7ffffff0);
        // Half of the draws come here, and as anyIndex can miss the tree, the handle may still
        // name nothing.
        default:
            return live()->GetLayerHandle(anyIndex(), true);
        }
    }

    void* anyGroup()
    {
        // Groups are offered from the bottom up, each taken on a coin toss. With two groups the
        // lower is returned half the time and the upper a quarter; the remaining quarter falls
        // through to no group or a handle that may belong to an ordinary layer.
        for (int i = 1; i <= live()->GetLayerCount(true); ++i) {
            void* handle = live()->GetLayerHandle(i, true);
            if (live()->IsLayerGroup(handle) && coin())
                return handle;
        }
        return coin() ? kNoLayerHandle : anyHandle();
    }

    bool coin() { return std::uniform_int_distribution<int>(0, 1)(m_random) == 1; }

    qo::Reference<ilSmartImage> patch()
    {
        qo::Reference<ilSmartImage> image = colourImage(4);
        const int x = std::uniform_int_distribution<int>(-20, 90)(m_random);
        const int y = std::uniform_int_distribution<int>(-20, 70)(m_random);
        // Alpha is 0x80 and the mask 0x7f holds each colour channel below it, so the pixel stays
        // valid premultiplied colour. The box may lie partly at negative coordinates.
        fillBox(image.get(), ilTile(x, y, 0, 15, 12, 1), 0x80000000u | (m_random() & 0x007f7f7fu));
        return image;
    }

    struct Step
    {
        const char* name;
        // Records nothing in the engine: the test records the stack first,
        // as the application's own undo of such a change would hold it.
        bool recordsNothing;
        // Draws its arguments when called, not when the table is built, so one table serves the
        // whole run and an entry differs from call to call.
        std::function<void()> run;
    };

    std::vector<Step> steps()
    {
        // Entries are drawn by position with equal chance, so adding or moving one changes what a
        // seed does. C++ also leaves open the order in which the arguments of a call are
        // evaluated, and several entries draw more than once in a call, so a seed is sure to
        // repeat only with the same build.
        return {
            {"add a layer", false, [this] {
                 // The temporary reference returned by patch() lives until the full call ends,
                 // which keeps the image alive while the layer is being made.
                 PaintCore.AddLayer(patch().get(), nullptr, false, true, true, m_slot, false, 0, 0, anyIndex(), coin(),
                                    false, true, anyGroup(), true);
             }},
            {"add a group", false,
             [this] { PaintCore.AddLayerGroup(text("group"), true, m_slot, anyGroup(), anyIndex(), true); }},
            {"add a child layer", false, [this] {
                 PaintCore.AddChildLayer(anyGroup(), patch().get(), true, m_slot, coin() ? -1 : anyIndex(), nullptr, 0,
                                         0, coin());
             }},
            {"delete the current layer", false, [this] { PaintCore.DeleteCurrentLayer(m_slot); }},
            {"delete several", false, [this] { PaintCore.DeleteLayers(someIndices(), m_slot, false, true); }},
            {"delete the hidden", false, [this] { PaintCore.DeleteInvisibleLayers(false, m_slot, true); }},
            {"clear", false, [this] { PaintCore.ClearCurrentLayer(m_slot); }},
            {"duplicate the current layer", false, [this] { PaintCore.DuplicateCurrentLayer(false, m_slot); }},
            {"duplicate several", false, [this] {
                 qo::vector<int> copies;
                 PaintCore.DuplicateLayers(someIndices(), copies, m_slot);
             }},
            {"move", false, [this] {
                 PaintCore.MoveLayers(someIndices(), anyIndex(), m_slot, anyGroup(), false, coin(), coin());
             }},
            {"move by handle", false, [this] {
                 // The two handles may be equal, or stand for the current layer, no layer or
                 // nothing known.
                 qo::vector<void*> handles;
                 handles.append(anyHandle());
                 handles.append(anyHandle());
                 PaintCore.MoveLayers(handles, anyIndex(), m_slot, anyGroup(), false, coin(), coin());
             }},
            {"group", false, [this] { PaintCore.GroupLayers(someIndices(), m_slot, coin()); }},
            {"ungroup", false, [this] { PaintCore.UngroupLayers(someIndices(), m_slot, coin()); }},
            {"ungroup by handle", false, [this] {
                 // anyGroup may return a handle that is no group, so this also tries to ungroup
                 // ordinary layers.
                 qo::vector<void*> handles;
                 handles.append(anyGroup());
                 PaintCore.UngroupLayers(handles, m_slot, coin());
             }},
            {"merge down", false, [this] { PaintCore.MergeLayerWithBelow(anyHandle()); }},
            {"merge several", false, [this] {
                 PaintCore.MergeLayers(someIndices(), false, coin() ? -1 : anyIndex(), m_slot, true);
             }},
            {"merge a group", false, [this] { PaintCore.MergeGroup(anyIndex(), false, -1, m_slot, true); }},
            {"merge the visible", false, [this] { PaintCore.MergeVisibleLayers(false, -1, m_slot, true); }},
            {"merge the visible into the bottom", false, [this] { PaintCore.MergeVisibleLayers(m_slot); }},
            {"flatten", false, [this] { PaintCore.MergeAllLayers(m_slot); }},
            {"paint", false, [this] { PaintCore.CopyImageToLayer(patch().get()); }},
            {"replace pixels", false,
             [this] { PaintCore.ReplaceLayerImage(patch().get(), anyHandle(), 0, true, coin()); }},
            {"make current", true,
             [this] { PaintCore.SetCurrentLayer(anyIndex(), m_slot, coin(), coin(), true); }},
            {"opacity", true, [this] { PaintCore.SetLayerOpacity(coin() ? 0.5f : 1.0f, anyIndex(), m_slot); }},
            {"visibility", true,
             [this] { PaintCore.SetLayerActive(coin(), anyIndex(), m_slot, kLayerActiveUser); }},
            {"lock", true, [this] { PaintCore.SetLayerLocked(coin(), anyIndex(), m_slot); }},
            {"blend mode", true, [this] {
                 PaintCore.SetLayerBlendMode(coin() ? kPSDBlendMultiply : kPSDBlendScreen, anyHandle(), m_slot);
             }},
            {"name", true, [this] { PaintCore.SetLayerName(text("renamed"), anyHandle(), m_slot); }},
            {"clear the image", true, [this] { PaintCore.ClearCurrentLayerImage(m_slot); }},
            {"delete all", true, [this] { PaintCore.DeleteAllLayers(m_slot); }},
        };
    }

    FakeUndoCallback undo;
    std::mt19937 m_random;
    bool redrawLater = false;
};

TEST_F(LayerPaneSequence, EveryStepUndoesAndRedoesExactly)
{
    const unsigned int seed = unsigned(fromEnvironment("LAYER_SEQUENCE_SEED", 20261219));
    const int length = fromEnvironment("LAYER_SEQUENCE_STEPS", 150);
    m_random.seed(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // A, G (x, y), B with pixels.
    buildTree();
    // The three boxes share the area from (40, 30) to (60, 50) and mix opaque with
    // half-transparent colour, so that order, opacity and blend mode show in merged pixels.
    fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 60, 50, 1), 0xff2040c0u);
    fillBox(layer(x)->GetImage(), ilTile(20, 10, 0, 40, 40, 1), 0x80400000u);
    fillBox(layer(b)->GetImage(), ilTile(40, 30, 0, 50, 40, 1), 0xc0806000u);

    const std::vector<Step> all = steps();
    // states[i] is the stack before step i and states[i + 1] the stack after it, one entry more
    // than there are steps. records[i] holds the ids step i announced: none, one or several.
    std::vector<StackFingerprint> states{fingerprintOf(*live())};
    std::vector<std::vector<unsigned int>> records;
    std::vector<std::string> names;
    for (int i = 0; i < length; ++i) {
        const Step& step = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(m_random)];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.name);
        const size_t announced = undo.ids().size();
        // Must come before the step runs, since the record has to hold the stack as it was before
        // the change. The id it announces falls within this step's records.
        if (step.recordsNothing)
            PaintCore.AddUndoLayerStack(m_slot, true);
        step.run();
        const std::string fault = treeFault(*live());
        ASSERT_EQ(fault, "");
        states.push_back(fingerprintOf(*live()));
        // Takes the ids announced since the step began. The list of ids keeps growing over the
        // run, so the old size marks where this step starts.
        records.emplace_back(undo.ids().begin() + std::ptrdiff_t(announced), undo.ids().end());
        names.push_back(step.name);
        // Without a record there is nothing to undo, so the step must have been refused or had no
        // effect: the last two states have to match.
        if (records.back().empty()) {
            EXPECT_EQ(states.back(), states[states.size() - 2]) << "a change without an undo step";
        }
    }

    for (int i = length - 1; i >= 0; --i) {
        SCOPED_TRACE("undoing step " + std::to_string(i) + ": " + names[size_t(i)]);
        // Records of one step are undone last first, the reverse of how they were made. A step
        // without records skips this loop and is still compared, as its states before and after
        // are equal.
        for (auto id = records[size_t(i)].rbegin(); id != records[size_t(i)].rend(); ++id)
            undo.list().Undo(*id, &redrawLater);
        ASSERT_EQ(fingerprintOf(*live()), states[size_t(i)]);
        ASSERT_EQ(treeFault(*live()), "");
    }
    // Redo goes forward through steps and records. The states in between are not compared, only
    // the final one.
    for (int i = 0; i < length; ++i) {
        for (unsigned int id : records[size_t(i)])
            undo.list().Redo(id, &redrawLater);
    }
    EXPECT_EQ(fingerprintOf(*live()), states.back()) << "redoing every step";
}

} // namespace
