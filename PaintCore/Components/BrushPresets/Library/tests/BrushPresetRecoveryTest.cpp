/*
 * Damages brush library files in known ways and checks what opening them does. The user's own file
 * is moved aside to a numbered backup, and the rows that can still be read go into a new file. A
 * file in any other role, or one of an unknown version, is refused and left byte for byte as it
 * was. The DamagedUserFile fixture supplies a good factory file and an empty user folder, and the
 * tests build files from SQL scripts, damage them and compare bytes, folder contents and messages
 * after the opening. LogCapture lets a test read what went to the log instead of the message.
 */
#include <algorithm>
#include <filesystem>
#include <sqlite3.h>

#include "LibraryTestSupport.h"
#include "qoLog.h"

namespace {

// The library is given only the user folder and finds this name in it by itself, so a file built
// under another name would not be taken for the user's.
const char kUserFile[] = "user/UserBrushes_v100.sqlite3";

// The names in a folder and below it, sorted.
std::vector<std::string> listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    // The order in which a directory iterator visits entries is unspecified, and the callers
    // compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps what the program's log receives in one category while it lives.
class LogCapture : public qoLogWriter
{
public:
    // Registers this object as the log's only writer, so captures must not be nested: when the
    // inner one ends it sets the writer to null and does not bring back the outer one.
    explicit LogCapture(const char* category)
    {
        qoLog::enableCategory(category);
        qoLog::enable();
        qoLog::setLogWriter(this);
    }
    ~LogCapture() override
    {
        // Runs before m_text is destroyed, so no later log call can reach a writer that is gone.
        qoLog::setLogWriter(nullptr);
        qoLog::disable();
    }
    void log(const char*, const char* format, va_list arguments) override
    {
        // Longer messages are cut to 2047 characters and the closing zero, so a test can only
        // search for text near the start of a very long statement.
        char line[2048];
        std::vsnprintf(line, sizeof line, format, arguments);
        m_text += std::string(line) + "\n";
    }
    // Wide messages are dropped; text() holds the narrow ones only.
    void wlog(const char*, const wchar_t*, va_list) override {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

class DamagedUserFile : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        buildFromScript("factory.sqlite3", "factory.sql");
        std::filesystem::create_directory(path("user"));
    }

    // Naming a user folder is what gives the first file the factory's role. Tests that pass an
    // empty string instead open the file alone.
    bool openLibrary(BrushPresetDb& db) { return db.open(wide("factory.sqlite3"), wide("user")); }

};

// The library must open in every row, whatever the state of the user file. What differs is whether
// a backup is made and how much is carried over into the new file.
TEST_F(DamagedUserFile, LibraryOpensAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        const char* backup;        // null: the file is taken up as a new one
        const char* counts;        // rows per table in the user file afterwards, as the shell counts them
        // Zero also switches off the checks of encoding, settings and icons, since nothing of the
        // old file is left to look at.
        int tablesRecovered;
        int rowsRecovered;
    };
    // The row counts add up per table: 3 + 4 + 1 = 8 rows from three tables where Textures is
    // lost. A wrong index entry costs no rows, because the tables themselves can still be read, so
    // the 2 textures join in and make 10 rows from four tables.
    const Case cases[] = {
        {"zero-length file", nullptr, "", 0, 0},
        {"garbage bytes", "UserBrushes_v100.damaged-1.sqlite3", "", 0, 0},
        {"one page of a table overwritten", "UserBrushes_v100.damaged-1.sqlite3", "Icons 3\nBrushFavorites 4\nConfigurations 1", 3, 8},
        {"second damage", "UserBrushes_v100.damaged-2.sqlite3", "Icons 3\nBrushFavorites 4\nConfigurations 1", 3, 8},
        {"one table's schema damaged", "UserBrushes_v100.damaged-1.sqlite3", "Icons 3\nBrushFavorites 4\nConfigurations 1", 3, 8},
        {"an index entry changed", "UserBrushes_v100.damaged-1.sqlite3", "Icons 3\nTextures 2\nBrushFavorites 4\nConfigurations 1", 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Backups are numbered by what already lies in the folder, so leftovers of an earlier row
        // would shift the expected damaged-1.
        std::filesystem::remove_all(path("user"));
        std::filesystem::create_directory(path("user"));
        const std::string name = c.name;
        // SQLite takes an empty file for a new, empty database, so there is nothing to recover and
        // no backup is expected.
        if (name == "zero-length file") {
            writeBytes(kUserFile, "");
        } else if (name == "garbage bytes") {
            std::string garbage;
            // The bytes run 3, 10, 17 and so on, which does not match the header an SQLite file
            // starts with.
            for (int i = 0; i < 5000; ++i)
                garbage += char(i * 7 + 3);
            writeBytes(kUserFile, garbage);
        } else if (name == "one table's schema damaged") {
            buildFromScript(kUserFile, "user.sql");
            damage(kUserFile, Damage::kTableSchema);
        } else if (name == "an index entry changed") {
            buildFromScript(kUserFile, "user.sql");
            damage(kUserFile, Damage::kIndexEntry);
        } else {
            buildFromScript(kUserFile, "user.sql");
            damage(kUserFile, Damage::kTablePage);
            // The first opening recovers the file and leaves damaged-1 behind. The recovered file
            // is then given a table whose root page is overwritten, so the second opening must
            // choose damaged-2. The counts match the single damage, because only the added table
            // is lost this time.
            if (name == "second damage") {
                BrushPresetDb first;
                ASSERT_TRUE(openLibrary(first)) << "the first damage is recovered";
                first.close();
                runSql(kUserFile, "CREATE TABLE Broken (x); INSERT INTO Broken VALUES(1);");
                overwriteRootPage(kUserFile, "Broken");
            }
        }
        // Read after the damage and before the opening, as this is what the backup has to match.
        const std::string damaged = readBytes(kUserFile);

        BrushPresetDb db;
        ASSERT_TRUE(openLibrary(db)) << toStd(BrushPresetDb::getError());
        ASSERT_NE(db.getDeltaDb(), nullptr);
        const PresetRecoveryReport& report = db.getUserFileRecovery();
        EXPECT_EQ(shell(path(kUserFile), "pragma user_version; pragma integrity_check"), "100\nok");
        if (c.tablesRecovered) {
            // SQLite fixes the text encoding when a database gets its first content, so the new
            // file can only have this one if it was set before any table was made.
            EXPECT_EQ(shell(path(kUserFile), "pragma encoding"), "UTF-16le");
        }
        if (!c.backup) {
            EXPECT_FALSE(report.happened());
            continue;
        }
        const std::string backup = std::string("user/") + c.backup;
        EXPECT_EQ(readBytes(backup), damaged) << "the old file keeps its bytes";
        if (name == "second damage") {
            EXPECT_TRUE(exists("user/UserBrushes_v100.damaged-1.sqlite3")) << "the first backup stays";
        }
        EXPECT_EQ(toStd(report.m_backupPath), path(backup));
        // Opening succeeded, yet the error text is filled: it carries the notice about the
        // recovery.
        EXPECT_NE(toStd(BrushPresetDb::getError()).find(path(backup)), std::string::npos)
            << "the message names the backup: " << toStd(BrushPresetDb::getError());
        EXPECT_EQ(report.m_tablesRecovered, c.tablesRecovered);
        EXPECT_EQ(report.m_rowsRecovered, c.rowsRecovered);
        EXPECT_NE(toStd(BrushPresetDb::getError()).find(std::to_string(c.rowsRecovered) + " rows"), std::string::npos)
            << "the message says how many rows were kept: " << toStd(BrushPresetDb::getError());
        std::string counts;
        // Tables that are missing or empty are left out of the text. A lost table thus simply does
        // not appear, whether or not the new file has an empty one in its place.
        for (const char* table : {"Icons", "Textures", "BrushFavorites", "Configurations"}) {
            const std::string n = shell(path(kUserFile), std::string("SELECT count(*) FROM ") + table);
            if (n.find("no such table") == std::string::npos && n != "0")
                counts += (counts.empty() ? "" : "\n") + std::string(table) + " " + n;
        }
        EXPECT_EQ(counts, c.counts);
        if (c.tablesRecovered) {
            // The factory and the user file hold different set names, so the two checks show that
            // the recovered settings stay in the user's database and do not replace the factory's.
            EXPECT_EQ(toStd(db.getConfig().getQuickBrushSetName()), "Sketching") << "the factory's settings";
            EXPECT_EQ(toStd(db.getDeltaDb()->getConfig().getQuickBrushSetName()), "Inking") << "the user's, recovered";
            ASSERT_TRUE(db.loadIcons());
            EXPECT_EQ(db.getDeltaDb()->getIconTable().getCount(), 3u);
        }
    }
}

// A user file of a version this program does not know, older or newer, is
// refused with the version's message and left where it lies, for the release
// that knows it.
TEST_F(DamagedUserFile, UnknownVersionIsRefusedAndLeftInPlace)
{
    // One version below and one above 100, the version a user file has after a successful opening.
    for (int version : {9, 101}) {
        SCOPED_TRACE(version);
        std::filesystem::remove_all(path("user"));
        std::filesystem::create_directory(path("user"));
        // The extra statement runs with the script and gives an otherwise good file the foreign
        // version, so the version alone can be the reason for the refusal.
        buildFromScript(kUserFile, "user.sql", "PRAGMA user_version = " + std::to_string(version) + ";");
        const std::string before = readBytes(kUserFile);

        BrushPresetDb db;
        EXPECT_FALSE(openLibrary(db));
        EXPECT_EQ(toStd(BrushPresetDb::getError()),
                  "BrushPreset database version (" + std::to_string(version) + ") is not supported!");
        EXPECT_TRUE(readBytes(kUserFile) == before) << "the file is left as it was";
        // An exact list also rules out a backup and any journal left beside the file.
        EXPECT_EQ(listing(path("user")), std::vector<std::string>{"UserBrushes_v100.sqlite3"});
    }
}

// Every damage SQLite sees, an index that no longer matches its table
// included, refuses a library that is not the user's own file, however it is
// opened: the message names the file and says it is damaged, and the file is
// left as it was, with nothing written beside it.
TEST_F(DamagedUserFile, DamagedLibrariesOfOthersAreRefusedAndLeftAsTheyWere)
{
    struct Damaged {
        const char* name;
        Damage kind;
    };
    const Damaged damages[] = {{"an index entry changed", Damage::kIndexEntry},
                               {"a table page overwritten", Damage::kTablePage},
                               {"a table's schema damaged", Damage::kTableSchema}};
    enum class Opening { kStandingAlone, kAsFactoryFile, kOnlyToRead };
    const std::pair<const char*, Opening> openings[] = {{"standing alone", Opening::kStandingAlone},
                                                        {"as the factory file", Opening::kAsFactoryFile},
                                                        {"only to read it", Opening::kOnlyToRead}};
    for (const Damaged& d : damages) {
        for (const auto& [how, opening] : openings) {
            SCOPED_TRACE(std::string(d.name) + ", " + how);
            std::filesystem::remove_all(path("case"));
            // Creates both levels. The inner folder is made for all three openings, though only
            // the one as factory file uses it.
            std::filesystem::create_directories(path("case/user"));
            const std::string file = "case/library.sqlite3";
            buildFromScript(file, "user.sql");
            damage(file, d.kind);
            const std::string before = readBytes(file);

            // The error text is shared by all database objects, so a message from the round before
            // could satisfy the checks below if it were not cleared.
            BrushPresetDb::setError(L"");
            BrushPresetDb db;
            bool opened = false;
            switch (opening) {
            case Opening::kStandingAlone:
                opened = db.open(wide(file), qoString::IString());
                break;
            case Opening::kAsFactoryFile:
                opened = db.open(wide(file), wide("case/user"));
                break;
            case Opening::kOnlyToRead:
                opened = db.openForReading(wide(file));
                break;
            }
            EXPECT_FALSE(opened);
            const std::string error = toStd(BrushPresetDb::getError());
            EXPECT_NE(error.find(path(file)), std::string::npos) << error;
            EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
            // Closed before the file is compared, so that anything written on closing would be
            // noticed too.
            db.close();
            EXPECT_TRUE(readBytes(file) == before) << "the file is left as it was";
            // The user folder is listed but nothing in it, so a refused factory file must not lead
            // to a new user file either.
            EXPECT_EQ(listing(path("case")), (std::vector<std::string>{"library.sqlite3", "user"}));
        }
    }
}

// A table page damaged while the library is open (another writer, a failing
// disk): the load that meets it fails with a message that names the file and
// says it is damaged; SQLite's words with the statement go to the log.
TEST_F(DamagedUserFile, DamageMetWhileLoadingIsNamedAsSuch)
{
    buildFromScript("library.sqlite3", "user.sql");
    BrushPresetDb db;
    ASSERT_TRUE(db.open(wide("library.sqlite3"), qoString::IString()));
    damage("library.sqlite3", Damage::kTablePage);
    // SQLite compares the change counter in the file's header to decide whether its cached pages
    // still hold. Without the raised counter the open connection could answer from its cache and
    // never meet the damaged page.
    raiseChangeCounter("library.sqlite3");

    // Starts after the opening, so the captured text comes from the load alone.
    const LogCapture log(BrushPresetDb::kLogCategory);
    BrushPresetDb::setError(L"");
    EXPECT_FALSE(db.loadIcons());
    const std::string error = toStd(BrushPresetDb::getError());
    EXPECT_NE(error.find(path("library.sqlite3")), std::string::npos) << error;
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    EXPECT_EQ(error.find("SELECT"), std::string::npos) << "no statement in the message: " << error;
    EXPECT_NE(log.text().find("SELECT"), std::string::npos) << "the statement is in the log: " << log.text();
}

// Garbage in place of a library is refused in both roles with a message naming the file. Moving a
// file aside is reserved for the user's own, so no backup may appear anywhere in the test folder.
TEST_F(DamagedUserFile, FactoryAndStandAloneFilesAreNeverMoved)
{
    std::string garbage(5000, 'x');
    struct Case {
        const char* name;
        const char* file;
        bool factory;
    };
    const Case cases[] = {{"factory", "factory.sqlite3", true}, {"stand-alone", "alone.sqlite3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the factory row this overwrites the good file that SetUp has built.
        writeBytes(c.file, garbage);
        BrushPresetDb db;
        EXPECT_FALSE(db.open(wide(c.file), c.factory ? wide("user") : qoString::IString()));
        EXPECT_EQ(readBytes(c.file), garbage);
        EXPECT_NE(toStd(BrushPresetDb::getError()).find(path(c.file)), std::string::npos)
            << toStd(BrushPresetDb::getError());
        // The full path is searched, not just the name, so the test folder's own path must not
        // contain this word in lower case.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder()))
            EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
    }
}

} // namespace
