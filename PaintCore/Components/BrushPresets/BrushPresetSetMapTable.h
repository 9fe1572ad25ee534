#pragma once

#include "BrushPresetTableBase.h"

class BrushPresetTable;

// A table of brush-to-set memberships ("Brush_BrushSet_Map",
// "Brush_BrushSet_MapFactoryDefaults"), each over the brush table whose ids
// its rows name.
class BrushPresetSetMapTable : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;

    BrushPresetSetMapTable();

    // The table keeps no rows in memory.
    bool load(int tier) override;

    void setBrushTable(BrushPresetTable* table) { m_brushTable = table; }
    BrushPresetTable* getBrushTable() const { return m_brushTable; }

private:
    BrushPresetTable* m_brushTable = nullptr; // not owned
};
