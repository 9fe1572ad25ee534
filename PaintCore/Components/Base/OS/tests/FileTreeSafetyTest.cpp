/*
 * Drives copy, move and delete against links, other spellings of the same path, locked folders, a
 * second file system and an in-memory transport, and checks that a refused operation loses no
 * data. The TreeSafety fixture puts a folder "outside" beside each test's own tree; tests that
 * link to it finish with expectOutsideUntouched, which fails if a link was followed. Copies go
 * through File and moves through transports from the factory, both in the fixture's helpers and in
 * copyOrMove, which repeats the two routes for a run with reduced rights.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempTree.h"
#include "qoFile.h"
#include "qoFileFactory.h"
#include "qoFileStatus.h"
#include "qoRemoveTree.h"

using qoOS::File;

namespace {

// Copy, move and delete must never reach outside the tree they were given, nor
// lose a source.  "outside" plays the part of data elsewhere on the disk.
class TreeSafety : public TempTree
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as makeDir and writeFile work inside its folder.
        TempTree::SetUp();
        makeDir("outside");
        writeFile("outside/keep", "precious");
    }

    int copy(std::string const& from, std::string const& to)
    {
        File source(wide(from));
        File target(wide(to));
        return source.copyTo(target).code();
    }

    // Here "from" is a name below the root, while "to" is used as given, so that a test can pass
    // odd spellings or a path on another file system.
    int move(std::string const& from, std::string const& to)
    {
        auto source = qoOS::FileFactory::getFileFactory()->createTransport(wide(from));
        auto target = qoOS::FileFactory::getFileFactory()->createTransport(toIString(to));
        return source->moveTo(*target).code();
    }

    void expectOutsideUntouched()
    {
        EXPECT_EQ(readFile("outside/keep"), "precious");
        // The count catches stray files written into the folder, which the contents of "keep"
        // would not show.
        EXPECT_EQ(entryCount("outside"), 1);
    }
};

TEST_F(TreeSafety, CopyOntoTheSameFileUnderAnotherSpellingIsRefused)
{
    makeDir("d");
    writeFile("d/f", "contents");
    makeLink(path("d/f"), "link");
    // A hard link resolves to a path of its own, so comparing resolved paths cannot reveal it; the
    // two names have to be recognised as one file.
    ASSERT_EQ(link(path("d/f").c_str(), path("hard").c_str()), 0);
    const struct
    {
        char const* name;
        std::string spelling;
    } cases[] = {{"sameText", path("d/f")},     {"doubledSeparator", m_root + "/d//f"},
                 {"dotComponent", path("d/./f")}, {"parentComponent", path("d/../d/f")},
                 {"symbolicLink", path("link")},  {"hardLink", path("hard")}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        File source(wide("d/f"));
        File target(toIString(c.spelling));
        // The refusal must come before the target is opened for writing, since that would empty
        // the source as well.
        EXPECT_EQ(source.copyTo(target).code(), File::ErrNoOverwrite);
        EXPECT_EQ(readFile("d/f"), "contents");
    }
    EXPECT_EQ(entryCount("d"), 1); // nothing left beside it
}

TEST_F(TreeSafety, CopyFromAMissingSourceLeavesTheDestination)
{
    writeFile("dest", "old");
    // Opening the destination before the source is known to exist would already have cost the old
    // contents.
    EXPECT_EQ(copy("missing", "dest"), File::ErrDoesNotExist);
    EXPECT_EQ(readFile("dest"), "old");
    EXPECT_EQ(copy("missing", "new"), File::ErrDoesNotExist);
    EXPECT_FALSE(exists("new"));
    EXPECT_EQ(copy("missing", "missing"), File::ErrNoOverwrite); // the same name, first
    EXPECT_FALSE(exists("missing"));
}

TEST_F(TreeSafety, CopyOfATreeOntoAFileIsRefused)
{
    makeDir("tree");
    writeFile("tree/f", "f");
    writeFile("plain", "plain");
    EXPECT_EQ(copy("tree", "plain"), File::ErrNotDirectory);
    EXPECT_EQ(readFile("plain"), "plain");
}

TEST_F(TreeSafety, CopyReplacesTheDestinationWhole)
{
    writeFile("src", std::string(10000, 's'));
    writeFile("dest", "old");
    // With the common umask of 022 a new file gets 0644, and a file from mkstemp gets 0600, so
    // 0640 can be told from both and shows that the mode was carried over.
    chmod(path("dest").c_str(), 0640);
    EXPECT_EQ(copy("src", "dest"), 0);
    EXPECT_EQ(readFile("dest"), std::string(10000, 's'));
    struct stat st;
    ASSERT_EQ(stat(path("dest").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the destination keeps its permissions
    EXPECT_EQ(entryCount(""), 3);        // outside, src, dest: no temporary left
    EXPECT_EQ(copy("src", "outside"), File::ErrIO); // a directory is not replaced by a file
    expectOutsideUntouched();
}

TEST_F(TreeSafety, CopyOfATreeRecreatesLinksWithoutFollowingThem)
{
    makeDir("tree");
    makeDir("tree/sub");
    writeFile("tree/sub/f", "f");
    makeLink(path("outside"), "tree/sub/toOutside");
    makeLink("f", "tree/sub/relative");
    makeLink(path("tree"), "tree/loop"); // would make a walk endless
    EXPECT_EQ(copy("tree", "copy"), 0);
    EXPECT_EQ(readFile("copy/sub/f"), "f");
    EXPECT_TRUE(isLink("copy/sub/toOutside"));
    EXPECT_TRUE(isLink("copy/sub/relative"));
    EXPECT_TRUE(isLink("copy/loop"));
    // The link's text "f" is resolved from the folder the link is in, so the copied link must lead
    // to copy/sub/f.
    EXPECT_EQ(readFile("copy/sub/relative"), "f");
    expectOutsideUntouched();
}

TEST_F(TreeSafety, CopyOfATreeMergesIntoAnExistingOne)
{
    makeDir("a");
    writeFile("a/same", "new");
    writeFile("a/added", "added");
    makeDir("b");
    writeFile("b/same", "old");
    writeFile("b/other", "other");
    // Copying onto an existing folder does not clear it first: "same" is replaced, "added" comes
    // in and "other" stays.
    EXPECT_EQ(copy("a", "b"), 0);
    EXPECT_EQ(readFile("b/same"), "new");
    EXPECT_EQ(readFile("b/added"), "added");
    EXPECT_EQ(readFile("b/other"), "other");
}

TEST_F(TreeSafety, CopyOfATreeIntoItselfEnds)
{
    makeDir("d");
    writeFile("d/f", "f");
    // The new folder becomes an entry of the very tree being copied. If the copy took it for part
    // of the source, it would go on to make d/inner/inner and so on without end.
    EXPECT_EQ(copy("d", "d/inner"), 0);
    EXPECT_EQ(readFile("d/inner/f"), "f");
    EXPECT_FALSE(exists("d/inner/inner"));
    EXPECT_EQ(copy("d", "d/"), File::ErrNoOverwrite); // the same directory
}

TEST_F(TreeSafety, RecursiveDeleteRemovesLinksNotTheirTargets)
{
    makeDir("tree");
    makeDir("tree/sub");
    writeFile("tree/sub/f", "f");
    makeLink(path("outside"), "tree/sub/toOutside");
    makeLink(path("outside/keep"), "tree/toFile");
    makeLink(path("tree"), "tree/loop");
    // Following "loop" would lead back into the tree, and following "toOutside" would take "keep"
    // along.
    EXPECT_EQ(File(wide("tree")).deleteSelf(0).code(), 0);
    EXPECT_FALSE(exists("tree"));
    expectOutsideUntouched();
}

// Names that are no text were lost on the way through wide strings, and a
// folder holding one stayed; the walk names entries by their bytes.  A folder
// made unreadable goes too, and a link to a folder given as the path is
// removed itself.
TEST_F(TreeSafety, RemoveTreeNamesEntriesByTheirBytes)
{
    makeDir("tree");
    makeDir("tree/\xff\xfe folder");
    // The bytes 0xff and 0xfe do not occur in UTF-8, and 0x80 cannot begin a character, so these
    // names have no faithful form as text.
    writeFile("tree/\xff\xfe folder/\x80.bin", "bytes");
    writeFile("tree/plain", "p");
    makeDir("tree/closed");
    writeFile("tree/closed/inside", "i");
    // Mode 0 stops an ordinary user from listing or entering the folder, so the removal has to
    // restore permissions before it can empty it. Root is not held back by the mode.
    chmod(path("tree/closed").c_str(), 0);
    makeLink(path("outside"), "tree/toOutside");
    EXPECT_TRUE(qoOS::removeTree(path("tree") + "/"));
    EXPECT_FALSE(exists("tree"));
    expectOutsideUntouched();

    makeLink(path("outside"), "link");
    EXPECT_TRUE(qoOS::removeTree(path("link")));
    EXPECT_FALSE(exists("link"));
    expectOutsideUntouched();
    EXPECT_TRUE(qoOS::removeTree(path("missing"))) << "nothing there is nothing left";
}

TEST_F(TreeSafety, DeletingALinkByNameRemovesOnlyTheLink)
{
    makeLink(path("outside"), "dirLink");
    makeLink(path("outside") + "/", "slashLink");
    EXPECT_EQ(File(wide("dirLink")).deleteSelf(0).code(), 0);
    // A trailing slash makes the system resolve a link to the folder behind it. It has to be
    // dropped before the delete, or "outside" would be addressed instead of the link.
    EXPECT_EQ(File(wide("slashLink/")).deleteSelf(0).code(), 0);
    EXPECT_FALSE(exists("dirLink"));
    EXPECT_FALSE(exists("slashLink"));
    expectOutsideUntouched();
}

TEST_F(TreeSafety, MoveKeepsTheSourceWhenTheTargetIsTheSameFile)
{
    writeFile("f", "data");
    makeLink(path("f"), "link");
    ASSERT_EQ(link(path("f").c_str(), path("hard").c_str()), 0);
    const std::string spellings[] = {path("f"), m_root + "//f", path("./f"), path("link"), path("hard")};
    for (auto const& spelling : spellings) {
        SCOPED_TRACE(spelling);
        // For two hard links to one file rename() does nothing and reports success, and copying
        // followed by deleting would endanger the only data. The check for the same file therefore
        // has to come before either.
        EXPECT_EQ(move("f", spelling), File::ErrNoOverwrite);
        EXPECT_EQ(readFile("f"), "data");
        // Renaming "f" over the symbolic link would have put the file in the link's place.
        EXPECT_TRUE(isLink("link"));
    }
}

TEST_F(TreeSafety, MoveOfATreeAcrossFileSystemsKeepsSourceAndLinks)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char shm[] = "/dev/shm/qoOSTest.XXXXXX";
    if (!mkdtemp(shm))
        GTEST_SKIP() << "no second file system at /dev/shm";
    struct stat here, there;
    stat(m_root.c_str(), &here);
    stat(shm, &there);
    const std::string target = std::string(shm) + "/moved";
    makeDir("tree");
    writeFile("tree/f", "f");
    makeLink(path("outside"), "tree/toOutside");
    const int result = move("tree", target);
    struct stat linkStat;
    // lstat looks at the link itself, where stat would describe the folder it points to. The mode
    // is read only if the call succeeded.
    const bool linkKept = lstat((target + "/toOutside").c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode);
    // This folder lies outside m_root, so it is removed here, after the link was examined and
    // ahead of the early return below.
    File(toIString(shm)).deleteSelf(0);
    EXPECT_TRUE(linkKept);
    expectOutsideUntouched();
    // Equal device numbers mean that both folders are on one file system, where a plain rename can
    // do the move.
    if (here.st_dev == there.st_dev) {
        EXPECT_EQ(result, 0); // renamed
        return;
    }
    // Copied, then the source folder, which still holds its entries, is not removed.
    EXPECT_EQ(result, File::ErrDirectoryNotEmpty);
    EXPECT_EQ(readFile("tree/f"), "f");
    EXPECT_TRUE(isLink("tree/toOutside"));
}

// A transport of another kind, holding its file in memory: copies to it take the
// generic path.
class MemoryTransport : public qoOS::FileTransport
{
public:
    // Starts with a text that open() clears, so a destination opened too early gives itself away.
    std::string m_contents = "old";
    bool m_open = false;
    // Counts opens and is not reduced by close(), so an open that was followed by a close still
    // shows.
    int m_opens = 0;

    qoUtil::Error read(void*, unsigned long, unsigned long*) override { return File::getError(File::ErrIO); }
    qoUtil::Error write(void const* buffer, unsigned long size, unsigned long* count) override
    {
        // Appends, so the result is right however many pieces the copy arrives in.
        m_contents.append(static_cast<char const*>(buffer), size);
        if (count)
            *count = size;
        return qoUtil::Error();
    }
    qoUtil::Error open(int) override
    {
        ++m_opens;
        m_open = true;
        m_contents.clear();
        return qoUtil::Error();
    }
    qoUtil::Error openUnique(int) override { return File::getError(File::ErrNotImplemented); }
    qoUtil::Error close() override
    {
        m_open = false;
        return qoUtil::Error();
    }
    qoUtil::Error makeDirectory() override { return File::getError(File::ErrNotImplemented); }
    qoUtil::Error makeUniqueDirectory() override { return File::getError(File::ErrNotImplemented); }
    qoUtil::Error makeDirectoryAll() override { return File::getError(File::ErrNotImplemented); }
    qoUtil::Error readDir(qo::vector<qoString::IString>&, bool) override { return qoUtil::Error(); }
    qoUtil::Error deleteSelf() override { return File::getError(File::ErrNotImplemented); }
    bool isDirectory() const override { return false; }
    bool isOpen() const override { return m_open; }
    qoString::IString getFullName() const override { return L"memory"; }
    qoString::IString getDirectoryName() const override { return qoString::IString(); }
    qoString::IString getBaseName() const override { return L"memory"; }
    wchar_t separator() const override { return L'/'; }
    qoString::IString getTransportName() const override { return L"MemoryTransport"; }
    qoUtil::Error query(qoOS::FileStatus&) const override { return qoUtil::Error(); }
    qoUtil::Error queryOwner(qoOS::FileStatus&) const override { return qoUtil::Error(); }
};

TEST_F(TreeSafety, CopyToAnotherKindOfTransportOpensTheSourceFirst)
{
    auto memory = std::make_unique<MemoryTransport>();
    // The File below takes over the transport, so this pointer stays valid only while
    // "destination" lives.
    MemoryTransport* target = memory.get();
    File destination(std::move(memory));
    File missing(wide("missing"));
    EXPECT_EQ(missing.copyTo(destination).code(), File::ErrDoesNotExist);
    EXPECT_EQ(target->m_opens, 0);
    EXPECT_EQ(target->m_contents, "old");

    writeFile("src", std::string(5000, 'x'));
    File source(wide("src"));
    EXPECT_EQ(source.copyTo(destination).code(), 0);
    EXPECT_EQ(target->m_contents, std::string(5000, 'x'));
    EXPECT_FALSE(target->m_open);
}

// Copies and moves into a folder nobody may write to, and a copy over a read-only
// file.  Runs without capabilities, so that root is bound by permissions too.
struct ReadOnlyCase
{
    TreeSafety* tree;
    std::string source;
    std::string target;
    bool moving;
};

// Has the form runUnprivileged calls. File's codes start at 0, which leaves negative results free
// to mean that the rights could not be reduced.
int copyOrMove(void* context)
{
    auto* c = static_cast<ReadOnlyCase*>(context);
    File source(toIString(c->source));
    File target(toIString(c->target));
    if (!c->moving)
        return source.copyTo(target).code();
    auto from = qoOS::FileFactory::getFileFactory()->createTransport(toIString(c->source));
    auto to = qoOS::FileFactory::getFileFactory()->createTransport(toIString(c->target));
    return from->moveTo(*to).code();
}

TEST_F(TreeSafety, AReadOnlyDestinationFolderLosesNothing)
{
    writeFile("src", "new");
    makeDir("locked");
    writeFile("locked/dest", "old");
    makeDir("tree");
    writeFile("tree/f", "f");
    writeFile("readonly", "old");
    chmod(path("readonly").c_str(), 0444);
    // 0555 still allows the folder to be listed and entered, but no entry in it can be created,
    // renamed or removed.
    chmod(path("locked").c_str(), 0555);
    chmod(path("src").c_str(), 0666);
    // The source side is opened to everyone, so that a failure comes from the locked destination
    // and not from a source the reduced user cannot move.
    chmod(m_root.c_str(), 0777);
    chmod(path("tree").c_str(), 0777);
    const struct
    {
        char const* name;
        // The last row differs from the others: its folder is writable, so replacing the file by a
        // rename would work there, and the copy has to fail because of the file's own mode.
        ReadOnlyCase c;
    } cases[] = {{"copyOverFile", {this, path("src"), path("locked/dest"), false}},
                 {"moveOverFile", {this, path("src"), path("locked/dest"), true}},
                 {"moveTree", {this, path("tree"), path("locked/tree"), true}},
                 {"copyOverReadOnlyFile", {this, path("src"), path("readonly"), false}}};
    for (auto const& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The callback takes a pointer to non-const data, while the table is const, so each row is
        // copied.
        ReadOnlyCase c = entry.c;
        const int result = runUnprivileged(copyOrMove, &c);
        if (result < 0)
            GTEST_SKIP() << "cannot drop privileges here, and root ignores folder permissions";
        // Only failure is demanded, not a particular code; what counts is that the contents below
        // are unchanged.
        EXPECT_NE(result, 0);
        EXPECT_EQ(readFile("src"), "new");
        EXPECT_EQ(readFile("locked/dest"), "old");
        EXPECT_EQ(readFile("tree/f"), "f");
        EXPECT_EQ(readFile("readonly"), "old");
        // One entry means that "dest" is alone, with neither a partial "tree" nor a temporary
        // beside it.
        EXPECT_EQ(entryCount("locked"), 1);
    }
    EXPECT_EQ(entryCount(""), 5); // outside, src, locked, tree, readonly: no temporary left
}

} // namespace
