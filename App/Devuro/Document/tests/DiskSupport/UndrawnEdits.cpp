/*
 * Builds, on the first call, one shared table of named edits that change a stack through the
 * global PaintCore; callers loop over it and apply each edit to their own stack.
 */
#include "UndrawnEdits.h"

#include "PaintManager.h"

const std::vector<UndrawnEdit>& undrawnEdits()
{
    static const std::vector<UndrawnEdit> edits = {
        {"the current layer cleared", [](int stack) { PaintCore.ClearCurrentLayer(stack); }},
        {"its opacity lowered",
         [](int stack) { PaintCore.SetLayerOpacity(0.25f, PaintCore.GetCurrentLayer(stack), stack); }},
        {"the layer hidden",
         [](int stack) { PaintCore.SetLayerActive(false, PaintCore.GetCurrentLayer(stack), stack, 1); }},
        {"the layer mirrored",
         [](int stack) {
             // The flip takes a layer handle where the edits above take an index.
             void* layer = PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(stack), stack, true);
             PaintCore.FlipImageLayer(true, false, false, layer);
         }},
    };
    return edits;
}
