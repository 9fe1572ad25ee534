#pragma once

#include "TpBrushPreset.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

// A group of the preset file of earlier versions: its brushes in file order
// and how its palette showed it.
class TpBrushPresetGroup
{
public:
    static constexpr int MAX_BRUSH_NUMBER = 36;

    unsigned long getBrushCount() const { return m_brushes.size(); }
    // index below the count.
    qo::Reference<TpBrushPreset> getBrush(unsigned long index) const { return m_brushes[index]; }
    const qoString::IString& getName() const { return m_name; }
    void setName(const qoString::IString& name) { m_name = name; }
    const qoString::IString& getDisplayName() const { return m_displayName; }
    void setDisplayName(const qoString::IString& name) { m_displayName = name; }
    int getMaxCount() const { return m_maxCount; }
    void setMaxCount(int count) { m_maxCount = count; }
    void setCollapsed(bool collapsed) { m_collapsed = collapsed; }
    void setDragTarget(bool on) { m_dragTarget = on; }
    void setDragSource(bool on) { m_dragSource = on; }
    bool isStandard() const { return m_standard; }
    // Appends the brush (no limit), its defaults taking its command id; a
    // null brush is ignored.
    void addBrush(TpBrushPreset* preset);
    // Removes the first brush of that command id; false when none has it.
    bool removeBrush(uint32_t id);

private:
    qoString::IString m_name;
    qoString::IString m_displayName;
    int m_maxCount = MAX_BRUSH_NUMBER;
    bool m_collapsed = false;
    bool m_dragTarget = true;
    bool m_dragSource = true;
    bool m_standard = false;
    qo::vector<qo::Reference<TpBrushPreset>> m_brushes;
};
