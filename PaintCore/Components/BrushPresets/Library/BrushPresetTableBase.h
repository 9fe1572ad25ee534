#pragma once

#include "PresetTable.h"

class BrushPresetDb;
class BrushPresetMigrateContext;

// Base of the seven table classes of the brush database: a table of the
// library's file that knows whether it holds factory defaults or user-made
// brushes, reads its rows into memory and converts itself from older layouts.
class BrushPresetTableBase : public PresetTable
{
public:
    // A position past every element: "at the end".
    static constexpr unsigned long kAtEnd = ~0UL;

    explicit BrushPresetTableBase(const wchar_t* columns);

    // Converts the table to the current layout; 0 when done, non-zero on failure.
    virtual int migrate(BrushPresetMigrateContext& context);
    // Reads all rows into memory.
    virtual bool load(int tier) = 0;

    // Called once by the owning database.  A name must be made of letters and
    // "_" only, as it is formatted into SQL text; another is refused.
    void setName(const qoString::IString& name, BrushPresetDb* db, bool isDefault, bool isCustom);
    BrushPresetDb* getDb() const;
    bool isDefault() const { return m_isDefault; }
    bool isCustom() const { return m_isCustom; }

    // Compares the file's columns of this table, by name and without case,
    // with a layout's definition text: the file may hold the layout or a
    // leading part of it.  Their number goes to count.  A table with other
    // columns records an error naming it and gives false, as does a table
    // whose columns cannot be read.
    bool matchColumns(const qoString::IString& layout, int& count) const;

private:
    bool m_isDefault = false;
    bool m_isCustom = false;
};
