#include "Layer.h"

#include "LayerImages.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

// A blank stencil shows the whole layer: every pixel 255, and no content of
// its own.
void Layer::MakeBlankStencil()
{
    const std::uint8_t shown = 255;
    const ilPixel blank(ilUChar, 1, &shown);
    if (!m_stencil) {
        m_stencil = new ilSmartImage(blank);
        return;
    }
    m_stencil->setFill(blank);
    const ilTile box = LayerImages::bounds(m_stencil.get());
    if (!box.isEmpty()) {
        const std::uint32_t value = 0xffffffffu;
        m_stencil->fillTile3D(box.x, box.y, box.z, box.nx, box.ny, box.nz, &value, nullptr, nullptr);
    }
}
