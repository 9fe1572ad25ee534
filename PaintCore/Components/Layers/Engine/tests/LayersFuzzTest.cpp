// Seeded random sequences of edits through the layer stack and the paint
// manager, with the indices, handles and values that damaged files and
// careless callers bring: -2, -1, 0 and past the end, handles of other stacks
// and of nothing, opacities that are no number, blend modes outside the
// numbering, long names.  After every step the tree must still be sound.
// LAYERS_FUZZ_STEPS sets the steps per seed (a long run by hand).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ShapeLayer.h"
#include "SoundTree.h"
#include "StackTestSupport.h"

namespace {

// Makes random calls on one layer stack and on PaintCore, and walks the trees with soundTree()
// after each step. pick() and chance() draw from one seeded generator, the helpers named any turn
// draws into good and bad arguments, and step() and facadeStep() spend them. Since all choices
// share that generator, adding or removing a draw changes the steps that follow it. The step count
// is 1000 unless the environment sets it, and text that is no number, zero or a negative value
// gives 1.
int stepsPerSeed()
{
    const char* steps = std::getenv("LAYERS_FUZZ_STEPS");
    return steps ? std::max(1, std::atoi(steps)) : 1000;
}

class LayersFuzz : public StackTest
{
protected:
    // Reseeded for each run of the test. The sequence for a seed can differ between standard
    // libraries, as the distribution's algorithm is not fixed, and between compilers, as the order
    // of draws inside one argument list is not.
    std::mt19937 random;

    // Both ends are included and low must not exceed high, so callers with a range that may be
    // empty have to guard it.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // Draws 0 to 99, so chance(20) holds for 0 to 19, chance(0) never holds and chance(100) always
    // does.
    bool chance(int percent) { return pick(0, 99) < percent; }

    // Indices callers really pass, and ones they should not.
    int anyIndex(LayerStack& stack)
    {
        const int n = stack.GetLayerCount(true);
        // With five layers this offers 5, 6 and 7 around the end. The smallest int would overflow
        // if code negated it or took one away. The last entry uses n + 1 so that an empty stack
        // gives the valid range 1 to 1, and it is drawn even when another entry is chosen.
        const int choices[] = {-2, -1, 0, 1, n, n + 1, n + 2, 1000, std::numeric_limits<int>::min(), pick(1, n + 1)};
        return choices[pick(0, 9)];
    }

    // Handles of this stack, of the selection mask, and of nothing.
    void* anyHandle(LayerStack& stack)
    {
        const int n = stack.GetLayerCount(true);
        switch (pick(0, 6)) {
        case 0: return kCurrentLayerHandle;
        case 1: return kNoLayerHandle;
        case 2: return nullptr;
        // A made-up number in the form of a handle, which a layer may or may not hold.
        case 3: return LayerHandleOf(std::uint64_t(pick(1, 1 << 30)));
        case 4: return stack.GetSelectionMaskLayer()->GetHandle();
        // Draws 5 and 6 both come here, so two in seven ask for a real layer. An empty stack must
        // not reach pick(1, 0), whose range is invalid.
        default: return n ? stack.GetLayerHandle(pick(1, n), true) : kNoLayerHandle;
        }
    }

    float anyOpacity()
    {
        // Comparisons with NaN are false, so a clamp built from plain less-than and greater-than
        // tests lets it through.
        const float choices[] = {0.0f, 0.5f, 1.0f, -0.5f, 3.0f, std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity()};
        return choices[pick(0, 6)];
    }

    qoString::IString anyName()
    {
        // Half the names have 300 characters and the rest 0 to 12, so empty names occur too.
        std::string name(size_t(pick(0, 1) ? 300 : pick(0, 12)), 'n');
        // An empty string has no first character to overwrite.
        if (!name.empty())
            name[0] = char('A' + pick(0, 25));
        return text(name.c_str());
    }

    // One random step on stack.
    void step(LayerStack& stack)
    {
        // Adding a layer holds three of the twenty numbers, which helps the stack grow against the
        // deleting cases.
        switch (pick(0, 19)) {
        case 0:
        case 1:
        case 2: {
            const int channels[] = {0, 1, 4};
            const int c = channels[pick(0, 2)];
            // Zero channels stands for no image at all, so AddLayer also gets null here.
            qo::Reference<ilSmartImage> image = c ? colourImage(c) : nullptr;
            if (image && chance(50))
                fillBox(image.get(), ilTile(pick(-200, 200), pick(-200, 200), 0, pick(1, 300), pick(1, 300), 1),
                        0xff808080u);
            // The one-channel image is held only by a temporary that lives until this call ends,
            // so a stack that keeps the image needs its own reference.
            stack.AddLayer(image.get(), chance(20) ? colourImage(1).get() : nullptr, chance(30), chance(20), false,
                           chance(15), ShapeType(pick(0, 4)), anyIndex(stack), chance(50), pick(-50, 50),
                           pick(-50, 50), chance(20), chance(60) ? nullptr : anyHandle(stack), chance(80));
            break;
        }
        case 3:
            stack.AddLayerGroup(anyName(), chance(60) ? nullptr : anyHandle(stack), anyIndex(stack), chance(80));
            break;
        case 4:
            stack.DeleteCurrentLayer(anyHandle(stack), chance(50));
            break;
        case 5: {
            // The list has 0 to 4 entries drawn independently. It can be empty, repeat an index or
            // mix valid ones with ones past the end.
            qo::vector<int> indices;
            for (int i = pick(0, 4); i > 0; --i)
                indices.push_back(anyIndex(stack));
            stack.DeleteLayers(indices, chance(50), chance(50));
            break;
        }
        case 6: {
            // As with the indices, the list may be empty or name one layer twice, and it may hold
            // a group together with a layer inside it.
            qo::vector<void*> handles;
            for (int i = pick(0, 4); i > 0; --i)
                handles.push_back(anyHandle(stack));
            stack.DeleteLayers(handles, chance(50), chance(50));
            break;
        }
        case 7:
            stack.DeleteInvisibleLayers(chance(50), chance(50));
            break;
        case 8:
            // One step in 200 empties the stack, about four times in 1000 steps once the manager's
            // share is taken off.
            if (chance(10))
                stack.DeleteAllLayers();
            break;
        case 9:
            stack.SetLayerOpacity(anyIndex(stack), anyOpacity());
            break;
        case 10:
            stack.SetLayerActive(anyIndex(stack), chance(50), kLayerActiveUser);
            break;
        case 11:
            stack.SetLayerLocked(anyIndex(stack), chance(50));
            break;
        case 12: {
            const int modes[] = {0, 1, 3, 0xffff, 23, 24, 500, -7};
            stack.setLayerBlendMode(PSDBlendMode(modes[pick(0, 7)]), anyIndex(stack));
            break;
        }
        case 13:
            stack.setLayerColorLabel(LayerColorLabel(pick(0, 1) ? pick(0, 9) : 0xffffffffu), anyIndex(stack));
            break;
        case 14:
            if (chance(50))
                stack.SetLayerName(anyName(), anyIndex(stack));
            else
                stack.SetLayerName(anyName(), anyHandle(stack));
            break;
        case 15:
            stack.setLayerFlags(std::uint32_t(pick(0, 0x3ff)), anyIndex(stack));
            stack.updateLayerFlags();
            break;
        case 16:
            stack.SetCurrentLayer(anyIndex(stack), chance(50), chance(30), chance(80));
            break;
        case 17: {
            const char* strings[] = {nullptr, "run"};
            // The array has two entries, the first null, and the drawn number runs from -1 to 2.
            // In one case of five there is no text object and the stack gets null.
            const qo::Reference<LayerTextObj> words(
                chance(20) ? nullptr : new LayerTextObj(strings, nullptr, pick(-1, 2), 1, 1, 0, LayerTextObj::Point()));
            stack.SetLayerTextObject(words.get(), anyIndex(stack));
            break;
        }
        case 18:
            // Index and handle are drawn anew for each call, so the three may touch different
            // layers.
            stack.SetLayerEdited(anyIndex(stack), chance(50));
            stack.SetLayerDirty(anyHandle(stack), chance(50));
            stack.setLayerMetadataStr(chance(50) ? "meta" : nullptr, anyIndex(stack));
            break;
        default: {
            // Questions that must answer without harm.
            bool ancestors = false, g = false, t = false, act = false, lock = false, ch = false;
            PSDBlendMode mode = kPSDBlendNormal;
            const int index = anyIndex(stack);
            stack.isLayerActive(index, chance(50) ? &ancestors : nullptr);
            stack.GetLayerProperties(index, g, t, act, lock, ch, mode, chance(50));
            stack.hasLockedChildLayer(index, true);
            stack.hasInvisibleChildLayer(index, false);
            stack.GetLayerGroupChildAt(anyIndex(stack), anyHandle(stack), chance(50));
            stack.GetLayerGroup(anyHandle(stack));
            stack.GetLayerDepth(index, true);
            stack.GetTempLayerIndex();
            stack.GetLayerFromIndex(anyIndex(stack), chance(50), chance(50) ? nullptr : anyHandle(stack));
            break;
        }
        }
    }

    // One random step on the paint manager.
    void facadeStep()
    {
        const int slots = PaintCore.GetLayerStackSlotCount();
        // Valid slots end at slots - 1, so two of these lie past the end, while m_slot makes sure
        // the stack under test is also chosen.
        const int choices[] = {-2, -1, 0, m_slot, slots, slots + 5, pick(0, 3)};
        const int index = choices[pick(0, 6)];
        // The stack under test stays where it is.
        const bool ours = (index == -2 ? PaintCore.GetCurrentLayerStack() : index) == m_slot;
        int layer = 0, found = 0;
        switch (pick(0, 7)) {
        case 0:
            PaintCore.SetCurrentLayerStack(index);
            break;
        case 1:
            PaintCore.GetLayerFromHandle(anyHandle(*m_stack), layer, found);
            // A slot of -1 means no stack holds the handle. Any other answer must name an existing
            // stack and a layer in it. A failed ASSERT leaves only this method, which must return
            // void for it.
            if (found != -1) {
                ASSERT_NE(PaintCore.GetLayerStack(found), nullptr);
                EXPECT_EQ(PaintCore.GetLayerStack(found)->GetLayerFromIndex(layer, true) != nullptr, true);
            }
            break;
        case 2:
            PaintCore.GetLayerHandle(anyIndex(*m_stack), index, chance(50));
            PaintCore.GetCurrentLayer(index);
            // The scaling turns 0.5 into 500000 and leaves NaN and infinity as they are.
            PaintCore.isValidPoint(float(pick(-40000, 40000)), anyOpacity() * 1e6f);
            break;
        case 3:
            if (!ours && chance(30))
                PaintCore.DeleteLayerStack(index);
            break;
        case 4:
            // New stacks are added only while there are fewer than six, since every slot is walked
            // after each step. Widths and heights of zero are included.
            if (PaintCore.GetLayerStackCount() < 6)
                PaintCore.AddLayerStack(FakeHost::viewerParms(pick(0, 64), pick(0, 64)));
            break;
        case 5:
            if (!ours && chance(20))
                PaintCore.MakeLayerStackSnapshot(index);
            break;
        case 6: {
            if (LayerStack* stack = PaintCore.GetLayerStack(index)) {
                // The copy is checked both when made and after Replicate. The index can be m_slot,
                // so the copy may replicate the very stack it came from. The reference drops it at
                // the end of the block.
                qo::Reference<LayerStack> copy(new LayerStack(stack));
                ASSERT_TRUE(soundTree(*copy));
                if (chance(50))
                    copy->Replicate(m_stack);
                ASSERT_TRUE(soundTree(*copy));
            }
            break;
        }
        default:
            // The red component can be NaN, infinite or out of range. Unlike deleting, this may
            // also act on the stack under test.
            PaintCore.SetBackgroundColor(PaintColor(anyOpacity(), 0, 0, 1), chance(50), index, chance(50));
            break;
        }
    }
};

TEST_F(LayersFuzz, RandomEditsKeepTheTreeSound)
{
    const int steps = stepsPerSeed();
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(seed);
        // Only the stack under test is emptied. Other stacks that facadeStep() added stay for the
        // next seed.
        m_stack->DeleteAllLayers();
        for (int i = 0; i < steps; ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            if (chance(15))
                facadeStep();
            else
                step(*m_stack);
            ASSERT_TRUE(soundTree(*m_stack));
            // The count is read again on each pass, and slots without a stack return null and are
            // skipped. Other stacks are walked as well, so damage an edit does outside its own
            // stack shows at that step.
            for (int slot = 0; slot < PaintCore.GetLayerStackSlotCount(); ++slot) {
                if (LayerStack* other = PaintCore.GetLayerStack(slot)) {
                    ASSERT_TRUE(soundTree(*other)) << "slot " << slot;
                }
            }
            // Keep the trees small enough to walk quickly.
            if (m_stack->GetLayerCount(true) > 40)
                m_stack->DeleteAllLayers();
        }
    }
}

} // namespace
