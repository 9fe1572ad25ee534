#pragma once

#include "BrushPresetTableBase.h"

// A table of brush sets ("BrushSet", "BrushSetFactoryDefaults").  In a user
// file each row's `op` records the change it makes to the factory sets.
class BrushPresetSetTable : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;

    BrushPresetSetTable();

    // The table keeps no rows in memory.
    bool load(int tier) override;
};
