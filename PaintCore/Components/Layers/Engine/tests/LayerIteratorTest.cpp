/*
 * Walks small layer trees with LayerIterator and MaskIterator and compares the order, indices and
 * depths they hand out with lists written by hand. A walk resets the iterator, reads its count
 * once and takes that many steps, so the count and the steps check each other. Entries hold names
 * instead of pointers, which keeps a failure readable. The later tests cover the filters, the
 * result past the end, a stack number that finds nothing and the run of masks above a given layer.
 */
#include "LayerIterator.h"

#include <string>
#include <vector>

#include "StackTestSupport.h"

namespace {

struct Entry {
    std::string name;  // "-" for a marker
    int index;
    int depth;

    bool operator==(const Entry& o) const { return name == o.name && index == o.index && depth == o.depth; }
};

std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << "(" << e.name << " " << e.index << " " << e.depth << ")";
}

class LayerIteratorTest : public StackTest
{
protected:
    // Next must hand back the stack number it was given, and GetRemaining must reach 0 exactly
    // when the count taken at the start runs out.
    std::vector<Entry> walk(bool skipMasks, bool skipStencils, bool topDown, bool markers, int stack = -2)
    {
        LayerIterator iterator(stack, skipMasks, skipStencils, topDown, markers);
        iterator.Reset();
        std::vector<Entry> entries;
        for (int n = iterator.GetCount(); n > 0; --n) {
            int handle = 0, index = 0, depth = 0;
            Layer* layer = nullptr;
            void* got = iterator.Next(handle, index, &depth, &layer);
            EXPECT_EQ(handle, stack);
            // A marker step returns null and leaves the layer null too, which is how it becomes
            // "-" in the entries.
            EXPECT_EQ(got, layer ? layer->GetHandle() : nullptr);
            entries.push_back({layer ? nameOf(layer) : "-", index, depth});
        }
        EXPECT_EQ(iterator.GetRemaining(), 0);
        return entries;
    }

    std::vector<std::pair<int, std::string>> masks(int start, bool topDown)
    {
        MaskIterator iterator(-2, start, topDown);
        iterator.Reset();
        std::vector<std::pair<int, std::string>> found;
        for (;;) {
            int stack = 0, index = 0;
            void* handle = iterator.Next(stack, index);
            if (handle == kNoLayerHandle) {
                EXPECT_EQ(index, -1);
                break;
            }
            found.push_back({index, nameOf(layer(handle))});
        }
        return found;
    }
};

TEST_F(LayerIteratorTest, TreeOrderWithGroupMarkers)
{
    buildTree();
    // Bottom up, the marker comes before the children of G at the depth of G, and G itself follows
    // them. The marker has index -1 and uses up no number, so x is 2 whether or not markers are
    // asked for.
    const std::vector<Entry> bottomUp = {{"A", 1, 1}, {"-", -1, 1}, {"x", 2, 2}, {"y", 3, 2}, {"G", 4, 1}, {"B", 5, 1}};
    EXPECT_EQ(walk(false, true, false, true), bottomUp);
    EXPECT_EQ(walk(false, true, true, true), std::vector<Entry>(bottomUp.rbegin(), bottomUp.rend()));
    EXPECT_EQ(walk(false, true, false, false),
              (std::vector<Entry>{{"A", 1, 1}, {"x", 2, 2}, {"y", 3, 2}, {"G", 4, 1}, {"B", 5, 1}}));
}

TEST_F(LayerIteratorTest, FiltersLookAtTheTopLevelOnly)
{
    add("image");
    add("top mask", -2, nullptr, 1);
    void* group = addGroup("G");
    add("inner mask", -2, group, 1);
    add("stencil", 4, nullptr, 1, true);
    const auto names = [](const std::vector<Entry>& entries) {
        std::string text;
        for (const Entry& e : entries)
            text += e.name + " ";
        return text;
    };
    // The inner mask survives skipMasks because it lies inside G, while the top mask at the outer
    // level is dropped.
    EXPECT_EQ(names(walk(true, true, false, false)), "image inner mask G ");
    EXPECT_EQ(names(walk(false, true, false, false)), "image top mask inner mask G ");
    EXPECT_EQ(names(walk(false, false, false, false)), "image top mask inner mask G stencil ");
}

TEST_F(LayerIteratorTest, EndAndMissingStack)
{
    buildTree();
    LayerIterator iterator(-2, false, true, false, true);
    iterator.Reset();
    int stack = 0, index = 0, depth = 7;
    for (int n = iterator.GetCount(); n > 0; --n)
        iterator.Next(stack, index, &depth);
    // The last real step left index 5 and depth 1 for B, so -1 and 0 show that a step past the end
    // still writes its outputs.
    EXPECT_EQ(iterator.Next(stack, index, &depth), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(iterator.GetRemaining(), 0);

    LayerIterator none(42, false, true, false, true);
    none.Reset();
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.Next(stack, index), nullptr);
}

TEST_F(LayerIteratorTest, MaskRunsOverStencils)
{
    add("image");
    add("m1", -2, nullptr, 1);
    add("s", -2, nullptr, 1, true);
    add("m2", -2, nullptr, 1);
    add("paint");
    using Run = std::vector<std::pair<int, std::string>>;
    // The run starts above layer 1, passes over the stencil at 3 without ending there and stops at
    // "paint". The masks keep their tree indices 2 and 4.
    EXPECT_EQ(masks(1, false), (Run{{2, "m1"}, {4, "m2"}}));
    EXPECT_EQ(masks(1, true), (Run{{4, "m2"}, {2, "m1"}}));
    EXPECT_EQ(masks(5, false), Run{}) << "no mask above";
    EXPECT_EQ(masks(9, false), Run{}) << "no layer there";

    void* m2 = m_stack->GetLayerHandle(4, true);
    void* image = m_stack->GetLayerHandle(1, true);
    // From m2 the answer lies below the stencil and m1; an image layer answers with itself.
    EXPECT_EQ(MaskIterator::GetAssociateImageLayer(m2), image);
    EXPECT_EQ(MaskIterator::GetAssociateImageLayer(image), image);
    EXPECT_EQ(MaskIterator::GetAssociateImageLayer(reinterpret_cast<void*>(999999)), kNoLayerHandle);
}

} // namespace
