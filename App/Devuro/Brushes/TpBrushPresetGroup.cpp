/*
 * Appends and removes brushes in a group's list, which holds a reference to each brush it
 * contains.
 */
#include "TpBrushPresetGroup.h"

void TpBrushPresetGroup::addBrush(TpBrushPreset* preset)
{
    if (!preset)
        return;
    preset->getPresetDefault().id = preset->getId();
    m_brushes.push_back(qo::Reference<TpBrushPreset>(preset));
}

bool TpBrushPresetGroup::removeBrush(uint32_t id)
{
    for (auto it = m_brushes.begin(); it != m_brushes.end(); ++it)
        if ((*it)->getId() == id) {
            // Erasing invalidates the iterator, so the loop must end here.
            m_brushes.erase(it);
            return true;
        }
    return false;
}
