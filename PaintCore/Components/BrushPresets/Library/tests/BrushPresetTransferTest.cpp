/*
 * Exports a library to a single file with saveAs and merges an older library into an open one with
 * mergeDelta, then judges the results by the files. Exports are read back with SQL and, in one
 * test, opened as a library. Merges start from a factory file and a user file, and the checks
 * cover what is added, what stays untouched and what a failure leaves behind. The failure tests
 * record the state first and compare it afterwards.
 */
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "LibraryTestSupport.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

using Transfer = LibraryTest;

// The rows of two tables of the file that differ, either way.
std::string difference(const std::string& file, const std::string& columns, const std::string& a,
                       const std::string& b)
{
    // EXCEPT is one-sided, so it runs both ways and the counts are joined: "1,0" means one row
    // found in a alone. It treats NULLs as equal, so empty columns cause no difference.
    const std::string one = "SELECT " + columns + " FROM " + a;
    const std::string other = "SELECT " + columns + " FROM " + b;
    return shell(file, "SELECT (SELECT count(*) FROM (" + one + " EXCEPT " + other + ")) || ',' || (SELECT count(*) "
                       "FROM (" + other + " EXCEPT " + one + "))");
}

TEST_F(Transfer, SaveAsWritesAFactoryShapedFile)
{
    BrushPresetDb db;
    openStandAlone(db);
    const std::string target = path("export.sqlite3");
    ASSERT_TRUE(db.saveAs(toIString(target), false)) << toStd(BrushPresetDb::getError());

    EXPECT_EQ(shell(target, "PRAGMA integrity_check; PRAGMA user_version; PRAGMA encoding; PRAGMA journal_mode"),
              "ok\n100\nUTF-16le\ndelete");
    // An export serves as its own factory state, so the working tables must equal their defaults.
    // Columns that are not compared are left out of the lists; brushes are compared in full.
    const struct {
        const char* columns;
        const char* working;
        const char* defaults;
    } pairs[] = {
        {"name, uuid, [index], op, tier", "BrushSet", "BrushSetFactoryDefaults"},
        {"brushUUID, setUUID, setIndex", "Brush_BrushSet_Map", "Brush_BrushSet_MapFactoryDefaults"},
        {"brushUUID, paletteIndex", "BrushFavorites", "BrushFavoritesFactoryDefaults"},
        {"*", "Brush", "BrushFactoryDefaults"},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(difference(target, p.columns, p.working, p.defaults), "0,0") << p.working;
    EXPECT_EQ(shell(target, "SELECT group_concat(id, ',') FROM (SELECT id FROM Brush ORDER BY rowid)"), "pencil,ink,chalk,marker,Custom_A")
        << "a custom brush becomes a built-in one";
    EXPECT_EQ(shell(target, "SELECT count(*) FROM sqlite_master WHERE name = 'CustomBrush'"), "0");
    // The former custom brush keeps its place in the set, now as an ordinary member.
    EXPECT_EQ(shell(target, "SELECT group_concat(brushUUID || '@' || setIndex, ' ') FROM Brush_BrushSet_Map "
                            "WHERE setUUID = 'set-ink'"),
              "ink@1.0 marker@2.0 Custom_A@3.0");
    EXPECT_EQ(shell(target, "SELECT group_concat(name || '@' || [index], ' ') FROM BrushSet"),
              "Sketching@1.0 Inking@2.0 Empty@3.0");
    // The two counts are joined as text, so "22" means two icons and two textures.
    EXPECT_EQ(shell(target, "SELECT count(*) FROM Icons") + shell(target, "SELECT count(*) FROM Textures"), "22");

    BrushPresetDb exported;
    ASSERT_TRUE(loadLibrary(exported, toIString(target), qoString::IString()));
    EXPECT_EQ(exported.getBrushCount(), 5u);
    EXPECT_NE(exported.getIcon(L"GreyIcon", true, false), nullptr) << "the images come along";
}

// Personal names become the ids here, so all references to brushes and images have to follow:
// memberships, favourites, thumbnails and textures.
TEST_F(Transfer, SaveAsWithPersonalNamesMakesThemUniqueIds)
{
    BrushPresetDb db;
    openStandAlone(db, "UPDATE Brush SET personalizedName = '  Spaced  ' WHERE id = 'chalk';"
                       "UPDATE Brush SET personalizedName = 'Mine' WHERE id = 'marker';"
                       // Stored as the number 7, which reads back as "7".
                       "UPDATE Brush SET personalizedName = '007' WHERE id = 'ink';"
                       "INSERT INTO Icons VALUES ('palette_x', NULL, NULL, 'Named', 0);"
                       "UPDATE BrushSet SET tier = 0 WHERE uuid = 'set-sketch';"
                       "UPDATE BrushSet SET tier = 10 WHERE uuid = 'set-ink';");
    const std::string target = path("export.sqlite3");
    ASSERT_TRUE(db.saveAs(toIString(target), true)) << toStd(BrushPresetDb::getError());

    // Two brushes are called Mine, so the second becomes Mine (2). The stored 7 would read as a
    // number, so it gets a suffix although no other brush has that name. The personal name column
    // is empty afterwards because the name has moved into the id.
    EXPECT_EQ(shell(target, "SELECT group_concat(id || ':' || ifnull(personalizedName, ''), ',') FROM "
                            "(SELECT * FROM Brush ORDER BY rowid)"),
              "My pencil:,7 (2):,Spaced:,Mine:,Mine (2):")
        << "blanks stripped, one name taken once, no id that reads as a number";
    EXPECT_EQ(shell(target, "SELECT group_concat(brushUUID, ',') FROM Brush_BrushSet_Map WHERE setUUID = 'set-ink'"),
              "7 (2),Mine,Mine (2)");
    EXPECT_EQ(shell(target, "SELECT group_concat(brushUUID, ',') FROM BrushFavoritesFactoryDefaults"),
              "My pencil,7 (2)");
    EXPECT_EQ(shell(target, "SELECT group_concat(id, ',') FROM Icons"), "Factory icon,GreyIcon,palette_x")
        << "a palette icon keeps its id";
    EXPECT_EQ(shell(target, "SELECT group_concat(id, ',') FROM Textures"), "Paper,Spare");
    EXPECT_EQ(shell(target, "SELECT thumbnail || '/' || texture FROM Brush WHERE id = '7 (2)'"),
              "Factory icon/Paper");
    // The three sets are in tiers 0, 10 and 20, so each is the first of its tier and gets number
    // 1.
    EXPECT_EQ(shell(target, "SELECT group_concat(name || ':' || tier || '@' || [index], ' ') FROM BrushSet"),
              "Sketching:0@1.0 My inks:10@1.0 Empty:20@1.0")
        << "each tier numbered from 1";
}

TEST_F(Transfer, AFailedSaveAsLeavesTheTargetAsItWas)
{
    BrushPresetDb db;
    openStandAlone(db);
    // The target exists beforehand, so a save that deletes or truncates it too early would show in
    // the bytes.
    writeBytes("export.sqlite3", "previous");
    {
        // Without an id generator the first texture cannot be stored.
        ScopedUuidCreator none(nullptr);
        EXPECT_FALSE(db.saveAs(wide("export.sqlite3"), false));
    }
    EXPECT_EQ(readBytes("export.sqlite3"), "previous");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        left.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order, so the names are sorted before the comparison.
    // A leftover temporary file would appear as a third name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"export.sqlite3", "library.sqlite3"})) << "nothing half-written";

    // The target is a directory with another inside, so it is not empty and a plain delete cannot
    // remove it.
    std::filesystem::create_directories(path("taken/inside"));
    EXPECT_FALSE(db.saveAs(wide("taken"), false));
    EXPECT_EQ(toStd(BrushPresetDb::getError()), "Can't delete the target file!");

    EXPECT_FALSE(db.saveAs(wide("no such folder/export.sqlite3"), false));
    EXPECT_NE(toStd(BrushPresetDb::getError()).find("cannot be written"), std::string::npos);

    // A library opened as a factory and user pair cannot be exported; the call is refused with its
    // own message.
    BrushPresetDb pair;
    openPair(pair);
    EXPECT_FALSE(pair.saveAs(wide("export.sqlite3"), false));
    EXPECT_EQ(toStd(BrushPresetDb::getError()), "Not completed");
}

// Passed to the merge to name favourites: ink in the older library comes out as Renamed ink.
qoString::IString renameForTest(const qoString::IString& id)
{
    return qoString::plus(L"Renamed ", id);
}

class Merge : public LibraryTest
{
protected:
    // An older user library: library.sql with favourites of a brush it
    // adds, of one it lacks, and a brush with a texture of its own.
    void buildDelta()
    {
        buildFromScript("delta.sqlite3", "library.sql",
                        "INSERT INTO BrushFavorites VALUES ('Custom_A', 3, 20), ('ghost', 4, 20);"
                        "INSERT INTO Textures VALUES ('DeltaTexture', X'89504E470D0A1A0A0000000D4948445200000002000000"
                        "02080000000057DD52F80000000E49444154789C6360706068F80F00030501C04E335BE90000000049454E44AE42"
                        "6082', 'Own', 1);"
                        "UPDATE CustomBrush SET texture = 'DeltaTexture' WHERE id = 'Custom_A';");
    }
};

TEST_F(Merge, SetsBrushesAndFavouritesOfAnOlderLibrary)
{
    buildDelta();
    BrushPresetDb db;
    openPair(db);
    const std::string factory = readBytes("factory.sqlite3");
    const std::string delta = readBytes("delta.sqlite3");

    qoUtil::AsyncTaskProgress progress;
    // The merge gets a base of 0.25 from this object and a span of 0.5 as its argument, so it must
    // end at 0.75.
    progress.set(0.25f);
    std::atomic<bool> done{false};
    std::atomic<bool> watching{false};
    std::vector<float> seen;
    // The loop looks at least once before it tests done, so seen is not empty. The vector needs no
    // lock, because the test reads it after the join.
    std::thread watcher([&] {
        do {
            seen.push_back(progress.get());
            watching = true;
        } while (!done.load());
    });
    // The merge waits for the watcher's first look, so that it sees the base.
    while (!watching.load())
        std::this_thread::yield();
    const bool merged = db.mergeDelta(wide("delta.sqlite3"), &renameForTest, &progress, 0.5f);
    // The thread is stopped and joined before the assertion: a failed ASSERT returns from the
    // test, and destroying a thread that is still joinable ends the program.
    done = true;
    watcher.join();
    ASSERT_TRUE(merged) << toStd(BrushPresetDb::getError());

    EXPECT_FLOAT_EQ(progress.get(), 0.75f) << "from its base to base + span";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress only rises";
    EXPECT_GE(seen.front(), 0.25f);

    EXPECT_EQ(ask("SELECT group_concat(name || ':' || personalizedName || '/' || op, ' ') FROM BrushSet"),
              "Inking:My inks/4 Customized Set:/1")
        << "a set of the same name only takes the personal name";
    EXPECT_EQ(ask("SELECT personalizedName, maximumRadius FROM Brush WHERE id = 'pencil'"), "My pencil|9.0")
        << "a known brush takes the older library's values";
    // The new id is not known in advance, so the brush is found by its personal name. rfind with
    // position 0 tests whether the text starts with the prefix.
    const std::string added = ask("SELECT id FROM CustomBrush WHERE personalizedName = 'Mine'");
    EXPECT_EQ(added.rfind("Custom_", 0), 0u) << added;
    EXPECT_NE(added, "Custom_A") << "an unknown brush is added under a new id";
    // The texture exists in the older library alone and has to come along with the brush that uses
    // it.
    EXPECT_EQ(ask("SELECT count(*) FROM Textures WHERE id = 'DeltaTexture'"), "1");
    const qo::Reference<BrushPresetSet> customized = db.findBrushSetByName(L"Customized Set");
    ASSERT_FALSE(customized.isNull());
    std::vector<std::string> names;
    for (unsigned long i = 0; i < customized->getBrushCount(); ++i)
        names.push_back(toStd(customized->getBrushAt(i)->getPersonalizedName()));
    EXPECT_EQ(names, (std::vector<std::string>{"My pencil", "Renamed ink", "Mine"}))
        << "favourites through their new ids; the unknown one is left out";
    EXPECT_EQ(toStd(db.getQuickBrushSetName()), "Customized Set");

    EXPECT_EQ(readBytes("factory.sqlite3"), factory);
    EXPECT_EQ(readBytes("delta.sqlite3"), delta) << "the older library is only read";
    // A second database reads the files anew. Equal descriptions mean that the merge left memory
    // and storage in agreement.
    BrushPresetDb fresh;
    reopen(fresh);
    EXPECT_EQ(describe(db, Detail::kLists), describe(fresh, Detail::kLists));
}

TEST_F(Merge, AFailedMergeLeavesNothingAndARetryDuplicatesNothing)
{
    buildDelta();
    BrushPresetDb db;
    // A trigger needs its table to exist, so the table script comes first. It aborts the insert of
    // the Customized Set, so the merge fails partway.
    openPair(db, "", std::string(kUserSetTables) +
                         "CREATE TRIGGER refuse BEFORE INSERT ON BrushSet WHEN NEW.name = 'Customized Set' "
                         "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
    const std::string before = shell(userFile(), ".dump");
    const std::string memory = describe(db, Detail::kLists);
    EXPECT_FALSE(db.mergeDelta(wide("delta.sqlite3"), nullptr, nullptr, 1.0f));
    EXPECT_EQ(shell(userFile(), ".dump"), before);
    EXPECT_EQ(describe(db, Detail::kLists), memory);

    // The retry uses the same open database, so the failed merge must also leave the object
    // usable, not just the file unchanged.
    runSql("user/UserBrushes_v100.sqlite3", "DROP TRIGGER refuse;");
    ASSERT_TRUE(db.mergeDelta(wide("delta.sqlite3"), nullptr, nullptr, 1.0f)) << toStd(BrushPresetDb::getError());
    EXPECT_EQ(ask("SELECT count(*) FROM BrushSet WHERE name = 'Customized Set'"), "1");
    EXPECT_EQ(ask("SELECT count(*) FROM CustomBrush"), "5") << "Custom_U, the added brush and three favourites";

    EXPECT_FALSE(db.mergeDelta(wide("missing.sqlite3"), nullptr, nullptr, 1.0f));
    // SQLite creates a file by default when it opens a path that does not exist, so the absence is
    // checked as well as the result.
    EXPECT_FALSE(exists("missing.sqlite3")) << "a missing library is not made";
    // The bytes do not start with the SQLite header, so the file exists but is no database.
    writeBytes("garbage.sqlite3", std::string(4096, 'x'));
    EXPECT_FALSE(db.mergeDelta(wide("garbage.sqlite3"), nullptr, nullptr, 1.0f));
}

TEST_F(Merge, AnEmptyFavouritesListMakesNoCustomizedSet)
{
    buildFromScript("delta.sqlite3", "library.sql", "DELETE FROM BrushFavorites;");
    BrushPresetDb db;
    openPair(db);
    ASSERT_TRUE(db.mergeDelta(wide("delta.sqlite3"), nullptr, nullptr, 1.0f));
    EXPECT_TRUE(db.findBrushSetByName(L"Customized Set").isNull());
    // Without favourites there is no set to name, so the older library's quick set name stays
    // empty too.
    EXPECT_EQ(toStd(db.getDeltaDb()->getConfig().getQuickBrushSetName()), "");
}

} // namespace
