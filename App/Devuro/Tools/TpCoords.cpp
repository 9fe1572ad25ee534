#include "TpCoords.h"

#include "PaintManager.h"

namespace {

const int kCurrentStack = -2;

} // namespace

void TpCoords::convertToScreenCoords(float& x, float& y)
{
    PaintCore.LayerStackToScreenCoords(x, y, kCurrentStack);
}

void TpCoords::convertToLayerStackCoords(float& x, float& y)
{
    PaintCore.ScreenToLayerStackCoords(x, y, kCurrentStack);
}
