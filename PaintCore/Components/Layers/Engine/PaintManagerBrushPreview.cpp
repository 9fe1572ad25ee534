// Brush services around the stroke: the preview stamp under the hovering pen,
// the image stamps take their colour from, the point smoother of the
// selection tools, and recorded pen paths drawn as strokes.

#include "PaintManagerState.h"
#include "PaintOps.h"
#include "Smooth2D.h"
#include "StampRenderer.h"
#include "StrokeRandom.h"
#include "StrokeRenderer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoVector.h"

namespace {

using Style = StrokeParameters::EStampBlendStyle;

// The stamp blend styles whose preview starts from a copy of the layer.
bool previewCopiesLayer(int style)
{
    switch (style) {
    case Style::eStampBlendMarker:
    case Style::eStampBlendSmudge:
    case Style::eStampBlendAcrylic:
    case Style::eStampBlendMarkerColorless:
    case Style::eStampBlendPastel:
    case Style::eStampBlendEraser:
    case Style::eStampBlendGlowBrush:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- brush preview ---------------------------------------------------------------

// The preview lives in the layer's sub-images, never in its pixels, so the
// next preview, a stroke or ClearBrushPreview takes it away again.  During a
// stroke those sub-images and the renderer are the stroke's: no preview then.
void PaintManager::BrushPreviewPoint(const npc::DrawStampParams& sample, bool clearAfterwards)
{
    LayerStack* stack = stackAt(m_currentStackIndex);
    Layer* layer = stack ? stack->GetCurrentLayerObject() : nullptr;
    if (!layer || m_inBrushStroke)
        return;
    PaintManagerState& made = state();
    m_inBrushPreview = true;
    layer->setSubColorImage(nullptr, 0, 0);
    layer->setSubMaskImage(nullptr, 0, 0);
    PaintOps* painter = stack->GetCurrentLayerPainter();

    npc::DrawStampParams point = sample;
    stack->ScreenToCurrentLayerCoords(point.x, point.y, -2);

    const BrushParameters& brush = made.m_brushParameters;
    const StrokeParameters& stroke = made.m_strokeParameters;
    const int style = stroke.stampBlendStyle;
    const bool copy = previewCopiesLayer(style) || (style == Style::eStampBlendNormal && stroke.strokeBlendMode == 0) ||
                      stroke.useMarkerBlend || brush.color.GetABGR() == 0 || brush.smear || m_sharpenBrush ||
                      m_blurBrush;
    ilImage* target = painter ? painter->target_img() : layer->GetImage();
    qo::Reference<ilSmartImage> sub;
    if (copy) {
        sub = new ilSmartImage(target, 0, 0, 0, -1);
        layer->setSubImageBlendMode(npc::eBlendReplace);
    } else {
        sub = new ilSmartImage(ilPixel(ilUChar, target ? target->getNumChans() : 4));
        layer->setSubImageBlendMode(subImageBlendMode(stroke.strokeBlendMode));
    }
    layer->setSubImageOpacity(stroke.strokeBlendOpacity);
    layer->setSubColorImage(sub.get(), 0, 0);
    setSelectionSubMask(*stack, *layer);

    npc::StampRenderer& stamps = *made.m_strokeRenderer->getStampRenderer();
    stamps.setParameters(&brush);
    stamps.setTargetImage(sub, qo::Reference<ilImage>(new ilSmartImage(nullptr, 0, 0, 0, -1)));
    made.m_strokeRenderer->setParameters(&stroke, &brush);
    // Brushes that pick up the canvas have nothing to show before they move.
    if (!brush.smear && !m_sharpenBrush && !m_blurBrush && style != Style::eStampBlendSmudge) {
        npc::StrokeRenderer& renderer = *made.m_strokeRenderer;
        renderer.begin(false);
        renderer.setOnDirtyRegionCallback([this](const ilTile& tile) { previewDamaged(tile); });
        renderer.drawIndividualStamp(point);
        renderer.end();
        renderer.unsetOnDirtyRegionCallback();
    }
    stamps.setTargetImage(nullptr, nullptr);

    PostponeThumbnailUpdate();
    stack->ForceUpdate();
    if (clearAfterwards) {
        layer->setSubColorImage(nullptr, 0, 0);
        layer->setSubMaskImage(nullptr, 0, 0);
    }
    m_inBrushPreview = false;
}

// Each preview damages where the last one was and where it is now.
void PaintManager::previewDamaged(const ilTile& tile)
{
    LayerStack* stack = stackAt(m_currentStackIndex);
    Layer* layer = stack ? stack->GetCurrentLayerObject() : nullptr;
    if (!layer)
        return;
    int x = 0, y = 0;
    layer->GetOffset(x, y);
    const ilTile moved(tile.x + x, tile.y + y, 0, tile.nx, tile.ny, 1);
    stack->DamageBrushPreviewRegion();
    stack->SetBrushPreviewRegion(moved);
    stack->DamageRegion(moved);
}

void PaintManager::ClearBrushPreview(bool redraw, bool clearSubImages)
{
    LayerStack* stack = stackAt(m_currentStackIndex);
    if (!stack)
        return;
    Layer* layer = stack->GetCurrentLayerObject();
    if (clearSubImages && layer) {
        layer->setSubColorImage(nullptr, 0, 0);
        layer->setSubMaskImage(nullptr, 0, 0);
    }
    stack->GetCurrentLayerPainter();
    stack->DamageBrushPreviewRegion();
    stack->ResetBrushPreviewRegion();
    if (redraw)
        stack->ForceUpdate();
}

// ---- stamp source ----------------------------------------------------------------

void PaintManager::SetStampSourceImage(qo::Reference<ilImage> image, int)
{
    state().m_strokeRenderer->getStampRenderer()->setCustomColorImage(std::move(image), nullptr, false, 0, 0);
}

void PaintManager::CleanStampSourceImage(int)
{
    state().m_strokeRenderer->getStampRenderer()->setCustomColorImage(nullptr, nullptr, false, 0, 0);
}

const npc::StampRenderer* PaintManager::GetStampRenderer() const
{
    return state().m_strokeRenderer->getStampRenderer().get();
}

void PaintManager::RestartStrokeSequence()
{
    npc::StrokeRandom::theOne().seed(npc::StrokeRandom::kDefaultSeed);
    state().m_strokeRenderer->getStampRenderer()->getStampImageCache()->clear();
}

// ---- point smoother ----------------------------------------------------------------

void PaintManager::ResetPointSmoother()
{
    PaintManagerState& made = state();
    made.m_pointSmoother.reset();
    made.m_pointSmoother = new Smooth2D(0.9f, 0.921f, 6);
}

int PaintManager::SmoothPoints(const ilXYobj<ilXYstruct<float>, float>& point,
                               qo::vector<ilXYobj<ilXYstruct<float>, float>>& smoothed)
{
    smoothed.clear();
    PaintManagerState* made = madeState();
    if (!made || !made->m_pointSmoother)
        return 0;
    made->m_pointSmoother->add_point(point);
    Smooth2D::point next;
    while (made->m_pointSmoother->interpolate(next))
        smoothed.push_back(next);
    return smoothed.size();
}

// ---- a recorded path ---------------------------------------------------------------

// The points keep their pressure between the brush's smallest and largest
// radius and flow; the path is drawn without interpolation of its own.
void PaintManager::drawPaintCorePath(const qo::vector<StrokePointData>& points, float squish, float angle)
{
    PaintManagerState& made = state();
    // The stack is held so that its composites are resumed even if the stroke
    // record puts another object into its slot.
    const qo::Reference<LayerStack> stack(compositeStackAt(-2));
    if (!stack)
        return;
    const BrushParameters brush = made.m_brushParameters;
    const StrokeParameters kept = made.m_strokeParameters;
    if (!m_inBrushStroke) {
        StrokeParameters plain = kept;
        plain.interpolationType = StrokeParameters::eInterpolateStraight;
        SetStrokeParameters(plain);
    }
    stack->SuspendComposites();
    BeginOperation();
    BeginBrushStroke();
    for (const StrokePointData& p : points) {
        const float t = !(p.pressure > 0) ? 0 : p.pressure > 1 ? 1 : p.pressure;
        AddStrokePoint(npc::DrawStampParams{p.x, p.y, brush.minRadius + (brush.maxRadius - brush.minRadius) * t,
                                            brush.minOpacity + (brush.maxOpacity - brush.minOpacity) * t, 1, angle,
                                            1, squish},
                       false, false);
    }
    EndBrushStroke();
    EndOperation(false);
    stack->ResumeComposites();
    if (!m_inBrushStroke)
        SetStrokeParameters(kept);
}
