/*
 * Prepares SQL text through SQLite's UTF-16 call and ties the statement's life to the object's. A
 * statement made on a raw connection is finalised at the end, while one made on a PresetDatabase
 * is handed back to it; m_lender decides which way the destructor goes.
 */
#include "PresetStatement.h"

#include <sqlite3.h>

#include "PresetDatabase.h"
#include "PresetUtils.h"

PresetStatement::PresetStatement(sqlite3* db, const qoString::IString& sql)
{
    prepare(db, sql);
}

PresetStatement::PresetStatement(const PresetDatabase& db, const qoString::IString& sql)
{
    if (!db.getSqliteDb())
        return;
    m_lender = &db;
    m_sql = sql;
    // Recorded at the time of borrowing and returned with the statement, so the database sees the
    // value that held then, not the current one.
    m_generation = db.getStatementGeneration();
    m_stmt = db.takeStatement(sql);
    if (!m_stmt)
        prepare(db.getSqliteDb(), sql);
}

void PresetStatement::prepare(sqlite3* db, const qoString::IString& sql)
{
    if (!db)
        return;
    PresetUtils::SQLiteIStringToUTF16Converter text(&sql);
    if (sqlite3_prepare16_v2(db, text.getNativeUTF16(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

PresetStatement::~PresetStatement()
{
    if (m_lender)
        m_lender->giveBackStatement(m_sql, m_stmt, m_generation);
    else
        sqlite3_finalize(m_stmt);
}

int PresetStatement::step()
{
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
}

int PresetStatement::reset()
{
    return m_stmt ? sqlite3_reset(m_stmt) : SQLITE_MISUSE;
}
