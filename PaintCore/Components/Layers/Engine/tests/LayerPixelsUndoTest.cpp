// Every pixel edit of a layer must leave a stack copy taken before it
// untouched (the copy shares pages copy-on-write), so that putting the copy
// back restores the stack exactly and putting the edited stack back restores
// the change.

#include <gtest/gtest.h>

#include <functional>

#include "LayerPixelsSupport.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"
#include "ilPageTileManager.h"

namespace {

class LayerPixelsUndo : public StackTest
{
protected:
    // A (pixels, opacity 0.5), G (x with pixels at an offset, y), B with a
    // stencil and a mask riding on it.
    void SetUp() override
    {
        StackTest::SetUp();
        buildTree();
        // Placed at index 5, directly above B, the mask takes index 6. The tree is then A 1, x 2,
        // y 3, G 4, B 5, mask 6, the numbers the cases below rely on.
        add("mask", 5, nullptr, 1);
        paintPattern(layer(a)->GetImage(), ilTile(0, 0, 0, 130, 40, 1));
        layer(a)->SetOpacity(0.5f);
        paintPattern(layer(x)->GetImage(), ilTile(-20, 10, 0, 50, 50, 1));
        // A fractional offset gives the cases that normalise it something to change.
        layer(x)->SetOffset(2.7f, -1.2f);
        fillBox(layer(b)->GetImage(), ilTile(0, 0, 0, 40, 40, 1), 0xff808080u);
        fillBox(layer(b)->GetStencil(), ilTile(0, 0, 0, 16, 16, 1), 0x40u);
        fillBox(m_stack->GetLayerFromIndex(6, true)->GetImage(), ilTile(4, 4, 0, 20, 20, 1), 0xffu);
        m_stroke = colourImage(4);
        fillBox(m_stroke.get(), ilTile(0, 0, 0, 30, 30, 1), 0x80400000u);
    }

    qo::Reference<ilSmartImage> m_stroke;
};

TEST_F(LayerPixelsUndo, EveryEditRestoresThroughAStackCopy)
{
    using Edit = std::function<void(LayerStack&)>;
    struct Case { const char* name; Edit edit; };
    // Looks layers up in the stack passed in, because the object in the slot changes from case to
    // case and a kept layer pointer would belong to an older stack.
    const auto at = [](LayerStack& s, int index) { return s.GetLayerFromIndex(index, true); };
    const Case cases[] = {
        {"flip horizontally", [&](LayerStack& s) { at(s, 1)->Flip(true, false); }},
        {"flip vertically at an offset", [&](LayerStack& s) { at(s, 2)->Flip(false, true); }},
        {"turn right", [&](LayerStack& s) { at(s, 1)->SimpleRotate(true); }},
        {"turn left", [&](LayerStack& s) { at(s, 2)->SimpleRotate(false); }},
        {"normalise the offset", [&](LayerStack& s) { at(s, 2)->NormalizeLayerOffset(); }},
        {"move the content to the origin", [&](LayerStack& s) { at(s, 2)->ShrinkAndNormalizeLayerImages(); }},
        {"collapse a stencil", [&](LayerStack& s) { at(s, 5)->CollapseStencil(); }},
        {"replace a stencil", [&](LayerStack& s) {
             qo::Reference<ilSmartImage> stencil = colourImage(1);
             fillBox(stencil.get(), ilTile(0, 0, 0, 8, 8, 1), 0x10u);
             at(s, 1)->SetStencil(stencil.get());
         }},
        {"collapse the opacity", [&](LayerStack& s) { at(s, 1)->CollapseOpacity(); }},
        {"invert a mask", [&](LayerStack& s) { at(s, 6)->InvertMask(); }},
        {"invert the selection", [&](LayerStack& s) { s.GetSelectionMaskLayer()->InvertMask(); }},
        {"merge a stroke", [&](LayerStack& s) {
             // The stroke goes in at (5, 5) and spans 5 to 35 both ways, well within the 64 by 64
             // tile handed to the merge. Taking the sub-image off again afterwards leaves the
             // layer without a pending stroke when its fingerprint is read.
             Layer* target = at(s, 5);
             target->setSubColorImage(m_stroke.get(), 5, 5);
             target->setSubImageBlendMode(npc::eBlendMultiply);
             target->setSubImageOpacity(0.75f);
             ilPageTileManager tiles;
             tiles.appendTile(ilTile(0, 0, 0, 64, 64, 1));
             tiles.forceSyncPagsAndTiles();
             target->mergeSubImage(tiles);
             target->setSubColorImage(nullptr, 0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerStack* live = PaintCore.GetLayerStack(m_slot);
        // Holds the edited stack while the copy takes its place in the slot, so that it is still
        // there to be put back for the redo.
        const qo::Reference<LayerStack> edited(live);
        const StackFingerprint before = fingerprintOf(*live);
        // Has to be made before the edit. The first comparison shows the copy itself is exact, so
        // a later difference comes from the edit.
        const qo::Reference<LayerStack> kept(new LayerStack(live));
        EXPECT_EQ(fingerprintOf(*kept), before);

        c.edit(*live);
        const StackFingerprint after = fingerprintOf(*live);
        // An edit that did nothing would let the undo and redo checks pass without proving
        // anything.
        EXPECT_NE(after, before) << "the edit changes the stack";
        EXPECT_EQ(fingerprintOf(*kept), before) << "the copy does not see the edit";

        PaintCore.ReplaceLayerStack(kept.get(), m_slot);
        EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(m_slot)), before) << "undo";
        PaintCore.ReplaceLayerStack(edited.get(), m_slot);
        EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(m_slot)), after) << "redo";

        // Ends on the unedited copy, so the next case starts from the same content, and the
        // fixture's pointer follows the slot.
        PaintCore.ReplaceLayerStack(kept.get(), m_slot);
        m_stack = PaintCore.GetLayerStack(m_slot);
    }
}

} // namespace
