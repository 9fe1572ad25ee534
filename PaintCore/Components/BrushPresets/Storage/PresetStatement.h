#pragma once

#include "qoIString.h"

struct sqlite3;
struct sqlite3_stmt;
class PresetDatabase;

// One prepared statement of a preset file, made from wide text through
// the UTF-16 prepare call and finalised when it goes out of scope, on every path.
class PresetStatement
{
public:
    // A null connection prepares nothing.
    PresetStatement(sqlite3* db, const qoString::IString& sql);
    // Borrows the database's kept statement of this text, or prepares one,
    // and gives it back reset, its bindings cleared, when it goes out of
    // scope: for statements run once a row.  A closed database prepares
    // nothing.
    PresetStatement(const PresetDatabase& db, const qoString::IString& sql);
    ~PresetStatement();
    PresetStatement(const PresetStatement&) = delete;
    PresetStatement& operator=(const PresetStatement&) = delete;

    bool isPrepared() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    // SQLite's codes; SQLITE_MISUSE when nothing was prepared.
    int step();
    int reset();

private:
    void prepare(sqlite3* db, const qoString::IString& sql);

    sqlite3_stmt* m_stmt = nullptr;
    const PresetDatabase* m_lender = nullptr; // not owned; null for a statement of its own
    qoString::IString m_sql;
    unsigned m_generation = 0;
};
