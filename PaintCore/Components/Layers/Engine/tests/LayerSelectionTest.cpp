/*
 * Exercises the selection mask of a layer stack: filling, clearing, cutting with a lasso,
 * subtracting an image, switching it on and off, and clearing a layer through it. In the mask 0
 * means selected and 255 protected, so most checks look for the box of zeros and for the values
 * along its edges. The second fixture adds a painted layer with a stencil and compares clearing
 * with a reference blender pixel by pixel. The last test runs the edits against a stack copy made
 * beforehand, swapping the two in the slot as undo and redo would.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LayerImages.h"
#include "ReferenceBlender.h"
#include "ShapeLayer.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"

namespace {

// Every channel within 1 of the oracle's: the blender's integer product
// truncates where the oracle rounds.
bool withinOne(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // Subtracted as int so that the difference can be negative; unsigned channels would wrap.
        const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
        if (d > 1 || d < -1)
            return false;
    }
    return true;
}

class Selection : public StackTest
{
protected:
    ilImage* mask() const { return m_stack->GetSelectionMaskLayer()->GetImage(); }
    // The mask has one channel, found in the low byte of the pixel.
    std::uint32_t maskAt(int x, int y) const { return pixelAt(mask(), x, y) & 0xff; }

    // A lasso around a box in screen coordinates (the view is the identity).
    void lassoBox(float x0, float y0, float x1, float y1)
    {
        // Corners are x, y pairs in order around the box; the count passed is of points, not
        // floats.
        const float points[] = {x0, y0, x1, y0, x1, y1, x0, y1};
        m_stack->LassoSelection(points, 4);
    }

    // Which pixels of the mask read 0 (selected) over the canvas, as the
    // smallest box holding them; empty when none.
    ilTile selectedBox() const
    {
        ilTile box(0, 0, 0, 0, 0, 1);
        // The ends start crossed, so x1 is still -1 when no pixel was selected. Only fully
        // selected pixels count, and the result is their bounding box, which may also enclose
        // pixels that are not zero.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (maskAt(x, y) == 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        if (x1 >= 0)
            box = ilTile(x0, y0, 0, x1 - x0 + 1, y1 - y0 + 1, 1);
        return box;
    }
};

TEST_F(Selection, ClearingReadsZeroAndFillingReads255Everywhere)
{
    // Stored pixels of 0x80 show that filling and clearing replace what is there. The point (15,
    // 15) lies inside this box, the others outside it, two of them on the canvas and one far off
    // it.
    fillBox(mask(), ilTile(10, 10, 0, 20, 20, 1), 0x80);
    const struct { int x, y; } points[] = {{15, 15}, {0, 0}, {-5000, 7000}, {99, 79}};
    m_stack->FillSelectionMask();
    for (const auto& p : points)
        EXPECT_EQ(maskAt(p.x, p.y), 255u) << "filled, at " << p.x << ", " << p.y;
    m_stack->ClearSelectionMask();
    for (const auto& p : points)
        EXPECT_EQ(maskAt(p.x, p.y), 0u) << "cleared, at " << p.x << ", " << p.y;
    EXPECT_FALSE(m_stack->ExistsSelection()) << "a cleared mask stores nothing";
    EXPECT_EQ(nameOf(m_stack->GetSelectionMaskLayer()), "Selection");
}

TEST_F(Selection, TheLassoCutsItsPolygonOutOfAFilledMask)
{
    m_stack->FillSelectionMask();
    // Switched off first, so that the lasso turning it on again can be seen.
    m_stack->SetSelectionMaskActive(false);
    lassoBox(20.3f, 10.6f, 60.3f, 30.6f);
    EXPECT_TRUE(m_stack->GetSelectionMaskLayer()->IsMaskActive()) << "the lasso switches the selection on";
    EXPECT_TRUE(m_stack->GetSelectionMaskLayer()->IsActive());
    EXPECT_TRUE(m_stack->ExistsSelection());
    EXPECT_EQ(m_stack->GetSelMaskImg(), mask());
    // Pixels wholly inside the polygon: x in [21, 60), y in [11, 30); the
    // pixels along its sides keep the share the polygon leaves uncovered.
    EXPECT_EQ(selectedBox(), ilTile(21, 11, 0, 39, 19, 1));
    // Column 20 is covered from 20.3 to 21, which leaves 0.3 of 255, about 77. Row 30 is covered
    // down to 30.6, which leaves 0.4 of 255, or 102.
    EXPECT_NEAR(int(maskAt(20, 20)), 77, 2) << "0.7 of the pixel covered";
    EXPECT_NEAR(int(maskAt(40, 30)), 102, 2) << "0.6 of the pixel covered (three of five sub-lines)";
    EXPECT_EQ(maskAt(19, 20), 255u);
    EXPECT_EQ(maskAt(-300, -300), 255u) << "off the canvas the mask stays protected";
}

// Coordinates on whole, half and quarter pixels move by 1/255 of a pixel;
// others stay.  The left edge's column shows it: an edge at 20 would select
// column 20 wholly, at 20.004 it leaves 1/255 of it protected.
TEST_F(Selection, TheLassoNudgesWholeHalfAndQuarterCoordinates)
{
    // leftColumn: what the mask keeps of column 20, 255 less its covered share.
    struct Case { const char* name; float x0, y0, x1, y1; ilTile selected; int leftColumn; };
    // At 20.5 the nudge leaves 0.5 + 1/255 of the column, 127.5 + 1, read as 129. At 20 it leaves
    // 1/255, read as 1. At 20.3 nothing moves and 76.5 is read as 77. The wholly selected box is
    // the same in the three cases.
    const Case cases[] = {
        {"halves", 20.5f, 10.5f, 40.5f, 30.5f, ilTile(21, 11, 0, 19, 19, 1), 129},
        {"whole and quarter pixels", 20, 10.25f, 40.75f, 30, ilTile(21, 11, 0, 19, 19, 1), 1},
        {"others unchanged", 20.3f, 10.6f, 40.3f, 30.6f, ilTile(21, 11, 0, 19, 19, 1), 77},
    };
    for (const Case& c : cases) {
        // Filled again so that each case starts wholly protected and shows just its own lasso.
        m_stack->FillSelectionMask();
        lassoBox(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(selectedBox(), c.selected) << c.name;
        EXPECT_EQ(int(maskAt(20, 20)), c.leftColumn) << c.name;
    }
}

TEST_F(Selection, TheLassoFollowsTheViewAndTheMaskOffset)
{
    LayerStackTransform view;
    view.m_scaleX = view.m_scaleY = 2;
    view.m_offsetX = 10;
    // The matrix is built from the fields, so they are set first and the view is handed over after
    // it.
    view.RegenMatrix();
    m_stack->SetTransform(view);
    m_stack->FillSelectionMask();
    // Going back to the canvas adds the offset and halves: x is (30.3 + 10) / 2 = 20.15 and (70.3
    // + 10) / 2 = 40.15. The y offset is not set, so 20.3 / 2 = 10.15.
    lassoBox(30.3f, 20.3f, 70.3f, 60.3f); // canvas (20.15, 10.15) to (40.15, 30.15)
    EXPECT_EQ(selectedBox(), ilTile(21, 11, 0, 19, 19, 1));
}

// Fault: the lasso's box used to be limited only by the int range, so points
// far off the canvas asked for an enormous mask.
TEST_F(Selection, ALassoFarOffTheCanvasCostsNothing)
{
    m_stack->FillSelectionMask();
    // Floats near 1e9 are 64 apart, so the far corner lands on 1e9 + 64 and the box still has an
    // area.
    lassoBox(1e9f, 1e9f, 1e9f + 50, 1e9f + 50);
    EXPECT_EQ(selectedBox(), ilTile(0, 0, 0, 0, 0, 1)) << "nothing of the canvas selected";

    // These corners lie beyond the int range, so they have to be limited while still floats;
    // converting them first would be undefined.
    lassoBox(-3e9f, -3e9f, 3e9f, 3e9f);
    EXPECT_EQ(selectedBox(), ilTile(0, 0, 0, 100, 80, 1)) << "the whole canvas selected";
    const ilTile stored = LayerImages::bounds(mask());
    // The limit is 262144 pixels against 8000 on the canvas; the lasso's own box would cover about
    // 3.6e19.
    EXPECT_LE(stored.volume(), 512LL * 512) << "the mask stores about the canvas, nothing more";

    // Points that are not numbers and a count of zero have no expected selection here; the calls
    // just have to return.
    const float nowhere[] = {std::nanf(""), 5, 6, std::nanf("")};
    m_stack->LassoSelection(nowhere, 2);
    m_stack->LassoSelection(nowhere, 0);
}

TEST_F(Selection, SubtractingMovesTheImageByItsRoundedOffset)
{
    m_stack->FillSelectionMask();
    qo::Reference<ilSmartImage> cut = colourImage(1);
    fillBox(cut.get(), ilTile(10, 10, 0, 4, 4, 1), 255);
    // The corner pixel is weaker than the rest, so one call shows both a full and a partial
    // subtraction.
    fillBox(cut.get(), ilTile(10, 10, 0, 1, 1, 1), 64);
    m_stack->SubtractFromSelection(cut.get(), 1.5f, -1.5f);
    // Halves round away from zero, so the block moves from (10, 10) to (12, 8). Its corner stays
    // at 191 and is not selected, but its neighbours in row 8 and column 12 are, so the box is
    // still 4 by 4.
    EXPECT_EQ(selectedBox(), ilTile(12, 8, 0, 4, 4, 1)) << "(1.5, -1.5) rounds to (2, -2)";
    EXPECT_EQ(maskAt(12, 8), 191u) << "the mask times one minus the image: 255 (1 - 64 / 255)";
    EXPECT_EQ(maskAt(11, 9), 255u);
}

TEST_F(Selection, SwitchesAndTheDisplayOpacity)
{
    Layer* maskLayer = m_stack->GetSelectionMaskLayer();
    // The selection mask answers to the index one above the count of all layers, nested ones
    // included.
    const int maskIndex = m_stack->GetLayerCount(true) + 1;
    // Cleared so that the redraw counts come from the calls below alone.
    host.clearLog();
    m_stack->SetMaskActive(true, maskIndex);
    EXPECT_EQ(host.count("RedrawAll()"), 0) << "the flag it has already: nothing";
    m_stack->SetMaskActive(false, maskIndex);
    EXPECT_FALSE(m_stack->isMaskActive(maskIndex));
    EXPECT_EQ(host.count("RedrawAll()"), 1);
    EXPECT_FALSE(m_stack->isMaskActive(42));

    m_stack->SetSelectionMaskActive(false);
    EXPECT_FALSE(maskLayer->IsActive());
    m_stack->SetSelectionDefaultDisplayOpacity(0.3f);
    // While the selection is hidden the mask keeps showing at 0.5; the new default is applied at
    // once only while it is active, as the 0.25 below shows.
    EXPECT_EQ(maskLayer->GetMaskDisplayOpacity(), 0.5f) << "hidden: only stored";
    m_stack->SetSelectionMaskActive(true);
    m_stack->SetSelectionDefaultDisplayOpacity(0.25f);
    EXPECT_EQ(maskLayer->GetMaskDisplayOpacity(), 0.25f);
}

// A layer of opaque colour 0xff2040c0, a stencil hiding its left half and a
// lasso selection of the box (20, 10) to (40, 30) with a half-protected row.
class ClearThroughSelection : public Selection
{
protected:
    static constexpr std::uint32_t kColour = 0xff2040c0u;

    void SetUp() override
    {
        Selection::SetUp();
        a = add("A");
        b = add("B");
        fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 100, 80, 1), kColour);
        fillBox(layer(a)->GetStencil(), ilTile(0, 0, 0, 30, 80, 1), 0);
        m_stack->FillSelectionMask();
        lassoBox(20.3f, 10.3f, 40.3f, 30.3f);
        // Written after the lasso, which had selected this row. The value 100 keeps 100/255 of the
        // layer there, a partial clear across a whole row.
        fillBox(mask(), ilTile(20, 29, 0, 20, 1, 1), 100);
    }

    // What the layer shows: its colour times its stencil.
    std::uint32_t shown(int x, int y) const
    {
        // Clearing may move the stencil into the image, so neither can be compared alone; their
        // product is what has to stay right.
        const std::uint32_t colour = pixelAt(layer(a)->GetImage(), x, y);
        const std::uint32_t stencil = pixelAt(layer(a)->GetStencil(), x, y) & 0xff;
        return ReferenceBlender::blendPixel(npc::eBlendReplace, colour, 0, 1.0f, std::uint8_t(stencil));
    }
};

TEST_F(ClearThroughSelection, ClearsTheNamedLayerWhereTheSelectionLetsWorkThrough)
{
    // Taken before the clear, as the expected value of a pixel is computed from what it showed
    // then.
    std::vector<std::uint32_t> before;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            before.push_back(shown(x, y));
    m_stack->ClearLayerImageBySelMask(a, true);
    EXPECT_EQ(m_stack->GetCurrentLayerObject(), layer(b)) << "the current layer stays";
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The mask stores protection, so the clear works with its complement: 100 in the
            // half-protected row gives a coverage of 155.
            const std::uint8_t coverage = std::uint8_t(255 - maskAt(x, y));
            const std::uint32_t expected =
                ReferenceBlender::blendPixel(npc::eBlendReplace, 0, before[size_t(y * 100 + x)], 1.0f, coverage);
            ASSERT_TRUE(withinOne(shown(x, y), expected)) << "at " << x << ", " << y << ": " << std::hex
                                                         << shown(x, y) << " against " << expected;
        }
    }
    EXPECT_EQ(pixelAt(layer(b)->GetImage(), 25, 15), 0u);
    // Column 35 is right of the stencil's hidden part and inside the lasso, so the colour really
    // was visible before.
    EXPECT_EQ(pixelAt(layer(a)->GetImage(), 35, 15), 0u) << "selected and shown: cleared";
    EXPECT_EQ(shown(25, 50), 0u) << "hidden by the stencil outside the selection: still hidden";
    // The stencil was 0 here and is now 255, so the pixel stays hidden because its colour was
    // emptied when the stencil was applied to the image.
    EXPECT_EQ(pixelAt(layer(a)->GetStencil(), 25, 50) & 0xff, 255u) << "the stencil is baked in and blank";
    EXPECT_EQ(shown(50, 50), kColour) << "outside the selection: kept";
}

TEST_F(ClearThroughSelection, WithoutASelectionTheWholeLayerEmpties)
{
    const std::uint8_t red[4] = {255, 0, 0, 255};
    // A fill gives the layer colour outside its stored pixels as well, which lets the last check
    // tell an emptied fill from merely erased tiles.
    layer(a)->GetImage()->setFill(ilPixel(ilUChar, 4, red));
    m_stack->SetSelectionMaskActive(false);
    // B was added last and is current, so this call must leave the red layer A alone; the next one
    // names A by its handle.
    m_stack->ClearLayerImageBySelMask(kCurrentLayerHandle, false);
    EXPECT_EQ(pixelAt(layer(b)->GetImage(), 5, 5), 0u);
    EXPECT_NE(pixelAt(layer(a)->GetImage(), 50, 50), 0u) << "only the current layer";
    m_stack->ClearLayerImageBySelMask(a, false);
    EXPECT_EQ(pixelAt(layer(a)->GetImage(), 50, 50), 0u);
    EXPECT_EQ(pixelAt(layer(a)->GetImage(), 5000, -700), 0u) << "beyond the stored content too";
}

TEST_F(ClearThroughSelection, ShapeLayersAndUnknownHandlesAreLeftAlone)
{
    const int at = m_stack->AddLayer(nullptr, nullptr, false, false, false, true, ShapeType(1), -2, false, 0, 0, false,
                                     nullptr, true);
    // The rest of the test depends on the new layer being current, so a failed add stops it here.
    ASSERT_NE(at, -1);
    Layer* shape = m_stack->GetCurrentLayerObject();
    ASSERT_TRUE(ShapeLayer::As_ShapeLayer(shape));
    fillBox(shape->GetImage(), ilTile(0, 0, 0, 10, 10, 1), kColour);
    m_stack->ClearLayerImageBySelMask(kCurrentLayerHandle, true);
    EXPECT_EQ(pixelAt(shape->GetImage(), 25, 5), 0u);
    EXPECT_EQ(pixelAt(shape->GetImage(), 5, 5), kColour);
    const StackFingerprint before = fingerprintOf(*m_stack);
    // With a handle that finds no layer the whole stack must stay as it was, the current layer
    // included in neither role.
    m_stack->ClearLayerImageBySelMask(LayerHandleOf(987654), true);
    EXPECT_EQ(fingerprintOf(*m_stack), before);
}

// As the layer-model edits: the stack copy made before an edit, put back,
// restores the stack exactly, and the edited stack its edit.
TEST_F(ClearThroughSelection, EverySelectionEditRestoresThroughAStackCopy)
{
    using Edit = std::function<void(LayerStack&)>;
    struct Case { const char* name; Edit edit; };
    qo::Reference<ilSmartImage> cut = colourImage(1);
    // The block lies in the protected part, away from the lasso of SetUp, so subtracting it
    // changes the mask. The offset 0.4 used below rounds to 0.
    fillBox(cut.get(), ilTile(60, 40, 0, 8, 8, 1), 255);
    const float points[] = {50, 50, 90, 50, 90, 70};
    const Case cases[] = {
        {"clear", [](LayerStack& s) { s.ClearSelectionMask(); }},
        {"fill", [](LayerStack& s) { s.FillSelectionMask(); }},
        {"lasso", [&](LayerStack& s) { s.LassoSelection(points, 3); }},
        {"subtract", [&](LayerStack& s) { s.SubtractFromSelection(cut.get(), 0.4f, 0); }},
        {"clear through the selection", [&](LayerStack& s) { s.ClearLayerImageBySelMask(a, true); }},
        {"clear the current layer", [](LayerStack& s) {
             // B starts empty, so it is painted within the edit to give the clear something to
             // remove. Both changes count as one edit for the undo check.
             fillBox(s.GetCurrentLayerObject()->GetImage(), ilTile(0, 0, 0, 50, 50, 1), kColour);
             s.ClearLayerImageBySelMask(kCurrentLayerHandle, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerStack* live = PaintCore.GetLayerStack(m_slot);
        // Keeps the edited stack alive while the copy sits in the slot, as the redo needs it
        // again.
        const qo::Reference<LayerStack> edited(live);
        const StackFingerprint before = fingerprintOf(*live);
        // The copy is made before the edit runs; made later, it would hold the change it is meant
        // to undo.
        const qo::Reference<LayerStack> kept(new LayerStack(live));
        EXPECT_EQ(fingerprintOf(*kept), before);

        c.edit(*live);
        const StackFingerprint after = fingerprintOf(*live);
        EXPECT_NE(after, before) << "the edit changes the stack";
        EXPECT_EQ(fingerprintOf(*kept), before) << "the copy does not see the edit";

        PaintCore.ReplaceLayerStack(kept.get(), m_slot);
        EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(m_slot)), before) << "undo";
        PaintCore.ReplaceLayerStack(edited.get(), m_slot);
        EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(m_slot)), after) << "redo";

        // The unedited copy stays in the slot, so an edit such as "fill" does not leave the next
        // case with a different mask to start from.
        PaintCore.ReplaceLayerStack(kept.get(), m_slot);
        m_stack = PaintCore.GetLayerStack(m_slot);
    }
}

} // namespace
