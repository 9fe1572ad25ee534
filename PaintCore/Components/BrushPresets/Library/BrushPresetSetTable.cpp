/*
 * Keeps an ordered list of brush sets in step with an SQLite table that has one row for each set.
 * Loading fills m_sets, sorted by order, and m_index, which finds the same objects by uuid. The
 * editing methods then change the rows, the two containers or both, as the kDatabase and kMemory
 * flags ask; the rows go first, so a failed write returns before the containers change. The record
 * methods write rows alone, by uuid, and leave the loaded sets as they were. Migration gathers the
 * sets, recreates the table and writes them back.
 */
#include "BrushPresetSetTable.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "BrushPresetMigrateContext.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

// `index` is the set's order key, a real number.
const wchar_t* const BrushPresetSetTable::kColumns =
    L"[id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, [tier] INTEGER DEFAULT 0, "
    L"[index] double  DEFAULT 0, [personalizedName] TEXT, [op] INTEGER DEFAULT 0";

namespace {

// A step loop ends on any result but SQLITE_ROW, so this tells rows that ran out from a read that
// broke off; for a write it is the sign of success.
bool isDone(int rc)
{
    return rc == SQLITE_DONE;
}

// Stable, so sets with equal orders keep the sequence they had, which after a read is the row
// sequence.
void sortByOrder(BrushPresetSetTable::SetList& sets)
{
    std::stable_sort(sets.begin(), sets.end(),
                     [](const qo::Reference<BrushPresetSet>& a, const qo::Reference<BrushPresetSet>& b) {
                         return a->m_order < b->m_order;
                     });
}

} // namespace

BrushPresetSetTable::BrushPresetSetTable() : BrushPresetTableBase(kColumns) {}

void BrushPresetSetTable::clear()
{
    m_sets.clear();
    m_index.clear();
}

bool BrushPresetSetTable::load(int tier)
{
    m_loadTier = tier;
    return _load();
}

// Appends to sets without emptying it, and rows read before a failure stay in it. The caller
// decides what a partial list is worth: _load keeps it, load(SetList&) empties it.
bool BrushPresetSetTable::readSets(SetList& sets, bool currentLayout) const
{
    BrushPresetDb* db = getDb();
    int count = 0;
    if (!matchColumns(kColumns, count))
        return false;
    // The star select gives the columns in table order, and the reads below go by position: 0 is
    // the id, 5 the order, 7 the op.
    PresetStatement select(db->getSqliteDb(), qoString::plus(L"SELECT * FROM ", getName()));
    if (!select.isPrepared())
        return false;
    int rc;
    int rowNumber = 0;
    while ((rc = select.step()) == SQLITE_ROW) {
        const PresetUtils::RowReader row(select.get(), db);
        qo::Reference<BrushPresetSet> set(new BrushPresetSet(qoString::IString(), qoString::IString(), -1,
                                                             qoString::IString()));
        row.read(0, set->m_id);
        row.read(1, set->m_name);
        row.read(2, set->m_uuid);
        row.read(3, set->m_state);
        row.read(4, set->m_tier);
        ++rowNumber;
        if (currentLayout) {
            row.read(5, set->m_order);
            row.read(6, set->m_personalizedName);
            row.read(7, set->m_op);
        } else {
            // No order is read in this layout, so the rows count up from 1 as the query gives
            // them; columns 5 to 7 stay unread.
            set->m_order = rowNumber;
        }
        sets.push_back(set);
    }
    return isDone(rc);
}

// Both containers are emptied before the first check, so a failure there leaves nothing loaded. An
// absent table counts as a successful load of no sets.
bool BrushPresetSetTable::_load()
{
    clear();
    BrushPresetDb* db = getDb();
    if (!db || getName().isEmpty())
        return false;
    if (!existsTable())
        return true;
    SetList sets;
    // When the read breaks off, the sets that came before the break are still put in place, and
    // only the false result tells.
    const bool ok = readSets(sets, db->getUserVersion() > 99);
    for (const qo::Reference<BrushPresetSet>& set : sets) {
        set->setOwner(this);
        // Where two rows share a uuid the later one wins here, while both stay in m_sets.
        m_index[set->m_uuid] = set;
    }
    m_sets.swap(sets);
    sortByOrder(m_sets);
    return ok;
}

// Reads the rows for the caller alone: no owner is set, and m_sets and m_index stay as they are.
// The list is all or nothing.
bool BrushPresetSetTable::load(SetList& sets) const
{
    sets.clear();
    if (!getDb() || getName().isEmpty())
        return false;
    if (!existsTable())
        return true;
    if (!readSets(sets, true)) {
        sets.clear();
        return false;
    }
    std::stable_sort(sets.begin(), sets.end(),
                     [](const qo::Reference<BrushPresetSet>& a, const qo::Reference<BrushPresetSet>& b) {
                         // The uuid decides first, in descending order; the order key only settles
                         // rows that share a uuid, lower first.
                         const int byUuid = a->m_uuid.compare(b->m_uuid);
                         return byUuid != 0 ? byUuid > 0 : a->m_order < b->m_order;
                     });
    return true;
}

qo::Reference<BrushPresetSet> BrushPresetSetTable::getBrushSetAt(unsigned long position) const
{
    return position < m_sets.size() ? m_sets[position] : nullptr;
}

qo::Reference<BrushPresetSet> BrushPresetSetTable::findBrushSet(const qoString::IString& uuid) const
{
    const auto it = m_index.find(uuid);
    return it == m_index.end() ? nullptr : it->second;
}

// Either name counts as a match, and the search goes in list order, so of several matches the one
// placed first is returned.
qo::Reference<BrushPresetSet> BrushPresetSetTable::findBrushSetByName(const qoString::IString& name) const
{
    for (const qo::Reference<BrushPresetSet>& set : m_sets)
        if (set->m_name == name || set->m_personalizedName == name)
            return set;
    return nullptr;
}

// Puts the set before position, or at the end when position is past the list. With renumber its
// order is replaced by its place and the others are numbered from 1; without it the order it came
// with is kept.
bool BrushPresetSetTable::createBrushSet(BrushPresetSet* set, unsigned long position, int flags, bool renumber)
{
    BrushPresetDb* db = getDb();
    if (!db || !set || getName().isEmpty())
        return false;
    if (flags & kDatabase) {
        if (!createTable())
            return false;
        std::vector<qoString::IString> uuids;
        std::vector<long long> orders;
        if (renumber) {
            qoString::IString sql(L"SELECT uuid, [index] FROM ");
            // The bound is the order the set came in with, so this must run before the new order
            // is assigned below. The cast cuts the fraction: 2.7 selects from 2.
            sql.append(getName()).append(L" WHERE [index] >= ? ORDER BY [index]");
            PresetStatement select(db->getSqliteDb(), sql);
            if (!select.isPrepared() || sqlite3_bind_int64(select.get(), 1, (long long)set->m_order) != SQLITE_OK)
                return false;
            int rc;
            while ((rc = select.step()) == SQLITE_ROW) {
                const PresetUtils::RowReader row(select.get(), db);
                qoString::IString uuid;
                long long order = 0;
                row.read(0, uuid);
                row.read(1, order);
                uuids.push_back(uuid);
                orders.push_back(order);
            }
            if (!isDone(rc))
                return false;
            // Places count from 0 and orders from 1: with three sets loaded, position 1 gives
            // order 2 and a position past the end gives 4.
            const unsigned long p = position < m_sets.size() ? position : m_sets.size();
            set->m_order = double(p + 1);
        }
        if (!insertBrushSetRow(set, true))
            return false;
        if (renumber && !uuids.empty()) {
            // The new row joins the list at its place so the loop can number everything together.
            // With A, B, C at orders 1, 2, 3, an incoming order of 0 and position 1, the list
            // becomes A, new, B, C: the first two already have their numbers, B is written as 3
            // and C as 4.
            const long long place = std::llround(set->m_order) - 1;
            const size_t at = place >= 0 && size_t(place) < uuids.size() ? size_t(place) : uuids.size();
            uuids.insert(uuids.begin() + long(at), set->m_uuid);
            orders.insert(orders.begin() + long(at), std::llround(set->m_order));
            for (size_t j = 0; j < uuids.size(); ++j) {
                const long long number = (long long)j + 1;
                if (double(number) == set->m_order || orders[j] == number)
                    continue;
                if (!updateOrder(uuids[j], double(number)))
                    return false;
            }
        }
    }
    if (flags & kMemory) {
        qo::Reference<BrushPresetSet> held(set);
        if (position < m_sets.size())
            m_sets.insert(m_sets.begin() + long(position), held);
        else
            m_sets.push_back(held);
        if (renumber)
            for (size_t j = 0; j < m_sets.size(); ++j)
                m_sets[j]->m_order = double(j + 1);
        set->setOwner(this);
        m_index[set->m_uuid] = held;
    }
    return true;
}

// Writes every column but id, which SQLite assigns; fetchId then reads that id back into the set.
bool BrushPresetSetTable::insertBrushSetRow(BrushPresetSet* set, bool fetchId)
{
    BrushPresetDb* db = getDb();
    if (!set || !db)
        return false;
    {
        qoString::IString sql(L"INSERT INTO ");
        sql.append(getName()).append(
            L" (name, uuid, [state], tier, [index], personalizedName, op) VALUES(@name, @uuid, @state, ?, ?, @pname, ?)");
        PresetStatement insert(db->getSqliteDb(), sql);
        sqlite3_stmt* stmt = insert.get();
        // SQLite numbers named and plain parameters together from left to right: @state is 3, the
        // two question marks after it are 4 and 5, @pname is 6. A change to the statement has to
        // move these numbers too.
        if (!insert.isPrepared() || PresetUtils::bindTextColumn(stmt, 1, set->m_name, db) != SQLITE_OK ||
            PresetUtils::bindTextColumn(stmt, 2, set->m_uuid, db) != SQLITE_OK ||
            PresetUtils::bindTextColumn(stmt, 3, set->m_state, db) != SQLITE_OK ||
            sqlite3_bind_int(stmt, 4, set->m_tier) != SQLITE_OK ||
            sqlite3_bind_double(stmt, 5, set->m_order) != SQLITE_OK ||
            PresetUtils::bindTextColumn(stmt, 6, set->m_personalizedName, db) != SQLITE_OK ||
            sqlite3_bind_int(stmt, 7, set->m_op) != SQLITE_OK || !isDone(insert.step()))
            return false;
    }
    // A lookup that fails leaves m_id as it was, and the call still returns true because the row
    // is in.
    if (fetchId) {
        qoString::IString sql(L"SELECT id FROM ");
        sql.append(getName()).append(L" WHERE uuid = @uuid");
        PresetStatement select(db->getSqliteDb(), sql);
        if (select.isPrepared() && PresetUtils::bindTextColumn(select.get(), 1, set->m_uuid, db) == SQLITE_OK &&
            select.step() == SQLITE_ROW)
            PresetUtils::getColumnValue(0, set->m_id, select.get(), db);
    }
    return true;
}

// The remaining orders are not closed up: removing the second of 1, 2, 3 leaves 1 and 3.
bool BrushPresetSetTable::deleteBrushSet(unsigned long position, int flags)
{
    if (position >= m_sets.size() || !getDb())
        return false;
    // This reference keeps the set alive after the erase, as its uuid is still needed to find the
    // index entry.
    const qo::Reference<BrushPresetSet> set = m_sets[position];
    if ((flags & kDatabase) && !deleteUuidRow(set->m_uuid))
        return false;
    if (flags & kMemory) {
        m_sets.erase(m_sets.begin() + long(position));
        // The entry may belong to another set with the same uuid, so it goes only if it points to
        // the erased one.
        const auto it = m_index.find(set->m_uuid);
        if (it != m_index.end() && it->second == set)
            m_index.erase(it);
    }
    return true;
}

bool BrushPresetSetTable::deleteRecord(const qoString::IString& uuid)
{
    return getDb() && deleteUuidRow(uuid);
}

// This table's rows are deleted before the source is read, so without fromMemory the source has to
// be another table.
bool BrushPresetSetTable::resetTo(const BrushPresetSetTable& source, bool fromMemory, int flags)
{
    if (!getDb())
        return false;
    if (flags & kDatabase) {
        if (!deleteAllRows())
            return false;
        SetList sets;
        if (fromMemory) {
            // Copies: writing a row gives the set that row's id, and the
            // source's sets keep their own.
            for (const qo::Reference<BrushPresetSet>& set : source.m_sets)
                sets.push_back(set->clone());
        } else if (!source.load(sets)) {
            return false;
        }
        // With renumber off the orders stay as copied, and kDatabase alone leaves m_sets untouched
        // until the reload below.
        for (size_t i = 0; i < sets.size(); ++i)
            if (!createBrushSet(sets[i].get(), i, kDatabase, false))
                return false;
    }
    // Memory is filled from this table's own rows, so the sets get its ids and this owner. Without
    // kDatabase this is a plain reload.
    return (flags & kMemory) ? _load() : true;
}

// With direct the row is written here, picked by uuid; otherwise the database object does the
// save. A direct update that matches no row still ends in SQLITE_DONE and returns true.
bool BrushPresetSetTable::saveBrushSet(BrushPresetSet& set, BrushPresetSetTable* table, bool direct)
{
    BrushPresetDb* db = table ? table->getDb() : nullptr;
    if (!db)
        return false;
    if (!direct)
        return db->saveBrushSet(set, table);
    qoString::IString sql(L"UPDATE ");
    sql.append(table->getName())
        .append(L" SET name=@name, [state]=@state, tier=?, personalizedName=@pname, [index]=?, op=? WHERE uuid=@id");
    PresetStatement update(db->getSqliteDb(), sql);
    sqlite3_stmt* stmt = update.get();
    return update.isPrepared() && PresetUtils::bindTextColumn(stmt, 1, set.m_name, db) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 2, set.m_state, db) == SQLITE_OK &&
           sqlite3_bind_int(stmt, 3, set.m_tier) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 4, set.m_personalizedName, db) == SQLITE_OK &&
           sqlite3_bind_double(stmt, 5, set.m_order) == SQLITE_OK && sqlite3_bind_int(stmt, 6, set.m_op) == SQLITE_OK &&
           PresetUtils::bindTextColumn(stmt, 7, set.m_uuid, db) == SQLITE_OK && isDone(update.step());
}

bool BrushPresetSetTable::saveBrushSet(BrushPresetSet* set)
{
    return set && getDb() && getDb()->saveBrushSet(*set, this);
}

// Touches the row alone; a loaded set keeps its m_order until the caller changes it, as reorder
// does afterwards.
bool BrushPresetSetTable::updateOrder(const qoString::IString& uuid, double order) const
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    qoString::IString sql(L"UPDATE ");
    sql.append(getName()).append(L" SET [index]=? WHERE uuid=@id");
    PresetStatement update(db->getSqliteDb(), sql);
    return update.isPrepared() && sqlite3_bind_double(update.get(), 1, order) == SQLITE_OK &&
           PresetUtils::bindTextColumn(update.get(), 2, uuid, db) == SQLITE_OK && isDone(update.step());
}

bool BrushPresetSetTable::saveBrushSetNewIndex(const BrushPresetSet& set, double order)
{
    return updateOrder(set.m_uuid, order);
}

bool BrushPresetSetTable::updateRecordIndex(const qoString::IString& uuid, double order) const
{
    return updateOrder(uuid, order);
}

bool BrushPresetSetTable::updateRecord(const qoString::IString& uuid, int op, double order)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    qoString::IString sql(L"UPDATE ");
    sql.append(getName()).append(L" SET [index]=?, op=? WHERE uuid=@id");
    PresetStatement update(db->getSqliteDb(), sql);
    return update.isPrepared() && sqlite3_bind_double(update.get(), 1, order) == SQLITE_OK &&
           sqlite3_bind_int(update.get(), 2, op) == SQLITE_OK &&
           PresetUtils::bindTextColumn(update.get(), 3, uuid, db) == SQLITE_OK && isDone(update.step());
}

bool BrushPresetSetTable::addRecord(const BrushPresetSet* set, int op, double order)
{
    if (!set || !getDb() || !createTable())
        return false;
    // The clone takes the op and order so the caller's set keeps its own. It is dropped after the
    // insert, so no id is fetched.
    qo::Reference<BrushPresetSet> row = set->clone();
    row->m_op = op;
    row->m_order = order;
    return insertBrushSetRow(row.get(), false);
}

// The target names a gap in the list as it stands before the move: the set lands before the one at
// that place, or at the end from the list's size up.
bool BrushPresetSetTable::reorder(unsigned long from, unsigned long to, int flags)
{
    const unsigned long n = m_sets.size();
    if (from >= n)
        return false;
    const unsigned long t = std::min(to, n);
    // The gaps just before and just after the set both leave it where it is.
    if (t == from || t == from + 1)
        return true;
    SetList moved = m_sets;
    const qo::Reference<BrushPresetSet> set = moved[from];
    // Toward the end, inserting first lets t count in old places: A, B, C, D from 0 to 3 becomes
    // A, B, C, A, D, then B, C, A, D. Toward the front, erasing first leaves the places up to t
    // unchanged: from 3 to 1 gives A, D, B, C.
    if (t > from) {
        moved.insert(moved.begin() + long(t), set);
        moved.erase(moved.begin() + long(from));
    } else {
        moved.erase(moved.begin() + long(from));
        moved.insert(moved.begin() + long(t), set);
    }
    const unsigned long s = std::min(t, from);
    if (flags & kDatabase) {
        for (unsigned long j = s; j < moved.size(); ++j) {
            // The copied list shares its set objects with m_sets, so m_order still holds the old
            // order here and shows which rows need a write. It must not change before this loop is
            // through.
            if (double(j + 1) != std::round(moved[j]->m_order) && !saveBrushSetNewIndex(*moved[j], double(j + 1)))
                return false;
        }
    }
    if (flags & kMemory) {
        m_sets.swap(moved);
        for (unsigned long j = s; j < m_sets.size(); ++j)
            m_sets[j]->m_order = double(j + 1);
    }
    return true;
}

// Returns 0 when done and 1 on failure. Above version 99 the new rows are written from m_sets, so
// the sets must be loaded before the call or the recreated table stays empty.
int BrushPresetSetTable::migrate(BrushPresetMigrateContext& context)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return 1;
    const bool olderLayout = db->getUserVersion() <= 99;
    SetList working;
    if (olderLayout && existsTable()) {
        // Rows that cannot be read fail the migration, which then rolls back:
        // going on would leave the old rows unread under a new version.
        if (!readSets(working, false))
            return 1;
        // The row sequence becomes the order, counted from 0 here: the first row gets 0, the
        // second 1.
        for (size_t i = 0; i < working.size(); ++i)
            working[i]->m_order = double(i);
        sortByOrder(working);
    }
    if (!dropTable() || !createTable())
        return 1;
    // A reset leaves both the new table and the memory empty, and hands no set uuid to the
    // context.
    if (context.needResetTableContents()) {
        clear();
        return 0;
    }
    if (!olderLayout) {
        for (const qo::Reference<BrushPresetSet>& set : m_sets) {
            // Migrating comes before the insert so that the row gets the migrated values.
            set->migrate(context);
            if (!insertBrushSetRow(set.get(), true))
                return 1;
        }
    } else {
        // These rows are the old table's, held in memory since before the drop; the loaded sets
        // are migrated afterwards and not written here.
        for (const qo::Reference<BrushPresetSet>& set : working)
            if (!insertBrushSetRow(set.get(), true))
                return 1;
        for (const qo::Reference<BrushPresetSet>& set : m_sets)
            set->migrate(context);
    }
    for (const qo::Reference<BrushPresetSet>& set : m_sets)
        context.addCurTierBrushSetUuid(set->m_uuid);
    return 0;
}
