/*
 * Crops each layer of a stack that is not a group to the canvas bounds, making it current for its
 * crop.
 */
#include "TpCanvasCrop.h"

#include "PaintManager.h"
#include "ilTile.h"

void TpCanvasCrop::cropLayersToCanvas(int stack)
{
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, stack);
    const ilTile canvas(x, y, 0, w, h, 1);
    const int current = PaintCore.GetCurrentLayer(stack);
    const int count = PaintCore.GetLayerCount(stack, true);
    for (int index = 1; index <= count; ++index) {
        void* layer = PaintCore.GetLayerHandle(index, stack, true);
        if (!layer || PaintCore.IsLayerGroup(layer, stack))
            continue;
        PaintCore.SetCurrentLayer(index, stack, false, false, true);
        PaintCore.CropLayer(canvas, layer, true);
    }
    // The loop leaves the last cropped layer current; without a current layer before, there is
    // none to restore.
    if (current > 0)
        PaintCore.SetCurrentLayer(current, stack, false, false, true);
}
