// Moving, grouping, ungrouping and duplicating layers of the tree, and the
// small queries of the layer pane.  Trees are written from the bottom, a
// group's children in brackets after its name.

#include <functional>
#include <string>
#include <vector>

#include "StackTestSupport.h"

namespace {

// Builds small layer trees on the stack of the base fixture, runs a tree operation and compares
// the outcome with a written-out tree, an index list or the current layer's name. Nearly all tests
// start from buildFlat; the handles it stores still name their layers after a move, whereas an
// index shifts as soon as something is inserted below it. Indices count from 1 at the bottom with
// a group after its children, and -2 stands for the current layer. The table tests that change the
// tree reset PaintCore and call SetUp again for each case, so that no case starts from the tree of
// another.
class LayerTreeTest : public StackTest
{
protected:
    // From the bottom: A, B, C, G (x, y), D.
    void buildFlat()
    {
        a = add("A");
        b = add("B");
        c = add("C");
        g = addGroup("G");
        x = add("x", -2, g);
        y = add("y", -2, g);
        // A group's index follows those of its children, so the highest index, 6 here, is G
        // itself. Making G current puts D above the whole group instead of next to y.
        m_stack->SetCurrentLayer(m_stack->GetLayerCount(true), false, false, true);
        d = add("D");
    }

    // Counts the layers inside groups too, so the answer is valid only until the tree changes.
    int index(void* handle) const { return m_stack->GetLayerIndex(handle, true); }

    void* c = nullptr;
    void* d = nullptr;
};

using Indices = std::vector<int>;

qo::vector<int> list(const Indices& indices)
{
    qo::vector<int> out;
    for (int i : indices)
        out.append(i);
    return out;
}

TEST_F(LayerTreeTest, PurgingSortsDropsRepeatsAndLayersInsideChosenGroups)
{
    // A 1, B 2, C 3, x 4, y 5, G 6, D 7; the selection mask is 8.
    buildFlat();
    struct Case { const char* name; Indices given; Indices expected; };
    // In the group case x (4) lies inside G (6), so 4 is dropped and 6 stands for both. D is
    // current, so -2 becomes 7 and then counts as a repeat of the 7 beside it. Index 8 is kept
    // although the tree has only seven layers.
    const Case cases[] = {
        {"sorted", {7, 1, 3}, {1, 3, 7}},
        {"repeats dropped", {2, 2, 2}, {2}},
        {"a child with its group gives the group", {4, 6}, {6}},
        {"a child alone stays", {5}, {5}},
        {"the current layer and its own index", {-2, 7}, {7}},
        {"indices naming nothing are dropped", {0, -5, 99}, {}},
        {"the selection mask", {8}, {8}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        qo::vector<int> purged;
        m_stack->PurgeLayers(list(k.given), purged);
        EXPECT_EQ(Indices(purged.begin(), purged.end()), k.expected);
    }
}

TEST_F(LayerTreeTest, MovingLayers)
{
    // The layers to move are given by indices that count children, while target counts only the
    // siblings at the destination, inside G when intoG is set. The moved layers land directly
    // above the target, and 0 means the bottom. Moving {2, 3} to 3 names C, which moves itself, so
    // the anchor steps down past B to A and the order stays A B C.
    struct Case { const char* name; Indices layers; int target; bool intoG; bool answer; std::string expected; };
    // A 1, B 2, C 3, x 4, y 5, G 6, D 7; top-level targets count without
    // children: A 1, B 2, C 3, G 4, D 5.
    const Case cases[] = {
        {"one layer above another", {1}, 3, false, true, "B C A G(x y) D"},
        {"two layers keep their order", {1, 2}, 5, false, true, "C G(x y) D A B"},
        {"an anchor that is moved steps down", {2, 3}, 3, false, true, "A B C G(x y) D"},
        {"all below moved: to the bottom", {1, 2}, 2, false, true, "A B C G(x y) D"},
        {"target 0: to the bottom", {7}, 0, false, true, "D A B C G(x y)"},
        {"next to the selection mask: to the top", {1}, 6, false, true, "B C G(x y) D A"},
        {"into a group above its first child", {1}, 1, true, true, "B C G(x A y) D"},
        {"into a group at its bottom", {7}, 0, true, true, "A B C G(D x y)"},
        {"out of a group", {4}, 1, false, true, "A x B C G(y) D"},
        {"a group into itself is refused", {6}, 1, true, false, "A B C G(x y) D"},
        {"an empty list is refused", {}, 1, false, false, "A B C G(x y) D"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PaintCore.ResetForTests();
        // The framework runs SetUp once per test, so after the reset it has to be called here to
        // get a new stack for buildFlat.
        SetUp();
        buildFlat();
        // The fourth argument asks for a check: the answer must equal that of the real move below,
        // and the tree must stay as it was.
        EXPECT_EQ(m_stack->MoveLayers(list(k.layers), k.target, k.intoG ? g : nullptr, true, false, false), k.answer);
        EXPECT_EQ(tree(), "A B C G(x y) D") << "check only";
        EXPECT_EQ(m_stack->MoveLayers(list(k.layers), k.target, k.intoG ? g : nullptr, false, false, false), k.answer);
        EXPECT_EQ(tree(), k.expected);
        // The fifth argument was false, so D stays current, even in the cases that move D itself.
        EXPECT_EQ(currentName(), "D");
    }
}

TEST_F(LayerTreeTest, AGroupCannotMoveIntoItsOwnDescendant)
{
    buildFlat();
    void* inner = addGroup("H", -2, g);
    // Looked up after H was added, because H takes index 6 and pushes G up to 7.
    const qo::vector<int> moved = list({index(g)});
    // H lies inside G, so the move would make G its own ancestor. The check and the real move must
    // both refuse it.
    EXPECT_FALSE(m_stack->MoveLayers(moved, 1, inner, true, false, false));
    EXPECT_FALSE(m_stack->MoveLayers(moved, 1, inner, false, false, false));
    EXPECT_EQ(tree(), "A B C G(x y H()) D");
}

TEST_F(LayerTreeTest, LayersMovedIntoAGroupCanTakeItsState)
{
    for (bool inherit : {true, false}) {
        SCOPED_TRACE(inherit ? "inheriting" : "keeping their own");
        PaintCore.ResetForTests();
        SetUp();
        buildFlat();
        // The state is set on G before A moves in. A itself is still active, unlocked and without
        // a label, so each property tells whether it was taken over.
        layer(g)->SetActive(false, kLayerActiveUser);
        layer(g)->SetLocked(true, true);
        layer(g)->SetLayerColorLabel(5);
        // Target 2 inside G is y, so A lands above it. The fifth argument, true here, makes the
        // moved layer current whether or not the state is inherited.
        ASSERT_TRUE(m_stack->MoveLayers(list({1}), 2, g, false, true, inherit));
        EXPECT_EQ(tree(), "B C G(x y A) D");
        EXPECT_EQ(layer(a)->IsActive(), !inherit);
        EXPECT_EQ(layer(a)->IsLocked(), inherit);
        EXPECT_EQ(layer(a)->GetLayerColorLabel(), inherit ? 5u : 0u);
        EXPECT_EQ(currentName(), "A");
    }
}

TEST_F(LayerTreeTest, MovingByHandleSkipsHandlesNamingNothing)
{
    buildFlat();
    qo::vector<void*> handles;
    handles.append(kNoLayerHandle);
    handles.append(a);
    // An arbitrary value that matches no layer of this tree. It and the no-layer handle are passed
    // over without failing the call, and A still moves above D, the fifth top-level layer.
    handles.append(reinterpret_cast<void*>(0x7ffffff0));
    EXPECT_TRUE(m_stack->MoveLayers(handles, 5, nullptr, false, false, false));
    EXPECT_EQ(tree(), "B C G(x y) D A");
}

TEST_F(LayerTreeTest, GroupingPutsTheNewGroupWhereTheTopmostLayerWas)
{
    struct Case { const char* name; Indices layers; std::string expected; };
    // The chosen layers leave their places and gather where the topmost one was. For {1, 5} that
    // is y inside G, so A is drawn into G along with it; for {1, 3} it is C's place, which leaves
    // B below the new group.
    const Case cases[] = {
        {"two neighbours", {2, 3}, "A New Group(B C) G(x y) D"},
        {"apart, in their order", {1, 3}, "B New Group(A C) G(x y) D"},
        {"the topmost layer", {7}, "A B C G(x y) New Group(D)"},
        {"every top-level layer", {1, 2, 3, 6, 7}, "New Group(A B C G(x y) D)"},
        {"inside a group", {4}, "A B C G(New Group(x) y) D"},
        {"a child and a top-level layer", {1, 5}, "B C G(x New Group(A y)) D"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PaintCore.ResetForTests();
        SetUp();
        buildFlat();
        void* made = m_stack->GroupLayers(list(k.layers), true);
        ASSERT_NE(made, kNoLayerHandle);
        EXPECT_EQ(tree(), k.expected);
        EXPECT_EQ(m_stack->GetCurrentLayerObject()->GetHandle(), made);
    }
    // Runs on the tree of the last case. Neither index names a layer, so there is nothing to group
    // and no handle comes back.
    EXPECT_EQ(m_stack->GroupLayers(list({0, 99}), true), kNoLayerHandle);
}

TEST_F(LayerTreeTest, UngroupingPutsTheChildrenInTheGroupsPlace)
{
    // build adds to the flat tree after buildFlat has run, and group names what to dissolve. The
    // expected current layer is the topmost child, or for an empty group the layer above it, or
    // the one below if none is above.
    struct Case { const char* name; std::function<void()> build; std::string group; std::string tree;
                  std::string current; };
    const Case cases[] = {
        {"a top-level group", [] {}, "G", "A B C x y D", "y"},
        {"a nested group", [this] {
             addGroup("H", -2, g);
             // D is current when H is added, and H goes on top inside G, above x 4 and y 5. Index
             // 6 is therefore H.
             add("h", -2, m_stack->GetLayerHandle(6, true));
         }, "H", "A B C G(x y h) D", "h"},
        {"an empty group: the layer above", [this] {
             m_stack->SetCurrentLayer(2, false, false, true);
             addGroup("E");
         }, "E", "A B C G(x y) D", "C"},
        {"an empty group on top: the layer below", [this] {
             m_stack->SetCurrentLayer(m_stack->GetLayerCount(true), false, false, true);
             addGroup("E");
         }, "E", "A B C G(x y) D", "D"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PaintCore.ResetForTests();
        SetUp();
        buildFlat();
        k.build();
        int target = -1;
        // The group is found by name because its index depends on the build step: G is at 6, but H
        // is at 7 once h lies inside it.
        for (int i = 1; i <= m_stack->GetLayerCount(true); ++i) {
            if (nameOf(m_stack->GetLayerFromIndex(i, true)) == k.group)
                target = i;
        }
        ASSERT_NE(target, -1);
        EXPECT_TRUE(m_stack->UngroupLayers(list({target}), true));
        EXPECT_EQ(tree(), k.tree);
        EXPECT_EQ(currentName(), k.current);
    }
    EXPECT_FALSE(m_stack->UngroupLayers(list({1}), true)) << "a plain layer is no group";
}

// Two empty groups side by side: the layer chosen for the first is the
// second, which the same call removes; the current layer must still be one of
// the tree's.
TEST_F(LayerTreeTest, UngroupingSeveralGroupsLeavesACurrentLayerInTheTree)
{
    a = add("A");
    addGroup("E1");
    addGroup("E2");
    ASSERT_EQ(tree(), "A E1() E2()");
    EXPECT_TRUE(m_stack->UngroupLayers(list({2, 3}), true));
    EXPECT_EQ(tree(), "A");
    EXPECT_EQ(currentName(), "A");
    EXPECT_NE(m_stack->GetCurrentLayer(), -1);
}

TEST_F(LayerTreeTest, UngroupingByHandleTakesOnlyGroups)
{
    buildFlat();
    qo::vector<void*> handles;
    handles.append(a);
    // With only a plain layer in the list nothing is ungrouped and the answer is false. Once G is
    // added the call succeeds, and A is passed over.
    EXPECT_FALSE(m_stack->UngroupLayers(handles, false));
    handles.append(g);
    EXPECT_TRUE(m_stack->UngroupLayers(handles, false));
    EXPECT_EQ(tree(), "A B C x y D");
    // The second argument false leaves D current; with true, as in the table above, a child of the
    // group would be chosen.
    EXPECT_EQ(currentName(), "D");
}

TEST_F(LayerTreeTest, DuplicatesLandAboveTheirSourcesAndReportTheirIndices)
{
    buildFlat();
    qo::vector<int> copies;
    m_stack->DuplicateLayers(list({1, 4, 6}), copies);
    // A child with its group is copied once, with the group.
    EXPECT_EQ(tree(), "A A-1 B C G(x y) G-1(x y) D");
    // Copying A moves everything above it up by one, so G ends at 7 and its copy takes 8 to 10.
    // The children of a copied group are reported as well as the group.
    EXPECT_EQ(Indices(copies.begin(), copies.end()), (Indices{2, 8, 9, 10}));
    EXPECT_EQ(currentName(), "G-1");
    EXPECT_NE(m_stack->GetLayerHandle(8, true), x) << "copies have handles of their own";

    qo::vector<int> again;
    m_stack->DuplicateLayers(list({1, 5}), again);
    // The new copy of A goes directly above A, below the older copy, and takes the next number
    // because A-1 is in use.
    EXPECT_EQ(tree(), "A A-2 A-1 B C G(x x-1 y) G-1(x y) D");
    qo::vector<int> none;
    m_stack->DuplicateLayers(list({0}), none);
    EXPECT_TRUE(none.empty());
}

TEST_F(LayerTreeTest, TreeQueries)
{
    buildFlat();
    void* inner = addGroup("H", -2, g);
    void* deepest = addGroup("I", -2, inner);
    // A 1, B 2, C 3, x 4, y 5, I 6, H 7, G 8, D 9.
    qo::vector<int> all;
    m_stack->CollectLayerIndexes(layer(g), all, true);
    EXPECT_EQ(Indices(all.begin(), all.end()), (Indices{4, 5, 6, 7, 8}));
    qo::vector<int> leaves;
    m_stack->CollectLayerIndexes(layer(g), leaves, false);
    EXPECT_EQ(Indices(leaves.begin(), leaves.end()), (Indices{4, 5}));
    qo::vector<qo::Reference<Layer>> objects;
    m_stack->CollectLayerObjects(nullptr, objects, true);
    EXPECT_TRUE(objects.empty());

    // Positions in a group count from 1 at the bottom. D is 5 among its top-level siblings and 9
    // when nested layers count too.
    EXPECT_EQ(m_stack->GetLayerIndexInGroup(y, g, false), 2);
    EXPECT_EQ(m_stack->GetLayerIndexInGroup(d, nullptr, false), 5);
    EXPECT_EQ(m_stack->GetLayerIndexInGroup(d, nullptr, true), 9);
    EXPECT_EQ(m_stack->GetLayerIndexInGroup(y, a, false), -1) << "a plain layer as the group";
    EXPECT_EQ(m_stack->GetLayerIndexInGroup(reinterpret_cast<void*>(0x7ffffff0), g, false), -1);

    EXPECT_EQ(m_stack->GetChildLayerGroupMaxDepth(8, true), 2);
    EXPECT_EQ(m_stack->GetChildLayerGroupMaxDepth(7, true), 1);
    EXPECT_EQ(m_stack->GetChildLayerGroupMaxDepth(6, true), 0);
    EXPECT_EQ(m_stack->GetChildLayerGroupMaxDepth(1, true), 0);

    EXPECT_TRUE(LayerStack::HasLeafLayer(LayerGroup::As_LayerGroup(layer(g))));
    // H is not empty, but all it holds is the empty group I, so it has no leaf.
    EXPECT_FALSE(LayerStack::HasLeafLayer(LayerGroup::As_LayerGroup(layer(inner))));
    EXPECT_FALSE(LayerStack::HasLeafLayer(nullptr));

    EXPECT_FALSE(m_stack->IsGroupCollapsed(deepest));
    m_stack->SetGroupCollapsed(deepest, true);
    // A is a plain layer, so the request has no effect and the last check still reads false.
    m_stack->SetGroupCollapsed(a, true);
    EXPECT_TRUE(m_stack->IsGroupCollapsed(deepest));
    EXPECT_FALSE(m_stack->IsGroupCollapsed(a));
}

} // namespace
