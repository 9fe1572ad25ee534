/*
 * Crops, flips and turns layers or whole stacks, and makes scaled copies of a stack. A call finds
 * its stack from a layer handle or a stack index and gives up if there is none. A whole-stack undo
 * record puts a copy into the slot, so the stack must be fetched again from the slot before it is
 * changed. The whole-stack flip and turn then walk the layers from index 1, skip the groups, and
 * change a layer's pixels first and its offset second.
 */
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PaintManagerState.h"
#include "PaintUndoRecords.h"
#include "ilTile.h"
#include "qoUtilAsyncTaskProgress.h"

void PaintManager::CropLayer(const ilTile& tile, void* handle, bool recordUndo)
{
    endCurrentProxy();
    int stack = -1, index = -1;
    LayerStack* layers = stackOfHandle(handle, stack, index);
    if (!layers)
        return;
    Layer* layer = layers->GetLayerFromIndex(index, true);
    // Blur and sharpen stay suspended for the length of the crop and are put back from the saved
    // state, so the two calls must remain a pair around it.
    const BlurSharpenState was = SuspendBlurSharpen();
    if (recordUndo)
        addStrokeRecord(stack, layers, layer);
    layers->CropLayer(tile, layer->GetHandle(), recordUndo);
    ResumeBlurSharpen(was);
    StartThumbnailUpdateTimer();
}

// The layer named is the one flipped and recorded, in the stack that holds it.
void PaintManager::FlipImageLayer(bool horizontal, bool vertical, bool cropFirst, void* handle)
{
    if (!horizontal && !vertical)
        return;
    int stack = -1, index = -1;
    LayerStack* layers = stackOfHandle(handle, stack, index);
    if (!layers)
        return;
    Layer* layer = layers->GetLayerFromIndex(index, true);
    // The record comes before the optional crop as well as the flip, so one undo step covers both.
    addStrokeRecord(stack, layers, layer);
    if (cropFirst) {
        layer->CollapseStencil();
        layers->CropLayerToCanvasBounds(layer->GetHandle());
    }
    layers->FlipImageLayer(horizontal, vertical, layer->GetHandle());
    StartThumbnailUpdateTimer();
}

// A group shows its descendants, which are flipped each on its own; its own
// image is only their composite.
void PaintManager::FlipCanvas(bool horizontal, bool vertical, int stack)
{
    if (!horizontal && !vertical)
        return;
    if (!LayerStackFromHandle(stack))
        return;
    if (UndoEnable())
        AddUndoLayerStack(stack, true);
    // The record put a copy into the slot: the copy takes the change.
    LayerStack* layers = stackAt(stack);
    layers->NormalizeLayerStackOffset();
    for (int i = 1; i <= layers->GetLayerCount(true); ++i) {
        Layer* layer = layers->GetLayerFromIndex(i, true);
        // Indices run from 1 up to and including the count, and an index may give no layer.
        if (!layer || layer->IsGroup())
            continue;
        layer->CollapseStencil();
        layers->CropLayerToCanvasBounds(layer->GetHandle());
        layer->Flip(horizontal, vertical);
        layers->AdjustOffsetAfterFlip(layer, horizontal, vertical);
    }
    StartThumbnailUpdateTimer();
    layers->RedrawEntireCanvas(true, true);
}

// The layers turn about the stack's own canvas centre, so that a stack that
// is not current (a flipbook frame) turns as the current one does.
void PaintManager::SimpleRotateLayerStack(bool right, int stack, qoUtil::AsyncTaskProgress* progress)
{
    if (!LayerStackFromHandle(stack))
        return;
    if (UndoEnable())
        AddUndoLayerStack(stack, true);
    LayerStack* layers = stackAt(stack);
    const ilTile canvas = *layers->GetCanvasBounds();
    const float width = float(canvas.nx), height = float(canvas.ny);
    layers->NormalizeLayerStackOffset();
    if (progress)
        progress->start(qoUtil::AsyncTaskProgress::TaskInfo(canvas.nx, canvas.ny, layers->GetLayerCount(true)));

    const int count = layers->GetLayerCount(true);
    // An empty stack is left alone here, which also keeps the division for the progress step away
    // from zero.
    if (count > 0) {
        // The terms reduce to a simple rule for the turned box: a right turn puts its corner at
        // (by, width - bx - bw), a left turn at (height - by - bh, bx). On a 200 by 100 canvas a
        // 30 by 40 box at (10, 20) goes to (20, 160) or (40, 10). The term d allows for the canvas
        // sides changing places, and taking off after.x and after.y turns the wanted position into
        // an offset, since position is bounds plus offset.
        const float halfWidth = 0.5f * width, halfHeight = 0.5f * height;
        const float d = 0.5f * (width - height);
        // The layers share 0.98 of the progress, so four layers move it by 0.245 each and the loop
        // ends short of 1.
        const float step = 0.98f / float(count);
        for (int i = 1; i <= layers->GetLayerCount(true); ++i) {
            Layer* layer = layers->GetLayerFromIndex(i, true);
            if (!layer)
                continue;
            if (!layer->IsGroup()) {
                layer->CollapseStencil();
                layers->CropLayerToCanvasBounds(layer->GetHandle());
                layer->ShrinkBounds(false, false);
                const ilTile before = layer->getLayerBounds(true);
                int ox = 0, oy = 0;
                layer->GetOffset(ox, oy);
                const float bx = float(before.x + ox), by = float(before.y + oy);
                const float bw = float(before.nx), bh = float(before.ny);
                layer->SimpleRotate(right);
                const ilTile after = layer->getLayerBounds(true);
                if (right)
                    layer->SetOffset(by - halfHeight + halfWidth - float(after.x) - d,
                                     halfWidth - bx - bw + halfHeight - float(after.y) + d);
                else
                    layer->SetOffset(halfHeight - by - bh + halfWidth - float(after.x) - d,
                                     bx - halfWidth + halfHeight - float(after.y) + d);
                layer->ClearMipmapImages();
                layers->NotifyLayerImageChanged(layer, false);
            }
            if (progress)
                progress->set(float(i) * step);
        }
    }
    StartThumbnailUpdateTimer();
}

// Returns the new stack's slot, or -1 if the source is missing, no slot is free or the copy fails.
int PaintManager::ScaleCopyLayerStack(const ViewerParms& parms, float scale, int stack, bool useMipmaps)
{
    if (!stackAt(stack))
        return -1;
    const int slot = findNewLayerStackIndex();
    if (slot >= m_slotCount)
        return -1;
    LayerStack* source = stackAt(stack);
    // An open proxy on the source is committed before copying; if that fails it is ended instead.
    if (source->InProxy() && !commitProxyTransform(stack)) {
        source->GetCurrentLayerPainter();
        source->EndProxy();
    }
    // A committed preview may have put a copy into the slot.
    source = stackAt(stack);
    PaintManagerState& made = state();
    // The new stack takes its slot and is counted before the copy runs, so a failed copy has to
    // undo both, as the lines at the end do.
    made.m_slots[size_t(slot)] = {qo::Reference<LayerStack>(new LayerStack(parms, slot)), false};
    ++m_stackCount;
    if (made.m_slots[size_t(slot)].m_stack->ScaleCopy(source, scale, useMipmaps))
        return slot;
    made.m_slots[size_t(slot)] = {};
    --m_stackCount;
    return -1;
}
