// Seeded random sequences of merges through the paint manager over random
// trees (groups of both kinds, hidden layers, stencils, stencil layers and
// masks), with indices and handles that name nothing, check-only calls and
// refused merges among them.  After every step the tree must be sound; undoing
// every step gives back the first stack, redoing them all the last.
// LAYERS_FUZZ_STEPS sets the steps per seed (a long run by hand).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "FakeUndoCallback.h"
#include "MergeTestSupport.h"
#include "PaintUndoList.h"
#include "SoundTree.h"
#include "StackFingerprint.h"

namespace {

// Unset gives 30 steps. Text that atoi cannot read counts as 0 and is raised to 1, so a seed runs
// at least one step.
int stepsPerSeed()
{
    const char* steps = std::getenv("LAYERS_FUZZ_STEPS");
    return steps ? std::max(1, std::atoi(steps)) : 30;
}

// Trees and steps draw from the one generator, so an added or removed draw changes everything that
// follows it for a seed. The standard does not fix the numbers uniform_int_distribution yields, so
// a seed repeats only with the same standard library.
class MergeFuzz : public MergeFixture
{
protected:
    void TearDown() override
    {
        // Flushed before the base teardown. The test also calls TearDown between seeds, so this
        // keeps the records of one seed out of the next.
        undo.list().FlushUndoDatabase();
        MergeFixture::TearDown();
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int percent) { return pick(0, 99) < percent; }
    LayerStack& live() { return *PaintCore.GetLayerStack(m_slot); }

    ilTile anyBox() { return ilTile(pick(-30, 90), pick(-30, 70), 0, pick(1, 60), pick(1, 50), 1); }
    std::uint32_t anyPixel()
    {
        // Colours are premultiplied: no channel may exceed alpha. With alpha 128 each channel is
        // drawn from 0 to 128.
        const std::uint32_t alpha = std::uint32_t(pick(0, 255));
        std::uint32_t pixel = alpha << 24;
        for (int c = 0; c < 3; ++c)
            pixel |= std::uint32_t(pick(0, int(alpha))) << (8 * c);
        return pixel;
    }

    // Up to ten layers, groups nested at most two deep.
    void randomTree()
    {
        const PSDBlendMode modes[] = {kPSDBlendNormal, kPSDBlendMultiply, kPSDBlendScreen};
        // The null entry stands for the top level, and each group made joins the choices for later
        // layers. Once three groups exist, kind 0 falls through to an ordinary painted layer.
        std::vector<void*> groups = {nullptr};
        const int count = pick(2, 10);
        for (int i = 0; i < count; ++i) {
            void* into = groups[size_t(pick(0, int(groups.size()) - 1))];
            const int kind = pick(0, 9);
            const std::string name = "L" + std::to_string(i);
            if (kind == 0 && groups.size() < 4) {
                LayerGroup* made = makeGroup(name.c_str(), chance(50) ? kPSDBlendPassThrough : kPSDBlendMultiply,
                                             chance(50) ? 1.0f : 0.5f, into ? -2 : m_stack->GetLayerCount(true), into);
                groups.push_back(made->GetHandle());
                continue;
            }
            if (kind == 1) {
                stencilLayer(name.c_str(), anyBox());
                continue;
            }
            if (kind == 2) {
                fillBox(layer(add(name.c_str(), -2, into, 1))->GetImage(), anyBox(), 0xffu);
                continue;
            }
            Layer* made = paint(name.c_str(), anyBox(), anyPixel(), modes[pick(0, 2)], chance(70) ? 1.0f : 0.6f, into);
            if (chance(30))
                fillBox(made->GetStencil(), anyBox(), std::uint32_t(pick(0, 255)));
            if (chance(20))
                made->SetActive(false, kLayerActiveUser);
        }
        if (chance(50))
            fillBox(m_stack->GetSelectionMaskLayer()->GetImage(), anyBox(), 0xffu);
    }

    int anyIndex()
    {
        const int count = live().GetLayerCount(true);
        // The inner max keeps the range valid when the stack is empty, since the distribution
        // needs low <= high. The other 15 percent reach two past the top and down to -2, but may
        // still hit a real layer.
        return chance(85) ? pick(1, std::max(1, count)) : pick(-2, count + 2);
    }

    void* anyHandle()
    {
        const int choice = pick(0, 9);
        if (choice == 0)
            return kCurrentLayerHandle;
        if (choice == 1)
            return kNoLayerHandle;
        if (choice == 2)
            return LayerHandleOf(987654321);
        return live().GetLayerHandle(pick(1, std::max(1, live().GetLayerCount(true))), true, nullptr);
    }

    // The case labels are weights: merging down takes three draws in ten, merging a group two.
    void step()
    {
        switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2:
            PaintCore.MergeLayerWithBelow(anyHandle());
            break;
        case 3: {
            qo::vector<int> indices;
            // The list may be empty, name a layer twice or hold indices outside the tree.
            for (int n = pick(0, 3); n > 0; --n)
                indices.push_back(anyIndex());
            PaintCore.MergeLayers(indices, chance(20), chance(80) ? -1 : anyIndex(), m_slot, true);
            break;
        }
        case 4:
        case 5:
            PaintCore.MergeGroup(anyIndex(), chance(20), -1, chance(90) ? m_slot : 40, true);
            break;
        case 6:
            PaintCore.MergeVisibleLayers(chance(20), -1, m_slot, true);
            break;
        case 7:
            PaintCore.MergeVisibleLayers(m_slot);
            break;
        case 8:
            // A flatten leaves little for later merges, so it runs in about one step of forty.
            if (chance(25))
                PaintCore.MergeAllLayers(m_slot);
            break;
        default:
            void* below = nullptr;
            PaintCore.GetLayerHandleForMergeBelow(anyHandle(), below);
            break;
        }
    }

    FakeUndoCallback undo;
    std::mt19937 random;
    // Undo and Redo need a place to write this flag; the test does not read it.
    bool redrawLater = false;
};

TEST_F(MergeFuzz, RandomMergesStaySoundAndUndoToTheFirstStack)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The framework has already called SetUp once, so each seed tears down first and then
        // starts on a fresh fixture. The framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        random.seed(seed);
        randomTree();
        const StackFingerprint first = fingerprintOf(live());
        // prints[k] is the stack after k recorded steps, so it holds one entry more than ids. A
        // step that announces no record adds to neither.
        std::vector<StackFingerprint> prints = {first};
        std::vector<unsigned int> ids;
        for (int n = stepsPerSeed(); n > 0; --n) {
            const size_t announced = undo.ids().size();
            step();
            ASSERT_TRUE(soundTree(live()));
            ASSERT_LE(undo.ids().size(), announced + 1) << "one record a step at most";
            if (undo.ids().size() > announced) {
                ids.push_back(undo.lastID());
                prints.push_back(fingerprintOf(live()));
            }
        }
        // Counting from size down to 1 keeps the unsigned index from wrapping. With three records,
        // i = 3 undoes ids[2] and must give prints[2], the stack before the third.
        for (size_t i = ids.size(); i > 0; --i) {
            ASSERT_TRUE(undo.list().Undo(ids[i - 1], &redrawLater));
            ASSERT_TRUE(soundTree(live()));
            ASSERT_EQ(fingerprintOf(live()), prints[i - 1]) << "undo of step " << i;
        }
        EXPECT_EQ(fingerprintOf(live()), first);
        for (size_t i = 0; i < ids.size(); ++i) {
            ASSERT_TRUE(undo.list().Redo(ids[i], &redrawLater));
            ASSERT_EQ(fingerprintOf(live()), prints[i + 1]) << "redo of step " << i + 1;
        }
        // The slot may hold another stack object after undo and redo, so the fixture's pointer is
        // read again before the next TearDown.
        m_stack = &live();
    }
}

} // namespace
