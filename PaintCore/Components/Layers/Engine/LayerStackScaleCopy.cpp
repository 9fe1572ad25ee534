/*
 * Fills this stack with a scaled duplicate of another stack's layers, selection mask and
 * background settings. One transform and one offset, worked out from the source's canvas, serve
 * both the layer tree and the mask, so the two stay aligned. The image plane, clipping rect and
 * current layer are set up only once the layers exist.
 */
#include "LayerStack.h"

#include <cmath>

#include "LayerGroup.h"
#include "PaintManager.h"

// The copy is scaled about the canvas centre: the transform's offset keeps
// the centre in place, and the integer offset then moves the scaled canvas's
// corner to the origin of the new stack.
bool LayerStack::ScaleCopy(LayerStack* source, float scale, bool useMipmaps)
{
    if (!source || !std::isfinite(scale) || scale <= 0)
        return false;
    source->UpdateBrushClippingRect();
    const ilTile canvas = source->m_canvasTile;
    // Tested in double and rounded up before this stack is written to, so a refusal here leaves it
    // as it was.
    if (!PaintCore.isValidSize(int(std::ceil(double(canvas.nx) * scale)), int(std::ceil(double(canvas.ny) * scale))))
        return false;
    // A canvas 100 wide at x 0, halved, gives dx 25: its centre stays at 50, its left edge lands
    // on 25, and the offset of -25 brings that edge to 0.
    const float dx = float(canvas.nx) * 0.5f * (1 - scale), dy = float(canvas.ny) * 0.5f * (1 - scale);
    const IntPair offset(-int(float(canvas.x) * scale + dx), -int(float(canvas.y) * scale + dy));
    LayerStackTransform transform;
    transform.m_offsetX = dx;
    transform.m_offsetY = dy;
    transform.m_scaleX = scale;
    transform.m_scaleY = scale;
    transform.RegenMatrix();
    LayerPivot pivot;
    pivot.x = 0;
    pivot.y = 0;
    pivot.set = true;

    if (source->m_firstLayer &&
        !LayerGroup::XFormCopy(source->m_firstLayer.get(), pivot, transform, offset, m_firstLayer, m_lastLayer,
                               useMipmaps, nullptr))
        return false;
    m_stackOffsetX = m_stackOffsetY = 0;
    m_topLevelCount = source->m_topLevelCount;
    m_backgroundColor = source->m_backgroundColor;
    m_backgroundOff = source->m_backgroundOff;

    Layer* mask = source->m_selectionMaskLayer.get();
    if (mask && mask->IsMaskActive()) {
        m_selectionMaskLayer = mask->Replicate();
        m_selectionMaskLayer->XFormCopy(mask, pivot, transform, offset, false);
    }
    makeImagePlane();
    UpdateBrushClippingRect();
    const int current = source->GetCurrentLayer();
    SetCurrentLayer(current, true, true, true);
    if (m_selectionMaskLayer && m_selectionMaskLayer->IsMaskActive())
        MakeMaskComposite();
    return true;
}
