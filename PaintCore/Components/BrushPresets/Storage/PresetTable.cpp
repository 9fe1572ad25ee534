/*
 * Builds and runs the SQL that creates, fills, empties and drops one table of a preset file.
 * setName() has to come first: it supplies the database and the checked name, and without them the
 * operations give false. Creating and dropping go through the database's registry of table names,
 * which is asked before a statement runs and changed only after it succeeds. Values travel as
 * bound parameters, while names are formatted into the text and so have to pass isPlainName().
 */
#include "PresetTable.h"

#include <cassert>
#include <sqlite3.h>

#include "PresetDatabase.h"
#include "PresetStatement.h"
#include "PresetUtils.h"

namespace {

// Names formatted into SQL text: letters and "_" only.
bool isPlainName(const qoString::IString& name)
{
    if (name.isEmpty())
        return false;
    // Digits, blanks, quotes and brackets all fail, so "brush_tip" passes and "tip2" does not.
    for (size_t i = 0; i < name.length(); ++i) {
        const wchar_t c = name[i];
        if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'))
            return false;
    }
    return true;
}

} // namespace

PresetTable::PresetTable(const wchar_t* columns) : m_columns(columns) {}

PresetTable::~PresetTable() = default;

void PresetTable::clear() {}

void PresetTable::setName(const qoString::IString& name, PresetDatabase* db)
{
    assert(isPlainName(name) && "table names are formatted into SQL");
    // Where assert is compiled out, a refused name becomes the empty name, which the checks in
    // createTable(), deleteStringIdRow(), deleteAllRows() and dropTable() turn into false before
    // any SQL is built.
    m_name = isPlainName(name) ? name : qoString::IString();
    m_db = db;
}

std::vector<PresetTable::Column> PresetTable::parseColumns(const qoString::IString& definitions)
{
    // Every definition starts with its name in brackets: "[name] TYPE ...".
    std::vector<Column> columns;
    // For "[id] INTEGER PRIMARY KEY, [uuid] STRING" the first round gives id with INTEGER and
    // moves from past the comma; the second gives uuid with STRING and stops, as no comma follows.
    size_t from = 0;
    while (true) {
        const size_t open = definitions.find(L'[', from);
        if (open == qoString::IString::npos)
            break;
        const size_t close = definitions.find(L']', open);
        if (close == qoString::IString::npos)
            break;
        Column column;
        column.name = definitions.substr(open + 1, close - open - 1);
        // The next comma ends the definition, so a type or default in the text must not contain a
        // comma of its own.
        const size_t comma = definitions.find(L',', close);
        qoString::IString rest = definitions.substr(close + 1, comma == qoString::IString::npos ? qoString::IString::npos
                                                                                                : comma - close - 1);
        rest.stripSpaces();
        const size_t blank = rest.find(L' ');
        column.type = rest.substr(0, blank);
        // In "[size] DEFAULT 0" the first word after the name is the keyword, not a type, so the
        // type is left empty.
        if (column.type.compareNoCase(L"DEFAULT") == 0)
            column.type = qoString::IString();
        columns.push_back(column);
        if (comma == qoString::IString::npos)
            break;
        from = comma + 1;
    }
    return columns;
}

std::vector<qoString::IString> PresetTable::getColumnNames() const
{
    std::vector<qoString::IString> names;
    for (const Column& column : parseColumns(m_columns))
        names.push_back(column.name);
    return names;
}

bool PresetTable::existsTable() const
{
    return m_db && m_db->existsTable(m_name);
}

bool PresetTable::createTable()
{
    if (!m_db || m_name.isEmpty() || m_columns.isEmpty())
        return false;
    if (m_db->existsTable(m_name))
        return true;
    qoString::IString sql;
    sql.format(L"CREATE TABLE [%S] (%S)", m_name.asWChar(), m_columns.asWChar());
    PresetStatement create(m_db->getSqliteDb(), sql);
    // A statement that failed to prepare gives SQLITE_MISUSE from step(), so this one test covers
    // both failures.
    if (create.step() != SQLITE_DONE)
        return false;
    m_db->addTableName(m_name);
    return true;
}

bool PresetTable::insertStringIdRow(const qoString::IString& value, const qoString::IString& column, bool wantId,
                                    long long* id, int idColumn)
{
    if (!m_db || !isPlainName(column))
        return false;
    if (!existsTable() && !createTable())
        return false;
    {
        // The inner scope ends the insert statement before the lookup below takes its own.
        qoString::IString sql;
        sql.format(L"INSERT INTO [%S] ([%S]) VALUES(?)", m_name.asWChar(), column.asWChar());
        PresetStatement insert(*m_db, sql);
        if (!insert.isPrepared() || PresetUtils::bindTextColumn(insert.get(), 1, value, m_db) != SQLITE_OK ||
            insert.step() != SQLITE_DONE)
            return false;
    }
    // The id is found by searching for the value, so when several rows hold it, the first one the
    // query returns supplies the id. The query selects [id] alone, which makes it column 0. A
    // lookup that fails leaves the output as it was, and the result is still true because the row
    // is in.
    if (wantId && id) {
        qoString::IString sql;
        sql.format(L"SELECT [id] FROM [%S] WHERE [%S] = ?", m_name.asWChar(), column.asWChar());
        PresetStatement query(*m_db, sql);
        if (query.isPrepared() && PresetUtils::bindTextColumn(query.get(), 1, value, m_db) == SQLITE_OK &&
            query.step() == SQLITE_ROW)
            PresetUtils::getColumnValue(idColumn, *id, query.get(), m_db);
    }
    return true;
}

bool PresetTable::deleteUuidRow(const qoString::IString& value)
{
    return deleteStringIdRow(value, L"uuid");
}

bool PresetTable::deleteStringIdRow(const qoString::IString& value, const qoString::IString& column)
{
    if (!m_db || m_name.isEmpty() || !isPlainName(column))
        return false;
    qoString::IString sql(L"DELETE FROM ");
    sql.append(m_name).append(L" where [").append(column).append(L"] = @id");
    PresetStatement remove(m_db->getSqliteDb(), sql);
    if (!remove.isPrepared() || PresetUtils::bindTextColumn(remove.get(), 1, value, m_db) != SQLITE_OK)
        return false;
    // A DELETE that matches no row also ends in SQLITE_DONE, so true does not mean that a row was
    // removed.
    return remove.step() == SQLITE_DONE;
}

bool PresetTable::deleteAllRows()
{
    if (!m_db || m_name.isEmpty())
        return false;
    if (!existsTable())
        return true;
    qoString::IString sql(L"DELETE FROM ");
    sql.append(m_name);
    PresetStatement remove(m_db->getSqliteDb(), sql);
    return remove.step() == SQLITE_DONE;
}

bool PresetTable::dropTable()
{
    if (!m_db || m_name.isEmpty())
        return false;
    if (!existsTable())
        return true;
    qoString::IString sql(L"DROP TABLE ");
    sql.append(m_name);
    PresetStatement drop(m_db->getSqliteDb(), sql);
    if (drop.step() != SQLITE_DONE)
        return false;
    // Done only after the DROP succeeded; otherwise the registry would deny a table that is still
    // in the file, and the next createTable() would run a CREATE that fails.
    m_db->removeTableName(m_name);
    return true;
}

int PresetTable::bindImage(sqlite3_stmt* stmt, int index, ilVQMemoryImg* image, qo::Reference<qoData>& data,
                           bool flip)
{
    if (!stmt)
        return SQLITE_ERROR;
    if (image && !PresetUtils::translateFromImage(*image, data, flip))
        return SQLITE_ERROR;
    // SQLITE_STATIC makes SQLite read the buffer in place without copying it, so data must be
    // neither freed nor changed while it is bound.
    if (data && data->getDataPtr() && data->getDataSize() > 0)
        return sqlite3_bind_blob64(stmt, index, data->getDataPtr(), data->getDataSize(), SQLITE_STATIC);
    return sqlite3_bind_null(stmt, index);
}

bool PresetTable::clearAll(int flags)
{
    // Flags of 3 run both steps, in this order; flags of 0 run neither and give true.
    if ((flags & kDatabase) && !deleteAllRows())
        return false;
    if (flags & kMemory)
        clear();
    return true;
}
