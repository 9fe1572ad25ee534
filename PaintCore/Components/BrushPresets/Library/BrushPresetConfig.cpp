/*
 * Keeps named text settings in a database table and mirrors them in a map. load() fills the map
 * from the table, get() answers from the map alone, and set() writes the row, the map or both, as
 * its flags say. A value written only to the table therefore stays unseen by get() until the next
 * load().
 */
#include "BrushPresetConfig.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

// 21 blanks after the comma, as existing files declare it.
const wchar_t* const BrushPresetConfig::kColumns = L"[Name] STRING,                     [Value] STRING";
const wchar_t* const BrushPresetConfig::kQuickBrushSet = L"QuickBrushSet";

BrushPresetConfig::BrushPresetConfig() : BrushPresetTableBase(kColumns) {}

void BrushPresetConfig::clear()
{
    m_cache.clear();
}

bool BrushPresetConfig::load(int)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    clear();
    if (!existsTable())
        return true;
    // Rows are read by position.
    int count = 0;
    if (!matchColumns(kColumns, count))
        return false;
    PresetStatement select(db->getSqliteDb(), qoString::plus(L"SELECT * FROM ", getName()));
    if (!select.isPrepared())
        return false;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        qoString::IString name, value;
        PresetUtils::getColumnValue(0, name, select.get(), db);
        PresetUtils::getColumnValue(1, value, select.get(), db);
        m_cache[name] = value;
    }
    // The loop also ends on an error; only SQLITE_DONE means the last row was reached, so a partly
    // filled cache is dropped.
    if (rc != SQLITE_DONE) {
        clear();
        return false;
    }
    return true;
}

bool BrushPresetConfig::set(const qoString::IString& name, const qoString::IString& value, int flags)
{
    if (name.isEmpty())
        return false;
    if (flags & kDatabase) {
        BrushPresetDb* db = getDb();
        if (!db || !createTable())
            return false;
        // The file decides between update and insert, not the cache: a setting
        // written to the file alone must not gain a second row.
        qoString::IString sql;
        // SQLite numbers named parameters by first appearance: here @Value is 1 and @Name is 2, in
        // the INSERT below @Name is 1 and @Value is 2. Reordering either text means reordering its
        // binds.
        sql.format(L"UPDATE %S SET  Value=@Value WHERE Name=@Name", getName().asWChar());
        PresetStatement update(db->getSqliteDb(), sql);
        if (!update.isPrepared() || PresetUtils::bindTextColumn(update.get(), 1, value, db) != SQLITE_OK ||
            PresetUtils::bindTextColumn(update.get(), 2, name, db) != SQLITE_OK || update.step() != SQLITE_DONE)
            return false;
        // Counts the rows the WHERE matched, even when the value stays the same, so saving an
        // unchanged setting gives 1 and inserts nothing.
        if (sqlite3_changes(db->getSqliteDb()) == 0) {
            sql.format(L"INSERT INTO %S  VALUES(@Name, @Value)", getName().asWChar());
            PresetStatement insert(db->getSqliteDb(), sql);
            if (!insert.isPrepared() || PresetUtils::bindTextColumn(insert.get(), 1, name, db) != SQLITE_OK ||
                PresetUtils::bindTextColumn(insert.get(), 2, value, db) != SQLITE_OK ||
                insert.step() != SQLITE_DONE)
                return false;
        }
    }
    if (flags & kMemory)
        m_cache[name] = value;
    return true;
}

bool BrushPresetConfig::setQuickBrushSetName(const qoString::IString& setName, int flags)
{
    return set(kQuickBrushSet, setName, flags);
}

qoString::IString BrushPresetConfig::getQuickBrushSetName() const
{
    return get(kQuickBrushSet);
}

qoString::IString BrushPresetConfig::get(const qoString::IString& name) const
{
    // A lookup with find() adds no entry; a setting that is absent and one stored as empty text
    // give the same answer.
    const auto it = m_cache.find(name);
    return it == m_cache.end() ? qoString::IString() : it->second;
}
