#include "BrushPresetDb.h"

#include <cstdio>
#include <sqlite3.h>

#include "BrushPresetEngine.h"
#include "PresetStatement.h"
#include "qoFile.h"
#include "qoFileStatus.h"
#include "PresetUtils.h"

BrushPresetDb::UuidCreator BrushPresetDb::m_sUuidCreator = nullptr;
qoString::IString BrushPresetDb::m_error;

namespace {

// Long enough to ride out another connection's commit, short enough that a
// stuck lock shows as an error rather than a hang.
constexpr int kBusyTimeoutMs = 2000;

// Draws of the id generator before giving up on ids that look like numbers;
// one in a few million of its ids does.
constexpr int kUuidAttempts = 8;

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

bool isSupportedVersion(int version)
{
    return version == 7 || version == 8 || version == BrushPresetDb::kCurrentVersion;
}

bool fileCanBeRead(const qoString::IString& path)
{
    std::FILE* probe = std::fopen(path.asUTF8(), "r");
    if (!probe)
        return false;
    std::fclose(probe);
    return true;
}

bool fileIsEmpty(const qoString::IString& path)
{
    qoOS::FileStatus status;
    return qoOS::File::query(path, status).code() == qoOS::File::ErrNone && status.m_exists && status.m_file &&
           status.m_size == 0;
}

} // namespace

void BrushPresetDb::initialize(UuidCreator creator, const char* temporaryFolder)
{
    m_sUuidCreator = creator;
    sqlite3_config(SQLITE_CONFIG_LOG, &BrushPresetDb::xlog, nullptr);
    // File names are paths and never URIs with options, however SQLite was built.
    sqlite3_config(SQLITE_CONFIG_URI, 0);
    sqlite3_initialize();
    if (temporaryFolder) {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = sqlite3_mprintf("%s", temporaryFolder);
    }
}

void BrushPresetDb::shutdown()
{
    m_sUuidCreator = nullptr;
    BrushPresetEngine::uninit();
}

void BrushPresetDb::xlog(void*, int code, const char* message)
{
    if (message && isErrorLevel(code))
        m_error.assign(message, qoString::UTF8);
}

void BrushPresetDb::setError(const qoString::IString& text)
{
    m_error = text;
}

qoString::IString BrushPresetDb::getError()
{
    return m_error;
}

qoString::IString BrushPresetDb::createUuid()
{
    if (!m_sUuidCreator)
        return qoString::IString();
    for (int attempt = 0; attempt < kUuidAttempts; ++attempt) {
        const qoString::IString id = m_sUuidCreator();
        if (!id.isEmpty() && !PresetUtils::isNumericText(id))
            return id;
    }
    return qoString::IString();
}

void BrushPresetDb::clearBrushId(BrushPreset& brush)
{
    brush.setId(qoString::IString());
}

qoString::IString BrushPresetDb::getUserDbFileName()
{
    qoString::IString name;
    name.format(L"UserBrushes_v%d.sqlite3", kCurrentVersion);
    return name;
}

qoString::IString BrushPresetDb::validatePath(const qoString::IString& folder)
{
    const size_t length = folder.length();
    size_t end = length; // one past the last character that is not "/"
    while (end > 0 && folder[end - 1] == L'/')
        --end;
    if (end == 0)
        return length == 1 ? folder : qoString::IString();
    if (length - end == 1)
        return folder;
    return folder.substr(0, end).append(L'/');
}

BrushPresetDb::BrushPresetDb()
{
    m_brush.setName(L"Brush", this, false, false);
    m_customBrush.setName(L"CustomBrush", this, false, true);
    m_customBrushDefaults.setName(L"CustomBrushDefaults", this, true, true);
    m_brushFactoryDefaults.setName(L"BrushFactoryDefaults", this, true, false);
    m_brushSet.setName(L"BrushSet", this, false, false);
    m_brushSetFactoryDefaults.setName(L"BrushSetFactoryDefaults", this, true, false);
    m_brushSetMap.setName(L"Brush_BrushSet_Map", this, false, false);
    m_brushSetMap.setBrushTable(&m_brush);
    m_brushSetMapFactoryDefaults.setName(L"Brush_BrushSet_MapFactoryDefaults", this, true, false);
    m_brushSetMapFactoryDefaults.setBrushTable(&m_brushFactoryDefaults);
    m_favorites.setName(L"BrushFavorites", this, false, false);
    m_favoritesFactoryDefaults.setName(L"BrushFavoritesFactoryDefaults", this, true, false);
    m_icons.setName(L"Icons", this, false, false);
    m_textures.setName(L"Textures", this, false, false);
    m_config.setName(L"Configurations", this, false, false);

    m_tables = {&m_brushFactoryDefaults,
                &m_brush,
                &m_customBrushDefaults,
                &m_customBrush,
                &m_brushSetFactoryDefaults,
                &m_brushSet,
                &m_brushSetMap,
                &m_brushSetMapFactoryDefaults,
                &m_favoritesFactoryDefaults,
                &m_favorites,
                &m_icons,
                &m_textures,
                &m_config};
}

BrushPresetDb::~BrushPresetDb()
{
    close();
}

bool BrushPresetDb::open(const qoString::IString& path, const qoString::IString& userFolder)
{
    close();
    if (path.isEmpty())
        return false;
    const qoString::IString folder = validatePath(userFolder);
    if (!userFolder.isEmpty() && folder.isEmpty()) {
        // Opening the factory file as a stand-alone file would let writes change it.
        qoString::IString message;
        message.format(L"The brush library folder \"%S\" cannot be used.", userFolder.asWChar());
        setError(message);
        return false;
    }
    m_userFolder = folder;
    const bool readOnly = !m_userFolder.isEmpty();

    qoString::IString reason;
    OpenResult result = openFile(path, readOnly, reason);
    if (result == OpenResult::kDamaged) {
        if (m_hostDb) {
            result = recoverUserFile(path, reason) ? OpenResult::kOpened : OpenResult::kFailed;
        } else {
            qoString::IString message;
            message.format(L"The brush library \"%S\" cannot be read: %S", path.asWChar(), reason.asWChar());
            setError(message);
        }
    }
    if (result != OpenResult::kOpened || !_loadDelta()) {
        close();
        return false;
    }
    if (!m_config.load(-1)) {
        qoString::IString message;
        message.format(L"The settings of the brush library \"%S\" cannot be read.", path.asWChar());
        setError(message);
        close();
        return false;
    }
    if (m_userDb)
        m_composer.setDatabases(this, m_userDb.get());
    return true;
}

bool BrushPresetDb::openForReading(const qoString::IString& path)
{
    close();
    qoString::IString message;
    if (path.isEmpty() || !fileCanBeRead(path)) {
        message.format(L"The brush library \"%S\" does not exist.", path.asWChar());
        setError(message);
        return false;
    }
    qoString::IString reason;
    const OpenResult result = openFile(path, true, reason);
    if (result == OpenResult::kDamaged) {
        message.format(L"The brush library \"%S\" cannot be read: %S", path.asWChar(), reason.asWChar());
        setError(message);
    }
    if (result != OpenResult::kOpened) {
        close();
        return false;
    }
    PresetStatement check(m_db, L"PRAGMA quick_check");
    qoString::IString verdict;
    if (check.step() == SQLITE_ROW)
        PresetUtils::getColumnValue(0, verdict, check.get(), this);
    if (verdict != L"ok" || !m_config.load(-1)) {
        message.format(L"The brush library \"%S\" is damaged: %S", path.asWChar(), verdict.asWChar());
        setError(message);
        close();
        return false;
    }
    return true;
}

BrushPresetDb::OpenResult BrushPresetDb::openFile(const qoString::IString& path, bool readOnly,
                                                  qoString::IString& reason)
{
    // A zero-length user file is one whose creation was cut short.
    const bool isNew = !fileCanBeRead(path) || (m_hostDb && fileIsEmpty(path));
    int rc;
    if (readOnly) {
        rc = sqlite3_open_v2(path.asUTF8(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    } else {
        PresetUtils::SQLiteIStringToUTF16Converter name(&path);
        rc = sqlite3_open16(name.getNativeUTF16(), &m_db);
    }
    if (rc != SQLITE_OK) {
        reason.assign(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc), qoString::UTF8);
        qoString::IString message;
        message.format(L"The brush library \"%S\" cannot be opened: %S", path.asWChar(), reason.asWChar());
        setError(message);
        sqlite3_close(m_db);
        m_db = nullptr;
        return OpenResult::kFailed;
    }
    configureConnection();
    const OpenResult result = readHeader(isNew, reason);
    // A file written here keeps a rollback journal, never a write-ahead log.
    if (result == OpenResult::kOpened && !readOnly)
        sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return result;
}

void BrushPresetDb::configureConnection()
{
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // A foreign file's views and triggers may not call functions or alter the schema.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_exec(m_db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
}

BrushPresetDb::OpenResult BrushPresetDb::failure(qoString::IString& reason) const
{
    reason.assign(sqlite3_errmsg(m_db), qoString::UTF8);
    const int code = sqlite3_errcode(m_db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenResult::kDamaged : OpenResult::kFailed;
}

BrushPresetDb::OpenResult BrushPresetDb::readHeader(bool isNew, qoString::IString& reason)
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
        // A user file that never got past its creation (a crash, a full disk):
        // set it up as a new one.
        if (m_hostDb && m_tableNames.empty() && m_userVersion == 0)
            isNew = true;
    }
    if (isNew) {
        m_userVersion = kCurrentVersion;
        qoString::IString sql;
        sql.format(L"pragma user_version = %d", kCurrentVersion);
        PresetStatement version(m_db, sql);
        return version.step() == SQLITE_DONE ? OpenResult::kOpened : failure(reason);
    }
    if (!isSupportedVersion(m_userVersion)) {
        qoString::IString message;
        message.format(L"BrushPreset database version (%d) is not supported!", m_userVersion);
        setError(message);
        reason = message;
        return m_hostDb ? OpenResult::kDamaged : OpenResult::kFailed;
    }
    if (m_hostDb) {
        PresetStatement check(m_db, L"PRAGMA integrity_check");
        if (check.step() != SQLITE_ROW)
            return failure(reason);
        qoString::IString verdict;
        PresetUtils::getColumnValue(0, verdict, check.get(), this);
        if (verdict != L"ok") {
            reason = qoString::plus(L"integrity check: ", verdict);
            return OpenResult::kDamaged;
        }
    }
    return OpenResult::kOpened;
}

bool BrushPresetDb::recoverUserFile(const qoString::IString& path, const qoString::IString& reason)
{
    close();
    const qoString::IString backup = BrushPresetRecovery::moveAside(path);
    qoString::IString message;
    if (backup.isEmpty()) {
        message.format(L"The brush library \"%S\" cannot be read (%S) and cannot be moved aside.", path.asWChar(),
                       reason.asWChar());
        setError(message);
        return false;
    }
    qoString::IString ignored;
    if (openFile(path, false, ignored) != OpenResult::kOpened) {
        message.format(L"The brush library \"%S\" could not be read (%S) and was moved to \"%S\"; a new one "
                       L"cannot be made.",
                       path.asWChar(), reason.asWChar(), backup.asWChar());
        setError(message);
        return false;
    }
    BrushPresetRecoveryReport report;
    report.m_backupPath = backup;
    report.m_reason = reason;
    BrushPresetRecovery::copyReadableRows(*this, backup, report);
    message.format(L"The brush library \"%S\" could not be read (%S). It was moved to \"%S\"; %lld rows in %d "
                   L"tables were recovered into a new library.",
                   path.asWChar(), reason.asWChar(), backup.asWChar(), report.m_rowsRecovered,
                   report.m_tablesRecovered);
    setError(message);
    m_recovery = report;
    return true;
}

bool BrushPresetDb::_loadDelta()
{
    m_quickSet.reset();
    m_userDb.reset();
    if (m_userFolder.isEmpty())
        return true;
    std::unique_ptr<BrushPresetDb> user(new BrushPresetDb);
    user->m_hostDb = this;
    if (!user->open(qoString::plus(m_userFolder, getUserDbFileName()), qoString::IString())) {
        close();
        return false;
    }
    m_userDb = std::move(user);
    return true;
}

void BrushPresetDb::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    for (BrushPresetTableBase* table : m_tables)
        table->clearAll(BrushPresetTableBase::kMemory);
    m_migrateContext.clear();
    m_tableNames.clear();
    m_userFolder = qoString::IString();
    // The user database's tables go with it: the composer lets them go first.
    m_composer.setDatabases(nullptr, nullptr);
    m_quickSet.reset();
    m_encoding = kUTF8;
    m_userVersion = 0;
    m_schemaVersion = 0;
    m_tierValue = 0;
    m_recovery = BrushPresetRecoveryReport();
    m_userDb.reset();
}

bool BrushPresetDb::loadBrushes()
{
    // A user database whose brushes cannot be read fails the load: its
    // changed brushes would be missing, and saving one again would collide
    // with its row.
    if (!m_brush.load(-1) || !m_brushFactoryDefaults.load(-1) || !m_customBrush.load(-1) ||
        !m_customBrushDefaults.load(-1))
        return false;
    return !m_userDb || m_userDb->loadBrushes();
}

bool BrushPresetDb::loadIcons()
{
    if (!m_icons.load(-1) || !m_textures.load(-1))
        return false;
    return !m_userDb || m_userDb->loadIcons();
}

bool BrushPresetDb::loadBrushSets(TierType tier)
{
    if (!m_db)
        return false;
    m_quickSet.reset();
    m_tierValue = kCurrentTier;
    // The sets first: the map tables fill them.
    if (!m_brushSet.load(m_tierValue) || !m_brushSetFactoryDefaults.load(m_tierValue) ||
        !m_brushSetMap.load(m_tierValue) || !m_brushSetMapFactoryDefaults.load(m_tierValue) ||
        !m_favorites.load(m_tierValue) || !m_favoritesFactoryDefaults.load(m_tierValue))
        return false;
    return !m_userDb || m_userDb->loadBrushSets(tier);
}

const BrushPresetRecoveryReport& BrushPresetDb::getUserFileRecovery() const
{
    return m_userDb ? m_userDb->m_recovery : m_recovery;
}

BrushPresetDb& BrushPresetDb::innermost()
{
    BrushPresetDb* db = this;
    while (db->m_userDb)
        db = db->m_userDb.get();
    return *db;
}

int BrushPresetDb::runOnInnermost(const char* sql)
{
    BrushPresetDb& db = innermost();
    if (!db.m_db)
        return SQLITE_MISUSE;
    char* message = nullptr;
    const int rc = sqlite3_exec(db.m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && message)
        setError(qoString::IString(message, qoString::UTF8));
    sqlite3_free(message);
    return rc;
}

int BrushPresetDb::beginTransaction()
{
    return runOnInnermost("begin transaction");
}

int BrushPresetDb::commitTransaction()
{
    return runOnInnermost("commit transaction");
}

bool BrushPresetDb::isInTransaction() const
{
    const BrushPresetDb* db = this;
    while (db->m_userDb)
        db = db->m_userDb.get();
    return db->m_db && sqlite3_get_autocommit(db->m_db) == 0;
}

int BrushPresetDb::abortTransaction()
{
    const int rc = runOnInnermost("rollback transaction");
    // Tables created inside the transaction are gone again.
    innermost().refreshTableRegistry();
    return rc;
}

bool BrushPresetDb::existsTable(const qoString::IString& name) const
{
    return m_tableNames.count(name) != 0;
}

void BrushPresetDb::addTableName(const qoString::IString& name)
{
    m_tableNames.insert(name);
}

void BrushPresetDb::removeTableName(const qoString::IString& name)
{
    m_tableNames.erase(name);
}

void BrushPresetDb::refreshTableRegistry()
{
    m_tableNames.clear();
    PresetStatement select(m_db, L"SELECT * FROM sqlite_master where type = 'table'");
    while (select.step() == SQLITE_ROW) {
        qoString::IString name;
        PresetUtils::getColumnValue(1, name, select.get(), this);
        if (!name.isEmpty())
            m_tableNames.insert(name);
    }
}

BrushPresetTableBase* BrushPresetDb::findTable(const qoString::IString& name) const
{
    for (BrushPresetTableBase* table : m_tables)
        if (table->getName() == name)
            return table;
    return nullptr;
}
