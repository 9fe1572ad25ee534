/*
 * Turns the manager's stack and layer handles into calls on a LayerStack for colour adjustment,
 * thumbnails and picking up textures or images. A stack that cannot be found gives false, null or
 * 0 depending on the call. The layer adjustment adds an undo record around the stack's work, while
 * the image adjustment works on a bare image and records nothing. A picked-up texture goes into
 * the shared brush parameters.
 */
#include "ImagePaintObj.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PaintManagerState.h"
#include "PaintOps.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "ShapeLayer.h"
#include "ilColorAdjustImg.h"
#include "ilVQMemoryImg.h"

// The record is made before the adjustment and kept only when the layer
// changed, so that a refused adjustment leaves no undo step.
bool PaintManager::ColorAdjust(void* handle, int stack, ColorAdjustParm* parm,
                               qo::Reference<ImageAnalysisData>& analysis)
{
    LayerStack* layers = LayerStackFromHandle(stack);
    if (!layers)
        return false;
    Layer* layer = layers->GetLayerFromHandle(handle);
    qo::Reference<PntUndoOper> record;
    // Groups and shape layers get no record here, yet the adjustment is still passed on to the
    // stack, which decides whether it applies.
    if (layer && !layer->IsGroup() && !ShapeLayer::As_ShapeLayer(layer) && UndoEnable() && PntUndoDB())
        record = new PntUndoStroke(this, stack, layers->GetIndexFromLayer(layer, true), layers, layer,
                                   layer->GetImage(), layer->GetStencil(), "ZuzStroke");
    const bool adjusted = layer && layers->ColorAdjust(layer->GetHandle(), parm, analysis);
    if (adjusted && record && UndoEnable() && PntUndoDB())
        PntUndoDB()->AddUndoOperation(record);
    return adjusted;
}

// Adjusts a whole image in place, provided it is not empty and has four channels of unsigned 8-bit
// data. The work is done on a copy that is written back at the end, so a refusal or a failed
// allocation leaves the image as it was.
bool PaintManager::ColorAdjust(ilImage* image, ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis)
{
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0 || image->getNumChans() != 4 ||
        image->getType() != ilUChar)
        return false;
    const int width = image->getWidth(), height = image->getHeight();
    qo::Reference<ilColorAdjustImg> adjusted(
        new ilColorAdjustImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    if (!adjusted->getData())
        return false;
    adjusted->copyTile3D(0, 0, 0, width, height, 1, image, 0, 0, 0, nullptr, 1);
    adjusted->ColorAdjust(parm, analysis);
    qo::Reference<PaintOps> painter(new PaintOps(image, 1));
    // One and zero make the copy replace the destination, alpha included; ordinary blending would
    // mix the adjusted pixels with the old ones.
    painter->blend_func(kBlendOne, kBlendZero);
    painter->rect_copy(0, 0, width, height, adjusted.get(), 0, 0, nullptr, 1.0f, 1.0f);
    return true;
}

// Brings pending brush work up to date before taking a dirty thumbnail. That is done on the
// current stack, which may differ from the one that owns the layer.
qo::Reference<ilVQMemoryImg> PaintManager::getLayerThumbnailImage(void* handle, int stack, float factor)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return nullptr;
    const int index = layers->GetLayerIndex(handle, true, nullptr);
    if (layers->isLayerThumbnailDirty(index)) {
        if (LayerStack* current = stackAt(m_currentStackIndex)) {
            current->GetCurrentLayerPainter();
            current->DamageBrushPreviewRegion();
            current->ResetBrushPreviewRegion();
            current->ForceUpdate();
        }
    }
    return layers->getLayerThumbnailImage(index, factor);
}

// Skips the dirty check and the forced update, so asking for this thumbnail does not disturb a
// brush preview in progress.
qo::Reference<ilVQMemoryImg> PaintManager::getLayerCurrentThumbnailImage(void* handle, int stack, float factor)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return nullptr;
    return layers->getLayerThumbnailImage(layers->GetLayerIndex(handle, true, nullptr), factor);
}

int PaintManager::GetThumbnailNotReadyLayerCount(int stack) const
{
    LayerStack* layers = stackAt(stack);
    return layers ? layers->GetThumbnailNotReadyLayerCount() : 0;
}

bool PaintManager::PickupTexture(float x, float y, float radius, float rotation, float squish, int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return false;
    // A failed pickup returns before the brush parameters are touched, so the previous texture
    // stays in use.
    const qo::Reference<ImagePaintObj> texture = layers->PickupTexture(x, y, radius, rotation, squish);
    if (!texture)
        return false;
    state().m_brushParameters.SetBrushTexture(texture.get());
    return true;
}

qo::Reference<ilImage> PaintManager::PickupImage(float x, float y, float size, float a, float b, int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return nullptr;
    return qo::Reference<ilImage>(layers->PickupImage(x, y, size, a, b).get());
}
