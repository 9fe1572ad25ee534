/*
 * Runs BrushPresetDb against real SQLite files and checks both its getters and, through readBytes
 * and shell queries, what reached the disk. Two ways of opening recur. A stand-alone file with an
 * empty folder is writable and has no delta database; a factory file with a user folder is opened
 * read-only and gets a writable delta database, UserBrushes_v100.sqlite3, in that folder.
 * Transactions and palette items asked of the factory object land in that second file. The last
 * error text is static and shared by the instances, so several tests set it to a known value
 * before the call they check.
 */
#include <filesystem>
#include <sqlite3.h>

#include "BrushPresetDb.h"
#include "PresetTestSupport.h"

namespace {

class Library : public PresetTest
{
protected:
    // A factory file from its script, opened read-only with the user folder "user".
    bool openFactory(BrushPresetDb& db)
    {
        // Running the script only when the file is absent lets a test prepare its own
        // factory.sqlite3 first.
        if (!exists("factory.sqlite3"))
            buildFromScript("factory.sqlite3", "factory.sql");
        // create_directory does not fail on a folder that already exists.
        // LoadIconsReportsAFailedUserLoad relies on this, because it makes the folder and puts a
        // user file in it before it calls openFactory.
        std::filesystem::create_directory(path("user"));
        return db.open(wide("factory.sqlite3"), wide("user"));
    }
};

TEST_F(Library, NewFileIsUtf16Version100WithNoTable)
{
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("new.sqlite3"), qoString::IString()));
    EXPECT_EQ(db.getUserVersion(), 100);
    // While the file has no table the getter still answers kUTF8. The UTF-16 choice shows only
    // after the first table is written, as the last check of this test does.
    EXPECT_EQ(db.getEncoding(), BrushPresetDb::kUTF8);
    EXPECT_EQ(db.getDeltaDb(), nullptr);
    EXPECT_FALSE(db.existsTable(L"Configurations"));
    // sqlite3_db_readonly gives 0 for writable, 1 for read-only and -1 for an unknown database
    // name, so comparing with 0 also proves that "main" is there.
    EXPECT_EQ(sqlite3_db_readonly(db.getSqliteDb(), "main"), 0);
    EXPECT_EQ(shell(path("new.sqlite3"), "pragma user_version; SELECT count(*) FROM sqlite_master"), "100\n0");
    // The setter creates the Configurations table on demand, which makes this call the first
    // schema change in the file.
    ASSERT_TRUE(db.getConfig().setQuickBrushSetName(L"Sketching", 3));
    EXPECT_EQ(shell(path("new.sqlite3"), "pragma encoding; SELECT name FROM sqlite_master"), "UTF-16le\nConfigurations")
        << "the encoding is written with the first table";
}

TEST_F(Library, OnlyKnownVersionsOpen)
{
    struct Case {
        const char* name;
        int version;
        bool factory; // else stand-alone
        bool opens;
    };
    // The accepted versions form a list and not a range: 9 lies between the accepted 8 and 100 and
    // is still refused. An existing file with version 0 is refused as well, whereas the file that
    // NewFileIsUtf16Version100WithNoTable opens does not exist yet and is created with version
    // 100.
    const Case cases[] = {
        {"stand-alone 0", 0, false, false},  {"stand-alone 9", 9, false, false},
        {"stand-alone 101", 101, false, false}, {"stand-alone 7", 7, false, true},
        {"stand-alone 8", 8, false, true},   {"stand-alone 100", 100, false, true},
        {"factory 0", 0, true, false},       {"factory 9", 9, true, false},
        {"factory 101", 101, true, false},   {"factory 7", 7, true, true},
        {"factory 8", 8, true, true},        {"factory 100", 100, true, true},
    };
    std::filesystem::create_directory(path("user"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".sqlite3";
        buildFromScript(file, "versioned.sql", "PRAGMA user_version = " + std::to_string(c.version) + ";");
        const std::string before = readBytes(file);
        // The error text outlives each db object. Clearing it ensures that the message checked
        // below comes from this open and not from the case before.
        BrushPresetDb::setError(L"");
        BrushPresetDb db;
        EXPECT_EQ(db.open(wide(file), c.factory ? wide("user") : qoString::IString()), c.opens);
        if (c.opens) {
            EXPECT_EQ(db.getUserVersion(), c.version);
            EXPECT_EQ(db.getEncoding(), BrushPresetDb::kUTF16le);
            EXPECT_EQ(toStd(db.getConfig().getQuickBrushSetName()), "Old set") << "settings loaded at open";
            EXPECT_EQ(db.getDeltaDb() != nullptr, c.factory);
        } else {
            EXPECT_EQ(toStd(BrushPresetDb::getError()),
                      "BrushPreset database version (" + std::to_string(c.version) + ") is not supported!");
            EXPECT_EQ(db.getSqliteDb(), nullptr) << "a failed open leaves the object closed";
        }
        // Equal bytes also rule out an upgrade in place: a file of version 7 opens, reports 7 and
        // stays at 7 on disk.
        EXPECT_EQ(readBytes(file), before) << "the file itself is never changed or moved";
    }
}

TEST_F(Library, MissingFactoryFileFails)
{
    std::filesystem::create_directory(path("user"));
    BrushPresetDb db;
    EXPECT_FALSE(db.open(wide("missing.sqlite3"), wide("user")));
    EXPECT_FALSE(exists("missing.sqlite3")) << "a read-only open creates nothing";
    // The factory file has to open before the user file is made. In the reverse order a failed
    // open would leave a new user database behind.
    EXPECT_FALSE(exists("user/UserBrushes_v100.sqlite3"));
    EXPECT_NE(toStd(BrushPresetDb::getError()).find("missing.sqlite3"), std::string::npos);
    // An empty folder alone is valid and means stand-alone, but an empty file name is refused.
    EXPECT_FALSE(db.open(qoString::IString(), qoString::IString()));
}

TEST(ValidatePath, TrailingSlashesBecomeOne)
{
    struct Case {
        const char* folder;
        const char* expected;
    };
    // A run of trailing slashes shrinks to one, so "a///" gives "a/". A single "/" stays, yet a
    // folder of two or more slashes and nothing else comes out empty, which open must not mistake
    // for the empty folder of a stand-alone file.
    const Case cases[] = {{"a", "a/"},   {"a/", "a/"}, {"a///", "a/"}, {"/", "/"},
                          {"//", ""},    {"///", ""},  {"", ""},       {"/x/y//", "/x/y/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(toStd(BrushPresetDb::validatePath(toIString(c.folder))), c.expected);
    }
    EXPECT_EQ(toStd(BrushPresetDb::getUserDbFileName()), "UserBrushes_v100.sqlite3");
}

TEST_F(Library, UserFileLiesInTheUserFolderWhateverItsSlashes)
{
    buildFromScript("factory.sqlite3", "factory.sql");
    std::filesystem::create_directory(path("user"));
    // The second pass opens the user file that the first one created, so an existing user file
    // with a table in it is covered too.
    const char* const spellings[] = {"user", "user///"};
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        BrushPresetDb db;
        ASSERT_TRUE(db.open(wide("factory.sqlite3"), wide(spelling)));
        EXPECT_EQ(toStd(db.getUserFolder()), path("user/"));
        ASSERT_NE(db.getDeltaDb(), nullptr);
        EXPECT_EQ(db.getDeltaDb()->getHostDb(), &db);
        EXPECT_EQ(sqlite3_db_readonly(db.getSqliteDb(), "main"), 1) << "the factory file is read-only";
        EXPECT_EQ(sqlite3_db_readonly(db.getDeltaDb()->getSqliteDb(), "main"), 0);
        EXPECT_TRUE(exists("user/UserBrushes_v100.sqlite3"));
        ASSERT_TRUE(db.getDeltaDb()->getConfig().setQuickBrushSetName(L"Inking", 3));
    }
    EXPECT_EQ(shell(path("user/UserBrushes_v100.sqlite3"), "pragma encoding; pragma user_version"), "UTF-16le\n100");
}

TEST_F(Library, FolderOfSlashesNeverOpensTheFactoryFileForWriting)
{
    buildFromScript("factory.sqlite3", "factory.sql");
    const std::string before = readBytes("factory.sqlite3");
    BrushPresetDb db;
    // validatePath turns this folder into an empty string, the same value that asks for a
    // stand-alone, writable open. The call has to fail instead of going on with the empty result.
    EXPECT_FALSE(db.open(wide("factory.sqlite3"), L"//"));
    EXPECT_EQ(db.getSqliteDb(), nullptr);
    EXPECT_NE(toStd(BrushPresetDb::getError()).find("//"), std::string::npos);
    EXPECT_EQ(readBytes("factory.sqlite3"), before);
}

TEST_F(Library, TransactionsRunOnTheUserFile)
{
    BrushPresetDb db;
    ASSERT_TRUE(openFactory(db));
    sqlite3* factory = db.getSqliteDb();
    sqlite3* user = db.getDeltaDb()->getSqliteDb();

    ASSERT_EQ(db.beginTransaction(), SQLITE_OK);
    // Autocommit is 0 while a transaction is open on a connection, so these two checks show on
    // which of the two files BEGIN ran.
    EXPECT_EQ(sqlite3_get_autocommit(user), 0);
    EXPECT_EQ(sqlite3_get_autocommit(factory), 1);
    BrushPresetDb::setError(L"");
    // Called on the delta database directly, this reaches the connection on which the factory
    // object has already begun, and SQLite refuses a second BEGIN there. The refusal leaves the
    // first transaction open, so the commit below still succeeds, once.
    EXPECT_NE(db.getDeltaDb()->beginTransaction(), SQLITE_OK) << "no nesting";
    EXPECT_NE(toStd(BrushPresetDb::getError()).find("within a transaction"), std::string::npos);
    EXPECT_EQ(db.commitTransaction(), SQLITE_OK);
    EXPECT_EQ(sqlite3_get_autocommit(user), 1);
    EXPECT_NE(db.commitTransaction(), SQLITE_OK) << "nothing to commit";
}

TEST_F(Library, RollbackBringsTheRegistryBackInStep)
{
    BrushPresetDb db;
    ASSERT_TRUE(openFactory(db));
    BrushPresetDb* user = db.getDeltaDb();
    ASSERT_EQ(db.beginTransaction(), SQLITE_OK);
    ASSERT_TRUE(user->getConfig().setQuickBrushSetName(L"Inking", 3));
    EXPECT_TRUE(user->existsTable(L"Configurations"));
    // The table list behind existsTable is kept in memory and SQLite does not roll it back. If it
    // still named Configurations after the abort, the next write would skip the CREATE and fail on
    // a missing table.
    ASSERT_EQ(db.abortTransaction(), SQLITE_OK);
    EXPECT_FALSE(user->existsTable(L"Configurations")) << "the CREATE was rolled back";
    EXPECT_TRUE(user->getConfig().setQuickBrushSetName(L"Inking", 3)) << "so the next write creates it again";
    EXPECT_EQ(shell(path("user/UserBrushes_v100.sqlite3"), "SELECT Value FROM Configurations"), "Inking");
}

TEST_F(Library, OpeningAgainForgetsThePreviousFile)
{
    buildFromScript("user.sqlite3", "user.sql");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("user.sqlite3"), qoString::IString()));
    ASSERT_TRUE(db.loadIcons());
    ASSERT_EQ(db.getIconTable().getCount(), 3u);
    EXPECT_EQ(toStd(db.getConfig().getQuickBrushSetName()), "Inking");

    // There is no close before this, so open itself has to drop the rows, table list and settings
    // of the previous file. other.sqlite3 does not exist yet, so whatever is found afterwards
    // would be a leftover.
    ASSERT_TRUE(db.open(wide("other.sqlite3"), qoString::IString()));
    EXPECT_EQ(db.getIconTable().getCount(), 0u) << "no rows of the old file";
    EXPECT_FALSE(db.existsTable(L"Icons")) << "no tables of the old file";
    EXPECT_TRUE(db.getConfig().getQuickBrushSetName().isEmpty());
    ASSERT_TRUE(db.getIconTable().add(new BrushPresetIconTable::BrushIcon(L"fresh"), 3))
        << "the table is created in the new file";
    EXPECT_EQ(shell(path("other.sqlite3"), "SELECT id FROM Icons"), "fresh");
    // The count is still the three rows loaded at the start, so the new icon did not go to the old
    // file.
    EXPECT_EQ(shell(path("user.sqlite3"), "SELECT count(*) FROM Icons"), "3");
}

TEST_F(Library, CloseResetsEverything)
{
    BrushPresetDb db;
    ASSERT_TRUE(openFactory(db));
    ASSERT_TRUE(db.loadIcons());
    // Shows that the composer is bound before the close, so that the null checked further down is
    // the work of close.
    ASSERT_EQ(db.getComposer().getUserDb(), db.getDeltaDb());
    db.close();
    EXPECT_EQ(db.getSqliteDb(), nullptr);
    EXPECT_EQ(db.getDeltaDb(), nullptr);
    EXPECT_EQ(db.getUserVersion(), 0);
    EXPECT_EQ(db.getSchemaVersion(), 0);
    EXPECT_EQ(db.getEncoding(), BrushPresetDb::kUTF8);
    EXPECT_TRUE(db.getUserFolder().isEmpty());
    EXPECT_EQ(db.getIconTable().getCount(), 0u);
    EXPECT_FALSE(db.existsTable(L"Icons"));
    EXPECT_EQ(db.getComposer().getUserDb(), nullptr) << "no table of the destroyed user database stays bound";
    // Without a connection the call reports SQLITE_MISUSE, so a caller that compares with
    // SQLITE_OK needs no extra test for a closed object.
    EXPECT_EQ(db.beginTransaction(), SQLITE_MISUSE);
}

TEST_F(Library, ComposerBindsTheFactoryDefaultTablesWhenTheyExist)
{
    BrushPresetDb db;
    ASSERT_TRUE(openFactory(db));
    BrushPresetSetComposer& composer = db.getComposer();
    BrushPresetDb* user = db.getDeltaDb();
    EXPECT_EQ(composer.getFactoryDb(), &db);
    // The choice is made table by table. This file has a defaults table for the sets, which is
    // preferred, but none for the map, so the map falls back to the ordinary table.
    EXPECT_EQ(composer.getFactorySetTable(), &db.getBrushSetFactoryDefaultsTable());
    EXPECT_EQ(composer.getFactoryMapTable(), &db.getBrushSetMapTable()) << "the file has no default map table";
    EXPECT_EQ(composer.getUserSetTable(), &user->getBrushSetTable());
    EXPECT_EQ(composer.getUserMapTable(), &user->getBrushSetMapTable());
    EXPECT_EQ(composer.getUserCustomBrushTable(), &user->getCustomBrushTable());
    EXPECT_EQ(composer.getUserCustomBrushDefaultsTable(), &user->getCustomBrushDefaultsTable());

    BrushPresetDb standAlone;
    ASSERT_TRUE(standAlone.open(wide("alone.sqlite3"), qoString::IString()));
    EXPECT_EQ(standAlone.getComposer().getFactoryDb(), nullptr) << "no user database, no tables";
}

TEST_F(Library, LoadIconsReportsAFailedUserLoad)
{
    std::filesystem::create_directory(path("user"));
    // The user file must be built before openFactory, which would otherwise create a fresh one
    // without the broken icons. Opening still succeeds; the failure shows only when loadIcons
    // reads the user's rows, and its result has to cover them as well as the factory's.
    buildFromScript("user/UserBrushes_v100.sqlite3", "broken_icons.sql");
    BrushPresetDb db;
    ASSERT_TRUE(openFactory(db));
    EXPECT_FALSE(db.loadIcons());
}

TEST_F(Library, LogKeepsErrorsOnlyAndReadsThemAsUtf8)
{
    struct Case {
        const char* name;
        int code;
        const char* message;
        const char* kept;
    };
    // A case that keeps "before" is one whose message was dropped. SQLITE_NOTICE_RECOVER_WAL is an
    // extended code, 27 | (1 << 8) = 283, so a filter has to look at the low byte; a plain
    // comparison with SQLITE_NOTICE would let it through. The literal is split after \xA4 because
    // the hex escape would otherwise swallow the "de" that follows.
    const Case cases[] = {{"warning dropped", SQLITE_WARNING, "a warning", "before"},
                          {"notice dropped", SQLITE_NOTICE_RECOVER_WAL, "a notice", "before"},
                          {"re-prepare dropped", SQLITE_SCHEMA, "schema changed", "before"},
                          {"error kept", SQLITE_CORRUPT, "Sch\xC3\xA4" "den at page 3", "Sch\xC3\xA4" "den at page 3"},
                          {"null message", SQLITE_ERROR, nullptr, "before"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrushPresetDb::setError(L"before");
        BrushPresetDb::xlog(nullptr, c.code, c.message);
        EXPECT_EQ(toStd(BrushPresetDb::getError()), c.kept);
    }
}

TEST_F(Library, PaletteItemsGoToTheUserFile)
{
    BrushPresetDb db;
    ASSERT_TRUE(openFactory(db));
    BrushPresetPalette::ItemList items{new BrushPresetPalette::Item(L"ink", 1, 20)};
    // Without a target table nothing is saved, and the same list is used again for the save that
    // succeeds.
    EXPECT_FALSE(db.savePaletteItems(items, nullptr));
    // The table passed belongs to the factory object, yet the row must end up in the user file,
    // since the factory file is read-only. Its own two favourites stay as they were.
    ASSERT_TRUE(db.savePaletteItems(items, &db.getFavoritesTable()));
    EXPECT_EQ(shell(path("user/UserBrushes_v100.sqlite3"), "SELECT * FROM BrushFavorites"), "ink|1|20");
    EXPECT_EQ(shell(path("factory.sqlite3"), "SELECT count(*) FROM BrushFavorites"), "2");
}

} // namespace

namespace {

// A plain function, because the generator is compared by address below.
qoString::IString fixedId()
{
    return L"fixed";
}

TEST(ProcessWideState, IdGeneratorAndTemporaryFolder)
{
    // The generator is process-wide. It is kept here and put back at the end, or later tests in
    // the same process would get the id "fixed" or no generator at all.
    const BrushPresetDb::UuidCreator original = BrushPresetDb::getUuidCreator();
    ASSERT_NE(original, nullptr);
    BrushPresetDb::shutdown();
    EXPECT_EQ(BrushPresetDb::getUuidCreator(), nullptr);

    BrushPresetDb::initialize(&fixedId, "/tmp/brush temp");
    ASSERT_EQ(BrushPresetDb::getUuidCreator(), &fixedId);
    EXPECT_EQ(toStd(BrushPresetDb::getUuidCreator()()), "fixed");
    ASSERT_NE(sqlite3_temp_directory, nullptr);
    EXPECT_STREQ(sqlite3_temp_directory, "/tmp/brush temp");

    // SQLite expects this global to be null or to hold memory from its own allocator, hence
    // sqlite3_free. Setting it to null afterwards matters as much, since SQLite would otherwise
    // build temporary file paths from freed memory.
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = nullptr;
    BrushPresetDb::initialize(original, nullptr);
    EXPECT_EQ(BrushPresetDb::getUuidCreator(), original);
}

} // namespace
