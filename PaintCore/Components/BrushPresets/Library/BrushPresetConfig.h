#pragma once

#include <map>

#include "BrushPresetTableBase.h"

// The "Configurations" table: named text settings with an in-memory cache.
// The one setting the application uses is "QuickBrushSet", the name of the
// brush set shown as the quick set.
class BrushPresetConfig : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;
    static const wchar_t* const kQuickBrushSet;

    BrushPresetConfig();

    // Empties the cache; the rows stay.
    void clear() override;
    // Reads every row into the cache (a later row of a name wins).  A missing
    // table is an empty configuration; a failed read leaves the cache empty.
    bool load(int tier) override;

    // kDatabase writes the row (updating every row of the name, inserting one
    // when there is none), kMemory the cache.  A failed write leaves the cache.
    bool set(const qoString::IString& name, const qoString::IString& value, int flags);
    bool setQuickBrushSetName(const qoString::IString& setName, int flags);
    // Empty when none is set.
    qoString::IString getQuickBrushSetName() const;
    qoString::IString get(const qoString::IString& name) const;

private:
    std::map<qoString::IString, qoString::IString> m_cache;
};
