/*
 * Checks what converting and resetting a brush library do to its SQLite file and to the lists held
 * in memory. A test builds or opens a library, runs a load, a migration or a reset, then queries
 * the file through the shell helper, so the expectations see stored rows and not cached objects.
 * Three tests also open a second BrushPresetDb on the result and compare the descriptions of both,
 * which shows that memory and file agree after the change.
 */
#include <cstdio>

#include "LibraryTestSupport.h"

namespace {

// Runs the sha256sum tool and collects what it prints, the hex digest followed by the file name.
// The single quotes keep a path with spaces as one argument. If the pipe can't be opened the
// result is an empty string.
std::string sha256(const std::string& file)
{
    std::string digest;
    if (std::FILE* pipe = ::popen(("sha256sum '" + file + "'").c_str(), "r")) {
        char buffer[128];
        while (std::fgets(buffer, sizeof buffer, pipe))
            digest += buffer;
        ::pclose(pipe);
    }
    // A SHA-256 digest is 64 hex digits, so this cuts off the file name and the newline. Position
    // 0 is valid on an empty string too, so substr doesn't throw when nothing was read.
    return digest.substr(0, 64);
}

class Migration : public LibraryTest
{
protected:
    // The version picks the script, so 7 builds old.sqlite3 from migrate_v7.sql. Each call uses
    // the same file name, so a test that builds twice has to remove the file in between.
    void build(int version, const std::string& extraSql = "")
    {
        buildFromScript("old.sqlite3", "migrate_v" + std::to_string(version) + ".sql", extraSql);
    }
    std::string old(const std::string& sql) const { return shell(path("old.sqlite3"), sql); }
};

TEST_F(Migration, OlderLibrariesTakeTheCurrentLayout)
{
    // Both old versions must end in exactly the same rows; just the version of the copy kept
    // beside the file differs between the rounds.
    for (int version : {7, 8}) {
        SCOPED_TRACE(version);
        build(version);
        BrushPresetDb db;
        ASSERT_TRUE(loadLibrary(db, wide("old.sqlite3"), qoString::IString())) << toStd(BrushPresetDb::getError());

        EXPECT_EQ(db.getUserVersion(), 100);
        EXPECT_EQ(old("PRAGMA user_version"), "100");
        EXPECT_EQ(old("SELECT count(*) FROM pragma_table_info('Brush')"), "46");
        // Two brushes of one name, and one without a name, get ids of their own.
        EXPECT_EQ(old("SELECT group_concat(id, ',') FROM (SELECT id FROM Brush ORDER BY rowid)"), "Hard Eraser,Twin,twinu-twin2,u-nameless,Pencil 2");
        EXPECT_EQ(old("SELECT group_concat(customizable, ',') FROM (SELECT * FROM Brush ORDER BY rowid)"), "1,1,1,1,1");
        // The shell puts a bar between columns, so the trailing bar means that the texture is
        // empty.
        EXPECT_EQ(old("SELECT thumbnail, texture FROM Brush WHERE id = 'Hard Eraser'"), "palette_hardEraser|");
        EXPECT_EQ(old("SELECT id || ':' || personalizedName FROM Icons WHERE id = 'palette_hardEraser'"),
                  "palette_hardEraser:hardEraser")
            << "a remapped palette icon is named after it";
        EXPECT_EQ(old("SELECT thumbnail, texture FROM Brush WHERE id = 'Twin'"), "Twin|Twin");
        // In SQL, joining text with NULL gives NULL, so ifnull keeps the first two parts visible
        // when the icon has no name. The ending bar with nothing after it is that empty name. Note
        // that the icon id has an underscore where the brush and texture ids keep the space.
        EXPECT_EQ(old("SELECT thumbnail || '|' || texture || '|' || ifnull((SELECT personalizedName FROM Icons WHERE "
                      "id = 'Pencil_2'), '') FROM Brush WHERE id = 'Pencil 2'"),
                  "Pencil_2|Pencil 2|")
            << "a legacy name takes its new icon and texture ids";
        EXPECT_EQ(old("SELECT flags FROM Textures WHERE id = 'Twin'"), "2");
        EXPECT_EQ(old("SELECT extraParams FROM Brush WHERE id = 'Twin'"), "{\"dilution\":0.25}")
            << "a wet value the brush's style does not use is dropped; other values stay";
        EXPECT_EQ(old("SELECT group_concat(brushUUID || '>' || setUUID, ' ') FROM Brush_BrushSet_Map"),
                  "Hard Eraser>set-old Twin>set-old twinu-twin2>set-two u-nameless>set-two Pencil 2>set-two");
        EXPECT_EQ(old("SELECT group_concat(brushUUID, ',') FROM BrushFavorites"), "twinu-twin2,Hard Eraser");
        EXPECT_EQ(old("SELECT count(*) FROM sqlite_master WHERE name IN ('Icons', 'Textures', 'Configurations', "
                      "'BrushSetFactoryDefaults')"),
                  "4")
            << "missing tables are made";
        EXPECT_EQ(old("SELECT count(*) FROM sqlite_master WHERE name = 'CustomBrush'"), "0");
        EXPECT_EQ(shell(path("old.before-migration-1.sqlite3"), "PRAGMA user_version"), std::to_string(version))
            << "a copy of the file as it was stays beside it";

        // What a fresh load reads is what the conversion left in memory.
        BrushPresetDb fresh;
        ASSERT_TRUE(loadLibrary(fresh, wide("old.sqlite3"), qoString::IString()));
        EXPECT_EQ(describe(db, Detail::kLists), describe(fresh, Detail::kLists));
        ASSERT_FALSE(db.findBrush(L"twinu-twin2").isNull());
        // Both connections are closed before the files go, because the next round builds and
        // expects files of the same names.
        db.close();
        fresh.close();
        std::remove(path("old.sqlite3").c_str());
        std::remove(path("old.before-migration-1.sqlite3").c_str());
    }
}

TEST_F(Migration, AFailedConversionLeavesTheFileAsItWas)
{
    // Icons is created ahead of the conversion so that a trigger can sit on it. The first row
    // inserted there raises an abort, which makes the conversion fail partway on a file that is
    // otherwise a normal version 8 library.
    build(8, "CREATE TABLE [Icons] ([id] TEXT PRIMARY KEY COLLATE NOCASE, [img] BLOB, [imgHD] BLOB, "
             "[personalizedName] TEXT, [flags] DEFAULT 0);"
             "CREATE TRIGGER refuse BEFORE INSERT ON Icons BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
    const std::string before = sha256(path("old.sqlite3"));
    BrushPresetDb db;
    // The lists are loaded step by step here, since loadLibrary would convert the file itself, as
    // the test above shows. This leaves a loaded but unconverted library whose state can be
    // recorded before migrateIfNecessary is called.
    ASSERT_TRUE(db.open(wide("old.sqlite3"), qoString::IString()));
    ASSERT_TRUE(db.loadBrushes() && db.loadIcons() && db.loadBrushSets(BrushPresetDb::kCurrentTier));
    const std::string memory = describe(db);

    EXPECT_FALSE(db.migrateIfNecessary(false));
    EXPECT_EQ(db.getUserVersion(), 8);
    EXPECT_EQ(sha256(path("old.sqlite3")), before);
    EXPECT_EQ(describe(db), memory) << "the lists are read again from the file";
    const std::string error = toStd(BrushPresetDb::getError());
    EXPECT_NE(error.find("could not be converted"), std::string::npos) << error;
    EXPECT_NE(error.find("old.before-migration-1.sqlite3"), std::string::npos) << error;
    EXPECT_FALSE(db.findBrush(L"u-hard").isNull()) << "the brushes are known by their old uuids again";
}

TEST_F(Migration, CurrentLibrariesAreLeftOrEmptied)
{
    BrushPresetDb db;
    openStandAlone(db);
    // A dump holds the schema and all rows as text, so comparing two dumps shows a change to
    // either.
    const std::string before = shell(libraryFile(), ".dump");
    ASSERT_TRUE(db.migrateIfNecessary(false));
    EXPECT_EQ(shell(libraryFile(), ".dump"), before) << "nothing to do";
    // With true, even a library of the current version is emptied, where false left it alone.
    ASSERT_TRUE(db.migrateIfNecessary(true));
    // Counts can't be negative, so a sum of 0 proves that all three tables are empty.
    EXPECT_EQ(ask("SELECT (SELECT count(*) FROM Brush) + (SELECT count(*) FROM BrushSet) + (SELECT count(*) FROM "
                  "Icons)"),
              "0");
    EXPECT_EQ(db.getBrushCount(), 0u);
    EXPECT_EQ(db.getBrushSetCount(), 0u);
}

TEST_F(Migration, ResetAllOfAFactoryAndUserPair)
{
    BrushPresetDb db;
    // This gives the user file a set of its own and a setting that names it, so the reset has both
    // a table to drop and a value to blank.
    openPair(db, "", std::string(kUserSetTables) +
                         "INSERT INTO BrushSet (name, uuid, [index], op) VALUES ('Mine', 'set-mine', 5, 1);"
                         "CREATE TABLE [Configurations] ([Name] STRING, [Value] STRING);"
                         "INSERT INTO Configurations VALUES ('QuickBrushSet', 'Mine');");
    // Three factory sets, Sketching, Inking and Empty, plus the user's Mine make four.
    ASSERT_EQ(db.getBrushSetCount(), 4u);
    const std::string factory = readBytes("factory.sqlite3");
    ASSERT_TRUE(db.resetAll());
    EXPECT_EQ(readBytes("factory.sqlite3"), factory);
    // SQLite's internal tables are left out by the name filter. What remains shows that the user's
    // set tables are dropped whole, not just emptied.
    EXPECT_EQ(shell(userFile(), "SELECT group_concat(name) FROM sqlite_master WHERE name NOT LIKE 'sqlite%'"),
              "Configurations");
    // Passes whether the setting's row was deleted or its value blanked, because neither is
    // counted.
    EXPECT_EQ(shell(userFile(), "SELECT count(*) FROM Configurations WHERE Value <> ''"), "0");
    EXPECT_EQ(describeComposed(db),
              "Sketching(,0,1): pencil@1 chalk@2 marker@3 | Inking(,0,2): ink@1 marker@2 | Empty(,0,3):");
    // Compares addresses, so a brush with equal content that belongs to another table would still
    // fail.
    EXPECT_EQ(db.findBrush(L"ink")->getBrushTable(), &db.getBrushTable()) << "the user's copy is gone";
    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(describe(db, Detail::kLists), describe(fresh, Detail::kLists));

    BrushPresetDb closed;
    EXPECT_TRUE(closed.resetAll()) << "nothing open, nothing to reset";
}

// With no separate factory file, the reset has to restore values within the one library: pencil
// gets its radius of 3.0 back, personal names are blanked and custom brushes go, while icons stay.
TEST_F(Migration, ResetAllOfALibraryStandingAlone)
{
    BrushPresetDb db;
    openStandAlone(db);
    ASSERT_TRUE(db.resetAll());
    EXPECT_EQ(ask("SELECT maximumRadius, personalizedName FROM Brush WHERE id = 'pencil'"), "3.0|");
    // group_concat skips NULL, so two commas mean three sets whose names are empty strings and not
    // NULL.
    EXPECT_EQ(ask("SELECT group_concat(personalizedName, ',') FROM BrushSet"), ",,");
    EXPECT_EQ(ask("SELECT count(*) FROM Brush_BrushSet_Map WHERE brushUUID = 'Custom_A'"), "0");
    EXPECT_EQ(ask("SELECT (SELECT count(*) FROM CustomBrush) + (SELECT count(*) FROM CustomBrushDefaults)"), "0");
    EXPECT_EQ(ask("SELECT group_concat(brushUUID) FROM BrushFavorites"), "pencil");
    EXPECT_EQ(rowCount("Icons"), "2") << "icons and textures survive";
    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(describe(db, Detail::kLists), describe(fresh, Detail::kLists));

    // Without factory memberships the memberships stay as they are.
    BrushPresetDb kept;
    openStandAlone(kept, "DELETE FROM Brush_BrushSet_MapFactoryDefaults;");
    ASSERT_TRUE(kept.resetAll());
    EXPECT_EQ(ask("SELECT count(*) FROM Brush_BrushSet_Map"), "6");
}

} // namespace
