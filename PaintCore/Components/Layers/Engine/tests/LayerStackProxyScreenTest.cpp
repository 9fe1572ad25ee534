// The screen during a transform preview: each drag step draws the frame
// buffer from the layers' display images, keeping what the step cannot
// have changed (the mipmaps of pixels that stayed, the image plane of
// layers that only moved on screen).  Each step here is compared, byte for
// byte, with a twin canvas redrawn whole: its mipmaps dropped and its image
// plane recomposited over the whole canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BlenderFactory.h"
#include "FakeHost.h"
#include "GenericBlender.h"
#include "Layer.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ProxyParameters.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoString.h"

namespace {

constexpr int kWidth = 512, kHeight = 384;
constexpr int kScreenWidth = 300, kScreenHeight = 200;

std::uint32_t premultiplied(std::mt19937& rng)
{
    const std::uint32_t alpha = rng() % 4 == 0 ? 0 : 32 + rng() % 224;
    const auto c = [&] { return alpha ? std::uint32_t(rng() % (alpha + 1)) : 0u; };
    return c() | c() << 8 | c() << 16 | alpha << 24;
}

// Random pixels over a box of whole pages, the rest clear: painting inside
// it leaves the bounds as they are.
qo::Reference<ilSmartImage> randomImage(std::mt19937& rng)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    const int x = 128 * int(rng() % 2), y = 128 * int(rng() % 2), w = 256 + 128 * int(rng() % 2), h = 256;
    std::vector<std::uint32_t> pixels(size_t(w) * h);
    for (std::uint32_t& p : pixels)
        p = premultiplied(rng);
    image->setSubTile3D(x, y, 0, w, h, 1, pixels.data(), x, y, 0, w, h, 1, nullptr);
    return image;
}

LayerStackTransform transform(float dx, float dy, float scale, float angle)
{
    LayerStackTransform t;
    t.m_offsetX = dx;
    t.m_offsetY = dy;
    t.m_scaleX = t.m_scaleY = scale;
    t.m_angle = angle;
    t.RegenMatrix();
    return t;
}

// One canvas of the given layers (the same pixels for the same seed), shown
// at half size in its own frame buffer, with a transform preview begun on
// the listed layers (-2 the current one).  From the layer numbered
// groupFrom, three layers go into a group.
struct Canvas
{
    int slot = -1;
    LayerStack* stack = nullptr;
    std::vector<unsigned int> frameBuffer;

    Canvas(int layers, int current, std::vector<int> proxied, const LayerStackTransform& view = transform(7, 3, 0.5f, 0),
           int groupFrom = 0)
    {
        slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kWidth, kHeight));
        stack = PaintCore.GetLayerStack(slot);
        std::mt19937 rng(11);
        void* group = nullptr;
        Layer* currentLayer = nullptr;
        for (int i = 1; i <= layers; ++i) {
            if (i == groupFrom)
                group = stack->AddLayerGroup(qoString::IString(L"Group"), nullptr, stack->GetLayerCount(true), true);
            if (groupFrom && i == groupFrom + 3)
                group = nullptr;
            qo::Reference<ilSmartImage> image = randomImage(rng);
            stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0),
                            group ? -2 : stack->GetLayerCount(true), false, 0, 0, false, group, true);
            if (i == current)
                currentLayer = stack->GetCurrentLayerObject();
        }
        stack->SetCurrentLayer(stack->GetIndexFromLayer(currentLayer, true), false, false, true);
        stack->SetTransform(view);
        frameBuffer.assign(size_t(kScreenWidth) * kScreenHeight, 0);
        stack->SetVirtualFrameBuffer(frameBuffer.data(), kScreenWidth, kScreenHeight);
        stack->RedrawEntireCanvas(true, true);
        stack->GetUpdateImage(true);
        stack->EndUpdate();
        ProxyParameters parameters;
        PaintCore.BeginProxy(parameters, int(proxied.size()), proxied.data(), slot);
    }

    // The host's frame: the screen drawn, the damage ended.
    void frame()
    {
        stack->GetUpdateImage(true);
        stack->EndUpdate();
    }

    // The whole redraw: nothing kept from the step before, the display
    // images drawn into new ones.
    void redrawWhole()
    {
        for (int index = 1; index <= stack->GetLayerCount(true); ++index) {
            if (Layer* layer = stack->GetLayerFromIndex(index, true)) {
                layer->ClearMipmapImages();
                layer->DropDisplayImage();
            }
        }
        stack->RedrawEntireCanvas(false, false);
    }

    std::vector<std::uint8_t> imagePlane()
    {
        ilVQMemoryImg* plane = stack->GetUpdateImage(false);
        const auto* bytes = static_cast<const std::uint8_t*>(plane->getData());
        return std::vector<std::uint8_t>(bytes, bytes + size_t(plane->getWidth()) * plane->getHeight() * 4);
    }
};

// Paints a box into the current layer's working image, as a stroke would
// during the preview, and shows it under a new view (the twin redrawn
// whole); the next step starts again from the saved pixels.
void paintInto(Canvas& c, bool whole)
{
    Layer* layer = c.stack->GetCurrentLayerObject();
    const std::uint32_t blue = 0xffc04020u;
    layer->GetImage()->fillTile3D(140, 140, 0, 100, 100, 1, &blue, nullptr, nullptr);
    c.stack->DamageRegion(ilTile(140, 140, 0, 100, 100, 1));
    c.stack->ForceUpdate();
    c.stack->SetTransform(transform(-4, 6, 0.4f, 0));
    if (whole)
        c.redrawWhole();
    c.frame();
}

struct Step
{
    const char* name;
    LayerStackTransform transform;
    bool paintFirst;
};

struct StackCase
{
    const char* name;
    int layers;
    int current;
    std::vector<int> proxied;
    int groupFrom = 0;
};

class ProxyScreen : public ::testing::TestWithParam<StackCase>
{
protected:
    void TearDown() override { PaintCore.ResetForTests(); }
    FakeHost host;
};

TEST_P(ProxyScreen, EachStepShowsWhatAWholeRedrawShows)
{
    const StackCase& c = GetParam();
    const LayerStackTransform view = transform(7, 3, 0.5f, 0);
    Canvas fast(c.layers, c.current, c.proxied, view, c.groupFrom);
    Canvas whole(c.layers, c.current, c.proxied, view, c.groupFrom);
    const std::vector<Step> steps = {
        {"a move", transform(12, -5, 1, 0), false},
        {"a further move", transform(30, 9, 1, 0), false},
        {"a turn", transform(30, 9, 1, 20), false},
        {"the same turn again", transform(30, 9, 1, 20), false},
        {"a larger scale", transform(-8, 4, 1.6f, 0), false},
        {"a smaller scale and turn", transform(5, 5, 0.45f, -35), false},
        {"a move after painting", transform(16, 2, 0.7f, 0), true},
        {"a turn after the painting is gone", transform(16, 2, 0.7f, 10), false},
        {"mostly off the screen", transform(-430, -250, 1, 0), false},
        {"wholly off the screen", transform(-900, 0, 1, 0), false},
        {"back to the identity", transform(0, 0, 1, 0), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.paintFirst) {
            paintInto(fast, false);
            paintInto(whole, true);
            EXPECT_TRUE(fast.frameBuffer == whole.frameBuffer);
        }
        PaintCore.ProxyXFormLayers(step.transform, 1, 1, fast.slot);
        PaintCore.ProxyXFormLayers(step.transform, 1, 1, whole.slot);
        whole.redrawWhole();
        fast.frame();
        whole.frame();
        EXPECT_TRUE(fast.frameBuffer == whole.frameBuffer);
        EXPECT_TRUE(fast.imagePlane() == whole.imagePlane());

        // A frame without a step shows the last one again; the twin draws
        // it anew.
        std::fill(fast.frameBuffer.begin(), fast.frameBuffer.end(), 0u);
        fast.stack->DamageRegion(ilTile(0, 0, 0, 16, 16, 1));
        whole.stack->DamageRegion(ilTile(0, 0, 0, 16, 16, 1));
        whole.stack->SetTransform(*whole.stack->GetTransform());
        fast.frame();
        whole.frame();
        EXPECT_TRUE(fast.frameBuffer == whole.frameBuffer);
    }
    // The preview drew something: the layers are not all clear.
    bool shown = false;
    for (unsigned int p : fast.frameBuffer)
        shown = shown || (p >> 24) != 0;
    EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Stacks, ProxyScreen,
                         ::testing::Values(StackCase{"OneLayer", 1, 1, {1}},
                                           StackCase{"TheMiddleOfThree", 3, 2, {2}},
                                           StackCase{"TwoOfFour", 4, 2, {2, 3}},
                                           StackCase{"TheMiddleOfAGroupOfThree", 5, 3, {-2}, 2}),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

// Unmoved at full size, with one layer proxied, the preview blends what
// the plain screen blends: the layers below, the layer, the layers above
// (with several proxied, the layers above one by one, which rounds
// otherwise than their composite).
TEST(ProxyScreenAtRest, ThePreviewShowsThePlainScreen)
{
    const StackCase cases[] = {{"one layer", 1, 1, {1}}, {"the middle of three", 3, 2, {2}}};
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        Canvas canvas(c.layers, c.current, c.proxied, transform(0, 0, 1, 0));
        PaintCore.ProxyXFormLayers(transform(0, 0, 1, 0), 1, 1, canvas.slot);
        canvas.frame();
        const std::vector<unsigned int> preview = canvas.frameBuffer;
        PaintCore.EndProxy(canvas.slot);
        std::fill(canvas.frameBuffer.begin(), canvas.frameBuffer.end(), 0u);
        canvas.stack->RedrawEntireCanvas(true, true);
        canvas.frame();
        EXPECT_TRUE(preview == canvas.frameBuffer);
        PaintCore.ResetForTests();
    }
}

// The visible cells of a screen image are blended in runs; the pixels are
// those of blending each cell by itself.
TEST(ProxyImageBlend, RunsOfCellsGiveThePixelsOfCellByCell)
{
    constexpr int kCell = 128, kRegionWidth = 600, kRegionHeight = 420;
    const int perRow = (kRegionWidth + kCell - 1) / kCell, rows = (kRegionHeight + kCell - 1) / kCell;
    std::mt19937 rng(5);
    qo::Reference<ilSmartImage> image = randomImage(rng);
    std::vector<std::uint32_t> under(size_t(kRegionWidth) * kRegionHeight);
    for (std::uint32_t& p : under)
        p = premultiplied(rng);

    struct Case
    {
        const char* name;
        Layer::IntPoint position;
        int visibleOneIn; // every cell visible for 1, else one cell in so many hidden
    };
    const Case cases[] = {
        {"all visible", {0, 0}, 1},
        {"all visible, placed off the cells", {37, 61}, 1},
        {"holes", {37, 61}, 3},
        {"holes, partly above and left of the region", {-90, -45}, 4},
        {"holes, reaching past the region", {350, 250}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::vector<bool> visible;
        for (int k = 0; k < perRow * rows; ++k)
            visible.append(c.visibleOneIn == 1 || k % c.visibleOneIn != 0);

        std::vector<std::uint32_t> runs = under, cells = under;
        qo::Reference<ilVQMemoryImg> runTarget(
            new ilVQMemoryImg(runs.data(), ilSize(kRegionWidth, kRegionHeight, 1, 4), ilUChar, ilInterleaved));
        std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(npc::eBlendNormal);
        blender->setOutputImage(runTarget.get(), 0, 0);
        LayerGroup::BlendProxyImage(blender, Layer::IntPoint(kRegionWidth, kRegionHeight), c.position, image.get(),
                                    &visible);

        // Cell by cell, each clipped to the image, as the cells were blended.
        qo::Reference<ilVQMemoryImg> cellTarget(
            new ilVQMemoryImg(cells.data(), ilSize(kRegionWidth, kRegionHeight, 1, 4), ilUChar, ilInterleaved));
        const ilTile b = image->getBounds();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < perRow; ++column) {
                if (!visible[row * perRow + column])
                    continue;
                const int x0 = std::max({column * kCell, c.position.x, 0});
                const int y0 = std::max({row * kCell, c.position.y, 0});
                const int x1 = std::min((column + 1) * kCell, c.position.x + b.nx);
                const int y1 = std::min((row + 1) * kCell, c.position.y + b.ny);
                if (x1 <= x0 || y1 <= y0)
                    continue;
                std::shared_ptr<npc::GenericBlender> one = npc::createGenericBlender(npc::eBlendNormal);
                one->setOutputImage(cellTarget.get(), 0, 0);
                one->setInputImage(image.get(), c.position.x - b.x, c.position.y - b.y, false);
                one->blend(ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1));
            }
        }
        EXPECT_TRUE(runs == cells);
        EXPECT_FALSE(runs == under);
    }
}

} // namespace
