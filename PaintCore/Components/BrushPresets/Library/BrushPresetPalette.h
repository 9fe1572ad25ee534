#pragma once

#include <vector>

#include "BrushPresetTableBase.h"
#include "qoReferenceCount.h"

// A favourites table ("BrushFavorites", "BrushFavoritesFactoryDefaults"): the
// ordered list of the user's favourite brush ids.  Each row also carries a
// tier, stored and copied as data.
class BrushPresetPalette : public BrushPresetTableBase
{
public:
    static const wchar_t* const kColumns;

    class Item : public qo::ReferenceCount
    {
    public:
        Item(const qoString::IString& brushId, int paletteIndex, int tier)
            : m_brushId(brushId), m_paletteIndex(paletteIndex), m_tier(tier)
        {
        }

        qoString::IString m_brushId;
        int m_paletteIndex; // 1-based position as setBrushes writes it
        int m_tier;
    };
    using ItemList = std::vector<qo::Reference<Item>>;

    BrushPresetPalette();

    // Empties the items; the rows stay.
    void clear() override;
    // Reads every row in row order, the tier becoming the current tier; rows of
    // a file older than version 100 have no tier and take the current one.
    bool load(int tier) override;
    // Reads every row into items without touching this palette; false for a
    // file older than version 100.
    bool load(ItemList& items) const;
    // Replaces the rows by the items: directly in this palette's table, or
    // through the database (into the user database's favourites when there is
    // one).  A failed write leaves the old rows.
    static bool save(ItemList& items, BrushPresetPalette* palette, bool direct);
    bool _save(ItemList& items);
    // One item per id, indexes 1, 2, 3 ..., the tier (the current tier for -1):
    // kDatabase saves them through the database, kMemory makes them the list,
    // with both only when the save succeeded.
    bool setBrushes(const std::vector<qoString::IString>& ids, int tier, int flags = kDatabase | kMemory);
    // kDatabase writes the source's items into this table, kMemory copies them.
    bool resetTo(BrushPresetPalette& source, int flags);
    // 0 when done, 1 on failure.
    int migrate(BrushPresetMigrateContext& context) override;

    // index below getSize().
    const qoString::IString& getIdAt(size_t index) const { return m_items[index]->m_brushId; }
    size_t getSize() const { return m_items.size(); }
    const ItemList& getItems() const { return m_items; }
    int getCurrentTier() const { return m_currentTier; }

private:
    bool readRows(ItemList& items) const;

    ItemList m_items;
    int m_currentTier = 0;
};
