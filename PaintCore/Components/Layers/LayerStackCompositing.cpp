#include "LayerStack.h"

#include "LayerImages.h"
#include "ilVQMemoryImg.h"

// The composites below and above the current layer, the painting mask, the
// current layer's painter and the screen update are built over these steps;
// until they exist the steps change nothing but the canvas tile and the
// damage record.

void LayerStack::MakeBelow(ilTile*)
{
}

void LayerStack::MakeAbove(ilTile*)
{
}

void LayerStack::MakeMaskComposite(ilTile*)
{
}

void LayerStack::UpdateImagePlaneBits()
{
}

PaintOps* LayerStack::GetCurrentLayerPainter()
{
    return nullptr;
}

void LayerStack::GenerateMiscImages()
{
}

void LayerStack::UpdateBrushClippingRect()
{
    ilTile plane = LayerImages::bounds(m_imagePlane.get());
    plane.x -= m_stackOffsetX;
    plane.y -= m_stackOffsetY;
    m_canvasTile = plane;
}

void LayerStack::appendCanvasToUpdate()
{
    m_updateRegions.appendTile(m_canvasTile);
    m_updateRegions.forceSyncPagsAndTiles();
}

void LayerStack::RedrawEntireCanvas(bool below, bool above)
{
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    if (below)
        MakeBelow();
    if (above)
        MakeAbove();
    ForceUpdate();
}
