/*
 * Makes a given layer the stack's selection mask and moves the current-layer pointer along when
 * the old mask was current; a null mask changes nothing.
 */
#include "LayerStack.h"

void LayerStack::SetSharedSelectionMaskLayer(Layer* mask)
{
    if (!mask)
        return;
    const bool wasCurrent = m_currentLayer && m_currentLayer == m_selectionMaskLayer;
    m_selectionMaskLayer = mask;
    m_sharesSelectionMask = true;
    if (wasCurrent)
        m_currentLayer = mask;
}
