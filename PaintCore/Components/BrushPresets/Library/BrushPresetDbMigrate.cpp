/*
 * Converts a brush library file to the current table version, reads it back into memory, and
 * resets its contents. A conversion first keeps a copy of the file, then changes the tables and
 * the version number in one transaction; once that has been tried, the lists are read again
 * whether it succeeded or not. Resets change and commit the file before they touch memory, so a
 * failed write leaves the lists as they were. The composer is set up again last, since it works
 * from lists that have just changed.
 */
#include "BrushPresetDb.h"

#include <sqlite3.h>

#include "PresetStatement.h"
#include "PresetTransaction.h"

using Flags = BrushPresetTableBase::Flags;

namespace {

const wchar_t* const kMigrationBackupLabel = L"before-migration";

qoString::IString fileOf(sqlite3* db)
{
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? qoString::IString(name, qoString::UTF8) : qoString::IString();
}

} // namespace

bool BrushPresetDb::migrateIfNecessary(bool resetContents)
{
    if (m_userDb && !m_userDb->migrateIfNecessary(resetContents))
        return false;

    bool result = true;
    if (getUserVersion() < kCurrentVersion) {
        // A copy of the file before it changes, for a way back whatever happens.
        const qoString::IString path = fileOf(getSqliteDb());
        const qoString::IString copy = PresetRecovery::copyAside(*this, path, kMigrationBackupLabel);
        if (copy.isEmpty()) {
            qoString::IString message;
            message.format(L"The brush library \"%S\" was not converted: no copy of it could be kept.",
                           path.asWChar());
            setError(message);
            return false;
        }
        if (beginTransaction() != 0)
            return false;
        result = _migrateIfNecessary(resetContents) && commitTransaction() == 0;
        // Either way the lists are read from the file: the converted tables
        // write some values (the set orders) other than those read from the
        // old rows, and a failure leaves half-converted rows in memory.
        if (result) {
            result = reloadFromFile();
        } else {
            // Read before the rollback and the reload, so that an error set by either cannot
            // replace the cause shown in the message.
            const qoString::IString reason = getError();
            // SQLite can end a transaction by itself after some errors, so it is aborted only if
            // it is still open.
            if (isInTransaction())
                abortTransaction();
            reloadFromFile();
            qoString::IString message;
            message.format(L"The brush library \"%S\" could not be converted (%S); it is unchanged, and a copy "
                           L"of it is kept as \"%S\".",
                           path.asWChar(), reason.asWChar(), copy.asWChar());
            setError(message);
        }
    } else if (resetContents) {
        // Nothing to convert here, only contents to empty. The tables are cleared in the file
        // first and in memory only after the commit, so a failure part-way leaves the lists in
        // memory as they were.
        if (beginTransaction() != 0)
            return false;
        for (BrushPresetTableBase* table : m_tables) {
            if (!table->clearAll(Flags::kDatabase)) {
                result = false;
                break;
            }
        }
        if (result && commitTransaction() == 0) {
            for (BrushPresetTableBase* table : m_tables)
                table->clearAll(Flags::kMemory);
        } else {
            result = false;
            if (isInTransaction())
                abortTransaction();
        }
    }

    m_composer.setDatabases(m_userDb ? this : nullptr, m_userDb.get());
    m_composer.composeBrushSets();
    return result;
}

// Runs inside the transaction its caller opened and returns false at the first failure, leaving
// the rollback to the caller. Existing tables are migrated in two rounds; a third creates the
// missing ones, except the two brush tables and those that report isCustom().
bool BrushPresetDb::_migrateIfNecessary(bool resetContents)
{
    m_migrateContext.clear();
    m_migrateContext.setResetTableContents(resetContents);

    // The brush tables first: the later tables translate old brush
    // references through the new ids they record.
    for (BrushPresetTableBase* table : {static_cast<BrushPresetTableBase*>(&m_brushFactoryDefaults),
                                        static_cast<BrushPresetTableBase*>(&m_brush)}) {
        if (table->existsTable() && table->migrate(m_migrateContext) != 0)
            return false;
    }
    for (BrushPresetTableBase* table : m_tables) {
        if (table == &m_brushFactoryDefaults || table == &m_brush || !table->existsTable())
            continue;
        if (table->migrate(m_migrateContext) != 0)
            return false;
    }
    for (BrushPresetTableBase* table : m_tables) {
        if (table == &m_brushFactoryDefaults || table == &m_brush || table->isCustom() || table->existsTable())
            continue;
        if (!table->createTable())
            return false;
    }
    qoString::IString sql;
    sql.format(L"pragma user_version = %d", kCurrentVersion);
    PresetStatement version(getSqliteDb(), sql);
    if (version.step() != SQLITE_DONE)
        return false;
    // Set before the commit; if the commit fails, reloadFromFile reads the old number back from
    // the file.
    setUserVersion(kCurrentVersion);
    return true;
}

bool BrushPresetDb::reloadFromFile()
{
    refreshTableRegistry();
    {
        PresetStatement version(getSqliteDb(), L"pragma user_version");
        if (version.step() == SQLITE_ROW)
            setUserVersion(sqlite3_column_int(version.get(), 0));
    }
    m_migrateContext.clear();
    m_quickSet.reset();
    for (BrushPresetTableBase* table : m_tables)
        table->clearAll(Flags::kMemory);
    // An m_tierValue of 0 loads kCurrentTier; other values are used as they are. The chain stops
    // at the first load that fails, and the tables after it stay empty, having been cleared above.
    const int tier = m_tierValue == 0 ? kCurrentTier : m_tierValue;
    return m_brush.load(-1) && m_brushFactoryDefaults.load(-1) && m_customBrush.load(-1) &&
           m_customBrushDefaults.load(-1) && m_icons.load(-1) && m_textures.load(-1) && m_brushSet.load(tier) &&
           m_brushSetFactoryDefaults.load(tier) && m_brushSetMap.load(tier) &&
           m_brushSetMapFactoryDefaults.load(tier) && m_favorites.load(tier) && m_favoritesFactoryDefaults.load(tier) &&
           m_config.load(-1);
}

// Tries three cases in turn: with a user library the work passes to that one, with a host the
// working tables are dropped, and otherwise the factory defaults are copied back. With no open
// database there is nothing to do and the result is true.
bool BrushPresetDb::resetAll()
{
    if (!getSqliteDb())
        return true;
    m_quickSet.reset();

    if (m_userDb) {
        // Only the user file is written.
        if (!m_userDb->resetAll())
            return false;
        m_composer.setDatabases(this, m_userDb.get());
        m_composer.composeBrushSets();
        return true;
    }

    if (m_hostDb) {
        BrushPresetTableBase* const dropped[] = {&m_brush,       &m_brushSet,    &m_brushSetMap, &m_customBrush,
                                                 &m_customBrushDefaults, &m_favorites, &m_icons, &m_textures};
        PresetTransaction transaction(*this, false);
        if (!transaction.isOpen())
            return false;
        for (BrushPresetTableBase* table : dropped)
            if (!table->dropTable())
                return false;
        if (!m_config.setQuickBrushSetName(qoString::IString(), Flags::kDatabase) || !transaction.commit())
            return false;
        for (BrushPresetTableBase* table : dropped)
            table->clearAll(Flags::kMemory);
        m_config.setQuickBrushSetName(qoString::IString(), Flags::kMemory);
        return true;
    }

    // Standing alone: the factory-default tables are copied over the working ones.
    if (m_brushSetFactoryDefaults.getBrushSetCount() == 0 && !m_brushSetFactoryDefaults.load(m_tierValue))
        return false;
    // An empty factory table is left out of the reset, so the working sets or memberships stay as
    // they are.
    const bool withSets = m_brushSetFactoryDefaults.getBrushSetCount() != 0;
    const bool withMemberships = m_brushSetMapFactoryDefaults.getTableRowCount() != 0;
    // One list of steps serves both the file and memory, so the two resets cannot drift apart; the
    // flag picks the side, and the first failing step ends the pass.
    auto pass = [&](int flag) {
        return m_favorites.resetTo(m_favoritesFactoryDefaults, flag) && m_brush.resetTo(m_brushFactoryDefaults, flag) &&
               (!withSets || m_brushSet.resetTo(m_brushSetFactoryDefaults, true, flag)) &&
               (!withMemberships ||
                m_brushSetMap.resetTo(m_brushSetMapFactoryDefaults, false, flag, nullptr, false)) &&
               m_customBrush.clearAll(flag) && m_customBrushDefaults.clearAll(flag) &&
               m_config.setQuickBrushSetName(qoString::IString(), flag);
    };
    PresetTransaction transaction(*this, false);
    if (!transaction.isOpen() || !pass(Flags::kDatabase) || !transaction.commit())
        return false;
    const bool shown = pass(Flags::kMemory);
    m_composer.setDatabases(nullptr, nullptr);
    m_composer.composeBrushSets();
    return shown;
}
