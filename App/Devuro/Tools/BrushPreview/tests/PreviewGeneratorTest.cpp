// The brush editor's previews: the stamps a sample stroke and a single stamp
// lay (seen through a renderer that records them), the backgrounds the brush
// and colour choose, and the pictures the real engine paints, the flood-fill
// brush's among them, which stays out of the document.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "FakeHost.h"
#include "FakeUndoCallback.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "StampRenderer.h"
#include "StrokeParameters.h"
#include "StrokeRenderer.h"
#include "TestFactory.h"
#include "TpBrush.h"
#include "TpBrushManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPreviewGenerator.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// The id that use() registers and makes current. The test that needs no current brush points the
// queue head at 999 instead, which nothing registers.
constexpr unsigned kBrushId = 7;
constexpr float kPi = 3.14159265358979323846f;
// Alpha is the top byte, so opaque black is 0xff000000 while a cleared pixel is 0. The background
// test depends on telling the two apart.
constexpr uint32_t kBlack = 0xff000000u, kWhite = 0xffffffffu;

// Keeps the stamps instead of drawing them.
class RecordingRenderer : public npc::StrokeRenderer
{
public:
    using npc::StrokeRenderer::StrokeRenderer;
    std::vector<npc::DrawStampParams> m_points; // along strokes
    std::vector<npc::DrawStampParams> m_stamps; // single stamps

protected:
    // Reports success but paints nothing, so after a preview the work image still holds just the
    // background the generator prepared.
    bool doAddStrokePoint(const npc::DrawStampParams& p) override
    {
        m_points.push_back(p);
        return true;
    }
    bool doDrawIndividualStamp(const npc::DrawStampParams& p) override
    {
        m_stamps.push_back(p);
        return true;
    }
};

BrushPreset* preset(int media, float r0, float r1,
                    StrokeParameters::EStampBlendStyle style = StrokeParameters::eStampBlendNormal)
{
    // The 0.5 and 1.0 after the radii are the flow at no pressure and at full pressure. The wave
    // test's expected flow of 0.5 + 0.5 * p comes from them, so changing either breaks it.
    return new BrushPreset(1.0f, 0, 0, false, BrushPreset::kRotationOff, BrushProfile::eHardSolid, r0, r1, 0.5f,
                           1.0f, 1.0f, 0, BrushPreset::MediaType(media), style, 1.0f, npc::eBlendNormal, false);
}

qo::Reference<ilZUZImage> outputImage(int width, int height)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    image->SetBounds_(ilTile(0, 0, 0, width, height, 1), 0);
    // Opaque grey is neither clear, black nor white, so an output the generator never touched can
    // be told from each background it may lay.
    const uint32_t grey = 0xff808080u;
    image->fillTile3D(0, 0, 0, width, height, 1, &grey, nullptr, nullptr);
    // The reference count lives in the object, so the new reference shares it with the local one
    // and the image outlives this function.
    return qo::Reference<ilZUZImage>(image.get());
}

// The pixels of the image's box from the origin, row by row, as packed words
// (red lowest); the whole image without a box.
std::vector<uint32_t> pixels(ilImage* image, int width = 0, int height = 0)
{
    // Only the width decides whether a box was given; a height passed with a width of 0 is
    // ignored.
    const ilSize size = width > 0 ? ilSize(width, height, 1, 4) : image->getSize();
    ilVQMemoryImg flat(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved);
    // Zeroed first, so any pixel the copy leaves unwritten reads as 0 instead of leftover memory,
    // and comparisons stay repeatable.
    std::memset(flat.getData(), 0, size_t(size.x) * size_t(size.y) * 4);
    flat.copyTile3D(0, 0, 0, size.x, size.y, 1, image, 0, 0, 0, nullptr, 1);
    std::vector<uint32_t> words(size_t(size.x) * size_t(size.y));
    std::memcpy(words.data(), flat.getData(), words.size() * 4);
    return words;
}

// True for an empty list as well, so a caller has to be sure it really read some pixels.
bool allOf(const std::vector<uint32_t>& words, uint32_t value)
{
    for (uint32_t w : words)
        if (w != value)
            return false;
    return true;
}

class PreviewGenerator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 64 by 64 document with one layer, made the current stack. The flood-fill test paints
        // on that layer and later checks that it is unchanged.
        m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 64));
        PaintCore.SetCurrentLayerStack(m_stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false,
                                     false, nullptr, true);
        TpBrush::resetForTests();
        TpBrushManager::theOne().resetForTests();
        // Opaque red is the colour unless a test sets another; a test that does so must do it
        // before generating, since the colour helps choose the background.
        m_view.setLastColor(PaintColor(1, 0, 0, 1));
    }
    void TearDown() override
    {
        // The brush, its manager and PaintCore outlive the fixture, so a preset or layer stack
        // left here would leak into the next test.
        TpBrush::resetForTests();
        TpBrushManager::theOne().resetForTests();
        PaintCore.ResetForTests();
    }

    // The brush becomes the current one.
    void use(BrushPreset* brush)
    {
        TpBrushManager::theOne().setPresetForTests(kBrushId, brush);
        TpBrush::m_QueueHead = kBrushId;
    }
    // A generator over a fresh output whose renderer records.
    qo::Reference<TpPreviewGenerator> recording(int width, int height)
    {
        newOutput(width, height);
        // The maker captures the fixture and stores each renderer it makes, so m_recorder is the
        // newest one. When a new output size makes the generator build another renderer, the
        // stamps recorded by the earlier one are no longer reachable here. The fixture must
        // outlive the generator.
        return qo::Reference<TpPreviewGenerator>(new TpPreviewGenerator(
            m_output, [this](qo::Reference<ilImage> work, qo::Reference<ilImage> low) {
                m_recorder = std::make_shared<RecordingRenderer>(work, low);
                return m_recorder;
            }));
    }
    // No maker is passed, so the generator uses its default renderer and really paints; m_recorder
    // stays empty and must not be read.
    qo::Reference<TpPreviewGenerator> engine(int width, int height)
    {
        newOutput(width, height);
        return qo::Reference<TpPreviewGenerator>(new TpPreviewGenerator(m_output));
    }

    // Replaces the output and the size that output() and outputAt() index with, so the three must
    // change together. A generator that already exists keeps its old image until setOutputImage()
    // is called.
    void newOutput(int width, int height)
    {
        m_output = outputImage(width, height);
        m_width = width;
        m_height = height;
    }
    std::vector<uint32_t> output() const { return pixels(m_output.get(), m_width, m_height); }
    // Copies the whole picture on each call, which is fine for a few probes but slow in a loop. x
    // and y must lie inside the output, as nothing checks them.
    uint32_t outputAt(int x, int y) const { return output()[size_t(y) * size_t(m_width) + size_t(x)]; }

    TestFactory m_factory;
    FakeHost m_host;
    FakeUndoCallback m_undo;
    TpHeadlessRazereVivaController m_view{64, 64};
    int m_stack = -1;
    qo::Reference<ilZUZImage> m_output;
    int m_width = 0, m_height = 0;
    std::shared_ptr<RecordingRenderer> m_recorder;
};

TEST_F(PreviewGenerator, TheSampleStrokeIsOneWaveWhoseRadiusSwellsWithThePressure)
{
    const int W = 120, H = 70;
    const struct
    {
        const char* name;
        int media;
        float r0, r1;
        // In the second case the larger radius, 80, is brought to 40, a factor of 0.5, and the
        // same factor takes 20 to 10. Clamping each end separately would give 20 and 40 and lose
        // the taper.
        float atStart, atMiddle; // the radius at no pressure and at full
    } cases[] = {
        {"within the limit", BrushPreset::Pen, 4, 12, 4, 12},
        {"a large brush shrinks to 40, keeping its taper", BrushPreset::Pen, 20, 80, 10, 40},
        {"a radius of nothing is a tenth of a pixel", BrushPreset::Pen, 0, 0, 0.1f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use(preset(c.media, c.r0, c.r1));
        const qo::Reference<TpPreviewGenerator> generator = recording(W, H);
        generator->generatePreview();
        const std::vector<npc::DrawStampParams>& points = m_recorder->m_points;
        // One stamp for each pixel column, so an index into points is also an x position.
        ASSERT_EQ(points.size(), size_t(W));
        EXPECT_FLOAT_EQ(points[0].x, 0);
        EXPECT_FLOAT_EQ(points[0].y, H / 2.0f);
        EXPECT_NEAR(points[0].radius, c.atStart, 1e-5);
        EXPECT_FLOAT_EQ(points[W / 2].x, W / 2.0f);
        EXPECT_NEAR(points[W / 2].radius, c.atMiddle, 1e-5) << "full pressure at the middle";
        EXPECT_NEAR(points[W / 2].y, H / 2.0f, 1e-4);
        // y grows downwards, so the crest has the smaller value: 35 - 16 = 19 at x = 30, and the
        // trough is 51 at x = 90.
        EXPECT_NEAR(points[W / 4].y, H / 2.0f - 16, 1e-4) << "the crest of the wave";
        EXPECT_NEAR(points[3 * W / 4].y, H / 2.0f + 16, 1e-4) << "its trough";
        // Pressure follows half a sine over the width, zero at the left edge and 1 in the middle,
        // so a quarter of the way along it is sin(45 degrees), about 0.707. For radii 4 to 12 that
        // gives 4 + 8 * 0.707, about 9.66.
        const float p = std::sin(kPi / 4);
        EXPECT_NEAR(points[W / 4].radius, c.atStart + (c.atMiddle - c.atStart) * p, 1e-4);
        EXPECT_NEAR(points[W / 4].flow, 0.5f + 0.5f * p, 1e-5);
        EXPECT_FLOAT_EQ(points[W / 4].squish, 1);
        EXPECT_TRUE(m_recorder->m_stamps.empty());
    }
}

TEST_F(PreviewGenerator, ASmearBrushCirclesTheMiddleTwiceAtItsLimitedRadius)
{
    use(preset(BrushPreset::Smear, 30, 80));
    const qo::Reference<TpPreviewGenerator> generator = recording(100, 80);
    generator->generatePreview();
    const std::vector<npc::DrawStampParams>& points = m_recorder->m_points;
    // Two rounds of 360 points each, whatever the output's size in pixels.
    ASSERT_EQ(points.size(), 720u);
    for (const npc::DrawStampParams& p : points) {
        // The preset runs from 30 to 80, but each stamp gets the smear limit of 35, with no taper
        // along the circle.
        EXPECT_FLOAT_EQ(p.radius, 35);
        EXPECT_NEAR(std::hypot(p.x - 50, p.y - 40), 20, 1e-4);
    }
    EXPECT_FLOAT_EQ(points[0].x, points[360].x) << "the second round retraces the first";
}

TEST_F(PreviewGenerator, TheSharpenPreviewLaysItsStampsFiftyFivePixelsIn)
{
    const struct
    {
        int width;
        size_t points;
    } cases[] = {{100, 0}, {106, 1}, {110, 5}};
    // The expected counts fit the width less 105, never below zero: 106 gives one stamp, 110 gives
    // five, and 100 is too narrow for any.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        use(preset(BrushPreset::Sharpen, 5, 10));
        const qo::Reference<TpPreviewGenerator> generator = recording(c.width, 41);
        generator->generatePreview();
        ASSERT_EQ(m_recorder->m_points.size(), c.points);
        if (c.points) {
            const npc::DrawStampParams& p = m_recorder->m_points[0];
            EXPECT_FLOAT_EQ(p.x, 55);
            EXPECT_FLOAT_EQ(p.y, 20) << "half the height, whole pixels";
            // Radius 60 and flow 0.3 belong to the sharpen preview itself; the preset's radii of 5
            // to 10 and flow of 0.5 to 1 play no part.
            EXPECT_FLOAT_EQ(p.radius, 60);
            EXPECT_FLOAT_EQ(p.flow, 0.3f);
        }
    }
}

TEST_F(PreviewGenerator, TheStampPreviewDrawsOneStampFillingTheSmallerSide)
{
    use(preset(BrushPreset::Pen, 3, 9));
    const qo::Reference<TpPreviewGenerator> generator = recording(64, 48);
    generator->generateStampPreview();
    ASSERT_EQ(m_recorder->m_stamps.size(), 1u);
    EXPECT_TRUE(m_recorder->m_points.empty());
    const npc::DrawStampParams& stamp = m_recorder->m_stamps[0];
    // Both coordinates come from the smaller side, 48 / 2 - 1 = 23, so on this wide output the
    // stamp sits in the left square and not at the horizontal middle, 32.
    EXPECT_FLOAT_EQ(stamp.x, 23);
    EXPECT_FLOAT_EQ(stamp.y, 23);
    EXPECT_NEAR(stamp.radius, 17.037f, 1e-3);
    EXPECT_FLOAT_EQ(stamp.flow, 1);
    const BrushParameters& brush = m_recorder->getStampRenderer()->getParameters();
    // Both ends of the brush's radius become 23 in place of the preset's 3 and 9, so pressure
    // cannot change the size of the stamp.
    EXPECT_FLOAT_EQ(brush.minRadius, 23);
    EXPECT_FLOAT_EQ(brush.maxRadius, 23);
}

TEST_F(PreviewGenerator, TheBackgroundFollowsTheBrushAndTheColour)
{
    using S = StrokeParameters;
    const PaintColor red(1, 0, 0, 1), white(1, 1, 1, 1), erasing(0, 0, 0, 0);
    // What the work image holds once the background is set up. The recording renderer adds no
    // paint, so the generator alone decides it.
    enum Work { kWorkClear, kWorkBlack, kWorkChecker };
    const struct
    {
        const char* name;
        int media;
        S::EStampBlendStyle style;
        PaintColor colour;
        bool stamp;
        Work work;
        // Read only for kWorkClear, where the colour beneath shows through. The black and checker
        // cases have opaque work that covers it, so their 0 is just a filler.
        uint32_t output; // where the work is clear
    } cases[] = {
        {"a pen in red", BrushPreset::Pen, S::eStampBlendNormal, red, false, kWorkClear, kWhite},
        {"a pen while erasing paints on black", BrushPreset::Pen, S::eStampBlendNormal, erasing, false, kWorkBlack, 0},
        {"an eraser preset erases black", BrushPreset::Pen, S::eStampBlendEraser, red, false, kWorkBlack, 0},
        {"a glow brush in white glows on black", BrushPreset::Pen, S::eStampBlendGlowBrush, white, false, kWorkClear,
         kBlack},
        {"a glow brush in red", BrushPreset::Pen, S::eStampBlendGlowBrush, red, false, kWorkClear, kWhite},
        {"a blur stroke blurs a checker", BrushPreset::Blur, S::eStampBlendNormal, red, false, kWorkChecker, 0},
        {"a smudge stamp shows on black", BrushPreset::Pen, S::eStampBlendSmudge, red, true, kWorkClear, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use(preset(c.media, 3, 6, c.style));
        // The colour matters as much as the preset: the same glow brush gets black under white
        // paint but white under red, and an all-zero colour counts as erasing.
        m_view.setLastColor(c.colour);
        const qo::Reference<TpPreviewGenerator> generator = recording(80, 60);
        if (c.stamp)
            generator->generateStampPreview();
        else
            generator->generatePreview();
        const std::vector<uint32_t> work = pixels(generator->workImage().get(), 80, 60);
        const std::vector<uint32_t> shown = output();
        switch (c.work) {
        case kWorkClear:
            EXPECT_TRUE(allOf(work, 0));
            EXPECT_TRUE(allOf(shown, c.output));
            break;
        case kWorkBlack:
            EXPECT_TRUE(allOf(work, kBlack));
            EXPECT_TRUE(allOf(shown, kBlack));
            break;
        case kWorkChecker:
            // The checker repeats every 40 pixels, so (45, 45) must match (5, 5) and (65, 45) must
            // match (25, 5). The last two probes therefore test the tiling, the first four the
            // squares.
            for (const auto& [x, y, want] : {std::tuple{5, 5, kBlack}, std::tuple{25, 5, kWhite}, std::tuple{5, 25, kWhite},
                                             std::tuple{25, 25, kBlack}, std::tuple{45, 45, kBlack},
                                             std::tuple{65, 45, kWhite}}) {
                EXPECT_EQ(work[size_t(y) * 80 + size_t(x)], want) << x << ", " << y;
                EXPECT_EQ(shown[size_t(y) * 80 + size_t(x)], want) << x << ", " << y;
            }
            break;
        }
    }
}

TEST_F(PreviewGenerator, WithoutACurrentBrushTheOutputIsLeftAlone)
{
    const qo::Reference<TpPreviewGenerator> generator = recording(40, 30);
    // SetUp emptied the manager and nothing registers 999, so the lookup of the current brush
    // finds none. That must stop both previews before they write to the output.
    TpBrush::m_QueueHead = 999;
    generator->generatePreview();
    generator->generateStampPreview();
    EXPECT_TRUE(allOf(output(), 0xff808080u)) << "the output is left as it was";
    EXPECT_TRUE(m_recorder->m_points.empty());
}

TEST_F(PreviewGenerator, ANewOutputSizeRebuildsTheTables)
{
    use(preset(BrushPreset::Pen, 3, 6));
    const qo::Reference<TpPreviewGenerator> generator = recording(40, 30);
    // Runs before setOutputImage() so that m_output is already the new image. A table still built
    // for the old width would give 40 stamps instead of 90.
    newOutput(90, 50);
    generator->setOutputImage(m_output);
    generator->generatePreview();
    EXPECT_EQ(m_recorder->m_points.size(), 90u);
    EXPECT_EQ(generator->workImage()->getSize().x, 90);
    EXPECT_EQ(generator->workImage()->getSize().y, 50);
}

TEST_F(PreviewGenerator, TheEnginePaintsTheSamePictureEveryTime)
{
    const struct
    {
        const char* name;
        int media;
        StrokeParameters::EStampBlendStyle style;
    } cases[] = {
        {"pencil", BrushPreset::Pencil, StrokeParameters::eStampBlendNormal},
        {"marker", BrushPreset::Marker, StrokeParameters::eStampBlendMarker},
        {"smear", BrushPreset::Smear, StrokeParameters::eStampBlendNormal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        use(preset(c.media, 2, 8, c.style));
        const qo::Reference<TpPreviewGenerator> generator = engine(96, 64);
        generator->generatePreview();
        const std::vector<uint32_t> first = output();
        EXPECT_FALSE(allOf(first, kWhite)) << "something was painted";
        // The same generator runs again over its used work image, so paint left from the first run
        // would build up and change the picture.
        generator->generatePreview();
        EXPECT_EQ(output(), first);
    }
}

TEST_F(PreviewGenerator, WhileErasingTheStrokeShowsWhiteThroughBlack)
{
    use(preset(BrushPreset::Pen, 4, 8));
    // An all-zero colour means erasing: the work image starts black, the stroke removes some of
    // it, and the white beneath shows in the gap.
    m_view.setLastColor(PaintColor(0, 0, 0, 0));
    const qo::Reference<TpPreviewGenerator> generator = engine(96, 64);
    generator->generatePreview();
    // The wave crosses half the height here at full pressure, so a stamp of radius 8 covers the
    // point.
    EXPECT_EQ(outputAt(48, 32), kWhite) << "the middle of the stroke";
    EXPECT_EQ(outputAt(90, 2), kBlack) << "away from it";
}

TEST_F(PreviewGenerator, TheFloodFillPreviewFillsItsOwnFrameAndLeavesTheDocumentAlone)
{
    // Something on the user's layer to keep.
    const uint32_t green = 0xff00ff00u;
    PaintCore.GetCurrentLayerImage(m_stack)->fillTile3D(8, 8, 0, 20, 10, 1, &green, nullptr, nullptr);
    const std::vector<uint32_t> layerBefore = pixels(PaintCore.GetCurrentLayerImage(m_stack), 64, 64);
    const std::vector<unsigned> undoBefore = m_undo.ids();
    // Without this check the later comparison could pass on an empty layer and prove nothing.
    ASSERT_FALSE(allOf(layerBefore, 0)) << "the user's stroke is there";

    m_view.setLastColor(PaintColor(0, 0, 1, 1));
    use(preset(10, 3, 6));
    const qo::Reference<TpPreviewGenerator> generator = engine(100, 80);
    generator->generatePreview();

    // The real engine ran, so these two checks show that its fill reached neither the user's layer
    // nor the undo list.
    EXPECT_EQ(pixels(PaintCore.GetCurrentLayerImage(m_stack), 64, 64), layerBefore);
    EXPECT_EQ(m_undo.ids(), undoBefore);
    // Blue sits in the third byte because red is lowest, so opaque blue is 0xffff0000.
    EXPECT_EQ(outputAt(50, 40), 0xffff0000u) << "the middle is filled with the current blue";
    EXPECT_EQ(outputAt(2, 2), kWhite) << "outside the frame";
}

} // namespace
