#pragma once

#include "BrushPreset.h"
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

    // Resets the brush from its defaults through the database; false without
    // a brush or a database.
    bool resetBrush(BrushPreset* preset, bool keepPersonalizedName, BrushPreset::BrushResetType type);
    // The icon and texture of the brush's factory default, from the database;
    // none in a default table, without a brush or without a database.
    ilVQMemoryImg* getDefaultBrushIcon(const BrushPreset* preset, bool hd, bool flipped) const;
    ilVQMemoryImg* getDefaultBrushTexture(const BrushPreset* preset, unsigned int& type, bool flipped) const;
};
