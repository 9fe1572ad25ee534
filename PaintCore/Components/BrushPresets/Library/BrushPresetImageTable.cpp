/*
 * Keeps image records in a list, in the order they were added, and in an index by lower-case id,
 * alongside the rows of a database table. load fills memory from the rows, while add and remove
 * act on the row, on memory or on both, as their flags say. find, exists and at look at memory
 * only. Where both are changed, the database goes first, so a failed statement leaves list and
 * index as they were.
 */
#include "BrushPresetImageTable.h"

#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "BrushPresetIconTable.h"
#include "BrushPresetTextureTable.h"
#include "PresetSavepoint.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

template <class Record>
BrushPresetImageTable<Record>::BrushPresetImageTable(const wchar_t* columns, bool heldIdsListedAgain)
    : BrushPresetTableBase(columns), m_heldIdsListedAgain(heldIdsListedAgain)
{
}

template <class Record>
BrushPresetImageTable<Record>::~BrushPresetImageTable()
{
    clear();
}

// Every access to m_index has to go through this, so that "Oak" and "OAK" meet in one entry.
template <class Record>
qoString::IString BrushPresetImageTable<Record>::key(const qoString::IString& id)
{
    qoString::IString lower(id);
    lower.toLowerCase();
    return lower;
}

template <class Record>
void BrushPresetImageTable<Record>::clear()
{
    // Records held elsewhere must not read through a table that let them go.
    for (const qo::Reference<Record>& record : m_records)
        if (record->m_table == this)
            record->m_table = nullptr;
    m_records.clear();
    m_index.clear();
}

template <class Record>
bool BrushPresetImageTable<Record>::load(int)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    // Comes before the layout check, so a missing table or an older layout ends in success with an
    // empty list. Without a database the earlier records stay.
    clear();
    // Rows of older layouts are not read.
    if (!existsTable() || db->getUserVersion() < 100)
        return true;
    // Named columns: the image columns are not even fetched.
    qoString::IString sql;
    sql.format(L"SELECT [id], [personalizedName], [flags] FROM %S", getName().asWChar());
    PresetStatement select(db->getSqliteDb(), sql);
    if (!select.isPrepared())
        return false;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        qoString::IString id;
        PresetUtils::getColumnValue(0, id, select.get(), db);
        qo::Reference<Record> record(new Record(id));
        PresetUtils::getColumnValue(1, record->m_personalizedName, select.get(), db);
        PresetUtils::getColumnValue(2, record->m_flags, select.get(), db);
        add(record, kMemory);
    }
    // After an error partway, the rows already read remain in memory although the result is false.
    return rc == SQLITE_DONE;
}

template <class Record>
bool BrushPresetImageTable<Record>::add(const qo::Reference<Record>& record, int flags)
{
    if (!record)
        return false;
    const qoString::IString k = key(record->m_id);
    const bool held = m_index.count(k) != 0;
    if (held && !m_heldIdsListedAgain)
        return false;
    record->m_table = this;
    if ((flags & kDatabase) && !held && (!getDb() || !insertRow(record.get())))
        return false;
    if (flags & kMemory) {
        m_records.push_back(record);
        // An id listed again gets a second list entry, but the index moves to the newer record:
        // find returns the new one, while at still reaches both.
        m_index[k] = record;
    }
    return true;
}

template <class Record>
bool BrushPresetImageTable<Record>::insertRow(Record* record)
{
    if (!getDb() || !record || getName().isEmpty() || record->m_id.isEmpty())
        return false;
    // An id already in memory counts as stored, so nothing is written for it.
    if (m_index.count(key(record->m_id)))
        return true;
    // The id row and its contents land together.
    PresetSavepoint savepoint(getDb());
    // The chain stops at the first failure, so release is reached only after both the id row and
    // its contents are written.
    return savepoint.isActive() && insertStringIdRow(record->m_id, L"id", false, nullptr, 0) && writeRow(record) &&
           savepoint.release();
}

template <class Record>
bool BrushPresetImageTable<Record>::readImageBytes(const wchar_t* column, const qoString::IString& id,
                                                   qo::Reference<qoData>& data) const
{
    BrushPresetDb* db = getDb();
    if (!db || db->getUserVersion() < 100)
        return false;
    // Only the one blob asked for, and not even that one when it is too large
    // to be an image: length() reads only its size.
    qoString::IString sql;
    // CASE without ELSE gives NULL for a blob over the limit. The row still comes back and the
    // result is true, so callers must check data as well. Names can't be bound as parameters and
    // go into the text; the id is bound.
    sql.format(L"SELECT CASE WHEN length([%S]) <= %lld THEN [%S] END FROM %S WHERE [id] = @id", column,
               PresetUtils::kMaxImageBlobBytes, column, getName().asWChar());
    PresetStatement select(db->getSqliteDb(), sql);
    if (!select.isPrepared() || PresetUtils::bindTextColumn(select.get(), 1, id, db) != SQLITE_OK ||
        select.step() != SQLITE_ROW)
        return false;
    PresetUtils::getColumnValue(0, data, select.get(), db);
    return true;
}

template <class Record>
qo::Reference<Record> BrushPresetImageTable<Record>::find(const qoString::IString& id) const
{
    const auto it = m_index.find(key(id));
    return it == m_index.end() ? nullptr : it->second;
}

template <class Record>
bool BrushPresetImageTable<Record>::exists(const qoString::IString& id) const
{
    return m_index.count(key(id)) != 0;
}

template <class Record>
qo::Reference<Record> BrushPresetImageTable<Record>::at(size_t index) const
{
    // Positions after a removed record move down by one, so an index should not be kept across
    // remove.
    return index < m_records.size() ? m_records[index] : nullptr;
}

template <class Record>
bool BrushPresetImageTable<Record>::remove(const qoString::IString& id, int flags)
{
    const auto it = m_index.find(key(id));
    // An id not held in memory fails here, before its row is touched.
    if (it == m_index.end() || ((flags & kDatabase) && !deleteStringIdRow(id, L"id")))
        return false;
    // With kDatabase alone the row is gone, but the record stays listed and can still be found.
    if (!(flags & kMemory))
        return true;
    m_index.erase(it);
    for (auto entry = m_records.begin(); entry != m_records.end(); ++entry) {
        if ((*entry)->m_id.compareNoCase(id) == 0) {
            // The pointer may lead to another table that the record was added to later, and must
            // then be left alone.
            if ((*entry)->m_table == this)
                (*entry)->m_table = nullptr;
            m_records.erase(entry);
            // The erase has invalidated the iterator, so the loop can't go on.
            break;
        }
    }
    return true;
}

template <class Record>
bool BrushPresetImageTable<Record>::setPersonalizedName(const qoString::IString& id, const qoString::IString& name)
{
    BrushPresetDb* db = getDb();
    const qo::Reference<Record> record = find(id);
    if (!db || !record)
        return false;
    qoString::IString sql(L"UPDATE ");
    sql.append(getName()).append(L" SET personalizedName=@pname WHERE id=@id");
    PresetStatement update(db->getSqliteDb(), sql);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so a record held only in memory is
    // renamed as well.
    if (!update.isPrepared() || PresetUtils::bindTextColumn(update.get(), 1, name, db) != SQLITE_OK ||
        PresetUtils::bindTextColumn(update.get(), 2, id, db) != SQLITE_OK || update.step() != SQLITE_DONE)
        return false;
    record->m_personalizedName = name;
    return true;
}

// The template bodies live in this source file, so each record type used elsewhere needs its
// instantiation here to link.
template class BrushPresetImageTable<BrushPresetIcon>;
template class BrushPresetImageTable<BrushPresetTexture>;
