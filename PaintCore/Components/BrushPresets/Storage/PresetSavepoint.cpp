/*
 * Groups SQLite statements under a named savepoint: the constructor opens it, release() keeps the
 * work, and the destructor undoes what was not released. A null or closed database leaves the
 * object inactive, and release() then gives false.
 */
#include "PresetSavepoint.h"

#include <sqlite3.h>

#include "PresetDatabase.h"

PresetSavepoint::PresetSavepoint(PresetDatabase* db) : m_db(db)
{
    m_active = m_db && m_db->getSqliteDb() &&
               sqlite3_exec(m_db->getSqliteDb(), "SAVEPOINT preset_write", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
}

PresetSavepoint::~PresetSavepoint()
{
    if (m_active)
        rollBack();
}

bool PresetSavepoint::release()
{
    if (!m_active)
        return false;
    if (sqlite3_exec(m_db->getSqliteDb(), "RELEASE preset_write", nullptr, nullptr, nullptr) != SQLITE_OK) {
        rollBack();
        return false;
    }
    m_active = false;
    return true;
}

void PresetSavepoint::rollBack()
{
    sqlite3* db = m_db->getSqliteDb();
    // ROLLBACK TO undoes the changes but leaves the savepoint itself on SQLite's stack; the
    // RELEASE after it takes it off.
    sqlite3_exec(db, "ROLLBACK TO preset_write", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE preset_write", nullptr, nullptr, nullptr);
    m_active = false;
    // Tables created inside the savepoint are gone again.
    m_db->refreshTableRegistry();
}
