/*
 * Checks the colour-adjust preview from outside: each test builds a small document in PaintCore,
 * makes a generator for it, requests previews and compares pixels of the adjusted and composited
 * images, and often of the viewer layer, with expected ones. Expected colours come from the
 * adjust-colour command, from blending by hand or from the document's own flattening. The tests
 * fall into groups for the private copy, resizing, the adjustment records, direct compositing and
 * previews through the copy. The layer stacks are shared state in PaintCore, so a generator has to
 * go before the document it previews is reset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "ColorAdjustParm.h"
#include "ImageAnalysisData.h"
#include "Layer.h"
#include "LayerStack.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "PreviewTestSupport.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

using Context = ImageAdjustPreviewGenerator::ImageAdjustContext;

// Pixels are packed with the colour already multiplied by alpha. Full green at half opacity is
// therefore rgba(0, 128, 0, 128), and rgba(0, 255, 0, 128) would not be a valid pixel here.
constexpr std::uint32_t kWhite = 0xffffffffu;
constexpr std::uint32_t kRed = rgba(255, 0, 0, 255);
constexpr std::uint32_t kHalfGreen = rgba(0, 128, 0, 128);
constexpr std::uint32_t kBlue = rgba(0, 0, 255, 255);
constexpr std::uint32_t kYellow = rgba(255, 255, 0, 255);

// The amount is a change from 1, so 0.5 asks for a brightness factor of 1.5. Contrast keeps its
// default change of 0.
Context brightness(float amount, bool composite = true)
{
    Context context;
    context.kind = Context::kBrightnessContrast;
    context.value1 = amount;
    context.composite = composite;
    return context;
}

// One pixel adjusted as the adjust-colour command adjusts a layer.
std::uint32_t adjustedPixel(std::uint32_t pixel, ColorAdjustParm& parm)
{
    // One pixel of four interleaved 8-bit channels takes exactly four bytes, so the 32-bit value
    // can be written over it in one store and read back the same way.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved));
    *reinterpret_cast<std::uint32_t*>(image->getData()) = pixel;
    // The analysis starts out null for every pixel, so nothing measured on one colour can carry
    // over into the adjustment of the next.
    qo::Reference<ImageAnalysisData> analysis;
    PaintCore.ColorAdjust(image.get(), &parm, analysis);
    return pixelOf(image.get(), 0, 0);
}

// Builds its record through the accumulate call, while the AdjustCase table sets the record's
// fields directly. The result serves as the expected colour wherever a brightness preview is
// checked pixel by pixel.
std::uint32_t brightened(std::uint32_t pixel, float amount)
{
    ColorAdjustParm parm;
    parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, amount, 0);
    return adjustedPixel(pixel, parm);
}

// ---- the private copy ------------------------------------------------------

enum class Tree { kLayers, kNormalGroupAbove, kOtherGroupAbove, kCurrentInGroup, kOtherGroupBelow };

// One document and the copy it should lead to. The scale and copy size are read only when copied
// is true, because the test returns before those checks otherwise; such rows carry 1, 0, 0 as
// filler.
struct CopyCase
{
    const char* name;
    int width, height;
    Tree tree;
    bool selection;
    bool copied;
    float scale;
    int copyWidth, copyHeight;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class PreviewCopy : public PreviewTest, public ::testing::WithParamInterface<CopyCase>
{
protected:
    // Builds the layer tree and leaves the layer to be previewed as the current one. That choice
    // matters as much as the tree, since the same group can call for a copy or not depending on
    // whether it lies above, below or around the current layer.
    void build(Tree tree)
    {
        const ilTile box(0, 0, 0, 16, 16, 1);
        switch (tree) {
        case Tree::kLayers:
            addLayer(box, kRed);
            addLayer(box, kHalfGreen);
            break;
        case Tree::kNormalGroupAbove:
        case Tree::kOtherGroupAbove: {
            void* current = addLayer(box, kRed);
            void* group = addGroup(tree == Tree::kNormalGroupAbove ? kPSDBlendNormal : kPSDBlendMultiply);
            addLayer(box, kHalfGreen, kPSDBlendNormal, 1, group);
            // The red layer is made current again after the group was added over it, so that the
            // group counts as lying above. The handle is turned into an index only now, when the
            // tree is complete.
            document()->SetCurrentLayer(document()->GetLayerIndex(current, true), false, false, true);
            break;
        }
        case Tree::kCurrentInGroup: {
            addLayer(box, kRed);
            void* group = addGroup(kPSDBlendNormal);
            addLayer(box, kHalfGreen, kPSDBlendNormal, 1, group);
            break;
        }
        case Tree::kOtherGroupBelow: {
            void* group = addGroup(kPSDBlendScreen);
            addLayer(box, kRed, kPSDBlendNormal, 1, group);
            // The group itself is made current before the next layer is added, so that the green
            // layer lands beside the group and not inside it. The assertion on its parent guards
            // this: inside the group, the case would turn into kCurrentInGroup and expect a copy.
            document()->SetCurrentLayer(document()->GetLayerIndex(group, true), false, false, true);
            addLayer(box, kHalfGreen);
            ASSERT_EQ(document()->GetCurrentLayerObject()->GetParent(), nullptr);
            break;
        }
        }
    }
};

TEST_P(PreviewCopy, IsMadeForLargeCanvasesSelectionsAndGroupsTheCompositesMiss)
{
    const CopyCase& c = GetParam();
    makeDocument(c.width, c.height);
    build(c.tree);
    if (c.selection)
        selectBox(ilTile(2, 2, 0, 8, 8, 1));
    // Counted after the document is built and before the generator exists, so that the difference
    // of one at the end is the private copy alone.
    const int stacks = PaintCore.GetLayerStackCount();

    ImageAdjustPreviewGenerator& generator = makeGenerator(200, 100);
    EXPECT_EQ(generator.copyStackIndex() != -1, c.copied);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), m_document) << "the copy is not made current";
    // Without a copy the generator has to work on the document's own stack, add no stack and never
    // hand the delegate a canvas image. The remaining checks concern the copy and would have
    // nothing to look at.
    if (!c.copied) {
        EXPECT_EQ(generator.stackIndex(), m_document);
        EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks);
        EXPECT_EQ(m_delegate.canvasImageCalls, 0);
        return;
    }
    // The copy's size is checked twice, on the image given to the delegate and on the canvas
    // bounds of the new stack, because the two must agree for the rendered copy to fit its canvas.
    EXPECT_EQ(generator.stackIndex(), generator.copyStackIndex());
    EXPECT_EQ(generator.documentStackIndex(), m_document);
    EXPECT_FLOAT_EQ(generator.copyScale(), c.scale);
    ASSERT_TRUE(m_delegate.canvasImage);
    EXPECT_EQ(m_delegate.canvasImage->getWidth(), c.copyWidth);
    EXPECT_EQ(m_delegate.canvasImage->getHeight(), c.copyHeight);
    int x = -1, y = -1, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, generator.copyStackIndex());
    EXPECT_EQ(width, c.copyWidth);
    EXPECT_EQ(height, c.copyHeight);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks + 1);
}

// The longer side is brought down to 800: 1000 x 500 gives 800 / 1000 = 0.8 and 800 x 400, while
// 300 x 1600 gives 0.5 and 150 x 800. A side of exactly 800 is still previewed directly. The
// selection and group cases use 100 x 80, so the size cannot be what causes their copy, and its
// scale stays 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewCopy,
    ::testing::Values(CopyCase{"WideCanvasScaledTo800", 1000, 500, Tree::kLayers, false, true, 0.8f, 800, 400},
                      CopyCase{"TallCanvasScaledTo800", 300, 1600, Tree::kLayers, false, true, 0.5f, 150, 800},
                      CopyCase{"Canvas800NoCopy", 800, 800, Tree::kLayers, false, false, 1, 0, 0},
                      CopyCase{"SelectionCopiesAtScale1", 100, 80, Tree::kLayers, true, true, 1, 100, 80},
                      CopyCase{"NormalGroupAboveNoCopy", 100, 80, Tree::kNormalGroupAbove, false, false, 1, 0, 0},
                      CopyCase{"OtherGroupAboveCopies", 100, 80, Tree::kOtherGroupAbove, false, true, 1, 100, 80},
                      CopyCase{"CurrentInGroupCopies", 100, 80, Tree::kCurrentInGroup, false, true, 1, 100, 80},
                      CopyCase{"OtherGroupBelowNoCopy", 100, 80, Tree::kOtherGroupBelow, false, false, 1, 0, 0}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

struct DestroyCase
{
    const char* name;
    int width, height;
};

void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class PreviewDestroy : public PreviewTest, public ::testing::WithParamInterface<DestroyCase>
{
};

// Runs with and without a copy. When there is one it is made current first, so the check after the
// destruction proves that the destructor switched back; otherwise the document would have been
// current all along.
TEST_P(PreviewDestroy, MakesTheDocumentCurrentAgainAndDeletesTheCopy)
{
    makeDocument(GetParam().width, GetParam().height);
    addLayer(ilTile(0, 0, 0, 16, 16, 1), kRed);
    const int stacks = PaintCore.GetLayerStackCount();
    ImageAdjustPreviewGenerator& generator = makeGenerator(100, 50);
    const int copy = generator.copyStackIndex();
    // The dialog shows the copy while it lasts.
    if (copy != -1)
        PaintCore.SetCurrentLayerStack(copy);

    destroyGenerator();
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), m_document);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks);
    // The slot of the deleted copy must be empty as well, which the stack count alone would not
    // show if another stack had gone in its place.
    if (copy != -1) {
        EXPECT_EQ(PaintCore.GetLayerStack(copy), nullptr);
    }
    EXPECT_EQ(document()->GetLayerCount(true), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewDestroy,
                         ::testing::Values(DestroyCase{"WithCopy", 1000, 500}, DestroyCase{"WithoutCopy", 40, 20}),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- size and analysis -----------------------------------------------------

struct ResizeCase
{
    const char* name;
    int width, height;
    bool keepsAnalysis;
    float scale;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class PreviewResize : public PreviewTest, public ::testing::WithParamInterface<ResizeCase>
{
};

// The preview is generated before the resize because the analysis comes into being with an
// adjustment; without that step there would be nothing to keep or drop.
TEST_P(PreviewResize, KeepsTheAnalysisOnlyWhileTheSizeStays)
{
    const ResizeCase& c = GetParam();
    makeDocument(40, 20);
    addLayer(ilTile(0, 0, 0, 40, 20, 1), kRed);
    ImageAdjustPreviewGenerator& generator = makeGenerator(20, 20);
    // The smaller of the two ratios wins: 20 / 40 = 0.5 across and 20 / 20 = 1 down, so the 40 x
    // 20 canvas is shown at 0.5.
    EXPECT_FLOAT_EQ(generator.previewScale(), 0.5f);
    generator.generatePreview(brightness(0.5f));
    // Kept only to compare addresses. The same address after the resize means the analysis was
    // reused and not made again; in the other cases the object may be gone, so they test for null
    // and never follow this pointer.
    const ImageAnalysisData* analysis = generator.analysis();
    ASSERT_NE(analysis, nullptr);

    generator.onResize(c.width, c.height);
    if (c.keepsAnalysis)
        EXPECT_EQ(generator.analysis(), analysis);
    else
        EXPECT_EQ(generator.analysis(), nullptr);
    EXPECT_FLOAT_EQ(generator.previewScale(), c.scale);
    // The adjusted image has its new size straight after onResize, with no new preview requested
    // in between.
    EXPECT_EQ(generator.adjustedImage()->getWidth(), std::max(1, c.width));
    EXPECT_EQ(generator.adjustedImage()->getHeight(), std::max(1, c.height));
}

// Taller keeps the scale at min(20 / 40, 40 / 20) = 0.5 and must still lose the analysis, since
// the size decides and not the scale. The sides 0 and -3 both count as 1, which gives min(1 / 40,
// 1 / 20) = 0.025.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewResize,
                         ::testing::Values(ResizeCase{"SameSize", 20, 20, true, 0.5f},
                                           ResizeCase{"Wider", 40, 20, false, 1.0f},
                                           ResizeCase{"Taller", 20, 40, false, 0.5f},
                                           ResizeCase{"EmptyCountsAsOnePixel", 0, -3, false, 0.025f}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- the adjustment each request makes -------------------------------------

struct AdjustCase
{
    const char* name;
    Context context;
    // The record the preview must equal; none for an unadjusted preview.
    bool adjusted;
    // Fills the expected record. It is null when adjusted is false, and the test calls it only
    // after checking that flag. The lambdas in the table capture nothing, which is what lets them
    // convert to this plain pointer.
    void (*fill)(ColorAdjustParm&);
};

void PrintTo(const AdjustCase& c, std::ostream* os) { *os << c.name; }

// Compositing is off, so the adjusted layer stands alone and can be compared exactly, without the
// rounding that blending would add.
Context request(int kind, float v1, float v2, float v3, bool addHueToGray = false)
{
    Context context;
    context.kind = kind;
    context.value1 = v1;
    context.value2 = v2;
    context.value3 = v3;
    context.addHueToGray = addHueToGray;
    context.composite = false;
    return context;
}

// Entry 0 of each array is zeroed and entry 1 carries the amount. The hue is passed as the record
// stores it, with its sign opposite to that of the request: a request for 30 degrees is expected
// as -30.
void hsl(ColorAdjustParm& parm, float hue, float saturation, float lightness)
{
    parm.m_adjustType = ColorAdjustParm::kHSLAllColor;
    parm.m_adjustHueType = ColorAdjustParm::kShift;
    parm.m_replaceEnabled = false;
    parm.m_hue[0] = parm.m_saturation[0] = parm.m_lightness[0] = 0;
    parm.m_hue[1] = hue;
    parm.m_saturation[1] = saturation;
    parm.m_lightness[1] = lightness;
}

// Sets the same two weights in every tonal range of the record; the other colours keep what the
// constructor gave them.
void balance(ColorAdjustParm& parm, ColorAdjustParm::ColorIndex a, float aWeight, ColorAdjustParm::ColorIndex b,
             float bWeight)
{
    parm.m_adjustType = ColorAdjustParm::kColorBalance;
    for (auto& range : parm.m_balance) {
        range[a] = aWeight;
        range[b] = bWeight;
    }
}

class PreviewAdjust : public PreviewTest, public ::testing::WithParamInterface<AdjustCase>
{
};

// The expected image is made from the generator's own unadjusted preview, on which the
// adjust-colour command is then run with the hand-filled record. Both sides thus start from
// identical pixels, and a difference can come only from the record or its application.
TEST_P(PreviewAdjust, AppliesTheRecordOfTheRequest)
{
    const AdjustCase& c = GetParam();
    makeDocument(32, 16);
    // Colours of every hue, saturation and lightness, some grey.
    qo::Reference<ilSmartImage> colours(new ilSmartImage(ilPixel(ilUChar, 4)));
    std::vector<std::uint32_t> pixels(32 * 16);
    // Every seventh pixel is grey, which the colour balance cases with and without grey tinting
    // need. The others are spread by a multiplication that wraps at 32 bits, then shifted to leave
    // 24 bits of colour under full alpha: k = 1 gives 0x9e3779b1, shifted to 0x9e3779, and so the
    // pixel 0xff9e3779.
    for (size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = k % 7 == 0 ? rgba(100, 100, 100, 255) : (0xff000000u | ((std::uint32_t(k) * 2654435761u) >> 8));
    colours->setSubTile3D(0, 0, 0, 32, 16, 1, pixels.data(), 0, 0, 0, 32, 16, 1, nullptr);
    // The layer is created empty and then given the prepared image, since addLayer fills a box
    // with a single colour.
    void* layer = addLayer(ilTile(), 0);
    document()->GetLayerFromHandle(layer)->SetImage(colours.get());
    ImageAdjustPreviewGenerator& generator = makeGenerator(32, 16);

    // The same request with only the adjustment switched off, so that everything else about the
    // two previews is equal.
    Context plain = c.context;
    plain.adjust = false;
    generator.generatePreview(plain);
    // A copy of its own is needed: the expected adjustment is written into it, and the generator's
    // image is used again for the second preview.
    qo::Reference<ilVQMemoryImg> expected = generator.adjustedImage()->Replicate();
    if (c.adjusted) {
        ColorAdjustParm parm;
        c.fill(parm);
        qo::Reference<ImageAnalysisData> analysis;
        PaintCore.ColorAdjust(expected.get(), &parm, analysis);
    }
    generator.generatePreview(c.context);

    // Two counts are kept. No pixel may differ from the expected image, and the change against the
    // source pixels shows that an adjusting request really did something. The second works because
    // preview and canvas are both 32 x 16, so pixels map one to one.
    int differing = 0, changed = 0;
    ilVQMemoryImg* shown = generator.adjustedImage();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            differing += pixelOf(shown, x, y) != pixelOf(expected.get(), x, y);
            changed += pixelOf(shown, x, y) != pixels[size_t(x + y * 32)];
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(changed != 0, c.adjusted);
    EXPECT_EQ(viewerPixel(3, 5), pixelOf(shown, 3, 5));
}

// Hue or saturation without lightness is expected with a lightness of 0.01, while a lightness that
// was given, such as -0.3, is passed on as it is. With all three at zero no adjustment is made at
// all, so the 0.01 must not appear there.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewAdjust,
    ::testing::Values(
        AdjustCase{"Brightness", request(0, 0.5f, 0, 0), true,
                   [](ColorAdjustParm& p) {
                       p.m_adjustType = ColorAdjustParm::kBrightnessContrast;
                       // Every range gets 1 + 0.5 = 1.5, the request's change added to the neutral
                       // factor 1.
                       for (float& b : p.m_brightness)
                           b = 1.5f;
                   }},
        AdjustCase{"SaturationAloneGetsLightness001", request(1, 0, 0.2f, 0), true,
                   [](ColorAdjustParm& p) { hsl(p, -0.0f, 0.2f, 0.01f); }},
        AdjustCase{"HueAlonePreviews", request(1, 30, 0, 0), true,
                   [](ColorAdjustParm& p) { hsl(p, -30, 0, 0.01f); }},
        AdjustCase{"AllZeroLeavesUnadjusted", request(1, 0, 0, 0), false, nullptr},
        AdjustCase{"HueSaturationLightness", request(1, 10, 0.1f, -0.3f), true,
                   [](ColorAdjustParm& p) { hsl(p, -10, 0.1f, -0.3f); }},
        // Red 0.3 first, then magenta 0.2 takes a fifth of every weight.
        AdjustCase{"BalanceMixesRedAndMagenta", request(2, 0.3f, -0.2f, 0), true,
                   [](ColorAdjustParm& p) {
                       // The sign picks the colour of each pair: 0.3 is red and -0.2 is magenta.
                       // Red ends at 0.3 * 0.8 = 0.24 because the colour mixed in later scales
                       // down what is already there.
                       balance(p, ColorAdjustParm::kRed, 0.3f * (1 - 0.2f), ColorAdjustParm::kMagenta, 0.2f);
                   }},
        AdjustCase{"BalanceCyanGreenBlueTintsGrey", request(2, -0.1f, 0.1f, 0.5f, true), true,
                   [](ColorAdjustParm& p) {
                       p.m_adjustType = ColorAdjustParm::kColorBalance;
                       p.m_addHueToGray = true;
                       for (auto& range : p.m_balance) {
                           // The three amounts are mixed in turn, each scaling the earlier ones by
                           // one minus itself. Cyan 0.1 becomes 0.09 after green 0.1 and 0.045
                           // after blue 0.5; green ends at 0.1 * 0.5 = 0.05, and blue, the last,
                           // stays at 0.5.
                           range[ColorAdjustParm::kCyan] = 0.1f * 0.9f * 0.5f;
                           range[ColorAdjustParm::kGreen] = 0.1f * 0.5f;
                           range[ColorAdjustParm::kBlue] = 0.5f;
                       }
                   }},
        AdjustCase{"BalanceAllZeroLeavesUnadjusted", request(2, 0, 0, 0), false, nullptr}),
    [](const ::testing::TestParamInfo<AdjustCase>& info) { return std::string(info.param.name); });

// The brightness amount is set on purpose, so that only the adjust flag can keep the red as it
// was. No composite was requested from this generator, so its composite image must be null.
TEST_F(PreviewTest, AnAdjustmentNotAskedForLeavesThePreviewUnadjusted)
{
    makeDocument(8, 8);
    addLayer(ilTile(0, 0, 0, 8, 8, 1), kRed);
    ImageAdjustPreviewGenerator& generator = makeGenerator(8, 8);
    Context context = brightness(0.8f, false);
    context.adjust = false;
    generator.generatePreview(context);
    EXPECT_EQ(pixelOf(generator.adjustedImage(), 4, 4), kRed);
    EXPECT_EQ(generator.compositeImage(), nullptr);
}

// ---- the composited preview ------------------------------------------------

struct PointCase
{
    const char* name;
    int x, y; // on the canvas
    std::uint32_t expected;
};

// A canvas of 40 x 20 over white: red left half below, the current layer
// half-transparent green over the bottom half, and blue at half opacity over
// the right quarter above it.
class PreviewComposite : public PreviewTest
{
protected:
    void SetUp() override
    {
        makeDocument(40, 20);
        addLayer(ilTile(0, 0, 0, 20, 20, 1), kRed);
        m_current = addLayer(ilTile(0, 0, 0, 40, 10, 1), kHalfGreen);
        m_above = addLayer(ilTile(30, 0, 0, 10, 20, 1), kBlue, kPSDBlendNormal, 0.5f);
        // Adding layers ended with the blue one, so the middle layer is chosen explicitly to have
        // something both below and above the previewed layer.
        document()->SetCurrentLayer(document()->GetLayerIndex(m_current, true), false, false, true);
    }

    // The cases at the centres of the fixture's regions.
    static std::vector<PointCase> regions()
    {
        // The current layer appears here in its adjusted colour, the others unadjusted. Blue at
        // layer opacity 0.5 is written as the multiplied pixel rgba(0, 0, 128, 128). The points
        // lie well inside their regions, so scaling to half size does not mix in a neighbouring
        // colour.
        const std::uint32_t green = brightened(kHalfGreen, 0.5f);
        const std::uint32_t blue = rgba(0, 0, 128, 128);
        return {{"BelowOnly", 5, 15, kRed},
                {"CurrentOverBelow", 5, 5, over(green, kRed)},
                {"CurrentOverWhite", 25, 5, over(green, kWhite)},
                {"AboveOverCurrent", 35, 5, over(blue, over(green, kWhite))},
                {"AboveOverWhite", 35, 15, over(blue, kWhite)},
                {"WhiteOnly", 25, 15, kWhite}};
    }

    void* m_current = nullptr;
    void* m_above = nullptr;
};

TEST_F(PreviewComposite, IsBelowTheAdjustedLayerAndAboveOverWhite)
{
    struct Size
    {
        const char* name;
        int width, height;
        float scale;
        int left, bottom;
    };
    // The offsets are half of the space left over. The 40 x 20 canvas at scale 1 in 40 x 40 leaves
    // 20 rows, so it starts at y = 10; at 0.5 in 20 x 40 it is 10 high and starts at 15; at 0.5 in
    // 40 x 10 it is 20 wide and starts at x = 10.
    for (const Size& size : {Size{"Scale1", 40, 40, 1, 0, 10}, Size{"HalfScaleCentred", 20, 40, 0.5f, 0, 15},
                             Size{"HalfScaleCentredAcross", 40, 10, 0.5f, 10, 0}}) {
        ImageAdjustPreviewGenerator& generator = makeGenerator(size.width, size.height);
        ASSERT_EQ(generator.copyStackIndex(), -1);
        EXPECT_FLOAT_EQ(generator.previewScale(), size.scale) << size.name;
        generator.generatePreview(brightness(0.5f));
        ilVQMemoryImg* composite = generator.compositeImage();
        ASSERT_NE(composite, nullptr);
        for (const PointCase& c : regions()) {
            // Maps a canvas point into the preview. With the size 40 x 10, the point (35, 15)
            // becomes x = 10 + int(17.5) = 27 and y = 0 + int(7.5) = 7.
            const int x = size.left + int(float(c.x) * size.scale), y = size.bottom + int(float(c.y) * size.scale);
            const std::uint32_t shown = pixelOf(composite, x, y);
            // A tolerance of 3 per comparison leaves room for rounding in the scaling and in up to
            // three blends, which the generator and over() need not round alike.
            EXPECT_TRUE(nearPixel(shown, c.expected, 3))
                << size.name << " " << c.name << ": " << hexPixel(shown) << " for " << hexPixel(c.expected);
            EXPECT_EQ(viewerPixel(x, y), shown) << size.name << " " << c.name;
        }
    }
    // The document's own layer is untouched.
    EXPECT_EQ(pixelOf(document()->GetLayerFromHandle(m_current)->GetImage(), 5, 5), kHalfGreen);
}

TEST_F(PreviewComposite, BlendsTheLayersAboveOneByOneWhenOneIsNotNormal)
{
    // Each case against the document's own flattening with the layer adjusted.
    struct ModeCase
    {
        const char* name;
        PSDBlendMode current, above;
        bool aboveHidden;
    };
    // The modes other than Normal above the current layer are what rules out a single composite of
    // the layers above. In the hidden case the Difference layer must leave no trace, as it does in
    // the flattened document.
    for (const ModeCase& c : {ModeCase{"MultiplyAbove", kPSDBlendNormal, kPSDBlendMultiply, false},
                              ModeCase{"ScreenAboveMultiplyCurrent", kPSDBlendMultiply, kPSDBlendScreen, false},
                              ModeCase{"DifferenceAboveHidden", kPSDBlendNormal, kPSDBlendDifference, true}}) {
        // Each case needs a fresh document, because the previous one had its layer adjusted in
        // place. The generator goes first, since its destructor still works on PaintCore's stacks,
        // and SetUp then renews both layer handles.
        destroyGenerator();
        PaintCore.ResetForTests();
        SetUp();
        Layer* current = document()->GetLayerFromHandle(m_current);
        Layer* above = document()->GetLayerFromHandle(m_above);
        current->SetLayerBlendMode(c.current);
        above->SetLayerBlendMode(c.above);
        above->SetActive(!c.aboveHidden, kLayerActiveUser);
        ImageAdjustPreviewGenerator& generator = makeGenerator(40, 20);
        generator.generatePreview(brightness(0.5f));

        ColorAdjustParm parm;
        parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, 0.5f, 0);
        qo::Reference<ImageAnalysisData> analysis;
        // Adjusts the document's real layer, so it has to come after the preview; the other way
        // round the generator would start from a layer already brightened and brighten it twice.
        ASSERT_TRUE(PaintCore.ColorAdjust(m_current, m_document, &parm, analysis));
        qo::Reference<ilSmartImage> flat = document()->CompositeAll(0xffffffffu);
        int differing = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x)
                differing += !nearPixel(pixelOf(generator.compositeImage(), x, y), pixelOf(flat.get(), x, y), 3);
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// The generator was made while the green layer was current and is told of the change through
// updateCurrentLayer. The blue layer then has to be drawn once, as the current layer with its
// opacity of 0.5, and the green one has to move into what lies below.
TEST_F(PreviewComposite, ShowsTheNewCurrentLayerAfterAnUpdate)
{
    ImageAdjustPreviewGenerator& generator = makeGenerator(40, 20);
    document()->SetCurrentLayer(document()->GetLayerIndex(m_above, true), false, false, true);
    generator.updateCurrentLayer();
    // A hue, saturation and lightness request with all amounts zero adjusts nothing, so the
    // composite can be held against the plain flattened document. Only the positions from
    // regions() are used here, not their colours.
    Context context;
    context.kind = Context::kHueSaturationLightness;
    generator.generatePreview(context);
    qo::Reference<ilSmartImage> flat = document()->CompositeAll(0xffffffffu);
    for (const PointCase& c : regions())
        EXPECT_TRUE(nearPixel(pixelOf(generator.compositeImage(), c.x, c.y), pixelOf(flat.get(), c.x, c.y), 2))
            << c.name;
}

TEST_F(PreviewTest, DrawsTheFlipbookBackgroundUnderAndTheForegroundOver)
{
    makeDocument(40, 20);
    // A flipbook frame shows no background colour of its own.
    document()->SetBackgroundColorOn(false, false);
    addLayer(ilTile(0, 0, 0, 20, 20, 1), kRed);
    addLayer(ilTile(0, 0, 0, 40, 10, 1), kHalfGreen);
    const std::uint32_t shade = rgba(0, 0, 0, 128);
    // The foreground image comes first and the background second: the half-transparent shade
    // covers a corner of 10 x 5, the yellow the whole canvas.
    ImageAdjustPreviewGenerator& generator = makeGenerator(
        40, 40, boxImage(ilTile(0, 0, 0, 10, 5, 1), shade), boxImage(ilTile(0, 0, 0, 40, 20, 1), kYellow));
    Context context;
    context.kind = Context::kHueSaturationLightness;
    generator.generatePreview(context);

    const PointCase cases[] = {{"BackgroundAlone", 25, 15, kYellow},
                               {"BelowOverBackground", 5, 15, kRed},
                               {"CurrentOverBackground", 25, 5, over(kHalfGreen, kYellow)},
                               {"ForegroundOverAll", 5, 2, over(shade, over(kHalfGreen, kRed))}};
    for (const PointCase& c : cases) {
        // The canvas is 20 high in a preview of 40, so its row 0 lies at preview row 10.
        const std::uint32_t shown = pixelOf(generator.compositeImage(), c.x, c.y + 10);
        EXPECT_TRUE(nearPixel(shown, c.expected, 3)) << c.name << ": " << hexPixel(shown) << " for "
                                                     << hexPixel(c.expected);
    }
    // Outside the canvas the white stays.
    EXPECT_EQ(pixelOf(generator.compositeImage(), 20, 5), kWhite);
}

// ---- previews through the private copy -------------------------------------

TEST_F(PreviewTest, ScalesTheFlipbookImagesWithTheCopy)
{
    makeDocument(1000, 500);
    document()->SetBackgroundColorOn(false, false);
    addLayer(ilTile(0, 0, 0, 500, 500, 1), kRed);
    const std::uint32_t shade = rgba(0, 0, 0, 128);
    // The copy's canvas of 800 x 400 goes into 400 x 200: the document's
    // images are drawn at 0.8 x 0.5.
    ImageAdjustPreviewGenerator& generator = makeGenerator(
        400, 200, boxImage(ilTile(0, 0, 0, 100, 50, 1), shade), boxImage(ilTile(0, 0, 0, 1000, 500, 1), kYellow));
    ASSERT_FLOAT_EQ(generator.copyScale(), 0.8f);
    Context context;
    context.kind = Context::kHueSaturationLightness;
    generator.generatePreview(context);

    // Points are in preview pixels, at 0.8 * 0.5 = 0.4 of the document. The red layer ends at 500
    // * 0.4 = 200, and the shade covers 40 x 20, so x = 20 is under it and x = 45 just past it.
    // Had the copy's scale been left out, the shade would reach to 50 and cover the last point.
    const PointCase cases[] = {{"BackgroundAlone", 300, 100, kYellow},
                               {"LayerOverBackground", 100, 100, kRed},
                               {"ForegroundOverLayer", 20, 10, over(shade, kRed)},
                               {"ForegroundEnds", 45, 10, kRed}};
    for (const PointCase& c : cases) {
        const std::uint32_t shown = pixelOf(generator.compositeImage(), c.x, c.y);
        EXPECT_TRUE(nearPixel(shown, c.expected, 3)) << c.name << ": " << hexPixel(shown) << " for "
                                                     << hexPixel(c.expected);
    }
}


// A grey canvas of 40 x 20 with a green current layer from x = 8 on and the
// left half selected.
class PreviewSelection : public PreviewTest
{
protected:
    void SetUp() override
    {
        makeDocument(40, 20);
        addLayer(ilTile(0, 0, 0, 40, 20, 1), rgba(128, 128, 128, 255));
        // The layer starts at x = 8 and not at the canvas edge, so a preview that lost the layer's
        // offset would show up at x = 4, where only the grey may be seen.
        m_current = addLayer(ilTile(8, 0, 0, 32, 20, 1), m_green);
        selectBox(ilTile(0, 0, 0, 20, 20, 1));
    }

    void* m_current = nullptr;
    const std::uint32_t m_green = rgba(0, 200, 0, 255);
};

// Preview row 15 is canvas row 5, as the 20 rows are centred in 40. At x = 12 the point is in both
// layer and selection, at 30 in the layer only, and at 4 in the selection only, where the layer
// alone shows transparent and the composite shows grey.
TEST_F(PreviewSelection, AdjustsOnlyInsideTheSelection)
{
    const std::uint32_t adjusted = brightened(m_green, 0.5f);
    for (const bool composite : {true, false}) {
        ImageAdjustPreviewGenerator& generator = makeGenerator(40, 40);
        ASSERT_NE(generator.copyStackIndex(), -1);
        generator.generatePreview(brightness(0.5f, composite));
        ilVQMemoryImg* shown = composite ? generator.compositeImage() : generator.adjustedImage();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(nearPixel(pixelOf(shown, 12, 15), adjusted, 1))
            << composite << " " << hexPixel(pixelOf(shown, 12, 15));
        EXPECT_EQ(pixelOf(shown, 30, 15), m_green) << composite;
        EXPECT_EQ(pixelOf(shown, 4, 15), composite ? rgba(128, 128, 128, 255) : 0u) << composite;
        EXPECT_EQ(viewerPixel(12, 15), pixelOf(shown, 12, 15));
        // The canvas lies centred in the preview.
        EXPECT_EQ(pixelOf(shown, 30, 5), composite ? kWhite : 0u) << composite;
    }
    // The adjustment through the selection was written into the private copy; the document's layer
    // must still hold the old green.
    EXPECT_EQ(pixelOf(document()->GetLayerFromHandle(m_current)->GetImage(), 12, 5), m_green);
}

TEST_F(PreviewSelection, TakesTheLastAdjustedLayerAsTheBaseAfterAnUpdate)
{
    for (const bool composite : {true, false}) {
        ImageAdjustPreviewGenerator& generator = makeGenerator(40, 20);
        generator.generatePreview(brightness(0.5f, composite));
        // From here on the brightened layer is the base. The next preview asks for no adjustment,
        // so it shows that base directly: brightened once inside the selection, and the old green
        // outside it.
        generator.updateCurrentLayer();
        Context plain = brightness(0.5f, composite);
        plain.adjust = false;
        generator.generatePreview(plain);
        ilVQMemoryImg* shown = composite ? generator.compositeImage() : generator.adjustedImage();
        // Each pass through the selection may round by one.
        EXPECT_TRUE(nearPixel(pixelOf(shown, 12, 5), brightened(m_green, 0.5f), 2))
            << composite << " " << hexPixel(pixelOf(shown, 12, 5)) << " for " << hexPixel(brightened(m_green, 0.5f));
        EXPECT_EQ(pixelOf(shown, 30, 5), m_green) << composite;
        EXPECT_EQ(pixelOf(shown, 4, 5), composite ? rgba(128, 128, 128, 255) : 0u) << composite;
    }
}

TEST_F(PreviewTest, ShowsALayerOfALargeCanvasAtItsPlace)
{
    makeDocument(1000, 500);
    addLayer(ilTile(600, 100, 0, 100, 100, 1), kBlue);
    // The copy is 800 x 400; its layer lies at 480 .. 560 by 80 .. 160, and
    // at half of that in a preview of 400 x 200.
    struct PlaceCase
    {
        const char* name;
        int x, y;
        std::uint32_t alone, composited;
    };
    // The layer fills 240 .. 280 by 40 .. 80 in the preview, since 600 * 0.8 * 0.5 = 240. One
    // point is at its centre and two are outside, to the left and above, which would catch a layer
    // drawn at the preview's origin or stretched over it.
    const PlaceCase cases[] = {{"Layer", 260, 60, kBlue, kBlue},
                               {"LeftOfIt", 200, 60, 0, kWhite},
                               {"AboveIt", 260, 100, 0, kWhite}};
    for (const bool composite : {false, true}) {
        ImageAdjustPreviewGenerator& generator = makeGenerator(400, 200);
        ASSERT_FLOAT_EQ(generator.copyScale(), 0.8f);
        EXPECT_FLOAT_EQ(generator.previewScale(), 0.5f);
        Context context = brightness(0, composite);
        context.adjust = false;
        generator.generatePreview(context);
        ilVQMemoryImg* shown = composite ? generator.compositeImage() : generator.adjustedImage();
        ASSERT_NE(shown, nullptr);
        for (const PlaceCase& c : cases) {
            // Outside the layer the preview is transparent when the layer is shown alone, and
            // white when composited.
            const std::uint32_t expected = composite ? c.composited : c.alone;
            EXPECT_TRUE(nearPixel(pixelOf(shown, c.x, c.y), expected, 2))
                << c.name << (composite ? " composited: " : " alone: ") << hexPixel(pixelOf(shown, c.x, c.y));
        }
    }
}

} // namespace
