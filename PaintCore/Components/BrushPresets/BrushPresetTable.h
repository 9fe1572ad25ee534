#pragma once

#include "BrushPresetTableBase.h"

// A table of brush presets ("Brush", "CustomBrush", "CustomBrushDefaults",
// "BrushFactoryDefaults"): 46 columns, whose positions the row readers use.
class BrushPresetTable : public BrushPresetTableBase
{
public:
    // Columns of the brush tables; "SELECT *" returns them in this order.
    static const wchar_t* const kColumns;
    static constexpr int kColumnCount = 46;

    BrushPresetTable();

    // The table keeps no rows in memory.
    bool load(int tier) override;
};
