#include "TpCoords.h"

#include "LayerStack.h"
#include "PaintManager.h"

namespace {

const int kCurrentStack = -2;

} // namespace

// Each goes through the current stack's own conversion, as the paint manager's does.

void TpCoords::convertToScreenCoords(float& x, float& y)
{
    if (const LayerStack* stack = PaintCore.GetLayerStack(kCurrentStack))
        stack->LayerStackToScreenCoords(x, y);
}

void TpCoords::convertToLayerStackCoords(float& x, float& y)
{
    if (const LayerStack* stack = PaintCore.GetLayerStack(kCurrentStack))
        stack->ScreenToLayerStackCoords(x, y);
}
