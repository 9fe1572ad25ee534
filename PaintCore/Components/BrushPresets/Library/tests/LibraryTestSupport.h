#pragma once

#include <string>

#include "BrushPresetDb.h"
#include "PresetTestSupport.h"

// The damage SQLite sees in a file made from user.sql, each made the smallest
// way: the Icons index's first key changed, so that the index no longer
// matches its table (SQLite's quick check does not see that); the Textures
// table's page overwritten; the Textures table's statement in the schema no
// longer SQL.
enum class Damage { kIndexEntry, kTablePage, kTableSchema };

// Libraries built from the scripts of the data folder and loaded the way brush
// management loads them, with a text form of everything a library holds in
// memory, to be compared with a fresh load of its files.
class LibraryTest : public PresetTest
{
protected:
    // "library.sqlite3" from library.sql (then the extra SQL), opened standing alone.
    void openStandAlone(BrushPresetDb& db, const std::string& extraSql = "");
    // "factory.sqlite3" from library.sql and "user/UserBrushes_v100.sqlite3"
    // from user_library.sql, each with its extra SQL, opened as a pair.
    void openPair(BrushPresetDb& db, const std::string& factorySql = "", const std::string& userSql = "");
    // Opens and loads what the last open* built, in a new object.
    void reopen(BrushPresetDb& db) const;

    std::string libraryFile() const { return path(m_pair ? "factory.sqlite3" : "library.sqlite3"); }
    std::string userFile() const { return path("user/UserBrushes_v100.sqlite3"); }
    // The file written by operations: the user file of a pair.
    std::string writtenFile() const { return m_pair ? userFile() : libraryFile(); }
    // What the sqlite3 shell prints for the SQL on the written file.
    std::string ask(const std::string& sql) const { return shell(writtenFile(), sql); }
    std::string rowCount(const std::string& table) const;

    // Damages a file made from user.sql in one of the ways SQLite sees.
    void damage(const std::string& file, Damage kind);

    bool m_pair = false;
};

// Gives the library another id generator while it lives, then the one before.
class ScopedUuidCreator
{
public:
    explicit ScopedUuidCreator(BrushPresetDb::UuidCreator creator);
    ~ScopedUuidCreator();
    ScopedUuidCreator(const ScopedUuidCreator&) = delete;
    ScopedUuidCreator& operator=(const ScopedUuidCreator&) = delete;

private:
    BrushPresetDb::UuidCreator m_previous;
};

// Opens, loads brushes, icons and sets, then converts and composes, as brush
// management loads a library; false at the first failure.
bool loadLibrary(BrushPresetDb& db, const qoString::IString& path, const qoString::IString& userFolder);

// Every brush, set, membership, favourite, icon, texture and setting of the
// library and of its user database, as text, in one of three details:
// everything; without brush values; or the lists only, which a successful
// write must leave as a fresh load gives them: brush ids, the working sets
// with their brushes in order, favourites, icons, textures and settings.  The
// orders within a set and the map tables' own items follow the file only
// after a load.
// The composed sets of a factory-plus-user library: "name(personal name,op,
// order): brush@order ..." joined by " | ".
std::string describeComposed(BrushPresetDb& db);

// The user file's set and membership tables, for scripts that add change rows
// or triggers to them.
inline const char* const kUserSetTables =
    "CREATE TABLE [BrushSet] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [name] TEXT, [uuid] TEXT, [state] TEXT, "
    "[tier] INTEGER DEFAULT 0, [index] double  DEFAULT 0, [personalizedName] TEXT, [op] INTEGER DEFAULT 0);"
    "CREATE TABLE [Brush_BrushSet_Map] ([brushUUID] STRING, [setUUID] STRING, [setIndex] REAL DEFAULT 0, "
    "[op] INTEGER DEFAULT 0);";

enum class Detail { kEverything, kNoBrushValues, kLists };
std::string describe(BrushPresetDb& db, Detail detail = Detail::kEverything);
