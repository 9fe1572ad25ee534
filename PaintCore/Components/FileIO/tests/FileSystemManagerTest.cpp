/*
 * Checks the file system manager and the name comparison it sorts by: numeric ordering, numbered
 * file names, folder listing, user folders and the read-only query. The comparison and numbering
 * tests are tables of plain strings, mostly without touching the disk. The others build a small
 * tree in a TestFolder, and the user-folder test also redirects the environment for its own scope,
 * so results do not depend on the machine's real home folder.
 */
#include "qoMacFileSystemManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "RunProgram.h"
#include "qoFileNameLessLogical.h"
#include "qoPathText.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }
std::string narrow(const qoString::IString& text) { return qoOS::toUTF8(text); }

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int sign(int v) { return (v > 0) - (v < 0); }

// The temporary stream is closed at the end of the statement, so the file is on disk when this
// returns.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

// Sets an environment variable for a scope (null unsets it).
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied, because the setenv below may invalidate the pointer getenv
        // returned. The flag tells a variable that was unset from one that was set but empty, so
        // the destructor can restore either state.
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    // Held as a bare pointer, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(FileSystemManager, LogicalOrderReadsNumbersByValue)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Digit runs compare by value, so a2 comes before a10 and a01 equals a1; letter case is
    // ignored. In x007y2 against x7y10 the first numbers tie at 7, and 2 against 10 decides. The
    // two very long numbers differ in their last digit and still count as equal.
    const Case cases[] = {
        {"a2", "a10", -1},   {"a01", "a1", 0},     {"A", "a", 0},       {"1x", "x", -1},
        {"ab", "abc", -1},   {"", "", 0},          {"b", "", 1},        {"img9.png", "img10.png", -1},
        {"x007y2", "x7y10", -1}, {"99999999999999999999999", "99999999999999999999998", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(qoOS::FileNameLessLogical::compareStrings(wide(c.a), wide(c.b))), c.expected)
            << c.a << " against " << c.b;
        // The swapped call must give the opposite sign. Sorting needs this symmetry, or the order
        // would depend on which name happened to be passed first.
        EXPECT_EQ(sign(qoOS::FileNameLessLogical::compareStrings(wide(c.b), wide(c.a))), -c.expected)
            << c.b << " against " << c.a;
    }
}

TEST(FileSystemManager, FileNamesCompareByNameThenFolder)
{
    qoMacFileSystemManager manager;
    // The folder part ignores case as well, so these two paths are equal.
    EXPECT_EQ(manager.compareFileNames(qoOS::Filename(wide("/Art/x2.png")), qoOS::Filename(wide("/art/x2.png"))), 0);
    // The file name decides before the folder: x2 sorts ahead of x10 although /z comes after /a.
    // The folder only breaks a tie between equal names, as in the next line.
    EXPECT_LT(manager.compareFileNames(qoOS::Filename(wide("/z/x2.png")), qoOS::Filename(wide("/a/x10.png"))), 0);
    EXPECT_LT(manager.compareFileNames(qoOS::Filename(wide("/a/x.png")), qoOS::Filename(wide("/b/x.png"))), 0);

    std::list<qoOS::Filename> names;
    // shot2 and shot02 are equal to the comparison, so they must keep the order in which they are
    // added here.
    for (const char* n : {"/f/shot10.png", "/f/shot2.png", "/f/Shot1.png", "/f/shot02.png"})
        names.emplace_back(wide(n));
    manager.sortFileNameList(names);
    std::string order;
    for (const qoOS::Filename& n : names)
        order += narrow(n.basename()) + " ";
    EXPECT_EQ(order, "Shot1.png shot2.png shot02.png shot10.png ") << "stable for equal names";
}

TEST(FileSystemManager, NumberedNamesCountOn)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* expected;
    };
    // The counter goes before the last dot, keeps its zero padding (07 to 08) and grows when it
    // must (9 to 10). Percent signs are plain text and must never act as format directives. A
    // folder in the name is dropped, and a name with nothing before the extension gives an empty
    // result.
    const Case cases[] = {
        {"Drawing.tif", "", "Drawing1.tif"},
        {"Drawing07", "psd", "Drawing08.psd"},
        {"Drawing9.png", "", "Drawing10.png"},
        {"123", "tif", "124.tif"},
        {"50%off.png", "", "50%off1.png"},
        {"50%d.png", "", "50%d1.png"},
        {"%n%s", "tif", "%n%s1.tif"},
        {"a.b.c", "", "a.b1.c"},
        {"/some/folder/x5.tiff", "", "x6.tiff"},
        {"", "tif", ""},
        {".tif", "", ""},
    };
    qoMacFileSystemManager manager;
    // With the last argument false the folder is not consulted, so a path that need not exist will
    // do.
    for (const Case& c : cases)
        EXPECT_EQ(narrow(manager.generateAutoSaveFileName(wide("/nowhere"), wide(c.name), wide(c.extension), false)),
                  c.expected)
            << c.name;
}

TEST(FileSystemManager, UniqueNamesSkipTheFolder_sFiles)
{
    TestFolder folder;
    touch(folder.file("Drawing1.tif"));
    // The different case is deliberate: drawing2.TIF also blocks the number 2, which is why the
    // answer is 3.
    touch(folder.file("drawing2.TIF"));
    qoMacFileSystemManager manager;
    EXPECT_EQ(narrow(manager.generateAutoSaveFileName(wide(folder.path()), wide("Drawing.tif"), wide(""), true)),
              "Drawing3.tif");
    EXPECT_EQ(narrow(manager.generateAutoSaveFileName(wide(folder.path() + "/missing"), wide("Drawing.tif"), wide(""),
                                                      true)),
              "Drawing1.tif")
        << "an unlistable folder gives the first name";
}

TEST(FileSystemManager, ListingTakesOnlyTheFolder_sOwnRegularFiles)
{
    TestFolder folder;
    touch(folder.file("a.png"));
    touch(folder.file("b.jpg"));
    std::filesystem::create_directory(folder.file("sub"));
    touch(folder.file("sub/inner.png"));
    // The link points at a regular file and must still be left out, like the subfolder and the
    // file inside it.
    std::filesystem::create_symlink(folder.file("a.png"), folder.file("link.png"));
    qoMacFileSystemManager manager;
    // The stale entry shows that the list is emptied before it is filled; the failing call further
    // down must leave it empty too.
    std::list<qoOS::Filename> files{qoOS::Filename(wide("/stale"))};
    ASSERT_TRUE(manager.getFilesForDirectory(wide(folder.path()), files));
    // A directory is read in no fixed order, so the list is sorted before it is compared.
    manager.sortFileNameList(files);
    std::string listed;
    for (const qoOS::Filename& f : files)
        listed += narrow(f.path) + " ";
    EXPECT_EQ(listed, folder.file("a.png") + " " + folder.file("b.jpg") + " ");

    EXPECT_FALSE(manager.getFilesForDirectory(wide(folder.file("missing")), files));
    EXPECT_TRUE(files.empty());
}

TEST(FileSystemManager, UserFoldersFollowTheXdgFileElseTheHomeFolder)
{
    TestFolder home;
    ScopedEnv homeVariable("HOME", home.path().c_str());
    // Both XDG variables are unset so that the lookup falls back to .config and .cache under the
    // test's home.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    qoMacFileSystemManager manager;
    EXPECT_EQ(narrow(manager.defaultUserPicturesDirectory()), home.path()) << "no Pictures folder yet";
    EXPECT_EQ(narrow(manager.defaultUserCachesDirectory()), home.path());

    // The same manager answers differently once the folders exist, so an earlier fallback to the
    // home folder must not be remembered.
    std::filesystem::create_directory(home.file("Documents"));
    std::filesystem::create_directory(home.file(".cache"));
    EXPECT_EQ(narrow(manager.defaultUserDocumentsDirectory()), home.file("Documents"));
    EXPECT_EQ(narrow(manager.defaultUserCachesDirectory()), home.file(".cache"));

    std::filesystem::create_directories(home.file(".config"));
    std::filesystem::create_directory(home.file("Bilder"));
    // The entry is written with $HOME, which the manager has to expand. Its folder is not called
    // Pictures, so only reading this file can give the expected answer.
    std::ofstream(home.file(".config/user-dirs.dirs")) << "# written by xdg-user-dirs-update\n"
                                                       << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(narrow(manager.defaultUserPicturesDirectory()), home.file("Bilder"));
}

TEST(FileSystemManager, ReadOnlyMeansNotWritable)
{
    TestFolder folder;
    touch(folder.file("open.png"));
    touch(folder.file("locked.png"));
    chmod(folder.file("locked.png").c_str(), 0444);
    qoMacFileSystemManager manager;
    EXPECT_FALSE(manager.isFileReadOnly(qoOS::Filename(wide(folder.file("open.png")))));
    // Root may write to a file whatever its permission bits say, so the locked file is only
    // checked for other users.
    if (geteuid() != 0) {
        EXPECT_TRUE(manager.isFileReadOnly(qoOS::Filename(wide(folder.file("locked.png")))));
    }
    // A file that does not exist cannot be written to either, and counts as read-only.
    EXPECT_TRUE(manager.isFileReadOnly(qoOS::Filename(wide(folder.file("missing.png")))));
    EXPECT_FALSE(manager.associateFileWithApplicationIfApplicable(wide(folder.file("open.png"))));
}

} // namespace
