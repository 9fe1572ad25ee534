/*
 * Transforms the listed layers in one pass and renews their thumbnails in a second, after the
 * image planes are updated. Between the passes the generation of misc images is switched on, and
 * the fixed allocators stay locked across both; each is undone at the end, so an exit added in
 * between must undo them too. An unknown stack returns before either is touched.
 */
#include "TpThreadedTaskLayerTransform.h"

#include <cstdint>

#include "Layer.h"
#include "LayerStack.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "TpThreadedTaskScaleCanvas.h"

TpThreadedTaskLayerTransform::TpThreadedTaskLayerTransform(int stack, int count, const int* indices,
                                                           const LayerStackTransform& transform)
    : m_stack(stack), m_transform(transform)
{
    // Null indices or a count of zero or less leave the list empty, and the loops over layers then
    // do nothing.
    if (indices && count > 0)
        m_indices.assign(indices, indices + count);
}

void TpThreadedTaskLayerTransform::run(qoUtil::AsyncTaskProgress* progress)
{
    int slot = m_stack;
    LayerStack* stack = PaintCore.LayerStackFromHandle(slot);
    if (!stack)
        return;
    const ilTile canvas = *stack->GetCanvasBounds();
    if (progress) {
        // Reports the larger of the old and new size on each axis: a width of 2000 scaled by 1.5
        // counts as 3000, scaled by 0.5 still as 2000.
        int width = canvas.nx, height = canvas.ny;
        if (m_transform.m_scaleX > 1)
            width = int(float(width) * m_transform.m_scaleX);
        if (m_transform.m_scaleY > 1)
            height = int(float(height) * m_transform.m_scaleY);
        progress->start(TaskInfo(width, height, int(m_indices.size())));
    }
    // Room for two and a half canvas images of the current stack.
    int current = -2;
    LayerStack* currentStack = PaintCore.LayerStackFromHandle(current);
    const ilTile currentCanvas = currentStack ? *currentStack->GetCanvasBounds() : canvas;
    // Four bytes a pixel, multiplied in 64 bits so that a large canvas cannot overflow an int:
    // 2000 × 1000 asks for 20,000,000 bytes.
    PCoreMemMgr::lockFixedAllocators(
        std::uint64_t(double(std::int64_t(currentCanvas.nx) * currentCanvas.ny * 4) * 2.5));

    // The limits differ at the edge: a scale of exactly 0.5 still takes 1 for minify, while
    // exactly 2.0 already takes 2 for magnify.
    const FilterMethod minify = m_transform.m_scaleX < 0.5f ? 3 : 1;
    const FilterMethod magnify = m_transform.m_scaleX >= 2.0f ? 2 : 1;
    const float n = float(m_indices.size());
    for (int index : m_indices)
        if (Layer* layer = stack->GetLayerFromIndex(index, true))
            layer->ClearMipmapImages();
    int offsetX = 0, offsetY = 0;
    stack->GetLayerStackOffset(offsetX, offsetY);
    for (size_t k = 0; k < m_indices.size(); ++k) {
        // The transforms fill the first 95 percent, each reported at its middle: four layers give
        // about 0.12 for the first and 0.83 for the last. An empty list never divides by n, since
        // the loop does not run.
        if (progress)
            progress->set((float(k) + 0.5f) * 0.95f / n);
        Layer* layer = stack->GetLayerFromIndex(m_indices[k], true);
        if (!layer)
            continue;
        layer->SetPivot(stack->GetProxyPivot());
        layer->SetLayerStackOffset(offsetX, offsetY);
        layer->XForm(m_transform, minify, magnify);
        stack->NotifyLayerImageChanged(qo::Reference<Layer>(layer), true);
    }
    PaintCore.SetGenerateMiscImagesDuringBlending(true, slot);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    if (currentStack)
        currentStack->DamageRegion(*currentStack->GetCanvasBounds());
    for (size_t k = 0; k < m_indices.size(); ++k) {
        if (progress)
            progress->set(0.95f + float(k) * 0.05f / n);
        Layer* layer = stack->GetLayerFromIndex(m_indices[k], true);
        // Groups are passed over here, though the first pass transforms them like other layers.
        if (layer && !layer->IsGroup())
            layer->GetThumbnailImage(canvas, offsetX, offsetY, 1.0f);
    }
    PCoreMemMgr::unlockFixedAllocators();
    PaintCore.SetGenerateMiscImagesDuringBlending(false, slot);
    PaintCore.StartThumbnailUpdateTimer();
}

qoString::IString TpThreadedTaskLayerTransform::getTitle() const { return qoString::IString(L"Transform..."); }

bool TpThreadedTaskLayerTransform::showUI(const TaskInfo& info) const
{
    return TpThreadedTaskScaleCanvas::showUIForLayers(info);
}
