/*
 * Opens a brush library as one database or as a pair: a factory file opened read-only and, inside
 * the given folder, a user file held by a second object of the same class. open() makes that
 * second object through _loadDelta() and links it back with m_hostDb, which decides how a file is
 * accessed and whether a damaged one is rebuilt. The load methods fill this object's tables first
 * and then pass the call on to the user database. Transactions go to the innermost database, and
 * close() takes the pair apart again. Brushes, icons and sets are not read by open() but by their
 * own load calls; only the settings are.
 */
#include "BrushPresetDb.h"

#include "BrushPresetEngine.h"
#include "PresetUtils.h"

BrushPresetDb::UuidCreator BrushPresetDb::m_sUuidCreator = nullptr;

namespace {

// Draws of the id generator before giving up on ids that look like numbers;
// one in a few million of its ids does.
constexpr int kUuidAttempts = 8;

} // namespace

// Has to run before createUuid(), which gives empty ids while no creator is set; shutdown()
// returns to that state.
void BrushPresetDb::initialize(UuidCreator creator, const char* temporaryFolder)
{
    m_sUuidCreator = creator;
    PresetDatabase::initialize(temporaryFolder);
}

void BrushPresetDb::shutdown()
{
    m_sUuidCreator = nullptr;
    BrushPresetEngine::uninit();
}

// Draws again when an id is empty or reads as a number, and gives an empty string when no draw
// will do, so callers have to check the result. SQLite gives a column declared STRING numeric
// affinity, which would turn text such as 0012 into the number 12.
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

// The version is part of the name, so raising kCurrentVersion makes the program look for a
// different user file and leaves the earlier one under its own name.
qoString::IString BrushPresetDb::getUserDbFileName()
{
    qoString::IString name;
    name.format(L"UserBrushes_v%d.sqlite3", kCurrentVersion);
    return name;
}

// Makes the folder end in exactly one slash, so that a file name can be appended: "a" and "a//"
// become "a/", while "a/" and "/" come back as they are. Empty text and a run of several slashes
// alone, such as "//", give an empty result, which open() treats as unusable when the caller did
// name a folder.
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

BrushPresetDb::BrushPresetDb() : PresetDatabase(kCurrentVersion, {7, 8})
{
    // Of the two flags, the first is true for the tables holding defaults and the second for the
    // two custom brush tables. Each map table is tied to the brush table of its own kind, factory
    // map to factory brushes.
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

    // close(), findTable() and the recovery of a damaged file all walk this list, so a new table
    // has to be added here or they pass it by. The pointers refer to members of this object.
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
    // Comes before m_userFolder is set, because close() empties it; m_hostDb is left alone, so a
    // user database still knows its role here.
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
    // A user database has a host and opens its own file; a library without a user folder is
    // written directly; one with a user folder stays read-only, as changes go to the user file.
    const Access access = m_hostDb ? Access::kOwnFile : m_userFolder.isEmpty() ? Access::kReadWrite : Access::kReadOnly;

    qoString::IString reason;
    const OpenResult result = openFile(path, access, reason);
    // Only a user file SQLite finds damaged is set aside; one of a version
    // this program does not know may be a later release's, and stays.
    if (m_hostDb && result == OpenResult::kDamaged) {
        if (!recoverUserFile(path, reason)) {
            close();
            return false;
        }
    } else if (result != OpenResult::kOpened) {
        return openFailed(path, result, reason);
    }
    // For a user database this returns at once, because its folder is empty; that ends the nesting
    // after one level.
    if (!_loadDelta()) {
        close();
        return false;
    }
    // The argument is ignored by the settings table. A user database runs this same code and so
    // loads its own settings.
    if (!m_config.load(-1)) {
        settingsFailed();
        close();
        return false;
    }
    if (m_userDb)
        m_composer.setDatabases(this, m_userDb.get());
    return true;
}

// Opens a single file with no user database beside it, whatever its folder holds, and never tries
// to rebuild a damaged one.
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
    const OpenResult result = openFile(path, Access::kReadOnly, reason);
    if (result != OpenResult::kOpened)
        return openFailed(path, result, reason);
    if (!m_config.load(-1)) {
        settingsFailed();
        close();
        return false;
    }
    return true;
}

qoString::IString BrushPresetDb::unsupportedVersionMessage() const
{
    qoString::IString message;
    message.format(L"BrushPreset database version (%d) is not supported!", getUserVersion());
    return message;
}

// Words the error by the kind of failure while the file's state can still be asked, then closes;
// the result is false in every case, so open() can return it directly.
bool BrushPresetDb::openFailed(const qoString::IString& path, OpenResult result, const qoString::IString& reason)
{
    qoString::IString message;
    switch (result) {
    case OpenResult::kUnreachable:
        message.format(L"The brush library \"%S\" cannot be opened: %S", path.asWChar(), reason.asWChar());
        break;
    case OpenResult::kDamaged:
        message = damageMessage(path, reason);
        break;
    case OpenResult::kUnsupportedVersion:
        message = unsupportedVersionMessage();
        break;
    default:
        break; // SQLite's own message, if any, stays the error text
    }
    if (!message.isEmpty())
        setError(message);
    close();
    return false;
}

qoString::IString BrushPresetDb::damageMessage(const qoString::IString& path, const qoString::IString& reason)
{
    qoString::IString message;
    message.format(L"The brush library \"%S\" is damaged: %S", path.asWChar(), reason.asWChar());
    return message;
}

bool BrushPresetDb::loadFailed() const
{
    // SQLite's own words name the statement that met the damage; they stay in
    // the log, and the user learns which file is damaged.
    qoString::IString reason;
    if (isDamaged(reason))
        setError(damageMessage(getPath(), reason));
    return false;
}

// Callers run this before close(), as it asks the database for its damage and its path.
void BrushPresetDb::settingsFailed() const
{
    qoString::IString reason;
    if (isDamaged(reason)) {
        setError(damageMessage(getPath(), reason));
        return;
    }
    qoString::IString message;
    message.format(L"The settings of the brush library \"%S\" cannot be read.", getPath().asWChar());
    setError(message);
}

// Moves the damaged file aside and rebuilds it from the rows that can still be read. False means
// there is no usable file, and open() then gives up; true lets open() carry on with the new one.
bool BrushPresetDb::recoverUserFile(const qoString::IString& path, const qoString::IString& reason)
{
    PresetRecoveryReport report;
    const RecoveryResult result =
        recoverFile(path, reason, std::vector<PresetTable*>(m_tables.begin(), m_tables.end()), report);
    qoString::IString message;
    if (result == RecoveryResult::kNotMoved) {
        message.format(L"The brush library \"%S\" cannot be read (%S) and cannot be moved aside.", path.asWChar(),
                       reason.asWChar());
        setError(message);
        return false;
    }
    const qoString::IString& backup = report.m_backupPath;
    if (result == RecoveryResult::kNotRemade) {
        message.format(L"The brush library \"%S\" could not be read (%S) and was moved to \"%S\"; a new one "
                       L"cannot be made.",
                       path.asWChar(), reason.asWChar(), backup.asWChar());
        setError(message);
        return false;
    }
    message.format(L"The brush library \"%S\" could not be read (%S). It was moved to \"%S\"; %lld rows in %d "
                   L"tables were recovered into a new library.",
                   path.asWChar(), reason.asWChar(), backup.asWChar(), report.m_rowsRecovered,
                   report.m_tablesRecovered);
    // The text is set although the open goes on, so that the user can learn where the old file
    // went and how much was recovered.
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
    // Has to be set before open(), which reads it to choose the access and to allow recovery. The
    // plain pointer holds because the host owns the user database.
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
    closeFile();
    // Only the memory side is cleared; the rows in the file stay.
    for (BrushPresetTableBase* table : m_tables)
        table->clearAll(BrushPresetTableBase::kMemory);
    m_migrateContext.clear();
    m_userFolder = qoString::IString();
    // The user database's tables go with it: the composer lets them go first.
    m_composer.setDatabases(nullptr, nullptr);
    m_quickSet.reset();
    m_tierValue = 0;
    m_recovery = PresetRecoveryReport();
    m_userDb.reset();
}

bool BrushPresetDb::loadBrushes()
{
    // A user database whose brushes cannot be read fails the load: its
    // changed brushes would be missing, and saving one again would collide
    // with its row.
    if (!m_brush.load(-1) || !m_brushFactoryDefaults.load(-1) || !m_customBrush.load(-1) ||
        !m_customBrushDefaults.load(-1))
        return loadFailed();
    return !m_userDb || m_userDb->loadBrushes();
}

bool BrushPresetDb::loadIcons()
{
    if (!m_icons.load(-1) || !m_textures.load(-1))
        return loadFailed();
    return !m_userDb || m_userDb->loadIcons();
}

bool BrushPresetDb::loadBrushSets(TierType tier)
{
    if (!getSqliteDb())
        return false;
    m_quickSet.reset();
    m_tierValue = kCurrentTier;
    // The sets first: the map tables fill them.
    if (!m_brushSet.load(m_tierValue) || !m_brushSetFactoryDefaults.load(m_tierValue) ||
        !m_brushSetMap.load(m_tierValue) || !m_brushSetMapFactoryDefaults.load(m_tierValue) ||
        !m_favorites.load(m_tierValue) || !m_favoritesFactoryDefaults.load(m_tierValue))
        return loadFailed();
    return !m_userDb || m_userDb->loadBrushSets(tier);
}

// Recovery happens only in a database that has a host, so the report sits in the user database;
// without one, this object's own report answers.
const PresetRecoveryReport& BrushPresetDb::getUserFileRecovery() const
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

const BrushPresetDb& BrushPresetDb::innermost() const
{
    const BrushPresetDb* db = this;
    while (db->m_userDb)
        db = db->m_userDb.get();
    return *db;
}

// With a user database the factory file is read-only, so a transaction has to run on the user
// file; a stand-alone library is its own target.
PresetDatabase& BrushPresetDb::transactionTarget()
{
    return innermost();
}

const PresetDatabase& BrushPresetDb::transactionTarget() const
{
    return innermost();
}


// Searches this database's own tables, not those of the user database, and gives null for an
// unknown name.
BrushPresetTableBase* BrushPresetDb::findTable(const qoString::IString& name) const
{
    for (BrushPresetTableBase* table : m_tables)
        if (table->getName() == name)
            return table;
    return nullptr;
}
