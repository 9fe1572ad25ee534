/*
 * Checks how PresetRecovery names backups of a damaged file and moves the file aside. The naming
 * test works on path strings alone, while the moving test builds a folder per case and looks at
 * the files afterwards. A backup number counts as free only if neither the database name nor its
 * journal name is taken.
 */
#include <filesystem>

#include "PresetRecovery.h"
#include "PresetTestSupport.h"

namespace {

class Backups : public PresetTest
{
};

TEST(BackupNames, NumberedBeforeTheExtension)
{
    struct Case {
        const char* path;
        int number;
        const char* expected;
    };
    // Only a dot inside the last path component starts an extension, so the one in "/u.d/" is
    // ignored. A leading dot, as in ".hidden", does not count either, and the suffix goes at the
    // end.
    const Case cases[] = {{"/u/UserBrushes_v100.sqlite3", 1, "/u/UserBrushes_v100.damaged-1.sqlite3"},
                          {"/u/UserBrushes_v100.sqlite3", 12, "/u/UserBrushes_v100.damaged-12.sqlite3"},
                          {"/u.d/library", 2, "/u.d/library.damaged-2"},
                          {"/u/.hidden", 1, "/u/.hidden.damaged-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(toStd(PresetRecovery::backupPath(toIString(c.path), c.number)), c.expected);
    }
}

TEST_F(Backups, MovingAsideNeverOverwritesABackup)
{
    struct Case {
        const char* name;
        std::vector<std::string> before; // files present besides "f.sqlite3" and its journal
        bool journal;
        const char* backup;
    };
    const Case cases[] = {
        {"first backup", {}, false, "f.damaged-1.sqlite3"},
        {"journal moves along", {}, true, "f.damaged-1.sqlite3"},
        {"taken number skipped", {"f.damaged-1.sqlite3"}, true, "f.damaged-2.sqlite3"},
        {"taken journal name skipped", {"f.damaged-1.sqlite3-journal"}, false, "f.damaged-2.sqlite3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = std::string("aside ") + c.name;
        std::filesystem::create_directory(path(dir));
        for (const std::string& other : c.before)
            writeBytes(dir + "/" + other, "older backup");
        writeBytes(dir + "/f.sqlite3", "damaged");
        if (c.journal)
            writeBytes(dir + "/f.sqlite3-journal", "its journal");
        EXPECT_EQ(toStd(PresetRecovery::moveAside(wide(dir + "/f.sqlite3"))), path(dir + "/" + c.backup));
        EXPECT_EQ(readBytes(dir + "/" + c.backup), "damaged");
        EXPECT_FALSE(exists(dir + "/f.sqlite3"));
        EXPECT_FALSE(exists(dir + "/f.sqlite3-journal"));
        // The journal has to carry the backup's full name plus "-journal", because SQLite finds a
        // journal by that name.
        EXPECT_EQ(readBytes(dir + "/" + c.backup + "-journal"), c.journal ? "its journal" : "<missing>");
        for (const std::string& other : c.before)
            EXPECT_EQ(readBytes(dir + "/" + other), "older backup");
    }
}

} // namespace
