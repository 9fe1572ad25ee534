/*
 * Keeps the memberships of brushes in sets as rows of an SQLite table, and mirrors them in a row
 * list and in the brush lists of the paired set table. Rows with op 0 are plain memberships
 * addressed by position, their orders running 1, 2, 3 within a set; rows with another op record a
 * change and carry an order chosen by the caller. Loading a library that stands alone fills its
 * sets, so those must be loaded first, while a hosted one only collects its rows. Where flags
 * choose between file and memory, the file is written first, and a failed write returns before
 * memory changes. No transaction is opened here, so a caller that needs several writes to succeed
 * or fail together must hold one.
 */
#include "BrushPresetSetMapTable.h"

#include <algorithm>
#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "BrushPresetMigrateContext.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

const wchar_t* const BrushPresetSetMapTable::kColumns =
    L"[brushUUID] STRING, [setUUID] STRING, [setIndex] REAL DEFAULT 0, [op] INTEGER DEFAULT 0";

namespace {

using Item = BrushPresetSetMapTable::BrushPresetSetMapItem;

// One statement whose parameters are bound in the order they appear.
class Binding
{
public:
    // A failed prepare is remembered in m_ok and turns the later binds and steps into failures, so
    // a chain of calls needs just one check at its end.
    Binding(BrushPresetDb* db, const qoString::IString& sql) : m_db(db), m_statement(*db, sql)
    {
        m_ok = m_statement.isPrepared();
    }

    // SQLite numbers parameters from 1 by first appearance, named and ? alike. In "SET setIndex=?
    // WHERE brushUUID = @brushId AND setUUID = @id" they are 1, 2 and 3, so the calls must run
    // real, text, text. A name used twice in one statement would take only one number and shift
    // the count kept here.
    Binding& text(const qoString::IString& value)
    {
        m_ok = m_ok && PresetUtils::bindTextColumn(m_statement.get(), ++m_index, value, m_db) == SQLITE_OK;
        return *this;
    }
    Binding& real(double value)
    {
        m_ok = m_ok && sqlite3_bind_double(m_statement.get(), ++m_index, value) == SQLITE_OK;
        return *this;
    }
    Binding& integer(long long value)
    {
        m_ok = m_ok && sqlite3_bind_int64(m_statement.get(), ++m_index, value) == SQLITE_OK;
        return *this;
    }
    bool isBound() const { return m_ok; }
    sqlite3_stmt* get() const { return m_statement.get(); }
    // After a failed prepare or bind the statement is never run. SQLITE_MISUSE is neither a row
    // nor the end of the rows, so read loops and done() both treat it as failure.
    int step() { return m_ok ? m_statement.step() : SQLITE_MISUSE; }
    // Writes end in SQLITE_DONE; insertions and renumbering also take SQLITE_OK.
    bool done(bool okToo = false)
    {
        const int rc = step();
        return rc == SQLITE_DONE || (okToo && rc == SQLITE_OK);
    }

private:
    BrushPresetDb* m_db;
    PresetStatement m_statement;
    bool m_ok;
    int m_index = 0;
};

// SQL cannot take a table name as a parameter, so the name is formatted into the text; ids, orders
// and ops go through Binding instead.
qoString::IString withName(const wchar_t* pattern, const qoString::IString& name)
{
    qoString::IString sql;
    sql.format(pattern, name.asWChar());
    return sql;
}

// Brings the rows of one set together, which resetTo needs to look up each set once per run. The
// sort is stable, so rows of equal order keep the sequence they came in.
void sortBySetAndOrder(BrushPresetSetMapTable::ItemList& items)
{
    std::stable_sort(items.begin(), items.end(), [](const qo::Reference<Item>& a, const qo::Reference<Item>& b) {
        const int bySet = a->m_setUUID.compare(b->m_setUUID);
        return bySet != 0 ? bySet < 0 : a->m_setIndex < b->m_setIndex;
    });
}

} // namespace

BrushPresetSetMapTable::BrushPresetSetMapTable() : BrushPresetTableBase(kColumns) {}

void BrushPresetSetMapTable::clear()
{
    m_items.clear();
}

bool BrushPresetSetMapTable::load(int tier)
{
    m_loadTier = tier;
    return _load();
}

// Pairs default memberships with the default sets and working ones with the working sets. The
// result is null without a database, so callers test getDb() before they use it.
BrushPresetSetTable* BrushPresetSetMapTable::pairedSetTable() const
{
    return getDb() ? &getDb()->getBrushSetTable(isDefault()) : nullptr;
}

// Appends to items without clearing it. With a null setUuid the statement must have no parameter.
// When a step fails midway the result is false, but the rows read until then stay in items.
bool BrushPresetSetMapTable::readRows(const qoString::IString& sql, const qoString::IString* setUuid,
                                      ItemList& items) const
{
    BrushPresetDb* db = getDb();
    Binding select(db, sql);
    if (setUuid)
        select.text(*setUuid);
    if (!select.isBound())
        return false;
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) {
        const PresetUtils::RowReader row(select.get(), db);
        qo::Reference<Item> item(new Item(qoString::IString(), qoString::IString(), 0, 0));
        row.read(0, item->m_brushUUID);
        row.read(1, item->m_setUUID);
        row.read(2, item->m_setIndex);
        row.read(3, item->m_op);
        items.push_back(item);
    }
    // The loop also ends on an error, so only SQLITE_DONE proves that the rows were read to the
    // end.
    return rc == SQLITE_DONE;
}

// Replaces m_items. A missing table counts as an empty one and succeeds; a missing database or
// brush table, or columns that do not match, fail.
bool BrushPresetSetMapTable::_load()
{
    m_items.clear();
    BrushPresetDb* db = getDb();
    if (!db || !m_brushTable || m_brushTable->getName().isEmpty())
        return false;
    if (!existsTable())
        return true;
    int count = 0;
    if (!matchColumns(kColumns, count))
        return false;
    // In a hosted library the rows are changes to be applied by their op, so they are kept as they
    // stand, ops included, and no set is filled from them.
    if (db->getHostDb())
        return readRows(withName(L"SELECT * FROM %S ", getName()), nullptr, m_items);

    // Standing alone: the rows fill the sets of the paired table.
    BrushPresetSetTable* sets = pairedSetTable();
    // With the join, memberships whose brush is not in the brush table are left out and the sets
    // receive the brushes themselves. Without it the sets receive only ids.
    const bool join = isDefault() && m_brushTable->existsTable();
    qoString::IString sql;
    if (join)
        sql.format(L"SELECT * FROM %S WHERE setUUID = @setId AND brushUUID IN (SELECT [id] FROM %S) "
                   L"ORDER BY setIndex",
                   getName().asWChar(), m_brushTable->getName().asWChar());
    else
        sql = withName(L"SELECT * FROM %S WHERE setUUID = @setId", getName());
    // Rows are fetched set by set, so a membership whose set is not in the paired table never
    // reaches m_items.
    for (size_t i = 0; i < sets->getBrushSetCount(); ++i) {
        const qo::Reference<BrushPresetSet> set = sets->getBrushSetAt(i);
        ItemList rows;
        if (!readRows(sql, &set->m_uuid, rows))
            return false;
        m_items.insert(m_items.end(), rows.begin(), rows.end());
        if (join) {
            for (const qo::Reference<Item>& row : rows)
                set->addBrush(db->_findBrush(row->m_brushUUID, 3));
        } else {
            // This statement has no ORDER BY, so the rows are sorted here before their ids are
            // appended; the sequence of the calls decides the place in the set.
            sortBySetAndOrder(rows);
            for (const qo::Reference<Item>& row : rows)
                set->addBrushId(row->m_brushUUID, -1);
        }
    }
    return true;
}

// Reads the table's rows into the caller's list, whatever sets they name, and leaves m_items and
// the sets alone. resetTo and migrate use it to copy from another map table.
bool BrushPresetSetMapTable::load(ItemList& items) const
{
    if (!getDb() || !m_brushTable || m_brushTable->getName().isEmpty())
        return false;
    if (!existsTable())
        return true;
    int count = 0;
    return matchColumns(kColumns, count) && readRows(qoString::plus(L"SELECT * FROM ", getName()), nullptr, items);
}

// Inserts before the brush at position. With op 0 the set must be in the paired table and position
// at most its brush count; with another op neither is looked up, and the call only writes a row.
bool BrushPresetSetMapTable::insertAt(BrushPreset* brush, const qoString::IString& setUuid, unsigned long position,
                                      int flags, int op, double order)
{
    BrushPresetDb* db = getDb();
    if (!brush || !db || brush->getId().isEmpty() || setUuid.isEmpty())
        return false;
    qo::Reference<BrushPresetSet> set;
    unsigned long count = 0;
    unsigned long p = position;
    if (op == 0) {
        set = pairedSetTable()->findBrushSet(setUuid);
        if (!set)
            return false;
        count = set->getBrushCount();
        if (p == kAtEnd)
            p = count;
        if (p > count)
            return false;
    }
    if (flags & kDatabase) {
        if (!createTable())
            return false;
        // The ids are gathered before anything is written: the new row must not be among them, and
        // changing setIndex under a running select on that column could change which rows it
        // returns.
        ItemList after;
        if (op == 0) {
            // The brush at zero-based position p has order p + 1, so "greater than p" picks it and
            // those behind it. Inserting at 2 into five brushes picks the orders 3, 4 and 5.
            Binding select(db, withName(L"SELECT * FROM %S WHERE setUUID = @id AND setIndex > ? order by setIndex",
                                        getName()));
            select.text(setUuid).integer((long long)p);
            if (!select.isBound())
                return false;
            int rc;
            while ((rc = select.step()) == SQLITE_ROW) {
                qoString::IString id;
                PresetUtils::RowReader(select.get(), db).read(0, id);
                after.push_back(new Item(id, setUuid, 0, 0));
            }
            if (rc != SQLITE_DONE)
                return false;
        }
        Binding insert(db, withName(L"INSERT INTO %S (brushUUID, setUUID, setIndex, op) VALUES(@brushId, @setId, ?, ?)",
                                    getName()));
        // A positive order is stored as given; otherwise the row gets p + 1, the order its
        // position has in a set numbered from 1.
        if (!insert.text(brush->getId()).text(setUuid).real(order > 0 ? order : double(p + 1)).integer(op).done(true))
            return false;
        // The rows after the new one follow it: with orders 1 .. n each moves up by one.
        const long long first = (long long)count - (long long)after.size() + 2;
        // With five brushes and p = 2, three rows follow, so first is 5 - 3 + 2 = 4: the new row
        // holds 3 and the others become 4, 5 and 6. At the end of the set nothing follows and the
        // loop does not run.
        for (size_t i = 0; i < after.size(); ++i) {
            Binding update(db, withName(L"UPDATE %S SET setIndex=? WHERE brushUUID = @brushId AND setUUID = @id ",
                                        getName()));
            if (!update.real(double(first + (long long)i)).text(after[i]->m_brushUUID).text(setUuid).done(true))
                return false;
        }
    }
    // The set was looked up only for op 0 and is null otherwise, so the op must be tested before
    // the set is used. The end position is passed on as -1.
    if ((flags & kMemory) && op == 0 && !set->insertAt(brush, p == count ? -1 : int(p), order))
        return false;
    return true;
}

// An empty setUuid removes the brush from every set. Deleting nothing still ends in SQLITE_DONE
// and counts as success, but a missing table makes the prepare fail.
bool BrushPresetSetMapTable::deleteRows(const qoString::IString& brushId, const qoString::IString& setUuid) const
{
    if (setUuid.isEmpty()) {
        Binding remove(getDb(), qoString::plus(qoString::plus(L"DELETE FROM ", getName()), L" where brushUUID = @brushId"));
        return remove.text(brushId).done();
    }
    Binding remove(getDb(), qoString::plus(qoString::plus(L"DELETE FROM ", getName()),
                                           L" where brushUUID = @brushId AND setUUID = @setId"));
    return remove.text(brushId).text(setUuid).done();
}

// With an empty setUuid the brush leaves all sets, in the file and in memory. A set id that the
// paired table does not know fails before anything is deleted.
bool BrushPresetSetMapTable::deleteItem(const qoString::IString& brushId, const qoString::IString& setUuid, int flags)
{
    if (brushId.isEmpty() || !getDb())
        return false;
    BrushPresetSetTable* sets = pairedSetTable();
    qo::Reference<BrushPresetSet> set;
    if (!setUuid.isEmpty()) {
        set = sets->findBrushSet(setUuid);
        if (!set)
            return false;
    }
    // A table that does not exist holds no membership.
    if ((flags & kDatabase) && existsTable() && !deleteRows(brushId, setUuid))
        return false;
    if (flags & kMemory) {
        m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                     [&](const qo::Reference<Item>& item) {
                                         return item->m_brushUUID == brushId &&
                                                (setUuid.isEmpty() || item->m_setUUID == setUuid);
                                     }),
                      m_items.end());
        if (set) {
            set->removeBrush(brushId);
        } else {
            for (size_t i = 0; i < sets->getBrushSetCount(); ++i)
                sets->getBrushSetAt(i)->removeBrush(brushId);
        }
    }
    return true;
}

// Mode 3 records a move as a change row holding the given order, and ignores target and memory.
// The other modes move the brush before the one at target and number the whole set again, ignoring
// order.
bool BrushPresetSetMapTable::moveItem(const qoString::IString& brushId, const qoString::IString& setUuid,
                                      unsigned long target, int flags, int mode, int currentOp, double order)
{
    if (brushId.isEmpty() || setUuid.isEmpty() || !getDb())
        return false;
    if (mode == 3) {
        if (!(flags & kDatabase))
            return true;
        // A brush that already has a row as added or moved in keeps its op and only changes order.
        // With op 0 there is no change row yet, so one is inserted with op 3. For any other op
        // nothing is written and the result is true.
        if (currentOp == 1 || currentOp == 3)
            return updateRecord(brushId, setUuid, currentOp, order);
        if (currentOp == 0)
            return insertRecord(brushId, setUuid, 3, order);
        return true;
    }
    const qo::Reference<BrushPresetSet> set = pairedSetTable()->findBrushSet(setUuid);
    if (!set)
        return false;
    // This index comes from the set in memory but is applied below to the ids read from the file,
    // so both must list the brushes in the same sequence.
    const unsigned long from = set->getIndexOfBrush(brushId);
    const unsigned long count = set->getBrushCount();
    if (from == BrushPresetSet::kNotFound || (target != kAtEnd && target > count))
        return false;
    if (flags & kDatabase) {
        if (!createTable())
            return false;
        ItemList rows;
        if (!readRows(withName(L"SELECT * FROM %S WHERE setUUID = @id order by setIndex", getName()), &setUuid, rows))
            return false;
        std::vector<qoString::IString> ids;
        for (const qo::Reference<Item>& row : rows)
            ids.push_back(row->m_brushUUID);
        BrushPresetSet::moveBrushId(ids, from, target);
        // Each row is rewritten with its place in the list plus one, which also closes gaps and
        // removes fractions left in the old orders.
        for (size_t i = 0; i < ids.size(); ++i) {
            Binding update(getDb(), withName(L"UPDATE %S SET setIndex=? WHERE brushUUID = @brushId AND setUUID = @id ",
                                             getName()));
            if (!update.integer((long long)i + 1).text(ids[i]).text(setUuid).done())
                return false;
        }
    }
    if (flags & kMemory) {
        const unsigned long to = target == kAtEnd ? count : target;
        // Moving before itself or before its successor changes nothing. Otherwise target counts
        // places while the brush is still in the list, and moveBrush gets the place after its
        // removal: from 1 to before 4 becomes 3, while from 4 to before 1 stays 1.
        if (to != from && to != from + 1)
            set->moveBrush(brushId, int(from < to ? to - 1 : to));
        // The rows were numbered 1, 2, 3 ...; so are the items.
        for (size_t i = 0; i < set->getBrushCount(); ++i)
            set->getItems()[i]->m_order = double(i + 1);
    }
    return true;
}

// Replaces the memberships with those of source, giving brushes the ids found in renames; an id
// without an entry, or with an empty one, stays. The file part takes its rows from source's list
// or table according to fromMemory, but the memory part always uses source's list, which must then
// be loaded.
bool BrushPresetSetMapTable::resetTo(const BrushPresetSetMapTable& source, bool fromMemory, int flags,
                                     const Renames* renames, bool renumber)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return false;
    auto renamed = [&](const qoString::IString& id) {
        if (renames) {
            const auto it = renames->find(id);
            if (it != renames->end() && !it->second.isEmpty())
                return it->second;
        }
        return id;
    };
    // Numbers each set's rows from 1 with renumber, else keeps the integer part.
    auto numbered = [&](const ItemList& rows) {
        // Each set has its own counter and numbers follow the sequence of the list: rows of sets
        // A, A, B get 1, 2, 1. Without renumber an order of 2.7 becomes 2.
        std::map<qoString::IString, long long> counters;
        std::vector<long long> orders;
        for (const qo::Reference<Item>& row : rows)
            orders.push_back(renumber ? ++counters[row->m_setUUID] : (long long)row->m_setIndex);
        return orders;
    };
    if (flags & kDatabase) {
        // From memory, only rows of sets in the paired table are cleared, and rows of other sets
        // survive. Otherwise the table is emptied before source is read, so source must be a
        // different table.
        if (fromMemory) {
            BrushPresetSetTable* sets = pairedSetTable();
            for (size_t i = 0; existsTable() && i < sets->getBrushSetCount(); ++i) {
                Binding remove(db, withName(L"DELETE FROM %S WHERE setUUID = @setId", getName()));
                if (!remove.text(sets->getBrushSetAt(i)->m_uuid).done())
                    return false;
            }
        } else if (!deleteAllRows()) {
            return false;
        }
        if (!createTable())
            return false;
        ItemList rows;
        if (fromMemory)
            rows = source.m_items;
        else if (!source.load(rows))
            return false;
        const std::vector<long long> orders = numbered(rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            Binding insert(db, withName(L"INSERT INTO %S (brushUUID, setUUID, setIndex) VALUES(@brushId, @setId, ?)",
                                        getName()));
            if (!insert.text(renamed(rows[i]->m_brushUUID)).text(rows[i]->m_setUUID).integer(orders[i]).done())
                return false;
        }
    }
    if (flags & kMemory) {
        const std::vector<long long> orders = numbered(source.m_items);
        ItemList items;
        for (size_t i = 0; i < source.m_items.size(); ++i) {
            const qo::Reference<Item>& row = source.m_items[i];
            items.push_back(new Item(renamed(row->m_brushUUID), row->m_setUUID, double(orders[i]), 0));
        }
        // Sorting puts the rows of a set next to each other, so the loop below looks a set up only
        // when the uuid changes, and appends its brushes in ascending order.
        sortBySetAndOrder(items);
        m_items = items;
        BrushPresetSetTable& sets = db->getBrushSetTable(false);
        qo::Reference<BrushPresetSet> set;
        for (const qo::Reference<Item>& item : m_items) {
            if (!set || set->m_uuid != item->m_setUUID) {
                set = sets.findBrushSet(item->m_setUUID);
                // A membership of an unknown set stops the reset with m_items already replaced and
                // the sets before it already filled.
                if (!set)
                    return false;
            }
            set->addBrushId(item->m_brushUUID, -1);
        }
    }
    return true;
}

// Gives 0 for an empty table, but also without a database, without a table or when the query
// fails.
unsigned int BrushPresetSetMapTable::getTableRowCount() const
{
    if (!getDb() || !existsTable())
        return 0;
    PresetStatement count(getDb()->getSqliteDb(), withName(L"SELECT Count(*) AS NumOfRows FROM %S", getName()));
    if (count.step() != SQLITE_ROW)
        return 0;
    unsigned int rows = 0;
    PresetUtils::getColumnValue(0, rows, count.get(), getDb());
    return rows;
}

// Does not look for an existing row of the same brush and set, so the caller must know there is
// none, as moveItem does from the current op.
bool BrushPresetSetMapTable::insertRecord(const qoString::IString& brushId, const qoString::IString& setUuid, int op,
                                          double order)
{
    if (!getDb() || !createTable())
        return false;
    Binding insert(getDb(), withName(L"INSERT INTO %S (brushUUID, setUUID, setIndex, op) VALUES(@brushId, @setId, ?, ?)",
                                     getName()));
    return insert.text(brushId).text(setUuid).real(order).integer(op).done();
}

// An UPDATE that matches no row also ends in SQLITE_DONE, so true does not prove that the
// membership had a row.
bool BrushPresetSetMapTable::updateRecord(const qoString::IString& brushId, const qoString::IString& setUuid, int op,
                                          double order)
{
    if (!getDb())
        return false;
    Binding update(getDb(), withName(L"UPDATE %S SET setIndex=?, op=? WHERE brushUUID = @brushId AND setUUID = @id ",
                                     getName()));
    return update.real(order).integer(op).text(brushId).text(setUuid).done();
}

// Leaves op as it is, so a row can be given a new order without changing what kind of change it
// records.
bool BrushPresetSetMapTable::updateRecordOrder(const qoString::IString& brushId, const qoString::IString& setUuid,
                                               double order)
{
    if (!getDb())
        return false;
    Binding update(getDb(), withName(L"UPDATE %S SET setIndex=? WHERE brushUUID = @brushId AND setUUID = @id ",
                                     getName()));
    return update.real(order).text(brushId).text(setUuid).done();
}

bool BrushPresetSetMapTable::deleteRecord(const qoString::IString& brushId, const qoString::IString& setUuid)
{
    return getDb() && deleteRows(brushId, setUuid);
}

// The result tells whether the question could be answered, not whether a row exists: a missing
// table or row gives true with op 0.
bool BrushPresetSetMapTable::getRecordOp(const qoString::IString& brushId, const qoString::IString& setUuid,
                                         int& op) const
{
    op = 0;
    if (!getDb())
        return false;
    if (!existsTable())
        return true;
    Binding select(getDb(), withName(L"SELECT op FROM %S WHERE setUUID = @setId AND brushUUID = @brushId", getName()));
    select.text(setUuid).text(brushId);
    if (!select.isBound())
        return false;
    const int rc = select.step();
    if (rc == SQLITE_ROW)
        PresetUtils::getColumnValue(0, op, select.get(), getDb());
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Returns 0 on success, also when there is nothing to do, and 1 on failure. An existing table is
// rebuilt with the new brush ids from the context.
int BrushPresetSetMapTable::migrate(BrushPresetMigrateContext& context)
{
    BrushPresetDb* db = getDb();
    if (!db)
        return 1;
    if (context.needResetTableContents()) {
        if (!dropTable() || !createTable())
            return 1;
        m_items.clear();
        return 0;
    }
    // Files of user version 100 and up keep their rows, unless the context asked for a reset
    // above.
    if (db->getUserVersion() > 99)
        return 0;

    // Migrated rows become plain memberships: op is written as 0 whatever it was, and an order
    // loses its fraction, 2.5 becoming 2.
    auto write = [&](const Item& row) {
        Binding insert(db, withName(L"INSERT INTO %S(brushUUID, setUUID, setIndex, op) VALUES(@brushId, @setId, ? , ? )",
                                    getName()));
        return insert.text(row.m_brushUUID).text(row.m_setUUID).integer((long long)row.m_setIndex).integer(0).done();
    };
    if (existsTable()) {
        int count = 0;
        if (!matchColumns(kColumns, count))
            return 1;
        // The rows must all be held in memory before the table is dropped. The inner block ends
        // the select first, since SQLite refuses to drop a table while a statement is still
        // reading.
        ItemList old;
        {
            PresetStatement select(db->getSqliteDb(), withName(L"SELECT * FROM %S", getName()));
            if (!select.isPrepared())
                return 1;
            int rc;
            while ((rc = select.step()) == SQLITE_ROW) {
                const PresetUtils::RowReader row(select.get(), db);
                qo::Reference<Item> item(new Item(qoString::IString(), qoString::IString(), 1, 0));
                row.read(0, item->m_brushUUID);
                row.read(1, item->m_setUUID);
                int setIndex = 1;
                row.read(2, setIndex);
                item->m_setIndex = setIndex;
                old.push_back(item);
            }
            if (rc != SQLITE_DONE)
                return 1;
        }
        if (!dropTable() || !createTable())
            return 1;
        for (const qo::Reference<Item>& item : old) {
            qoString::IString newId;
            // A brush without a new id loses its membership in the file. The loop over m_items
            // below differs: there such an item stays with its old id.
            if (!context.getBrushId(item->m_brushUUID, newId))
                continue;
            item->m_brushUUID = newId;
            if (!write(*item))
                return 1;
        }
        for (const qo::Reference<Item>& item : m_items) {
            qoString::IString newId;
            if (context.getBrushId(item->m_brushUUID, newId))
                item->m_brushUUID = newId;
        }
        // Only sets that are still empty are filled from the rebuilt table; sets that already hold
        // brushes keep their lists.
        BrushPresetSetTable* sets = pairedSetTable();
        for (size_t i = 0; i < sets->getBrushSetCount(); ++i) {
            const qo::Reference<BrushPresetSet> set = sets->getBrushSetAt(i);
            if (set->getBrushCount() != 0)
                continue;
            ItemList rows;
            if (!readRows(withName(L"SELECT * FROM %S WHERE setUUID = @id ", getName()), &set->m_uuid, rows))
                return 1;
            for (const qo::Reference<Item>& row : rows)
                set->addBrushId(row->m_brushUUID, -1);
        }
        return 0;
    }

    // Only a library of version 7 standing alone lacks its factory-defaults
    // map, which starts as a copy of the working one.
    if (db->getHostDb() || !isDefault() || db->getUserVersion() != 7)
        return 0;
    ItemList rows;
    if (!createTable() || !db->getBrushSetMapTable(false).load(rows))
        return 1;
    // Every row goes into the new table, but only rows whose set belongs to the context's current
    // tier also enter m_items.
    for (const qo::Reference<Item>& row : rows) {
        if (!write(*row))
            return 1;
        if (context.isCurTierBrushSetUuid(row->m_setUUID))
            m_items.push_back(new Item(row->m_brushUUID, row->m_setUUID, (long long)row->m_setIndex, 0));
    }
    return 0;
}
