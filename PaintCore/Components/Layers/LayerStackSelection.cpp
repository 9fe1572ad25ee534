/*
 * Empties the selection mask, making its layer on first use, and then rebuilds the composites. An
 * existing layer is kept and cleared in place, so its display colour and opacity stay as they
 * were.
 */
#include "LayerStack.h"

#include "LayerImages.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

void LayerStack::ClearSelectionMask()
{
    const std::uint8_t cleared = 0;
    const ilPixel clear(ilUChar, 1, &cleared);
    if (m_selectionMaskLayer) {
        ilImage* mask = m_selectionMaskLayer->GetImage();
        const ilTile box = LayerImages::bounds(mask);
        const std::uint32_t value = 0;
        // The zero fill clears the pixels inside the bounds; setFill then sets the value that
        // holds outside them.
        mask->fillTile3D(box.x, box.y, box.z, box.nx, box.ny, box.nz, &value, nullptr, nullptr);
        mask->setFill(clear);
        m_selectionMaskLayer->ShrinkBounds(true, false);
    } else {
        qo::Reference<ilImage> mask(new ilSmartImage(clear));
        m_selectionMaskLayer = new Layer(mask.get(), nullptr, true, false, LayerFlag::kNewLayer, 0, 0);
        m_selectionMaskLayer->SetLayerName(qoString::IString(L"Selection"));
        m_selectionMaskLayer->SetMaskDisplayColor(m_selectionDisplayColor);
        m_selectionMaskLayer->SetMaskDisplayOpacity(m_selectionDisplayOpacity);
    }
    // A mask that is not displayed needs no mask composite.
    if (m_selectionVisible)
        MakeMaskComposite();
    if (m_topLevelCount >= 1)
        MakeAbove();
}
