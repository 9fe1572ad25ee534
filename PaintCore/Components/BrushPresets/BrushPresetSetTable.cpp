#include "BrushPresetSetTable.h"

// `index` is the set's order key, a real number.
const wchar_t* const BrushPresetSetTable::kColumns =
    L"[id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, [tier] INTEGER DEFAULT 0, "
    L"[index] double  DEFAULT 0, [personalizedName] TEXT, [op] INTEGER DEFAULT 0";

BrushPresetSetTable::BrushPresetSetTable() : BrushPresetTableBase(kColumns) {}

bool BrushPresetSetTable::load(int)
{
    return getDb() != nullptr;
}
