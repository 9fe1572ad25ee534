/*
 * Reads, replaces and converts the ordered list of favourite brush ids. Reading fills a separate
 * list that becomes the member list only once all rows have arrived. Writing goes through the
 * static save, which either hands the items to the database object or replaces all rows itself
 * inside a savepoint. Migration writes back from the items in memory, so load has to run before
 * it.
 */
#include "BrushPresetPalette.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "BrushPresetMigrateContext.h"
#include "PresetSavepoint.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

// The last two columns carry no declared type.
const wchar_t* const BrushPresetPalette::kColumns = L"[brushUUID] STRING, [paletteIndex] DEFAULT 0, [tier] DEFAULT 0";

BrushPresetPalette::BrushPresetPalette() : BrushPresetTableBase(kColumns) {}

void BrushPresetPalette::clear()
{
    m_items.clear();
}

bool BrushPresetPalette::readRows(ItemList& items) const
{
    BrushPresetDb* db = getDb();
    // Rows are read by position.
    int count = 0;
    // SELECT * returns columns in table order, so the layout is checked before positions 0, 1 and
    // 2 are given a meaning.
    if (!matchColumns(kColumns, count))
        return false;
    PresetStatement select(db->getSqliteDb(), qoString::plus(L"SELECT * FROM ", getName()));
    if (!select.isPrepared())
        return false;
    // Files up to version 99 have no third column; their rows keep m_currentTier, which load(int)
    // sets before it calls here.
    const bool hasTier = db->getUserVersion() > 99;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        qoString::IString brushId;
        int paletteIndex = 0;
        int tier = m_currentTier;
        PresetUtils::getColumnValue(0, brushId, select.get(), db);
        PresetUtils::getColumnValue(1, paletteIndex, select.get(), db);
        if (hasTier)
            PresetUtils::getColumnValue(2, tier, select.get(), db);
        items.push_back(new Item(brushId, paletteIndex, tier));
    }
    // The loop stops at any code other than SQLITE_ROW. Only SQLITE_DONE means that the last row
    // was reached; after any other code the items may be incomplete and the callers discard them.
    return rc == SQLITE_DONE;
}

bool BrushPresetPalette::load(int tier)
{
    if (!getDb())
        return false;
    m_currentTier = tier;
    m_items.clear();
    // A missing table is an empty list, not an error.
    if (!existsTable())
        return true;
    ItemList items;
    // After a failure the palette stays empty, because the rows read so far are only in the local
    // list.
    if (!readRows(items))
        return false;
    m_items.swap(items);
    return true;
}

bool BrushPresetPalette::load(ItemList& items) const
{
    items.clear();
    if (!getDb())
        return false;
    if (!existsTable())
        return true;
    if (getDb()->getUserVersion() < 100)
        return false;
    if (readRows(items))
        return true;
    // Gives the caller no partial list.
    items.clear();
    return false;
}

bool BrushPresetPalette::save(ItemList& items, BrushPresetPalette* palette, bool direct)
{
    if (!palette || !palette->getDb())
        return false;
    // On this path the database object chooses the table to write to.
    if (!direct)
        return palette->getDb()->savePaletteItems(items, palette);

    BrushPresetDb* db = palette->getDb();
    if (!palette->createTable())
        return false;
    // The rows are replaced together, so a failed insert leaves the old list.
    PresetSavepoint savepoint(db);
    // A return before release leaves the savepoint to undo the deletion and the inserts made so
    // far.
    if (!savepoint.isActive() || !palette->deleteAllRows())
        return false;
    qoString::IString sql(L"INSERT INTO ");
    // SQLite numbers the named parameter 1 and the two bare ones 2 and 3, which are the positions
    // bound below.
    sql.append(palette->getName()).append(L" VALUES(@brushId, ?, ?)");
    PresetStatement insert(db->getSqliteDb(), sql);
    if (!insert.isPrepared())
        return false;
    for (const qo::Reference<Item>& item : items) {
        if (PresetUtils::bindTextColumn(insert.get(), 1, item->m_brushId, db) != SQLITE_OK ||
            sqlite3_bind_int(insert.get(), 2, item->m_paletteIndex) != SQLITE_OK ||
            sqlite3_bind_int(insert.get(), 3, item->m_tier) != SQLITE_OK || insert.step() != SQLITE_DONE)
            return false;
        // A statement that has been stepped must be reset before SQLite accepts new bindings for
        // the next item.
        insert.reset();
    }
    return savepoint.release();
}

bool BrushPresetPalette::_save(ItemList& items)
{
    return save(items, this, true);
}

bool BrushPresetPalette::setBrushes(const std::vector<qoString::IString>& ids, int tier, int flags)
{
    const int rowTier = tier == -1 ? m_currentTier : tier;
    ItemList items;
    int index = 1;
    for (const qoString::IString& id : ids)
        items.push_back(new Item(id, index++, rowTier));
    // Saved before the swap, so a failed save leaves the list in memory as it was.
    if ((flags & kDatabase) && !save(items, this, false))
        return false;
    if (flags & kMemory)
        m_items.swap(items);
    return true;
}

bool BrushPresetPalette::resetTo(BrushPresetPalette& source, int flags)
{
    if (!getDb())
        return false;
    if ((flags & kDatabase) && !save(source.m_items, this, true))
        return false;
    if (flags & kMemory) {
        // New items are made rather than shared, because migrate changes items in place and would
        // otherwise alter the source palette too.
        ItemList copies;
        for (const qo::Reference<Item>& item : source.m_items)
            copies.push_back(new Item(item->m_brushId, item->m_paletteIndex, item->m_tier));
        m_items.swap(copies);
    }
    return true;
}

int BrushPresetPalette::migrate(BrushPresetMigrateContext& context)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return 1;
    const bool reset = context.needResetTableContents();
    const bool oldLayout = db->getUserVersion() < 100;
    if (reset || oldLayout) {
        // Dropping the table destroys the old rows; from here until save they exist only in
        // m_items.
        if (!dropTable() || !createTable())
            return 1;
    }
    // A reset asks for an empty table: the old items are not written back.
    if (reset || !oldLayout)
        return 0;
    for (qo::Reference<Item>& item : m_items) {
        qoString::IString newId;
        // An id the context does not know is kept as it is.
        if (context.getBrushId(item->m_brushId, newId))
            item->m_brushId = newId;
        item->m_tier = m_currentTier;
    }
    return save(m_items, this, true) ? 0 : 1;
}
