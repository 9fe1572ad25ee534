/*
 * Gives the membership table its columns; loading reads no rows and succeeds whenever a database
 * is set.
 */
#include "BrushPresetSetMapTable.h"

const wchar_t* const BrushPresetSetMapTable::kColumns =
    L"[brushUUID] STRING, [setUUID] STRING, [setIndex] REAL DEFAULT 0, [op] INTEGER DEFAULT 0";

BrushPresetSetMapTable::BrushPresetSetMapTable() : BrushPresetTableBase(kColumns) {}

bool BrushPresetSetMapTable::load(int)
{
    return getDb() != nullptr;
}
