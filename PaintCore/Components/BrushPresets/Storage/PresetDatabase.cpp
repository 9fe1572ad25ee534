#include "PresetDatabase.h"

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

#include "PresetStatement.h"
#include "PresetTable.h"
#include "PresetUtils.h"
#include "qoFile.h"
#include "qoFileStatus.h"
#include "qoLog.h"

qoString::IString PresetDatabase::m_error;

namespace {

// Long enough to ride out another connection's commit, short enough that a
// stuck lock shows as an error rather than a hang.
constexpr int kBusyTimeoutMs = 2000;
// Statements kept for reuse; the texts a library runs once a row are far fewer.
constexpr size_t kMaxKeptStatements = 64;

// Notices, warnings and the automatic re-preparing of statements are no errors.
bool isErrorLevel(int code)
{
    switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_NOTICE:
    case SQLITE_WARNING:
    case SQLITE_SCHEMA:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return false;
    default:
        return true;
    }
}

bool fileIsEmpty(const qoString::IString& path)
{
    qoOS::FileStatus status;
    return qoOS::File::query(path, status).code() == qoOS::File::ErrNone && status.m_exists && status.m_file &&
           status.m_size == 0;
}

} // namespace

void PresetDatabase::initialize(const char* temporaryFolder)
{
    sqlite3_config(SQLITE_CONFIG_LOG, &PresetDatabase::xlog, nullptr);
    // File names are paths and never URIs with options, however SQLite was built.
    sqlite3_config(SQLITE_CONFIG_URI, 0);
    sqlite3_initialize();
    if (temporaryFolder) {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = sqlite3_mprintf("%s", temporaryFolder);
    }
}

void PresetDatabase::xlog(void*, int code, const char* message)
{
    if (!message)
        return;
    // The statement a failure names stays here; the user's message may word
    // the failure otherwise.
    qoLog::log(kLogCategory, "(%d) %s", code, message);
    if (isErrorLevel(code))
        m_error.assign(message, qoString::UTF8);
}

void PresetDatabase::setError(const qoString::IString& text)
{
    m_error = text;
}

qoString::IString PresetDatabase::getError()
{
    return m_error;
}

bool PresetDatabase::fileCanBeRead(const qoString::IString& path)
{
    std::FILE* probe = std::fopen(path.asUTF8(), "r");
    if (!probe)
        return false;
    std::fclose(probe);
    return true;
}

PresetDatabase::PresetDatabase(int currentVersion, std::vector<int> olderVersions)
    : m_currentVersion(currentVersion), m_olderVersions(std::move(olderVersions))
{
}

PresetDatabase::~PresetDatabase()
{
    closeFile();
}

PresetDatabase::OpenResult PresetDatabase::openFile(const qoString::IString& path, Access access,
                                                    qoString::IString& reason)
{
    closeFile();
    const bool ownFile = access == Access::kOwnFile;
    // A zero-length file of the program's own is one whose creation was cut short.
    const bool isNew = !fileCanBeRead(path) || (ownFile && fileIsEmpty(path));
    int rc;
    if (access == Access::kReadOnly) {
        rc = sqlite3_open_v2(path.asUTF8(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    } else {
        PresetUtils::SQLiteIStringToUTF16Converter name(&path);
        rc = sqlite3_open16(name.getNativeUTF16(), &m_db);
    }
    if (rc != SQLITE_OK) {
        reason.assign(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc), qoString::UTF8);
        sqlite3_close(m_db);
        m_db = nullptr;
        return OpenResult::kUnreachable;
    }
    m_path = path;
    configureConnection();
    const OpenResult result = readHeader(isNew, ownFile, reason);
    // A file written here keeps a rollback journal, never a write-ahead log.
    if (result == OpenResult::kOpened && access != Access::kReadOnly)
        sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return result;
}

void PresetDatabase::closeFile()
{
    dropStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path = qoString::IString();
    m_tableNames.clear();
    m_encoding = kUTF8;
    m_userVersion = 0;
    m_schemaVersion = 0;
}

void PresetDatabase::configureConnection()
{
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // A foreign file's views and triggers may not call functions or alter the schema.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_exec(m_db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
}

PresetDatabase::OpenResult PresetDatabase::failure(qoString::IString& reason) const
{
    reason.assign(sqlite3_errmsg(m_db), qoString::UTF8);
    const int code = sqlite3_errcode(m_db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::kDamaged : OpenResult::kFailed;
}

bool PresetDatabase::isSupportedVersion(int version) const
{
    return version == m_currentVersion ||
           std::find(m_olderVersions.begin(), m_olderVersions.end(), version) != m_olderVersions.end();
}

PresetDatabase::OpenResult PresetDatabase::readHeader(bool isNew, bool ownFile, qoString::IString& reason)
{
    // The encoding of an empty file can be chosen only until its schema is first
    // read; it is written with the first table.
    if (isNew && sqlite3_exec(m_db, "pragma encoding=\"UTF-16le\"", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure(reason);
    {
        PresetStatement schema(m_db, L"pragma schema_version");
        if (schema.step() != SQLITE_ROW)
            return failure(reason);
        m_schemaVersion = sqlite3_column_int(schema.get(), 0);
    }
    if (!isNew) {
        PresetStatement encoding(m_db, L"pragma encoding");
        if (encoding.step() != SQLITE_ROW)
            return failure(reason);
        if (const unsigned char* text = sqlite3_column_text(encoding.get(), 0)) {
            const qoString::IString name(reinterpret_cast<const char*>(text), qoString::UTF8);
            if (name == L"UTF-8")
                m_encoding = kUTF8;
            else if (name == L"UTF-16le")
                m_encoding = kUTF16le;
            else if (name == L"UTF-16be")
                m_encoding = kUTF16be;
            else
                return OpenResult::kFailed;
        }
    }
    refreshTableRegistry();

    if (!isNew) {
        PresetStatement version(m_db, L"pragma user_version");
        if (version.step() != SQLITE_ROW)
            return failure(reason);
        m_userVersion = sqlite3_column_int(version.get(), 0);
        // A file of the program's own that never got past its creation (a
        // crash, a full disk): set it up as a new one.
        if (ownFile && m_tableNames.empty() && m_userVersion == 0)
            isNew = true;
    }
    if (isNew) {
        m_userVersion = m_currentVersion;
        qoString::IString sql;
        sql.format(L"pragma user_version = %d", m_currentVersion);
        PresetStatement version(m_db, sql);
        return version.step() == SQLITE_DONE ? OpenResult::kOpened : failure(reason);
    }
    if (!isSupportedVersion(m_userVersion))
        return OpenResult::kUnsupportedVersion;
    return checkWhole(reason);
}

PresetDatabase::OpenResult PresetDatabase::checkWhole(qoString::IString& reason) const
{
    // The full check, not the quick one: only it compares each index with its
    // table, and an index that lies makes lookups miss rows or find others.
    PresetStatement check(m_db, L"PRAGMA integrity_check");
    if (check.step() != SQLITE_ROW)
        return failure(reason);
    qoString::IString verdict;
    PresetUtils::getColumnValue(0, verdict, check.get(), this);
    if (verdict != L"ok") {
        reason = qoString::plus(L"integrity check: ", verdict);
        return OpenResult::kDamaged;
    }
    return OpenResult::kOpened;
}

bool PresetDatabase::isDamaged(qoString::IString& reason) const
{
    return m_db && checkWhole(reason) == OpenResult::kDamaged;
}

PresetDatabase::RecoveryResult PresetDatabase::recoverFile(const qoString::IString& path,
                                                           const qoString::IString& reason,
                                                           const std::vector<PresetTable*>& tables,
                                                           PresetRecoveryReport& report)
{
    closeFile();
    report = PresetRecoveryReport();
    const qoString::IString backup = PresetRecovery::moveAside(path);
    if (backup.isEmpty())
        return RecoveryResult::kNotMoved;
    report.m_backupPath = backup;
    report.m_reason = reason;
    qoString::IString ignored;
    if (openFile(path, Access::kOwnFile, ignored) != OpenResult::kOpened)
        return RecoveryResult::kNotRemade;
    PresetRecovery::copyReadableRows(*this, tables, backup, report);
    return RecoveryResult::kRecovered;
}

PresetDatabase& PresetDatabase::transactionTarget()
{
    return *this;
}

const PresetDatabase& PresetDatabase::transactionTarget() const
{
    return *this;
}

int PresetDatabase::runOnTarget(const char* sql)
{
    PresetDatabase& db = transactionTarget();
    if (!db.m_db)
        return SQLITE_MISUSE;
    char* message = nullptr;
    const int rc = sqlite3_exec(db.m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && message)
        setError(qoString::IString(message, qoString::UTF8));
    sqlite3_free(message);
    return rc;
}

int PresetDatabase::beginTransaction()
{
    return runOnTarget("begin transaction");
}

int PresetDatabase::commitTransaction()
{
    return runOnTarget("commit transaction");
}

int PresetDatabase::abortTransaction()
{
    const int rc = runOnTarget("rollback transaction");
    // Tables created inside the transaction are gone again.
    transactionTarget().refreshTableRegistry();
    return rc;
}

bool PresetDatabase::isInTransaction() const
{
    const PresetDatabase& db = transactionTarget();
    return db.m_db && sqlite3_get_autocommit(db.m_db) == 0;
}

bool PresetDatabase::existsTable(const qoString::IString& name) const
{
    return m_tableNames.count(name) != 0;
}

void PresetDatabase::addTableName(const qoString::IString& name)
{
    m_tableNames.insert(name);
}

void PresetDatabase::removeTableName(const qoString::IString& name)
{
    m_tableNames.erase(name);
    dropStatements();
}

void PresetDatabase::refreshTableRegistry()
{
    dropStatements();
    m_tableNames.clear();
    PresetStatement select(m_db, L"SELECT * FROM sqlite_master where type = 'table'");
    while (select.step() == SQLITE_ROW) {
        qoString::IString name;
        PresetUtils::getColumnValue(1, name, select.get(), this);
        if (!name.isEmpty())
            m_tableNames.insert(name);
    }
}

sqlite3_stmt* PresetDatabase::takeStatement(const qoString::IString& sql) const
{
    const auto kept = m_statements.find(sql);
    if (kept == m_statements.end())
        return nullptr;
    sqlite3_stmt* stmt = kept->second;
    m_statements.erase(kept);
    return stmt;
}

void PresetDatabase::giveBackStatement(const qoString::IString& sql, sqlite3_stmt* stmt, unsigned generation) const
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // One kept statement a text: a nested use of the same text finalises its own.
    if (generation != m_statementGeneration || m_statements.size() >= kMaxKeptStatements ||
        !m_statements.emplace(sql, stmt).second)
        sqlite3_finalize(stmt);
}

void PresetDatabase::dropStatements()
{
    for (const auto& kept : m_statements)
        sqlite3_finalize(kept.second);
    m_statements.clear();
    ++m_statementGeneration;
}
