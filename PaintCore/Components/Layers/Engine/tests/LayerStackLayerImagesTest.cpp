// Copies of a layer's pixels (plain, through the selection, with the
// background behind) against the reference blender, and crops.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CompositeTestSupport.h"
#include "LayerImages.h"
#include "LayerPixelsSupport.h"
#include "ReferenceBlender.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"

namespace {

// Reads a painted layer back out of the stack and checks the copy pixel by pixel over a 100 by 80
// canvas. The first fixture paints A, shifts it by (3, 2) and adds B; select() then lays out a
// selection mask, and source() and cut() work out from the layer and that mask what matches()
// should find. The placement of a copy comes back through the x and y arguments, so its
// coordinates must be moved by them to compare with the canvas. The crop fixture adds stencils and
// a redraw, because its tests also read the composite below the current layer.
constexpr int kWidth = 100;
constexpr int kHeight = 80;
// Premultiplied, half covered.
const std::uint32_t kGlaze = 0x80402010u;

// A selection mask in either polarity: a filled mask with a hole that lets
// work through, or a clear mask with a box that protects.  Each has a band of
// half protection beside its box.
enum class Mask { hole, guard };

class LayerImages_ : public StackTest
{
protected:
    void SetUp() override
    {
        StackTest::SetUp();
        painted = layer(add("A"));
        paintPattern(painted->GetImage(), ilTile(10, 8, 0, 60, 50, 1));
        // The glaze overlaps the pattern and reaches past its right edge, so the painted box
        // becomes x 10 to 79 and y 8 to 57, with corners such as (75, 10) left clear.
        fillBox(painted->GetImage(), ilTile(40, 20, 0, 40, 30, 1), kGlaze);
        painted->SetOffset(3, 2);
        // B becomes the current layer, so the calls under test have to find A by its handle.
        add("B");
    }

    ilImage* maskImage() const { return m_stack->GetSelectionMaskLayer()->GetImage(); }

    // A mask value of 0xff protects a pixel and 0 lets work through. Both kinds rewrite the whole
    // mask first, so a second call keeps nothing of the one before.
    void select(Mask kind)
    {
        if (kind == Mask::hole) {
            m_stack->FillSelectionMask();
            fillBox(maskImage(), ilTile(20, 15, 0, 30, 25, 1), 0x00u);
        } else {
            m_stack->ClearSelectionMask();
            fillBox(maskImage(), ilTile(20, 15, 0, 30, 25, 1), 0xffu);
        }
        // The band starts where the box ends, at x = 20 + 30 = 50, and gives both polarities a
        // column of partial coverage: 255 - 128 = 127.
        fillBox(maskImage(), ilTile(50, 15, 0, 6, 25, 1), 0x80u);
        m_stack->SetSelectionMaskActive(true);
        m_stack->MakeAbove();
    }

    // What the layer shows at a canvas pixel.
    std::uint32_t source(int x, int y) const { return pixelAt(painted->GetImage(), x - 3, y - 2); }
    std::uint8_t stored(int x, int y) const { return std::uint8_t(pixelAt(maskImage(), x, y) & 0xffu); }
    // The mask is inverted into a coverage: where it stores 0 the source replaces what is under
    // it, where it stores 255 only the latter remains. The mask is read at canvas coordinates,
    // without the layer's offset.
    std::uint32_t cut(int x, int y, std::uint32_t under = 0) const
    {
        return ReferenceBlender::blendPixel(npc::eBlendReplace, source(x, y), under, 1.0f,
                                            std::uint8_t(255 - stored(x, y)));
    }

    // Every canvas pixel of the image placed at (x, y) against expected.
    template <class Expected>
    ::testing::AssertionResult matches(ilImage* image, int x, int y, Expected expected) const
    {
        // Walks the canvas rather than the image, so pixels the image should not have are checked
        // too. Anything off the canvas goes unchecked.
        for (int py = 0; py < kHeight; ++py) {
            for (int px = 0; px < kWidth; ++px) {
                const std::uint32_t got = pixelAt(image, px - x, py - y);
                const std::uint32_t want = expected(px, py);
                if (channelDistance(got, want) > kBlendTolerance)
                    return ::testing::AssertionFailure()
                           << "at " << px << ", " << py << ": " << hex(got) << ", expected " << hex(want);
            }
        }
        return ::testing::AssertionSuccess();
    }

    Layer* painted = nullptr;
};

// The expectation follows the active flag alone: with the selection on, even a plain read is cut,
// and with it off, a read through the selection is plain.
TEST_F(LayerImages_, ThroughTheSelectionOnlyWhatItLetsThroughIsKept)
{
    enum class Expect { plain, cut };
    const struct Case {
        const char* name;
        Mask mask;
        bool active;
        bool throughSelection;
        Expect expect;
    } cases[] = {
        {"through a filled mask with a hole", Mask::hole, true, true, Expect::cut},
        {"through a clear mask with a guarded box", Mask::guard, true, true, Expect::cut},
        {"through a selection that is switched off", Mask::hole, false, true, Expect::plain},
        {"a plain read while the selection shows", Mask::guard, true, false, Expect::cut},
        {"a plain read without a selection", Mask::guard, false, false, Expect::plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.mask);
        // select() leaves the selection on, so these cases switch it off afterwards.
        if (!c.active) {
            m_stack->SetSelectionMaskActive(false);
            m_stack->MakeAbove();
        }
        int x = -1, y = -1;
        const qo::Reference<ilSmartImage> image =
            m_stack->GetLayerImage(x, y, painted->GetHandle(), false, c.throughSelection, false);
        ASSERT_TRUE(image);
        if (c.expect == Expect::plain)
            EXPECT_TRUE(matches(image.get(), x, y, [this](int px, int py) { return source(px, py); }));
        else
            EXPECT_TRUE(matches(image.get(), x, y, [this](int px, int py) { return cut(px, py); }));
        // Image pixel (20, 10) is canvas pixel (23, 12), above which the hole only begins at y =
        // 15. With the filled mask active, a cut made in the layer itself would clear it.
        EXPECT_EQ(pixelAt(painted->GetImage(), 20, 10), patternAt(20, 10)) << "the layer itself is untouched";
    }
}

TEST_F(LayerImages_, ThroughAFilledMaskTheImageReachesOnlyAsFarAsTheSelection)
{
    select(Mask::hole);
    int x = 0, y = 0;
    const qo::Reference<ilSmartImage> image = m_stack->GetLayerImage(x, y, painted->GetHandle(), false, true, false);
    ASSERT_TRUE(image);
    ilTile box = LayerImages::bounds(image.get());
    // The bounds are in image coordinates. Moved to the canvas they span the hole and its half
    // protected band, 30 + 6 = 36 wide, which lies wholly within the layer's content.
    box.x += x;
    box.y += y;
    EXPECT_EQ(box, ilTile(20, 15, 0, 36, 25, 1));
}

TEST_F(LayerImages_, TheBackgroundGoesBehindOrBecomesTheFill)
{
    m_stack->SetBackgroundColor(PaintColor(0.2f, 0.4f, 0.6f, 1.0f), true, false);
    // Red sits in the low byte: 0.2 * 255 = 51 = 0x33, then 0x66 for green and 0x99 for blue.
    const std::uint32_t background = 0xff996633u;
    // The painted box of the fixture moved by the offset: 10 + 3 and 8 + 2, 70 by 50.
    const ilTile content(13, 10, 0, 70, 50, 1);
    const auto inside = [&](int px, int py) {
        return px >= content.x && px < content.x + content.nx && py >= content.y && py < content.y + content.ny;
    };

    int x = 0, y = 0;
    qo::Reference<ilSmartImage> behind = m_stack->GetLayerImage(x, y, painted->GetHandle(), true, false, false);
    ASSERT_TRUE(behind);
    // The background fills the layer's bounds, clear corners included, and stops there; outside
    // them the copy stays transparent.
    EXPECT_TRUE(matches(behind.get(), x, y, [&](int px, int py) {
        return inside(px, py) ? ReferenceBlender::blendPixel(npc::eBlendNormal, source(px, py), background, 1.0f)
                              : 0u;
    })) << "behind the plain copy";

    select(Mask::hole);
    qo::Reference<ilSmartImage> filled = m_stack->GetLayerImage(x, y, painted->GetHandle(), true, true, true);
    ASSERT_TRUE(filled);
    // Here the background covers the protected part of the whole canvas, but source pixels replace
    // it instead of being blended over it: at (45, 25) the half covered glaze comes back as it is.
    EXPECT_TRUE(matches(filled.get(), x, y, [&](int px, int py) { return cut(px, py, background); }))
        << "the fill of a copy through the selection";

    m_stack->SetBackgroundColorOn(false, false);
    qo::Reference<ilSmartImage> off = m_stack->GetLayerImage(x, y, painted->GetHandle(), true, true, true);
    EXPECT_TRUE(matches(off.get(), x, y, [&](int px, int py) { return cut(px, py); })) << "with the background off";
}

TEST_F(LayerImages_, TheSelectionMaskLayerIsHandedOutInCanvasCoordinatesWhenFilled)
{
    select(Mask::hole);
    Layer* mask = m_stack->GetSelectionMaskLayer();
    int x = -1, y = -1;
    const qo::Reference<ilSmartImage> image = m_stack->GetLayerImage(x, y, mask->GetHandle(), false, false, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(LayerImages::bounds(image.get()), ilTile(0, 0, 0, kWidth, kHeight, 1));
    EXPECT_EQ(pixelAt(image.get(), 25, 20) & 0xffu, 0u);
    EXPECT_EQ(pixelAt(image.get(), 5, 5) & 0xffu, 255u);
}

TEST_F(LayerImages_, NamesOfNoLayerGiveNothing)
{
    int x = 7, y = 9;
    // A failed lookup must leave x and y alone, hence start values that differ from the real
    // offset (3, 2).
    EXPECT_FALSE(m_stack->GetLayerImage(x, y, LayerHandleOf(987654), true, true, true));
    EXPECT_EQ(m_stack->GetRawLayerImage(x, y, LayerHandleOf(987654)), nullptr);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    // The raw read hands out the layer's own image, not a copy, so the pointers are equal.
    EXPECT_EQ(m_stack->GetRawLayerImage(x, y, painted->GetHandle()), painted->GetImage());
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
}

class Crop : public LayerImages_
{
protected:
    void SetUp() override
    {
        LayerImages_::SetUp();
        current = m_stack->GetCurrentLayerObject();
        fillBox(current->GetImage(), ilTile(0, 0, 0, kWidth, kHeight, 1), 0xff00ff00u);
        // The two stencils hold different values in different boxes, so a crop that touched the
        // wrong one would show.
        fillBox(current->GetStencil(), ilTile(5, 5, 0, 10, 10, 1), 0x40u);
        fillBox(painted->GetStencil(), ilTile(0, 0, 0, 30, 30, 1), 0x20u);
        m_stack->RedrawEntireCanvas(true, true);
    }

    Layer* current = nullptr;
};

TEST_F(Crop, OnlyTheCroppedLayerIsCutWithItsStencil)
{
    const ilTile keep(20, 10, 0, 30, 40, 1);
    const std::string currentStencil = imageHash(current->GetStencil());
    m_stack->CropLayer(keep, painted->GetHandle(), true);

    const struct { const char* name; int x, y; bool kept; } points[] = {
        {"inside", 25, 20, true},   {"its first corner", 20, 10, true}, {"its last corner", 49, 49, true},
        {"left of it", 19, 20, false}, {"above it", 25, 50, false},   {"far off", 70, 40, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        // The crop box is in canvas coordinates and half open: (49, 49) is its last kept pixel,
        // which is image pixel (46, 47).
        const int lx = p.x - 3, ly = p.y - 2;
        const bool content = lx >= 10 && lx < 70 && ly >= 8 && ly < 58;
        const std::uint32_t before = !content ? 0u : (lx >= 40 && ly >= 20 && ly < 50) ? kGlaze : patternAt(lx, ly);
        EXPECT_EQ(pixelAt(painted->GetImage(), lx, ly), p.kept ? before : 0u);
        // Cutting resets the stencil to 0xff, the value of an unpainted one: (19, 20) falls at
        // image pixel (16, 18), which held 0x20 before.
        const std::uint32_t stencil = lx < 30 && ly < 30 ? 0x20u : 0xffu;
        EXPECT_EQ(pixelAt(painted->GetStencil(), lx, ly) & 0xffu, p.kept ? stencil : 0xffu);
    }
    EXPECT_EQ(imageHash(current->GetStencil()), currentStencil) << "the current layer keeps its stencil";
}

TEST_F(Crop, ALayerBelowTheCurrentOneIsCutInTheComposite)
{
    const std::uint32_t white = 0xffffffffu;
    ASSERT_NE(pixelAt(m_stack->GetBelowCompositeImage(), 15, 12), white);
    m_stack->CropLayer(ilTile(20, 10, 0, 60, 50, 1), painted->GetHandle(), false);
    // No redraw is asked for after the crop, so the crop itself has to bring the composite up to
    // date.
    EXPECT_EQ(pixelAt(m_stack->GetBelowCompositeImage(), 15, 12), white) << "cut away, over white";
    EXPECT_TRUE(pixelNear(pixelAt(m_stack->GetBelowCompositeImage(), 60, 45),
                          ReferenceBlender::blendPixel(npc::eBlendNormal, kGlaze, white, 1.0f)));
}

TEST_F(Crop, AFilledLayerKeepsItsFillOnlyInsideTheBox)
{
    Layer* filled = painted;
    const std::uint32_t red = 0xff0000ffu;
    // The fill answers for pixels nothing was painted on, however far out. Setting it does not
    // repaint the pattern and glaze, so their box is filled with red as well.
    filled->GetImage()->setFill(ilPixel(ilUChar, 4, &red));
    fillBox(filled->GetImage(), LayerImages::bounds(filled->GetImage()), red);
    filled->SetOffset(0, 0);
    m_stack->CropLayer(ilTile(10, 10, 0, 20, 20, 1), filled->GetHandle(), true);
    EXPECT_EQ(pixelAt(filled->GetImage(), 15, 15), red);
    EXPECT_EQ(pixelAt(filled->GetImage(), 5, 15), 0u);
    // Far outside any painted pixel, only the fill can answer, so the crop must have cleared it
    // too.
    EXPECT_EQ(pixelAt(filled->GetImage(), -5000, 4000), 0u);
}

TEST_F(Crop, GroupsAndMissingLayersAreLeftAlone)
{
    void* group = addGroup("G");
    const StackFingerprint before = fingerprintOf(*m_stack);
    // A box of one pixel would wipe out nearly everything if either call went through.
    m_stack->CropLayer(ilTile(0, 0, 0, 1, 1, 1), group, true);
    m_stack->CropLayer(ilTile(0, 0, 0, 1, 1, 1), LayerHandleOf(987654), true);
    EXPECT_EQ(fingerprintOf(*m_stack), before);
}

} // namespace
