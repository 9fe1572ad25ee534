/*
 * Checks how a LayerGroup keeps its children: a doubly linked list from bottom to top, numbered
 * from 1, with nested groups counted depth first. Most tests build a small list or the shared
 * Tree, change it through the group, then compare the names from order() and check the links with
 * expectWellLinked(). Others follow ids through Clone and Replicate, and labels, locks and pivots
 * down to the children. Each test makes its FakeHost before any layer, so the host is also
 * destroyed after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "LayerGroup.h"
#include "LayerTestSupport.h"

namespace {

// One channel makes the layer a mask, through the third constructor argument; the default of four
// makes a colour layer. The list treats the two differently when it places them.
qo::Reference<Layer> named(const char* name, int channels = 4)
{
    qo::Reference<Layer> layer(
        new Layer(colourImage(channels).get(), nullptr, channels == 1, false, LayerFlag::kNewLayer, 0, 0));
    layer->SetLayerName(text(name));
    return layer;
}

// Names of a list from the bottom up.
std::string order(const LayerGroup& group)
{
    // Walks the next links only, so a broken previous link or last child goes unseen here.
    // expectWellLinked() covers those.
    std::string names;
    for (Layer* child = group.GetFirstChild(); child; child = child->GetNext())
        names += (names.empty() ? "" : " ") + nameOf(child);
    return names;
}

// The group's list is consistent: linked both ways, bounded by first and last,
// every child naming the group as parent.
void expectWellLinked(const LayerGroup& group)
{
    // Trails one step behind child. It is null for the bottom layer, which must have no previous,
    // and ends as the top layer. In an empty group it stays null, and so must the last child.
    Layer* below = nullptr;
    for (Layer* child = group.GetFirstChild(); child; child = child->GetNext()) {
        EXPECT_EQ(child->GetPrevious(), below) << nameOf(child);
        EXPECT_EQ(child->GetParent(), &group) << nameOf(child);
        below = child;
    }
    EXPECT_EQ(group.GetLastChild(), below);
}

// Children A, G (x below y), B.
struct Tree
{
    // These references keep the layers alive on their own, so a test may remove a layer from its
    // group and still look at it.
    qo::Reference<LayerGroup> root = group("Root");
    qo::Reference<Layer> a = named("A");
    qo::Reference<LayerGroup> g = group("G");
    qo::Reference<Layer> x = named("x");
    qo::Reference<Layer> y = named("y");
    qo::Reference<Layer> b = named("B");

    // Index 0 puts a layer at the bottom, and -2 with no layer given puts it on top, so each list
    // ends up in the order of the calls.
    Tree()
    {
        root->AddLayer(a.get(), 0, nullptr, true);
        root->AddLayer(g.get(), -2, nullptr, true);
        root->AddLayer(b.get(), -2, nullptr, true);
        g->AddLayer(x.get(), 0, nullptr, true);
        g->AddLayer(y.get(), -2, nullptr, true);
    }
};

TEST(LayerGroup, NumberingWithAndWithoutChildren)
{
    FakeHost host;
    Tree tree;
    struct Case { Layer* layer; int withChildren; int without; };
    // With children, counting runs from the bottom and a group comes after its contents: A 1, x 2,
    // y 3, G 4, B 5. Without, only the direct children count: A 1, G 2, B 3, and the nested x and
    // y give -1.
    const Case cases[] = {
        {tree.a.get(), 1, 1}, {tree.x.get(), 2, -1}, {tree.y.get(), 3, -1},
        {tree.g.get(), 4, 2}, {tree.b.get(), 5, 3},
    };
    EXPECT_EQ(tree.root->GetChildCount(true), 5);
    EXPECT_EQ(tree.root->GetChildCount(false), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.layer));
        EXPECT_EQ(tree.root->GetIndexFromLayer(c.layer, true), c.withChildren);
        EXPECT_EQ(tree.root->GetIndexFromLayer(c.layer->GetHandle(), true), c.withChildren);
        EXPECT_EQ(tree.root->GetLayerFromIndex(c.withChildren, true), c.layer);
        EXPECT_EQ(tree.root->GetIndexFromLayer(c.layer, false), c.without);
        // A nested layer has no number in this count, so there is no index to look up in return.
        if (c.without != -1) {
            EXPECT_EQ(tree.root->GetLayerFromIndex(c.without, false), c.layer);
        }
        EXPECT_EQ(tree.root->GetLayerFromHandle(c.layer->GetHandle()), c.layer);
    }
    // Numbers run from 1 to 5, so 0 and 6 are the nearest misses on either side. All of these give
    // null.
    for (int index : {0, -1, 6, 1000})
        EXPECT_EQ(tree.root->GetLayerFromIndex(index, true), nullptr) << index;
    // Root has three direct children, so 4 is out of range here although it is G when nested
    // layers count.
    EXPECT_EQ(tree.root->GetLayerFromIndex(4, false), nullptr);
    EXPECT_EQ(tree.root->GetIndexFromLayer(kNoLayerHandle, true), -1);
    EXPECT_EQ(tree.root->GetLayerFromHandle(nullptr), nullptr);
}

TEST(LayerGroup, EmptyGroup)
{
    FakeHost host;
    qo::Reference<LayerGroup> empty = group("Empty");
    EXPECT_EQ(empty->GetChildCount(true), 0);
    EXPECT_EQ(empty->GetLayerFromIndex(1, true), nullptr);
    // A group is not part of its own numbering.
    EXPECT_EQ(empty->GetIndexFromLayer(empty.get(), true), -1);
    // In an empty group each of these indices leads to the same place, even those that name no
    // child.
    for (int index : {-2, 0, 1, 7}) {
        qo::Reference<LayerGroup> target = group("Target");
        // The temporary reference ends with this statement, and the group's own keeps the layer
        // alive for the checks.
        target->AddLayer(named("only").get(), index, nullptr, true);
        EXPECT_EQ(order(*target), "only") << index;
        expectWellLinked(*target);
    }
}

TEST(LayerGroup, AddLayerPlacesAboveTheIndexedChild)
{
    FakeHost host;
    struct Case { const char* name; int index; bool afterInOtherList; bool afterGiven; std::string order; };
    // Indices use the numbering that includes nested layers. So 4 is G and the new layer goes
    // above it, while 2 is x, which is not in root's own list, and the layer falls back to the
    // top. With -2 the given layer decides, and one from another list counts as none.
    const Case cases[] = {
        {"index 0: bottom", 0, false, false, "new A G B"},
        {"index 1: above A", 1, false, false, "A new G B"},
        {"index of a nested child: top", 2, false, false, "A G B new"},
        {"index of the group", 4, false, false, "A G new B"},
        {"index past the end: top", 9, false, false, "A G B new"},
        {"-2 without after: top", -2, false, false, "A G B new"},
        {"-2 after A", -2, false, true, "A new G B"},
        {"-2 after a layer of another list: top", -2, true, true, "A G B new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        // This choice matters only in rows where afterGiven is set; the others pass null.
        Layer* after = c.afterInOtherList ? tree.x.get() : tree.a.get();
        tree.root->AddLayer(named("new").get(), c.index, c.afterGiven ? after : nullptr, true);
        EXPECT_EQ(order(*tree.root), c.order);
        expectWellLinked(*tree.root);
        // G is checked as well, since a layer given from its list must not draw the new one into
        // it.
        expectWellLinked(*tree.g);
    }
}

TEST(LayerGroup, ColourLayersGoAboveTheMasksRidingOnTheirAnchor)
{
    FakeHost host;
    struct Case { const char* name; int channels; bool skipMasks; std::string order; };
    // Masks directly above a colour layer belong to it. A colour layer put between C and m1 would
    // take over both masks, so it moves up past m2. A mask may join the run right above C, and so
    // stays there even when skipping is asked for.
    const Case cases[] = {
        {"colour layer skips both masks", 4, true, "C m1 m2 new T"},
        {"mask goes directly above", 1, true, "C new m1 m2 T"},
        {"without skipping", 4, false, "C new m1 m2 T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<LayerGroup> list = group("List");
        qo::Reference<Layer> anchor = named("C");
        for (qo::Reference<Layer> layer : {anchor, named("m1", 1), named("m2", 1), named("T")})
            list->AddLayer(layer.get(), -2, nullptr, true);
        // AddLayerToList is handed the ends of the list and not the group. C stays at the bottom
        // and T on top in all three cases, so the group's own ends remain right and order() can
        // still walk the list.
        qo::Reference<Layer> first = list->GetFirstChild();
        qo::Reference<Layer> last = list->GetLastChild();
        qo::Reference<Layer> added = named("new", c.channels);
        LayerGroup::AddLayerToList(added, first, last, anchor, c.skipMasks);
        EXPECT_EQ(first.get(), list->GetFirstChild());
        EXPECT_EQ(order(*list), c.order);
    }
}

TEST(LayerGroup, RemovingKeepsTheEndsRight)
{
    FakeHost host;
    struct Case { const char* name; int removed; std::string order; };
    const Case cases[] = {{"bottom", 0, "q r"}, {"middle", 1, "p r"}, {"top", 2, "p q"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<LayerGroup> list = group("List");
        // The vector keeps a removed layer alive, so its links can be checked after the group lets
        // go of it.
        std::vector<qo::Reference<Layer>> layers = {named("p"), named("q"), named("r")};
        for (const qo::Reference<Layer>& layer : layers)
            list->AddLayer(layer.get(), -2, nullptr, true);
        EXPECT_TRUE(list->RemoveLayer(layers[size_t(c.removed)]));
        EXPECT_EQ(order(*list), c.order);
        expectWellLinked(*list);
        Layer* gone = layers[size_t(c.removed)].get();
        // A removed layer must keep no link to its old place. A stale parent or neighbour would
        // lead a later walk back into this list.
        EXPECT_EQ(gone->GetParent(), nullptr);
        EXPECT_EQ(gone->GetNext(), nullptr);
        EXPECT_EQ(gone->GetPrevious(), nullptr);
        // A second removal finds no such child and reports false.
        EXPECT_FALSE(list->RemoveLayer(layers[size_t(c.removed)]));
    }
    qo::Reference<LayerGroup> single = group("Single");
    qo::Reference<Layer> only = named("only");
    single->AddLayer(only.get(), 0, nullptr, true);
    EXPECT_TRUE(single->RemoveLayer(only));
    // Removing the only child has to clear both ends, as it was first and last at once.
    EXPECT_EQ(single->GetFirstChild(), nullptr);
    EXPECT_EQ(single->GetLastChild(), nullptr);
    // Only direct children are removed.
    Tree tree;
    EXPECT_FALSE(tree.root->RemoveLayer(tree.x));
}

// The ids of a subtree from the bottom, depth first, each group after its
// descendants.
std::vector<std::uint64_t> idsOf(const LayerGroup& group)
{
    std::vector<std::uint64_t> ids;
    for (Layer* child = group.GetFirstChild(); child; child = child->GetNext()) {
        // As_LayerGroup gives null for a plain layer, so only groups are descended into.
        if (const LayerGroup* inner = LayerGroup::As_LayerGroup(child)) {
            const std::vector<std::uint64_t> nested = idsOf(*inner);
            ids.insert(ids.end(), nested.begin(), nested.end());
        }
        ids.push_back(child->GetUniqueID());
    }
    // The group's own id goes last, so the caller finds the id of the root at back().
    ids.push_back(group.GetUniqueID());
    return ids;
}

TEST(LayerGroup, CloneKeepsEveryIdAndReplicateDrawsNewOnes)
{
    FakeHost host;
    Tree tree;
    const std::vector<std::uint64_t> original = idsOf(*tree.root);
    qo::Reference<Layer> clone = tree.root->Clone();
    qo::Reference<Layer> replica = tree.root->Replicate();
    const LayerGroup* clonedGroup = LayerGroup::As_LayerGroup(clone.get());
    const LayerGroup* replicatedGroup = LayerGroup::As_LayerGroup(replica.get());
    ASSERT_NE(clonedGroup, nullptr);
    ASSERT_NE(replicatedGroup, nullptr);
    // Equal lists mean equal ids in the same nesting order, so this checks the shape of the cloned
    // subtree too.
    EXPECT_EQ(idsOf(*clonedGroup), original);
    EXPECT_EQ(order(*clonedGroup), "A G B");
    EXPECT_EQ(order(*replicatedGroup), "A G B");
    EXPECT_EQ(nameOf(replicatedGroup), "Root");
    const std::vector<std::uint64_t> fresh = idsOf(*replicatedGroup);
    // The sizes must match before the loop, which compares by index and would otherwise miss
    // layers that were not copied.
    ASSERT_EQ(fresh.size(), original.size());
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_GE(fresh[i], original.back() + 1) << i;
    expectWellLinked(*clonedGroup);
    expectWellLinked(*replicatedGroup);
    // Number 4 is G in the count with nested layers. Its copy must have x and y linked to itself
    // as parent, not to the original G.
    expectWellLinked(*LayerGroup::As_LayerGroup(replicatedGroup->GetLayerFromIndex(4, true)));
}

TEST(LayerGroup, PropertiesReachTheChildren)
{
    FakeHost host;
    Tree tree;
    tree.root->SetLayerColorLabel(5);
    // The label 9 is not accepted, and the refusal holds for the whole subtree: group and children
    // keep 5.
    tree.root->SetLayerColorLabel(9);
    // The cast is needed because all entries of a braced list in a range-for must have one type,
    // and g yields a LayerGroup pointer.
    for (Layer* layer : {tree.a.get(), static_cast<Layer*>(tree.g.get()), tree.x.get(), tree.b.get()})
        EXPECT_EQ(layer->GetLayerColorLabel(), 5u) << nameOf(layer);

    // A refused lock change leaves the subtree as it was.
    tree.g->SetLocked(true, true);
    tree.x->SetLocked(false, true);
    qo::Reference<LayerGroup> outer = group("Outer");
    outer->AddLayer(tree.root.get(), 0, nullptr, true);
    outer->SetLocked(true, true);
    // Locking outer reaches down to x, so x is unlocked once more. It now differs from root, and a
    // lock state wrongly passed down by the refused call below would show on it.
    tree.x->SetLocked(false, true);
    tree.root->SetLocked(false, false);
    EXPECT_TRUE(tree.root->IsLocked());
    EXPECT_FALSE(tree.x->IsLocked());

    LayerPivot pivot;
    pivot.x = 7;
    pivot.set = true;
    tree.root->SetPivot(pivot);
    // y sits two levels down, so the pivot has to pass through G to get there.
    EXPECT_EQ(tree.y->GetPivot().x, 7.0f);
}

TEST(LayerGroup, HasNoOffsetOfItsOwn)
{
    FakeHost host;
    qo::Reference<LayerGroup> folder = group("Folder");
    folder->SetOffset(5, 6);
    // Starting from -1 shows that GetOffset really writes the zeros and does not just leave the
    // variables alone.
    int x = -1, y = -1;
    folder->GetOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // A group has an image from the start, even with no children and before any composite.
    ASSERT_NE(folder->GetImage(), nullptr);
}

} // namespace
