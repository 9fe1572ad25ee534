#include "LayerHierarchy.h"

#include "LayerStack.h"
#include "PaintManager.h"

namespace LayerHierarchy {

// A file being read is no edit of the user's: no undo step is left, and the
// canvas is composited once at the end rather than after every move.
void BuildLayerHierarchy(const qo::vector<void*>& handles, const qo::vector<int>& parents, int stack)
{
    const bool wasSuspended = PaintCore.SuspendUndo(true);
    PaintCore.SuspendLayerStackComposites(stack);
    PaintCore.BuildLayerHierarchy(handles, parents, stack);
    PaintCore.ResumeLayerStackComposites(stack);
    PaintCore.SuspendUndo(wasSuspended);
}

bool UngroupLayers(const qo::vector<void*>& groups, int stack, bool makeCurrent)
{
    LayerStack* layers = PaintCore.GetLayerStack(stack);
    return layers && layers->UngroupLayers(groups, makeCurrent);
}

} // namespace LayerHierarchy
