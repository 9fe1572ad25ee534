// The image colour dialog's live preview of a 4096 x 4096 document of two
// layers: one step of a slider drag (generatePreview with a new amount), for
// each kind of adjustment the dialog previews.  The canvas is over 800 pixels
// a side, so the preview goes through its reduced private copy of the stack.
//
// "ms_per_step" (wall clock) and "ratio_to_full_adjust": the step's time over
// that of the same adjustment applied to the whole 4096 x 4096 layer, measured
// in the same run (below 1.0 = the preview is that much cheaper).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "AdjustBenchPixels.h"
#include "BenchSupport.h"
#include "ColorAdjustParm.h"
#include "FakeHost.h"
#include "ImageAdjustPreviewGenerator.h"
#include "ImageAdjustPreviewGeneratorDelegate.h"
#include "ImageAnalysisData.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ShapeType.h"
#include "ilColorAdjustImg.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kSide = 4096;
constexpr int kPreviewSide = 512;

// The dialog's side as the application plays it: the copy's viewer takes the
// canvas image it is given, and the copy is rendered by flattening it.
class Delegate : public ImageAdjustPreviewGeneratorDelegate
{
public:
    void setCanvasImage(ViewerParms* parms, qo::Reference<ilVQMemoryImg> image) override
    {
        parms->m_viewer = nullptr;
        parms->m_canvasImage = image;
        parms->m_viewWidth = image ? image->getWidth() : 0;
        parms->m_viewHeight = image ? image->getHeight() : 0;
    }

    qo::Reference<ilVQMemoryImg> getCanvasImage(ViewerParms*) override
    {
        LayerStack* stack = PaintCore.GetLayerStack(renderedStack);
        if (!stack)
            return nullptr;
        const ilTile canvas = *stack->GetCanvasBounds();
        qo::Reference<ilSmartImage> flat = stack->CompositeAll(0xffffffffu);
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(canvas.nx, canvas.ny, 1, 4), ilUChar, ilInterleaved));
        image->copyTile3D(0, 0, 0, canvas.nx, canvas.ny, 1, flat.get(), canvas.x, canvas.y, 0, nullptr, 1);
        return image;
    }

    int getViewerLayerStack() override { return viewerStack; }

    int viewerStack = -1;
    int renderedStack = -1;
};

// A document of a white layer under the adjusted one, and the preview's viewer.
struct Document
{
    FakeHost host;
    Delegate delegate;
    ViewerParms parms;
    int slot = -1;
    std::vector<uint32_t> pixels = adjustBenchPixels(kSide, 777);

    Document()
    {
        PaintCore.InitPaintManager();
        delegate.viewerStack = PaintCore.AddLayerStack(FakeHost::viewerParms(kPreviewSide, kPreviewSide));
        PaintCore.GetLayerStack(delegate.viewerStack)
            ->AddLayer(nullptr, nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false, nullptr,
                       true);
        slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSide, kSide));
        PaintCore.SetCurrentLayerStack(slot);
        LayerStack* stack = PaintCore.GetLayerStack(slot);
        const uint32_t white = 0xffffffffu;
        qo::Reference<ilSmartImage> under(new ilSmartImage(ilPixel(ilUChar, 4)));
        under->fillTile3D(0, 0, 0, kSide, kSide, 1, &white, nullptr, nullptr);
        qo::Reference<ilSmartImage> over(new ilSmartImage(ilPixel(ilUChar, 4)));
        over->setSubTile3D(0, 0, 0, kSide, kSide, 1, pixels.data(), 0, 0, 0, kSide, kSide, 1, nullptr);
        for (ilSmartImage* image : {under.get(), over.get()})
            stack->AddLayer(image, nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false, nullptr,
                            true);
        parms = FakeHost::viewerParms(kPreviewSide, kPreviewSide);
    }

    ~Document() { PaintCore.ResetForTests(); }
};

ImageAdjustPreviewGenerator::ImageAdjustContext contextOf(int kind, int step)
{
    ImageAdjustPreviewGenerator::ImageAdjustContext context;
    context.kind = kind;
    const float t = 0.05f + 0.01f * float(step % 20);
    switch (kind) {
    case ImageAdjustPreviewGenerator::ImageAdjustContext::kBrightnessContrast:
        context.value1 = t, context.value2 = t / 2;
        break;
    case ImageAdjustPreviewGenerator::ImageAdjustContext::kHueSaturationLightness:
        context.value1 = 100 * t, context.value2 = t, context.value3 = t / 2;
        break;
    default:
        context.value1 = t, context.value2 = -t, context.value3 = t / 2;
        break;
    }
    return context;
}

// The record the preview builds for the same step, for the whole layer.
ColorAdjustParm recordOf(const ImageAdjustPreviewGenerator::ImageAdjustContext& context)
{
    ColorAdjustParm parm;
    switch (context.kind) {
    case ImageAdjustPreviewGenerator::ImageAdjustContext::kBrightnessContrast:
        parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, context.value1, context.value2);
        break;
    case ImageAdjustPreviewGenerator::ImageAdjustContext::kHueSaturationLightness: {
        const float hue[2] = {0, -context.value1}, saturation[2] = {0, context.value2},
                    lightness[2] = {0, context.value3};
        parm.SetAdjustHueType(ColorAdjustParm::kShift);
        parm.AccumulateAllColorParm(false, hue, saturation, lightness);
        break;
    }
    default:
        parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kRed, context.value1);
        parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kMagenta, -context.value2);
        parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kBlue, context.value3);
        break;
    }
    return parm;
}

// Seconds of one adjustment of the whole layer, its analysis cached.
double fullAdjustSeconds(const Document& document, const ImageAdjustPreviewGenerator::ImageAdjustContext& context)
{
    qo::Reference<ilColorAdjustImg> image(new ilColorAdjustImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved));
    ColorAdjustParm parm = recordOf(context);
    qo::Reference<ImageAnalysisData> analysis;
    ImageAnalysisData::of(analysis, document.pixels.data(), kSide, kSide);
    double best = 1e9;
    for (int k = 0; k < 3; ++k) {
        std::memcpy(image->getData(), document.pixels.data(), document.pixels.size() * 4);
        const auto t0 = Clock::now();
        image->ColorAdjust(&parm, analysis);
        best = std::min(best, seconds(t0));
    }
    return best;
}

void BM_AdjustPreviewStep(benchmark::State& state)
{
    Document document;
    const int kind = int(state.range(0));
    qo::Reference<ImageAdjustPreviewGenerator> generator(new ImageAdjustPreviewGenerator(
        kPreviewSide, kPreviewSide, document.parms, document.slot, &document.delegate, nullptr, nullptr));
    document.delegate.renderedStack = generator->copyStackIndex();
    // The first step analyses the reduced layer, as the dialog's first does.
    generator->generatePreview(contextOf(kind, 0));
    double total = 0;
    int step = 1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        generator->generatePreview(contextOf(kind, step++));
        total += seconds(t0);
    }
    const double each = total / double(state.iterations());
    state.counters["ms_per_step"] = each * 1e3;
    state.counters["ratio_to_full_adjust"] = each / fullAdjustSeconds(document, contextOf(kind, step));
    state.counters["copy_side"] = generator->copyStackIndex() == -1 ? 0 : double(kSide) * generator->copyScale();
}

// Brightness and contrast, hue/saturation/lightness, colour balance.
BENCHMARK(BM_AdjustPreviewStep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
