/*
 * Shows how a colour adjustment would look on the current layer, scaled to fit a preview, and puts
 * the result into the viewer's layer. A small canvas is previewed directly: the layer is scaled,
 * adjusted and laid between stored composites of the layers below and above. A large canvas, a
 * selection or awkward groups call for a working copy of the layer stack; the adjusted layer is
 * written into it and the finished canvas comes from the delegate. hasCopy chooses between the two
 * paths. The constructor prepares the sources, generatePreview serves each request, and the
 * destructor removes the copy.
 */
#include "ImageAdjustPreviewGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "ColorAdjustParm.h"
#include "GenericBlender.h"
#include "ImageAdjustPreviewGeneratorDelegate.h"
#include "Layer.h"
#include "LayerBlenders.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "ViewerParms.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// Canvases up to this many pixels a side are previewed from their own stack.
constexpr int kLargestDirectSide = 800;

// Gives null when the image has no pixel memory, so callers test the result before drawing.
qo::Reference<ilVQMemoryImg> newFlatImage(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    return image->getData() ? image : nullptr;
}

// The value is one packed pixel: 0 is transparent, 0xffffffff opaque white.
void fillFlat(ilVQMemoryImg* image, std::uint32_t value)
{
    image->fillTile3D(0, 0, 0, image->getWidth(), image->getHeight(), 1, &value, nullptr, nullptr);
}

// The box of an image in a new flat image of the box's size, the box's corner
// at its pixel (0, 0); what the image does not store reads as its fill.
qo::Reference<ilVQMemoryImg> flatCopy(ilImage* image, const ilTile& box)
{
    if (!image || box.nx < 1 || box.ny < 1)
        return nullptr;
    qo::Reference<ilVQMemoryImg> flat = newFlatImage(box.nx, box.ny);
    if (flat)
        flat->copyTile3D(0, 0, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
    return flat;
}

// A paged image of the fill holding the flat image with its pixel (0, 0) at
// (x, y).
qo::Reference<ilSmartImage> pagedCopy(ilVQMemoryImg* flat, int x, int y, const ilPixel& fill)
{
    qo::Reference<ilSmartImage> paged(new ilSmartImage(fill));
    paged->copyTile3D(x, y, 0, flat->getWidth(), flat->getHeight(), 1, flat, 0, 0, 0, nullptr, 1);
    return paged;
}

// Writes source, scaled bilinearly, into target with source's pixel (0, 0) at
// (x, y) of target; the part that falls outside target is left out, and the
// target pixels it does not reach stay.  Source's scaling state is changed.
void drawScaled(ilVQMemoryImg* source, float scale, float x, float y, ilVQMemoryImg* target)
{
    source->SetScale(scale, scale);
    // The origin is where the target's corner lies in the scaled source, hence the minus signs: to
    // draw at (10, 0) the target starts 10 pixels left of the source.
    source->SetDestOrigin(-x, -y);
    source->getScaleTile(0, 0, float(source->getWidth()), float(source->getHeight()), target->getData(),
                         target->getWidth(), target->getHeight());
}

// The same into a new transparent image of width x height.
qo::Reference<ilVQMemoryImg> scaledImage(ilVQMemoryImg* source, float scale, float x, float y, int width,
                                         int height)
{
    qo::Reference<ilVQMemoryImg> scaled = newFlatImage(width, height);
    if (scaled)
        drawScaled(source, scale, x, y, scaled.get());
    return scaled;
}

// Draws source, scaled, with its pixel (0, 0) at the corner of box, through
// the painter's factors over box of the target.
void drawThrough(PaintOps& painter, ilVQMemoryImg* source, float scale, const ilTile& box)
{
    ilImage* target = painter.target_img();
    if (!source || !target)
        return;
    // The scaled image is as large as the whole target, so one pair of coordinates serves for both
    // sides of the copy.
    qo::Reference<ilVQMemoryImg> scaled =
        scaledImage(source, scale, float(box.x), float(box.y), target->getWidth(), target->getHeight());
    if (scaled)
        painter.rect_copy(box.x, box.y, box.nx, box.ny, scaled.get(), box.x, box.y, nullptr, 1, 1);
}

// Blends an image of the target's size over the target in a layer blend mode.
void blendInMode(ilVQMemoryImg* target, ilVQMemoryImg* image, PSDBlendMode mode)
{
    std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(mode);
    blender->setOutputImage(target, 0, 0);
    blender->setInputImage(image, 0, 0, false);
    // The images blended here already carry their layer's opacity, which must not count twice.
    blender->setOpacity(1);
    blender->blend(ilTile(0, 0, 0, target->getWidth(), target->getHeight(), 1));
}

// What a layer shows by itself (its opacity, stencil and stencil layers
// applied; a group composited) over the canvas, in canvas coordinates, in a
// new paged image with the fill of the layer's own image.
qo::Reference<ilSmartImage> shownAlone(Layer& layer, const ilTile& canvas)
{
    ilImage* colour = layer.GetImage();
    qo::Reference<ilSmartImage> shown(new ilSmartImage(colour ? colour->getFill() : NullPixel));
    if (layer.IsGroup()) {
        qo::Reference<PaintOps> painter(new PaintOps(shown.get(), 1));
        LayerStack::BlendLayerImage(&layer, painter.get(), false, canvas, ilXYobj<ilXYstruct<int>, int>(0, 0), false,
                                    0xffffffffu, nullptr, false);
        return shown;
    }
    ilTile box = layer.getLayerBounds(true);
    qo::Reference<ilImage> source = layer.GetStencilledImage(&box, false, true, true);
    if (source) {
        int x = 0, y = 0;
        layer.GetOffset(x, y);
        // Layer coordinates are canvas coordinates less the layer's offset. With an offset of 10,
        // canvas pixel 0 reads layer pixel -10, and layer pixel 0 lands on canvas pixel 10.
        shown->copyTile3D(canvas.x, canvas.y, 0, canvas.nx, canvas.ny, 1, source.get(), canvas.x - x, canvas.y - y, 0,
                          nullptr, 1);
    }
    return shown;
}

// Whether a layer group makes the composites below and above the current
// layer unfit to stand for the rest of the stack: the current layer lies in
// a group, or a group after it at top level is not Normal.
bool groupsNeedCopy(const LayerStack& stack)
{
    bool anyGroup = false;
    for (Layer* layer = stack.GetFirstLayer(); layer; layer = layer->GetNext())
        anyGroup = anyGroup || layer->IsGroup();
    if (!anyGroup)
        return false;
    // A missing current layer also counts as needing the copy. Top-level groups before the current
    // layer do not, whatever their mode.
    Layer* current = stack.GetCurrentLayerObject();
    if (!current || current->GetParent())
        return true;
    for (Layer* layer = current->GetNext(); layer; layer = layer->GetNext()) {
        if (layer->IsGroup() && layer->GetLayerBlendMode() != kPSDBlendNormal)
            return true;
    }
    return false;
}

} // namespace

// A stackIndex of -2 stands for PaintCore's current stack. The order of the calls matters:
// makeLayerStack may switch m_stackIndex to the copy, makeCurrent then reads the canvas of
// whichever stack is in use, and makeAbove and makeBelow do nothing more than clear their images
// once there is a copy. The address of parms is kept, so it must outlive the generator.
ImageAdjustPreviewGenerator::ImageAdjustPreviewGenerator(int width, int height, ViewerParms& parms, int stackIndex,
                                                         ImageAdjustPreviewGeneratorDelegate* delegate,
                                                         qo::Reference<ilSmartImage> foreground,
                                                         qo::Reference<ilSmartImage> background)
    : m_stackIndex(stackIndex == -2 ? PaintCore.GetCurrentLayerStack() : stackIndex),
      m_backgroundImage(std::move(background)), m_foregroundImage(std::move(foreground)), m_viewerParms(&parms),
      m_delegate(delegate)
{
    onResize(width, height);
    makeLayerStack();
    makeCurrent();
    makeAbove();
    makeBelow();
    // The canvas is known only now; the preview fits it from the first request.
    fitToCanvas();
}

ImageAdjustPreviewGenerator::~ImageAdjustPreviewGenerator()
{
    if (!hasCopy())
        return;
    // The document comes back before the copy goes, so that no stack is left
    // without a current one and deleting the copy records nothing.
    PaintCore.SetCurrentLayerStack(m_documentStackIndex);
    PaintCore.DeleteLayerStack(m_copyStackIndex);
    if (LayerStack* document = PaintCore.GetLayerStack(m_documentStackIndex))
        document->ClearInvertedMaskImage();
}

LayerStack* ImageAdjustPreviewGenerator::previewedStack() const
{
    return m_stackIndex >= 0 ? PaintCore.GetLayerStack(m_stackIndex) : nullptr;
}

// The canvas as it lies in the preview: scaled, centred, and at least one pixel a side. A 400 x
// 200 canvas in a 100 x 100 preview has the scale 0.25 and gives a box of 100 x 50 at (0, 25).
ilTile ImageAdjustPreviewGenerator::canvasBox() const
{
    const int width = std::max(1, int(float(m_canvas.nx) * m_previewScale));
    const int height = std::max(1, int(float(m_canvas.ny) * m_previewScale));
    return ilTile((m_previewWidth - width) / 2, (m_previewHeight - height) / 2, 0, width, height, 1);
}

// Decides whether a working copy is needed. A canvas over 800 pixels on either side gets a reduced
// copy, a smaller one with a selection or unfit groups a copy at full size; otherwise m_stackIndex
// stays on the document's stack.
void ImageAdjustPreviewGenerator::makeLayerStack()
{
    LayerStack* stack = previewedStack();
    if (!stack)
        return;
    stack->ClearInvertedMaskImage();
    // Kept apart from m_canvas, which later describes the copy: the background and foreground
    // images are cut in document coordinates.
    m_documentCanvas = *stack->GetCanvasBounds();
    const int width = m_documentCanvas.nx, height = m_documentCanvas.ny;
    if (width < 1 || height < 1)
        return;
    // 1600 x 1200 gives 0.5, so the copy is 800 x 600. For a canvas under 800 the factor is above
    // 1 and would enlarge, hence the test of reduced below.
    const float d = float(kLargestDirectSide) / float(std::max(width, height));
    if (width > kLargestDirectSide || height > kLargestDirectSide)
        m_copyScale = d;
    else if (!stack->ExistsSelection() && !groupsNeedCopy(*stack))
        return;
    else
        m_copyScale = 1;

    if (m_delegate) {
        const bool reduced = d < 1;
        m_delegate->setCanvasImage(m_viewerParms, newFlatImage(reduced ? std::max(1, int(float(width) * d)) : width,
                                                               reduced ? std::max(1, int(float(height) * d)) : height));
    }
    // Noted before the copy is made, for the destructor to make current again.
    m_documentStackIndex = PaintCore.GetCurrentLayerStack();
    m_copyStackIndex = PaintCore.ScaleCopyLayerStack(*m_viewerParms, m_copyScale, m_stackIndex, true);
    // If copying fails the index still names the document's stack, and the preview takes the
    // direct path.
    if (hasCopy())
        m_stackIndex = m_copyStackIndex;
}

// Fetches the layer that the requests start from, and refreshes m_canvas. Without a copy that is
// the layer as it shows alone on the canvas; with one it is the raw layer image in the layer's own
// coordinates.
void ImageAdjustPreviewGenerator::makeCurrent()
{
    // Successive ColorAdjust calls on the same source share m_analysis, so it goes when the source
    // changes.
    m_analysis.reset();
    LayerStack* stack = previewedStack();
    Layer* layer = stack ? stack->GetCurrentLayerObject() : nullptr;
    if (stack)
        m_canvas = *stack->GetCanvasBounds();
    if (!hasCopy()) {
        m_current = layer ? shownAlone(*layer, m_canvas) : nullptr;
        return;
    }
    // After a preview through the copy the adjusted layer becomes the new starting point, so the
    // next adjustment adds to it. m_layerBackup is left as first fetched.
    if (m_current && m_adjustedLayer) {
        m_current = pagedCopy(m_adjustedLayer.get(), m_adjustedLayerX, m_adjustedLayerY, m_current->getFill());
        return;
    }
    int x = 0, y = 0;
    ilSmartImage* raw = stack ? isSmartImage(stack->GetRawLayerImage(x, y, kCurrentLayerHandle)) : nullptr;
    // m_current is the source of the adjustments and may be replaced later; m_layerBackup is what
    // putIntoCopy restores. Both are null when the layer image is not an ilSmartImage, and then
    // nothing is adjusted.
    m_current = raw ? raw->Replicate() : nullptr;
    m_layerBackup = raw ? raw->Replicate() : nullptr;
}

void ImageAdjustPreviewGenerator::makeAbove()
{
    m_above.reset();
    // scaleCached compares only sizes, so an outdated scaled image has to be dropped here.
    m_aboveScaled.reset();
    m_aboveComposable = true;
    LayerStack* stack = previewedStack();
    if (hasCopy() || !stack)
        return;
    // Made afresh rather than taken from the stack's cache, which may be
    // waiting for the next screen update.
    stack->MakeAbove(m_above, true, nullptr);
    // When the merged image of the layers above cannot be used, compositeEachAbove draws them one
    // by one.
    m_aboveComposable = stack->IsAboveCompositeUsable();
}

void ImageAdjustPreviewGenerator::makeBelow()
{
    m_below.reset();
    m_belowScaled.reset();
    LayerStack* stack = previewedStack();
    if (hasCopy() || !stack)
        return;
    // If m_below is null after this, compositeWithoutCopy falls back on the background colour.
    stack->MakeBelow(m_below, nullptr);
}

void ImageAdjustPreviewGenerator::updateCurrentLayer()
{
    makeCurrent();
    // Another current layer has other layers below and above it.
    makeAbove();
    makeBelow();
}

void ImageAdjustPreviewGenerator::onResize(int width, int height)
{
    m_previewWidth = std::max(1, width);
    m_previewHeight = std::max(1, height);
    // The image is made anew only for another size, or when an earlier allocation failed. The
    // scaled composites need no reset, as scaleCached notices the new size itself.
    if (!m_adjusted || m_adjusted->getWidth() != m_previewWidth || m_adjusted->getHeight() != m_previewHeight) {
        m_analysis.reset();
        m_adjusted = newFlatImage(m_previewWidth, m_previewHeight);
    }
    fitToCanvas();
}

void ImageAdjustPreviewGenerator::fitToCanvas()
{
    // The smaller ratio makes both sides fit: a 400 x 100 canvas in a 200 x 200 preview gets
    // min(0.5, 2) = 0.5. An empty canvas leaves the scale as it was.
    if (m_canvas.nx > 0 && m_canvas.ny > 0)
        m_previewScale = std::min(float(m_previewWidth) / float(m_canvas.nx),
                                  float(m_previewHeight) / float(m_canvas.ny));
}

// Each request starts again from m_current, so settings do not pile up from one request to the
// next. With no stack or no current layer the viewer still gets a transparent preview.
void ImageAdjustPreviewGenerator::generatePreview(const ImageAdjustContext& context)
{
    // showInViewer prefers the composite, so one left from an earlier request would hide this
    // result.
    m_composite.reset();
    if (!m_adjusted)
        return;
    fillFlat(m_adjusted.get(), 0);
    LayerStack* stack = previewedStack();
    if (stack && m_current) {
        if (hasCopy())
            previewThroughCopy(*stack, context);
        else
            previewDirect(context);
    }
    showInViewer();
}

// Scaling comes before adjusting, so only preview-sized pixels are adjusted, and m_current itself
// stays untouched.
void ImageAdjustPreviewGenerator::previewDirect(const ImageAdjustContext& context)
{
    const ilTile box = canvasBox();
    if (qo::Reference<ilVQMemoryImg> canvas = flatCopy(m_current.get(), m_canvas))
        drawScaled(canvas.get(), m_previewScale, float(box.x), float(box.y), m_adjusted.get());
    if (context.adjust)
        adjustImageColor(m_adjusted.get(), context);
    if (context.composite)
        compositeAll(m_adjusted.get());
}

// Adjusts at the copy's resolution, not the preview's, because the result goes back into the
// copy's layer. Only the way without compositing scales the layer into m_adjusted.
void ImageAdjustPreviewGenerator::previewThroughCopy(LayerStack& stack, const ImageAdjustContext& context)
{
    // The flat image starts at pixel (0, 0), so the corner of the bounds is kept for putting it
    // back in place.
    const ilTile bounds = m_current->getBounds();
    m_adjustedLayer = flatCopy(m_current.get(), bounds);
    m_adjustedLayerX = bounds.x;
    m_adjustedLayerY = bounds.y;
    if (m_adjustedLayer && context.adjust)
        adjustImageColor(m_adjustedLayer.get(), context);
    if (context.composite) {
        compositeAll(m_adjustedLayer.get());
        return;
    }
    if (!m_adjustedLayer)
        return;
    putIntoCopy(stack, m_adjustedLayer.get());
    // The layer as the copy now holds it, the selection applied.
    int x = 0, y = 0;
    ilImage* result = stack.GetRawLayerImage(x, y, kCurrentLayerHandle);
    const ilTile held = LayerImages::bounds(result);
    m_adjustedLayer = flatCopy(result, held);
    m_adjustedLayerX = held.x;
    m_adjustedLayerY = held.y;
    const ilTile box = canvasBox();
    const float s = m_previewScale;
    // A stored pixel lies on the canvas at the layer's offset plus held.x, less the canvas corner,
    // and is then scaled into the box. With box.x 10, x 20, held.x 5, corner 0 and scale 0.5 that
    // is 10 + 12.5 = 22.5.
    if (m_adjustedLayer)
        drawScaled(m_adjustedLayer.get(), s, float(box.x) + float(x + held.x - m_canvas.x) * s,
                   float(box.y) + float(y + held.y - m_canvas.y) * s, m_adjusted.get());
}

void ImageAdjustPreviewGenerator::showInViewer()
{
    if (!m_delegate)
        return;
    int viewerIndex = m_delegate->getViewerLayerStack();
    LayerStack* viewer = PaintCore.LayerStackFromHandle(viewerIndex);
    if (!viewer)
        return;
    // Without a composite, because none was asked for or its image could not be allocated, the
    // adjusted layer alone is shown.
    const qo::Reference<ilSmartImage> image =
        pagedCopy(m_composite ? m_composite.get() : m_adjusted.get(), 0, 0, NullPixel);
    viewer->ReplaceLayerImage(image.get(), kCurrentLayerHandle, true, false);
}

// Changes the image in place; a kind without a case here leaves it as it is.
void ImageAdjustPreviewGenerator::adjustImageColor(ilVQMemoryImg* image, const ImageAdjustContext& context)
{
    switch (context.kind) {
    case ImageAdjustContext::kBrightnessContrast: {
        ColorAdjustParm parm;
        parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, context.value1, context.value2);
        PaintCore.ColorAdjust(image, &parm, m_analysis);
        break;
    }
    case ImageAdjustContext::kHueSaturationLightness:
        adjustHSL(image, context.value1, context.value2, context.value3);
        break;
    case ImageAdjustContext::kColorBalance:
        adjustBalance(image, context.value1, context.value2, context.value3, context.addHueToGray);
        break;
    default:
        break;
    }
}

void ImageAdjustPreviewGenerator::adjustHSL(ilVQMemoryImg* image, float hue, float saturation, float lightness)
{
    // Sliders all at 0 leave the preview as it is; with the lightness alone
    // at 0 the dialog's adjustment lightens by 0.01.
    if (lightness == 0) {
        if (hue == 0 && saturation == 0)
            return;
        lightness = 0.01f;
    }
    // The first entry of each pair is zero and the second holds the setting, the hue with its sign
    // turned round: 30 is passed as -30.
    const float hues[2] = {0, -hue};
    const float saturations[2] = {0, saturation};
    const float lightnesses[2] = {0, lightness};
    ColorAdjustParm parm;
    parm.SetAdjustHueType(ColorAdjustParm::kShift);
    parm.AccumulateAllColorParm(false, hues, saturations, lightnesses);
    PaintCore.ColorAdjust(image, &parm, m_analysis);
}

void ImageAdjustPreviewGenerator::adjustBalance(ilVQMemoryImg* image, float cyanRed, float magentaGreen,
                                                float yellowBlue, bool addHueToGray)
{
    // The sign picks the end of each colour pair and the magnitude is the amount: a cyanRed of -30
    // becomes kCyan with 30. Zero goes to kCyan as well, with an amount of 0.
    ColorAdjustParm parm;
    parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges,
                                    cyanRed > 0 ? ColorAdjustParm::kRed : ColorAdjustParm::kCyan, std::fabs(cyanRed));
    parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges,
                                    magentaGreen > 0 ? ColorAdjustParm::kGreen : ColorAdjustParm::kMagenta,
                                    std::fabs(magentaGreen));
    parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges,
                                    yellowBlue > 0 ? ColorAdjustParm::kBlue : ColorAdjustParm::kYellow,
                                    std::fabs(yellowBlue));
    parm.SetColorBalanceAddHueToGray(addHueToGray);
    PaintCore.ColorAdjust(image, &parm, m_analysis);
}

void ImageAdjustPreviewGenerator::compositeAll(ilVQMemoryImg* layerImage)
{
    m_composite = newFlatImage(m_previewWidth, m_previewHeight);
    LayerStack* stack = previewedStack();
    if (!m_composite || !stack)
        return;
    fillFlat(m_composite.get(), 0xffffffffu);
    qo::Reference<PaintOps> painter(new PaintOps(m_composite.get(), 1));
    // One and zero replace what is there. The later factors, one and one minus source alpha, lay
    // colour already multiplied by its alpha over the target.
    painter->blend_func(kBlendOne, kBlendZero);
    if (hasCopy())
        compositeWithCopy(*stack, *painter, layerImage);
    else
        compositeWithoutCopy(*stack, *painter, layerImage);
}

// Paints from bottom to top: background image, layers below or background colour, adjusted layer,
// layers above, foreground image. Each step draws over the ones before, so the order must stay.
void ImageAdjustPreviewGenerator::compositeWithoutCopy(LayerStack& stack, PaintOps& painter,
                                                       ilVQMemoryImg* layerImage)
{
    const float s = m_previewScale;
    const ilTile box = canvasBox();
    if (m_backgroundImage) {
        // The flat copy is a temporary that lives until the call ends; when it is null drawThrough
        // does nothing.
        drawThrough(painter, flatCopy(m_backgroundImage.get(), m_canvas).get(), s, box);
        painter.blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    }
    if (m_below) {
        // Without a background image the layers below replace the white.
        scaleCached(m_below.get(), m_belowScaled);
        if (m_belowScaled)
            painter.rect_copy(0, 0, m_previewWidth, m_previewHeight, m_belowScaled.get(), 0, 0, nullptr, 1, 1);
    } else if (stack.IsBackgroundColorOn()) {
        unsigned int colour = 0;
        stack.GetBackgroundColor()->GetABGR(colour);
        painter.rect_fill(box.x, box.y, box.nx, box.ny, &colour, nullptr);
    }

    // Needed without a background image too, where the factors still replace.
    painter.blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    Layer* current = stack.GetCurrentLayerObject();
    if (layerImage && current)
        blendInMode(m_composite.get(), layerImage, current->GetLayerBlendMode());

    if (m_aboveComposable) {
        if (m_above) {
            scaleCached(m_above.get(), m_aboveScaled);
            if (m_aboveScaled)
                painter.rect_copy(0, 0, m_previewWidth, m_previewHeight, m_aboveScaled.get(), 0, 0, nullptr, 1, 1);
        }
    } else {
        // Draws straight into m_composite, which is also the painter's target, so the foreground
        // still lands on top.
        compositeEachAbove(stack, m_composite.get());
    }

    if (m_foregroundImage)
        drawThrough(painter, flatCopy(m_foregroundImage.get(), m_canvas).get(), s, box);
}

void ImageAdjustPreviewGenerator::compositeEachAbove(LayerStack& stack, ilVQMemoryImg* target)
{
    Layer* current = stack.GetCurrentLayerObject();
    for (Layer* layer = current ? current->GetNext() : nullptr; layer; layer = layer->GetNext()) {
        // Hidden layers add nothing, and stencil layers take effect through the layers they act
        // on, in shownAlone.
        if (!layer->IsActive() || IsOpacityHidden(layer->GetOpacity()) || layer->IsStencilLayer())
            continue;
        qo::Reference<ilSmartImage> alone = shownAlone(*layer, m_canvas);
        qo::Reference<ilVQMemoryImg> canvas = flatCopy(alone.get(), m_canvas);
        if (!canvas)
            continue;
        const ilTile box = canvasBox();
        qo::Reference<ilVQMemoryImg> scaled = scaledImage(canvas.get(), m_previewScale, float(box.x), float(box.y),
                                                          m_previewWidth, m_previewHeight);
        if (scaled)
            blendInMode(target, scaled.get(), layer->GetLayerBlendMode());
    }
}

void ImageAdjustPreviewGenerator::compositeWithCopy(LayerStack& stack, PaintOps& painter, ilVQMemoryImg* layerImage)
{
    // The adjusted layer has to be in the copy before the delegate is asked for the canvas.
    if (layerImage)
        putIntoCopy(stack, layerImage);
    qo::Reference<ilVQMemoryImg> canvas = m_delegate ? m_delegate->getCanvasImage(m_viewerParms) : nullptr;
    if (!canvas || canvas->getWidth() < 1 || canvas->getHeight() < 1)
        return;
    const int width = canvas->getWidth(), height = canvas->getHeight();
    // An 800 x 600 canvas image in a 200 x 200 preview gives f = 0.25 and a box of 200 x 150 at
    // (0, 25). Adding 0.5 rounds each side to the nearest pixel.
    const float f = std::min(float(m_previewHeight) / float(height), float(m_previewWidth) / float(width));
    const int boxWidth = int(float(width) * f + 0.5f), boxHeight = int(float(height) * f + 0.5f);
    const ilTile box((m_previewWidth - boxWidth) / 2, (m_previewHeight - boxHeight) / 2, 0, boxWidth, boxHeight, 1);
    painter.blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    // This image is still at document size, so both factors apply: 1600 pixels times 0.5 times
    // 0.25 gives 200.
    if (m_backgroundImage)
        drawThrough(painter, flatCopy(m_backgroundImage.get(), m_documentCanvas).get(), m_copyScale * f, box);
    // The delegate's image keeps its own scaling state: a copy is scaled.
    drawThrough(painter, canvas->Replicate().get(), f, box);
    if (m_foregroundImage)
        drawThrough(painter, flatCopy(m_foregroundImage.get(), m_documentCanvas).get(), m_copyScale * f, box);
}

void ImageAdjustPreviewGenerator::putIntoCopy(LayerStack& stack, ilVQMemoryImg* layerImage)
{
    // The backup first, so that outside the selection the layer shows unadjusted.
    if (stack.ExistsSelection() && m_layerBackup)
        stack.ReplaceLayerImage(m_layerBackup.get(), kCurrentLayerHandle, false, false);
    // The flat image goes back to the corner it was cut from, and the area around it reads as the
    // layer's own fill.
    const qo::Reference<ilSmartImage> image =
        pagedCopy(layerImage, m_adjustedLayerX, m_adjustedLayerY, m_current ? m_current->getFill() : NullPixel);
    stack.ReplaceLayerImage(image.get(), kCurrentLayerHandle, false, true);
}

void ImageAdjustPreviewGenerator::scaleCached(ilSmartImage* canvasImage, qo::Reference<ilVQMemoryImg>& cache)
{
    // Only the size is checked, so whoever replaces canvasImage must reset the cache. After a
    // failed allocation the cache is null and the next request tries again.
    if (cache && cache->getWidth() == m_previewWidth && cache->getHeight() == m_previewHeight)
        return;
    cache.reset();
    const ilTile box = canvasBox();
    if (qo::Reference<ilVQMemoryImg> canvas = flatCopy(canvasImage, m_canvas))
        cache = scaledImage(canvas.get(), m_previewScale, float(box.x), float(box.y), m_previewWidth,
                            m_previewHeight);
}
