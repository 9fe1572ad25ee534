#include "PresetRecovery.h"

#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "PresetDatabase.h"
#include "PresetStatement.h"
#include "PresetTable.h"
#include "PresetUtils.h"
#include "qoFile.h"
#include "qoFileMoveNoReplace.h"

namespace {

// Enough for any number of crashes a user will see; a bound on the search.
constexpr int kMaxBackups = 10000;

qoString::IString journalOf(const qoString::IString& path)
{
    return qoString::plus(path, L"-journal");
}

bool exists(const qoString::IString& path)
{
    return qoOS::doesFileExist(qoOS::Filename(path));
}

qoUtil::Error move(const qoString::IString& from, const qoString::IString& to)
{
    return qoOS::moveFileNoReplace(qoOS::Filename(from), qoOS::Filename(to));
}

// A URI naming the file as it is on disk: immutable, so that SQLite neither
// takes locks nor plays back a journal beside it.
std::string immutableUri(const qoString::IString& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char* p = path.asUTF8(); p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// The names of the tables in the file; empty when its schema cannot be read.
std::set<qoString::IString> tableNames(sqlite3* db, const PresetDatabase& textDb)
{
    std::set<qoString::IString> names;
    const qoString::IString sql(L"SELECT name FROM sqlite_master WHERE type = 'table'");
    auto select = std::make_unique<PresetStatement>(db, sql);
    // With a damaged schema the first statement fails; the next is prepared
    // against the part of the schema SQLite could read.
    if (!select->isPrepared())
        select = std::make_unique<PresetStatement>(db, sql);
    while (select->step() == SQLITE_ROW) {
        qoString::IString name;
        PresetUtils::getColumnValue(0, name, select->get(), &textDb);
        names.insert(name);
    }
    return names;
}

// The table's columns that the file's table has too, in the table's order.
std::vector<qoString::IString> sharedColumns(sqlite3* db, const PresetDatabase& textDb, PresetTable& table)
{
    std::vector<qoString::IString> present;
    PresetStatement info(db, L"SELECT name FROM pragma_table_info(?)");
    if (PresetUtils::bindTextColumn(info.get(), 1, table.getName(), &textDb) != SQLITE_OK)
        return {};
    while (info.step() == SQLITE_ROW) {
        qoString::IString name;
        PresetUtils::getColumnValue(0, name, info.get(), &textDb);
        present.push_back(name);
    }
    std::vector<qoString::IString> shared;
    for (const qoString::IString& column : table.getColumnNames())
        for (const qoString::IString& name : present)
            if (column.compareNoCase(name) == 0) {
                shared.push_back(column);
                break;
            }
    return shared;
}

// Copies the table's readable rows; -1 when writing failed.
long long copyTable(sqlite3* source, PresetDatabase& target, PresetTable& table)
{
    const std::vector<qoString::IString> columns = sharedColumns(source, target, table);
    if (columns.empty())
        return 0;
    if (!table.createTable())
        return -1;
    qoString::IString names, slots;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) {
            names.append(L", ");
            slots.append(L", ");
        }
        names.append(L"[").append(columns[i]).append(L"]");
        slots.append(L"?");
    }
    qoString::IString sql;
    sql.format(L"SELECT %S FROM [%S]", names.asWChar(), table.getName().asWChar());
    PresetStatement select(source, sql);
    if (!select.isPrepared())
        return 0;
    sql.format(L"INSERT INTO [%S] (%S) VALUES(%S)", table.getName().asWChar(), names.asWChar(), slots.asWChar());
    PresetStatement insert(target.getSqliteDb(), sql);
    if (!insert.isPrepared())
        return -1;
    long long rows = 0;
    // Stops at the first row that cannot be read: what came before is kept.
    while (select.step() == SQLITE_ROW) {
        for (size_t i = 0; i < columns.size(); ++i)
            sqlite3_bind_value(insert.get(), int(i) + 1, sqlite3_column_value(select.get(), int(i)));
        const int rc = insert.step();
        insert.reset();
        if (rc == SQLITE_DONE)
            ++rows;
        else if ((rc & 0xff) != SQLITE_CONSTRAINT) // a duplicate key is left out, anything else ends the copy
            return -1;
    }
    return rows;
}

} // namespace

namespace PresetRecovery {

qoString::IString backupPath(const qoString::IString& path, int number, const wchar_t* label)
{
    const size_t slash = path.rfind(L'/');
    const size_t nameStart = slash == qoString::IString::npos ? 0 : slash + 1;
    size_t dot = path.rfind(L'.');
    if (dot == qoString::IString::npos || dot <= nameStart)
        dot = path.length();
    qoString::IString numbered;
    numbered.format(L".%S-%d", label, number);
    qoString::IString result = path.substr(0, dot);
    result.append(numbered).append(path.substr(dot));
    return result;
}

qoString::IString moveAside(const qoString::IString& path)
{
    // The journal moves first: a fresh file must never meet the old file's journal.
    const qoString::IString journal = journalOf(path);
    for (int number = 1; number <= kMaxBackups; ++number) {
        const qoString::IString backup = backupPath(path, number);
        const qoString::IString backupJournal = journalOf(backup);
        if (exists(backup) || exists(backupJournal))
            continue;
        const bool hasJournal = exists(journal);
        if (hasJournal) {
            const qoUtil::Error error = move(journal, backupJournal);
            if (error.code() == qoOS::File::ErrFileExists)
                continue;
            if (error.code() != qoOS::File::ErrNone)
                return qoString::IString();
        }
        const qoUtil::Error error = move(path, backup);
        if (error.code() == qoOS::File::ErrNone)
            return backup;
        if (hasJournal)
            move(backupJournal, journal);
        if (error.code() != qoOS::File::ErrFileExists)
            return qoString::IString();
    }
    return qoString::IString();
}

qoString::IString copyAside(PresetDatabase& db, const qoString::IString& path, const wchar_t* label)
{
    if (!db.getSqliteDb())
        return qoString::IString();
    for (int number = 1; number <= kMaxBackups; ++number) {
        const qoString::IString backup = backupPath(path, number, label);
        if (exists(backup) || exists(journalOf(backup)))
            continue;
        // A consistent copy whatever the file's state; it refuses a file that
        // appeared meanwhile.
        PresetStatement copy(db.getSqliteDb(), L"VACUUM INTO ?");
        if (PresetUtils::bindTextColumn(copy.get(), 1, backup, &db) != SQLITE_OK || copy.step() != SQLITE_DONE)
            return qoString::IString();
        return backup;
    }
    return qoString::IString();
}

bool copyReadableRows(PresetDatabase& target, const std::vector<PresetTable*>& tables,
                      const qoString::IString& backup, PresetRecoveryReport& report)
{
    report.m_tablesRecovered = 0;
    report.m_rowsRecovered = 0;
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(immutableUri(backup).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(source);
        return true; // nothing readable
    }
    // The backup is read-only and immutable, so nothing can be written through
    // this connection.  A writable schema is what lets SQLite keep the tables a
    // damaged schema still describes instead of refusing the whole file; it
    // needs the connection to be left out of defensive mode.
    sqlite3_exec(source, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(source, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);

    const std::set<qoString::IString> present = tableNames(source, target);
    bool copied = true;
    if (!present.empty()) {
        copied = target.beginTransaction() == SQLITE_OK;
        for (PresetTable* table : tables) {
            if (!copied)
                break;
            if (!present.count(table->getName()))
                continue;
            const long long rows = copyTable(source, target, *table);
            if (rows < 0) {
                copied = false;
            } else if (rows > 0) {
                ++report.m_tablesRecovered;
                report.m_rowsRecovered += rows;
            }
        }
        if (copied)
            copied = target.commitTransaction() == SQLITE_OK;
        if (!copied) {
            target.abortTransaction();
            report.m_tablesRecovered = 0;
            report.m_rowsRecovered = 0;
        }
    }
    sqlite3_close(source);
    return copied;
}

} // namespace PresetRecovery
