#include "TpBrushSet.h"

#include "TpBrushIconOverlay.h"

TpBrushSet::TpBrushSet(int capacity) : m_capacity(capacity)
{
}

TpBrushSet::~TpBrushSet()
{
    cleanUp();
}

bool TpBrushSet::cleanUp()
{
    for (TpBrushIconOverlay* cell : m_cells)
        delete cell;
    m_cells.clear();
    m_byId.clear();
    m_current = -1;
    return true;
}

bool TpBrushSet::addBrush(std::unique_ptr<TpBrushIconOverlay>& cell)
{
    if (!cell || m_cells.size() >= m_capacity)
        return false;
    TpBrushIconOverlay* taken = cell.release();
    m_cells.append(taken);
    m_byId[static_cast<int>(taken->GetId())] = taken;
    ++m_current;
    return true;
}

TpBrushIconOverlay* TpBrushSet::getBrush(int id) const
{
    auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found.value();
}

TpBrushIconOverlay* TpBrushSet::getBrushByIndex(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells[index] : nullptr;
}
