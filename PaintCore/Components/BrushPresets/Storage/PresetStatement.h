#pragma once

#include "qoIString.h"

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of a preset file, made from wide text through
// the UTF-16 prepare call and finalised when it goes out of scope, on every path.
class PresetStatement
{
public:
    // A null connection prepares nothing.
    PresetStatement(sqlite3* db, const qoString::IString& sql);
    ~PresetStatement();
    PresetStatement(const PresetStatement&) = delete;
    PresetStatement& operator=(const PresetStatement&) = delete;

    bool isPrepared() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    // SQLite's codes; SQLITE_MISUSE when nothing was prepared.
    int step();
    int reset();

private:
    sqlite3_stmt* m_stmt = nullptr;
};
