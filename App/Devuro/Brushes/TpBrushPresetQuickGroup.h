#pragma once

#include <cstdint>

#include "qoVector.h"

// The quick brushes of the preset file of earlier versions: command ids in
// the order added, repeats kept.
class TpBrushPresetQuickGroup
{
public:
    unsigned long getBrushCount() const { return m_ids.size(); }
    // index below the count.
    uint32_t getBrush(unsigned long index) const { return m_ids[index]; }
    void addBrush(uint32_t id) { m_ids.push_back(id); }
    void clear() { m_ids.clear(); }

private:
    qo::vector<uint32_t> m_ids;
};
