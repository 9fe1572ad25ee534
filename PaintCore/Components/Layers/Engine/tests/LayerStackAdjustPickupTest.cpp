// Colour adjustment of a layer through the selection against the reference
// blender, and the pickups of a brush footprint.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "ColorAdjustParm.h"
#include "CompositeTestSupport.h"
#include "ImageAnalysisData.h"
#include "ImagePaintObj.h"
#include "LayerImages.h"
#include "LayerPixelsSupport.h"
#include "ReferenceBlender.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"
#include "ilColorAdjustImg.h"
#include "ilVQMemoryImg.h"

namespace {

// Adjusts a layer's colours through the selection mask and cuts pickups out of a layer, comparing
// both with pixels worked out one at a time. The Adjust fixture holds a painted, offset layer
// below an empty one; expected pixels come from running the same adjustment on a one-pixel image
// and blending the result by the mask's coverage. The Pickup fixture paints a pattern whose value
// tells its position, so size, origin, rotation and squish can be read back from the picked
// pixels. Canvas and layer coordinates differ by the layer's offset throughout.
constexpr int kWidth = 100;
constexpr int kHeight = 80;
const std::uint32_t kGlaze = 0x80402010u;

// In the mask 0 lets work through and 255 protects. A hole protects the canvas except a box, a
// guard protects only that box, and none leaves the selection inactive.
enum class Mask { none, hole, guard };

ColorAdjustParm inverting()
{
    ColorAdjustParm parm;
    parm.SetAdjustType(ColorAdjustParm::kColorInvert);
    return parm;
}

ColorAdjustParm brightening()
{
    ColorAdjustParm parm;
    parm.SetAdjustType(ColorAdjustParm::kBrightnessContrast);
    parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, 0.3f, 0.0f);
    return parm;
}

// The adjustment of one pixel, made the way the layer's is.
std::uint32_t adjustedPixel(std::uint32_t pixel, ColorAdjustParm parm)
{
    // A one-pixel image goes through the same ColorAdjust routine, so the expectation tests where
    // and how strongly the layer is adjusted, not the colour formula itself.
    qo::Reference<ilColorAdjustImg> image(new ilColorAdjustImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved));
    image->setSubTile3D(0, 0, 0, 1, 1, 1, &pixel, 0, 0, 0, 1, 1, 1, nullptr);
    qo::Reference<ImageAnalysisData> analysis;
    // The parameters came in by value, so the routine gets the address of a private copy and the
    // caller's set cannot change between pixels.
    image->ColorAdjust(&parm, analysis);
    return pixelAt(image.get(), 0, 0);
}

// Layer A carries the content and an offset, while B lies empty above it and is current. The cases
// can therefore adjust a layer that is not the current one and check that B keeps its bytes.
class Adjust : public StackTest
{
protected:
    void SetUp() override
    {
        StackTest::SetUp();
        painted = layer(add("A"));
        // The pattern covers x 10 to 69 and y 8 to 57 of the layer, and the glaze below covers x
        // 40 to 79 and y 20 to 49. Their common bounds, 10 to 79 by 8 to 57, are the content box
        // the test tests against.
        paintPattern(painted->GetImage(), ilTile(10, 8, 0, 60, 50, 1));
        fillBox(painted->GetImage(), ilTile(40, 20, 0, 40, 30, 1), kGlaze);
        // From here canvas point (x, y) is layer pixel (x - 3, y - 2). An adjustment that mixed up
        // the two systems would shift the mask's edges against the layer.
        painted->SetOffset(3, 2);
        top = layer(add("B"));
    }

    ilImage* maskImage() const { return m_stack->GetSelectionMaskLayer()->GetImage(); }

    void select(Mask kind)
    {
        // Returns before the mask is activated, so this case runs with no selection at all and not
        // with one that lets everything through.
        if (kind == Mask::none)
            return;
        if (kind == Mask::hole) {
            m_stack->FillSelectionMask();
            fillBox(maskImage(), ilTile(20, 15, 0, 30, 25, 1), 0x00u);
        } else {
            m_stack->ClearSelectionMask();
            fillBox(maskImage(), ilTile(20, 15, 0, 30, 25, 1), 0xffu);
        }
        // A strip six pixels wide at half strength adjoins the box on its right. Its mask value
        // 128 gives a coverage of 255 - 128 = 127, so partial blending is tested in both the hole
        // and the guard.
        fillBox(maskImage(), ilTile(50, 15, 0, 6, 25, 1), 0x80u);
        m_stack->SetSelectionMaskActive(true);
        m_stack->MakeAbove();
    }

    Layer* painted = nullptr;
    Layer* top = nullptr;
};

TEST_F(Adjust, TheLayerNamedChangesWhereTheSelectionLetsWorkThrough)
{
    const struct Case {
        const char* name;
        Mask mask;
        // True makes the painted layer current before the adjustment; otherwise the empty layer B
        // stays current.
        bool current;
        ColorAdjustParm (*parm)();
    } cases[] = {
        {"inverted without a selection", Mask::none, false, inverting},
        {"inverted through a hole", Mask::hole, false, inverting},
        {"inverted around a guarded box", Mask::guard, false, inverting},
        {"brightened through a hole", Mask::hole, false, brightening},
        {"the current layer, through a hole", Mask::hole, true, inverting},
        {"the current layer, around a guarded box", Mask::guard, true, brightening},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack is thrown away and built again for each case, which also points painted and
        // top at the new layers. Without it the second case would adjust pixels already adjusted
        // by the first.
        PaintCore.ResetForTests();
        SetUp();
        if (c.current)
            m_stack->SetCurrentLayer(m_stack->GetIndexFromLayer(painted, true), true, false, true);
        select(c.mask);
        std::vector<std::uint32_t> before;
        // Stored in canvas order, so index y * kWidth + x fits the loops below. Canvas (0, 0)
        // reads layer pixel (-3, -2), which lies outside the content.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                before.push_back(pixelAt(painted->GetImage(), x - 3, y - 2));
        const std::string topBefore = imageHash(top->GetImage());

        ColorAdjustParm parm = c.parm();
        qo::Reference<ImageAnalysisData> analysis;
        ASSERT_TRUE(m_stack->ColorAdjust(painted->GetHandle(), &parm, analysis));

        // Ends both loops at the first wrong pixel, so a failing case reports one position and not
        // up to 8000.
        bool same = true;
        for (int y = 0; y < kHeight && same; ++y) {
            for (int x = 0; x < kWidth && same; ++x) {
                const std::uint32_t was = before[size_t(y) * kWidth + size_t(x)];
                const std::uint8_t coverage =
                    c.mask == Mask::none ? 255 : std::uint8_t(255 - (pixelAt(maskImage(), x, y) & 0xffu));
                // Outside the layer's content nothing is adjusted.
                const int lx = x - 3, ly = y - 2;
                // The bounds of both painted boxes, in layer coordinates. Clear pixels inside the
                // bounds, such as (75, 10), count as content and are expected to be adjusted too.
                const bool content = lx >= 10 && lx < 80 && ly >= 8 && ly < 58;
                // Replace with a coverage moves the old pixel towards the adjusted one: coverage
                // 255 gives the adjusted pixel, 0 keeps the old one, and 127 lies about halfway.
                const std::uint32_t want =
                    content ? ReferenceBlender::blendPixel(npc::eBlendReplace, adjustedPixel(was, c.parm()), was, 1.0f,
                                                           coverage)
                            : was;
                const std::uint32_t got = pixelAt(painted->GetImage(), lx, ly);
                same = channelDistance(got, want) <= kBlendTolerance;
                EXPECT_TRUE(same) << "at " << x << ", " << y << ": " << hex(got) << ", expected " << hex(want);
            }
        }
        EXPECT_EQ(imageHash(top->GetImage()), topBefore) << "no other layer changes";
    }
}

TEST_F(Adjust, NothingToAdjustAnswersFalseAndChangesNothing)
{
    void* group = addGroup("G");
    qo::Reference<Layer> mask = maskLayer();
    // Taken after the group and mask layer are added, so only the refused adjustments could make
    // the fingerprint differ.
    const StackFingerprint before = fingerprintOf(*m_stack);
    const struct { const char* name; void* handle; } cases[] = {
        {"an empty layer", top->GetHandle()},
        {"a group", group},
        {"the selection mask", m_stack->GetSelectionMaskLayer()->GetHandle()},
        {"no layer", LayerHandleOf(987654)},
    };
    ColorAdjustParm parm = inverting();
    for (const auto& c : cases) {
        qo::Reference<ImageAnalysisData> analysis;
        EXPECT_FALSE(m_stack->ColorAdjust(c.handle, &parm, analysis)) << c.name;
    }
    EXPECT_EQ(fingerprintOf(*m_stack), before);
}

// The overload taking an image answers false for null, for an image without pixels and for one
// channel. A four-channel image is changed in place with no selection involved.
TEST_F(Adjust, AnImageThatIsNoLayerIsAdjustedInPlace)
{
    ColorAdjustParm parm = inverting();
    qo::Reference<ImageAnalysisData> analysis;
    EXPECT_FALSE(PaintCore.ColorAdjust(nullptr, &parm, analysis)) << "null";
    qo::Reference<ilVQMemoryImg> empty(new ilVQMemoryImg(ilSize(0, 0, 1, 4), ilUChar, ilInterleaved));
    EXPECT_FALSE(PaintCore.ColorAdjust(empty.get(), &parm, analysis)) << "empty";
    qo::Reference<ilVQMemoryImg> grey(new ilVQMemoryImg(ilSize(4, 4, 1, 1), ilUChar, ilInterleaved));
    EXPECT_FALSE(PaintCore.ColorAdjust(grey.get(), &parm, analysis)) << "one channel";

    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(8, 6, 1, 4), ilUChar, ilInterleaved));
    paintPattern(image.get(), ilTile(0, 0, 0, 8, 6, 1));
    fillBox(image.get(), ilTile(2, 2, 0, 3, 3, 1), kGlaze);
    std::vector<std::uint32_t> want;
    // The expected pixels are gathered before the call, because the adjustment overwrites the
    // image they are read from.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            want.push_back(adjustedPixel(pixelAt(image.get(), x, y), inverting()));
    EXPECT_TRUE(PaintCore.ColorAdjust(image.get(), &parm, analysis));
    EXPECT_EQ(pixelsOf(image.get(), ilTile(0, 0, 0, 8, 6, 1)), want);
}

// ---- pickups ------------------------------------------------------------------

class Pickup : public StackTest
{
protected:
    void SetUp() override
    {
        StackTest::SetUp();
        painted = layer(add("A"));
        paintPattern(painted->GetImage(), ilTile(0, 0, 0, kWidth, kHeight, 1));
    }

    Layer* painted = nullptr;
};

TEST_F(Pickup, TheSquareFollowsTheRadiusOrSize)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        const char* name;
        // A std::function and not a plain function pointer, because the last case captures nan.
        std::function<qo::Reference<ilVQMemoryImg>(LayerStack&)> pick;
        int side; // 0: nothing
    } cases[] = {
        {"image of size 20", [](LayerStack& s) { return s.PickupImage(50, 40, 20, 0, 0); }, 20},
        {"image of size 16.7", [](LayerStack& s) { return s.PickupImage(50, 40, 16.7f, 0, 0); }, 16},
        {"image of size 0.5", [](LayerStack& s) { return s.PickupImage(50, 40, 0.5f, 0, 0); }, 0},
        {"image of a size past the canvas limits", [](LayerStack& s) { return s.PickupImage(50, 40, 1e6f, 0, 0); },
         0},
        {"image at a point that is no number", [nan](LayerStack& s) { return s.PickupImage(nan, 40, 8, 0, 0); }, 0},
    };
    for (const Case& c : cases) {
        const qo::Reference<ilVQMemoryImg> image = c.pick(*m_stack);
        if (c.side == 0) {
            EXPECT_FALSE(image) << c.name;
            continue;
        }
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->getWidth(), c.side) << c.name;
        EXPECT_EQ(image->getHeight(), c.side) << c.name;
    }
}

TEST_F(Pickup, ATextureIsTwiceTheRadiusRounded)
{
    // The side is twice the radius, rounded: 10.3 gives 20.6 and so 21, 10.2 gives 20.4 and so 20.
    // A radius of 0.1 gives 0.2, which rounds to no pixel and yields no texture. PickupImage above
    // cuts its size down instead, 16.7 to 16.
    const struct { float radius; int side; } cases[] = {{10, 20}, {10.3f, 21}, {10.2f, 20}, {0.5f, 1}};
    for (const auto& c : cases) {
        const qo::Reference<ImagePaintObj> texture = m_stack->PickupTexture(50, 40, c.radius, 0, 1);
        ASSERT_TRUE(texture) << c.radius;
        EXPECT_EQ(texture->images()[0]->getWidth(), c.side) << c.radius;
        EXPECT_EQ(texture->images()[0]->getHeight(), c.side) << c.radius;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(m_stack->PickupTexture(50, 40, nan, 0, 1));
    EXPECT_FALSE(m_stack->PickupTexture(50, 40, 0.1f, 0, 1)) << "no pixel";
    EXPECT_FALSE(m_stack->PickupTexture(50, 40, 1e6f, 0, 1)) << "past the canvas limits";
}

TEST_F(Pickup, TheImageHoldsTheLayersPixelsAroundThePoint)
{
    painted->SetOffset(3, 2);
    const qo::Reference<ilVQMemoryImg> image = m_stack->PickupImage(50, 40, 10, 0, 0);
    ASSERT_TRUE(image);
    // The corner lies half the size back, rounded: (45, 35) on the canvas.
    std::vector<std::uint32_t> want;
    // Canvas corner (45, 35) less the offset (3, 2) is layer pixel (42, 33), where the expected
    // pattern starts.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            want.push_back(patternAt(42 + x, 33 + y));
    EXPECT_EQ(pixelsOf(image.get(), ilTile(0, 0, 0, 10, 10, 1)), want);
}

TEST_F(Pickup, OnlyAFourChannelCurrentLayerGivesAPickup)
{
    add("mask", -2, nullptr, 1);
    ASSERT_EQ(m_stack->GetCurrentLayerObject()->GetImage()->getNumChans(), 1);
    EXPECT_FALSE(m_stack->PickupImage(50, 40, 10, 0, 0)) << "a single-channel layer";
    EXPECT_FALSE(m_stack->PickupTexture(50, 40, 10, 0, 1)) << "a single-channel layer";
}

TEST_F(Pickup, TheRotationSnapsToThreeDegreesAwayFromZero)
{
    const ilSize size(21, 21, 1, 4);
    const auto turned = [&](float rotation) {
        const qo::Reference<ilVQMemoryImg> image =
            LayerStack::_UnrotateUnsquish(painted->GetImage(), 30, 20, size, rotation, 1);
        return pixelsOf(image.get(), ilTile(0, 0, 0, size.x, size.y, 1));
    };
    const std::vector<std::uint32_t> upright = turned(0);
    EXPECT_EQ(upright, pixelsOf(painted->GetImage(), ilTile(30, 20, 0, 21, 21, 1))) << "no turn copies the box";
    // The angle goes to the nearest multiple of three: 44 / 3 is 14.67, so 15 steps or 45 degrees,
    // while 43 / 3 is 14.33, so 42. The differsFrom angle is a neighbouring multiple, which shows
    // that the two results can be told apart.
    const struct { const char* name; float rotation, sameAs, differsFrom; } cases[] = {
        {"44 turns as 45", 44, 45, 42},
        {"43 turns as 42", 43, 42, 45},
        {"-44 turns as -45", -44, -45, -42},
        {"-1.4 does not turn", -1.4f, 0, 3},
        {"1.4 does not turn", 1.4f, 0, -3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(turned(c.rotation), turned(c.sameAs)) << c.name;
        EXPECT_NE(turned(c.rotation), turned(c.differsFrom)) << c.name;
    }
}

TEST_F(Pickup, ASquishOfZeroOrLessIsKeptAwayFromZero)
{
    const ilSize size(16, 16, 1, 4);
    // A squish of 0 and one of -2 must both give the picture of kMinSquish, so neither a division
    // by zero nor a mirrored image comes out.
    const qo::Reference<ilVQMemoryImg> flat = LayerStack::_UnrotateUnsquish(painted->GetImage(), 30, 20, size, 0, 0);
    const qo::Reference<ilVQMemoryImg> least =
        LayerStack::_UnrotateUnsquish(painted->GetImage(), 30, 20, size, 0, LayerStack::kMinSquish);
    const qo::Reference<ilVQMemoryImg> negative =
        LayerStack::_UnrotateUnsquish(painted->GetImage(), 30, 20, size, 0, -2);
    ASSERT_TRUE(flat && least && negative);
    const ilTile all(0, 0, 0, 16, 16, 1);
    EXPECT_EQ(pixelsOf(flat.get(), all), pixelsOf(least.get(), all));
    EXPECT_EQ(pixelsOf(negative.get(), all), pixelsOf(least.get(), all));
    const qo::Reference<ilVQMemoryImg> half = LayerStack::_UnrotateUnsquish(painted->GetImage(), 30, 20, size, 0, 0.5f);
    // Stretched upright about its middle row: each column keeps its pixels'
    // x (red), and rows 0 to 15 show the rows 4 to 11.5 of the box (green).
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(pixelAt(half.get(), 5, y) & 0xffu, 35u) << "row " << y;
    // Green holds the pattern's y. With squish 0.5, row y shows source row 28 + (y - 8) / 2, so
    // rows 0, 8 and 15 give 24, 28 and 31.5; the tolerance of 1 allows for interpolation and
    // rounding.
    const auto green = [&](int y) { return int((pixelAt(half.get(), 5, y) >> 8) & 0xffu); };
    EXPECT_NEAR(green(0), 24, 1);
    EXPECT_NEAR(green(8), 28, 1);
    EXPECT_NEAR(green(15), 31.5, 1);
}

} // namespace
