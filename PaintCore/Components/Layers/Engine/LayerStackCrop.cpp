#include "LayerStack.h"

#include <algorithm>
#include <climits>

#include "LayerImages.h"
#include "ShapeLayer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

bool hasExtent(const ilTile& box)
{
    return box.nx > 0 && box.ny > 0 && box.nz > 0;
}

// A coordinate moved back by an offset, kept in the int range.
int movedBack(int v, int by)
{
    return int(std::clamp((long long)v - by, (long long)INT_MIN, (long long)INT_MAX));
}

// Everything of the colour image outside keep becomes transparent.  A fill
// that is not transparent reads everywhere outside the stored content, so
// the part of keep it covers is stored first and the fill becomes zero.
void cropToTransparent(ilImage* image, const ilTile& keep)
{
    const ilPixel zero(ilUChar, image->getNumChans());
    if (!(image->getFill() == zero)) {
        const ilTile stored = LayerImages::bounds(image);
        image->fillTile3D(keep.x, keep.y, 0, keep.nx, keep.ny, 1, image->getFill().getData(), nullptr, &stored);
        image->setFill(zero);
    }
    const ilTile box = LayerImages::bounds(image);
    if (hasExtent(box))
        image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, zero.getData(), nullptr, &keep);
}

} // namespace

// Only the cropped layer changes: its stencil is cut with its pixels, so that
// no other layer loses a stencil it had.
void LayerStack::CropLayer(const ilTile& tile, void* handle, bool)
{
    Layer* layer = resolveHandle(handle);
    if (!layer || layer->IsGroup() || ShapeLayer::As_ShapeLayer(layer) || !layer->GetImage())
        return;
    if (InProxy())
        EndProxy();
    int x = 0, y = 0;
    layer->GetOffset(x, y);
    const ilTile keep(movedBack(tile.x, x), movedBack(tile.y, y), 0, tile.nx, tile.ny, 1);
    cropToTransparent(layer->GetImage(), keep);
    if (ilImage* stencil = layer->GetStencil()) {
        const ilTile box = LayerImages::bounds(stencil);
        if (hasExtent(box))
            stencil->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, stencil->getFill().getData(), nullptr, &keep);
    }
    layerEdited(layer, true);
    if (layer != m_currentLayer.get()) {
        MakeAbove();
        MakeBelow();
    }
}
