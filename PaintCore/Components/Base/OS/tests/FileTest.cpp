/*
 * Checks local file handling from the outside: the error table, the mode bits, the choice of a
 * transport, and then real operations in a scratch folder. Tests on the FileOps fixture build
 * their input with the TempTree helpers, act through File, LocalFileTransport or the free
 * functions, and mostly look at the disk again with readFile and exists, so that a returned code
 * and its effect are both covered. The factory test registers two further transport factories, and
 * these stay registered for tests that run after it in the same process.
 */
#include <cstring>
#include <set>
#include <gtest/gtest.h>

#include "TempTree.h"
#include "qoFile.h"
#include "qoFileFactory.h"
#include "qoFileStatus.h"
#include "qoLocalFileTransport.h"

using qoOS::File;

namespace {

TEST(FileErrors, TableHoldsTheFixedTexts)
{
    // The position is the error code: "File Exists" stands third and so belongs to code 2,
    // counting from the empty text at 0. A text inserted in the middle would shift the codes of
    // those behind it.
    const char* const expected[] = {"",
                                    "Not Implemented",
                                    "File Exists",
                                    "End Of File",
                                    "An I/O problem has occurred",
                                    "No write permission",
                                    "No read permission",
                                    "No Overwrite permission",
                                    "File is not open",
                                    "File is open",
                                    "Resource is not a directory",
                                    "Resource is not a file",
                                    "The path is too long",
                                    "The directory is not empty",
                                    "ErrSyscall",
                                    "The URL is invalid",
                                    "Permission Denied",
                                    "Authentication Failed",
                                    "File does not exist",
                                    "Cannot become the parent of a root directory"};
    // This has to stop the test on a mismatch, because with a shorter list the loop below would
    // read past the end of expected.
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), static_cast<size_t>(File::kErrorCount));
    for (int code = 0; code < File::kErrorCount; ++code) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(File::ErrMsgs[code], expected[code]);
        const qoUtil::Error error = File::getError(code);
        EXPECT_EQ(error.code(), code);
        EXPECT_STREQ(error.message(), expected[code]);
    }
    // Code 0 equals a default-constructed Error, so the tests can take 0 as success.
    EXPECT_TRUE(File::getError(0) == qoUtil::Error());
}

TEST(FileModes, BitsGiveTheStreamMode)
{
    // The rows show 4 giving "r", 8 giving "w" and 16 giving "a+", while 1 drops the "b" for
    // binary. For example 41 is 32 + 8 + 1 and yields "w". Adding 2 to 4, or 32 to 8, leaves the
    // string as it was.
    const struct
    {
        int bits;
        char const* mode;
    } cases[] = {{6, "rb"}, {5, "r"}, {4, "rb"}, {8, "wb"}, {40, "wb"}, {41, "w"}, {16, "a+b"}, {17, "a+"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(qoOS::LocalFileTransport::modeString(c.bits), c.mode);
    }
}

// Claims the texts that begin with its scheme; the files themselves are local ones
// under its own transport name.
class ClaimingFactory : public qoOS::FileTransportFactory
{
public:
    ClaimingFactory(std::wstring scheme, wchar_t const* name) : m_scheme(std::move(scheme)), m_name(name) {}

    std::unique_ptr<qoOS::FileTransport> create(qoString::IString const& text) override
    {
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test that does not search the rest of the text.
        if (std::wstring(text.asWChar()).rfind(m_scheme, 0) != 0)
            return nullptr;
        // A null result above passes the text on to the next factory; a transport returned here
        // ends the search.
        return std::make_unique<Named>(text, m_name);
    }

private:
    // Behaves as a local transport in everything but its reported name, which is how the test sees
    // which factory answered.
    class Named : public qoOS::LocalFileTransport
    {
    public:
        Named(qoString::IString const& path, wchar_t const* name) : LocalFileTransport(path), m_name(name) {}
        qoString::IString getTransportName() const override { return m_name; }

    private:
        wchar_t const* m_name;
    };

    std::wstring m_scheme;
    // Just the pointer is kept and handed on to each Named, so the text must outlive the factory
    // and its transports; the test passes string literals.
    wchar_t const* m_name;
};

// Registered factories are asked in order, the local one last; the local one turns
// "file:" URLs into paths and takes any other text as it is.
TEST(FileFactory, PicksTheTransportAndItsPath)
{
    // The factory keeps them for the life of the process.
    static ClaimingFactory first(L"qoTestShared:", L"First");
    // This scheme is a prefix of the first one, so "qoTestShared:x" fits both factories and the
    // order of registration decides, while "qoTestOwn:x" fits this one alone.
    static ClaimingFactory second(L"qoTest", L"Second");
    // The initializer of a static runs once per process, so repeating the test does not register
    // the factories again.
    static const bool registered = [] {
        qoOS::FileFactory::getFileFactory()->addTransportFactory(&first);
        qoOS::FileFactory::getFileFactory()->addTransportFactory(&second);
        return true;
    }();
    ASSERT_TRUE(registered);
    const struct
    {
        char const* name;
        char const* text;
        // A "file:" text comes out as an absolute path even without slashes of its own:
        // "file:tmp/x" gives "/tmp/x", and the bare scheme gives "/".
        char const* path;
        char const* transport;
    } cases[] = {{"tripleSlash", "file:///tmp/x", "/tmp/x", "LocalFileTransport"},
                 {"noSlash", "file:tmp/x", "/tmp/x", "LocalFileTransport"},
                 {"plainPath", "/tmp/x", "/tmp/x", "LocalFileTransport"},
                 {"otherScheme", "ftp:x", "ftp:x", "LocalFileTransport"},
                 {"colonInPath", "/tmp/a:b", "/tmp/a:b", "LocalFileTransport"},
                 {"schemeOnly", "file:", "/", "LocalFileTransport"},
                 {"bothClaimItFirstWins", "qoTestShared:x", "qoTestShared:x", "First"},
                 {"onlyTheSecondClaimsIt", "qoTestOwn:x", "qoTestOwn:x", "Second"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = qoOS::FileFactory::getFileFactory()->createTransport(toIString(c.text));
        ASSERT_TRUE(transport);
        EXPECT_EQ(toStd(transport->getFullName()), c.path);
        EXPECT_FALSE(transport->isOpen());
        EXPECT_EQ(toStd(transport->getTransportName()), c.transport);
        // createFile must choose as createTransport did, so the same text has to lead to the same
        // full name.
        auto file = qoOS::FileFactory::getFileFactory()->createFile(toIString(c.text));
        ASSERT_TRUE(file);
        EXPECT_EQ(toStd(file->getFullName()), c.path);
    }
}

class FileOps : public TempTree
{
};

TEST_F(FileOps, OpenAndCloseReportMisuse)
{
    writeFile("f", "abc");
    File file(wide("f"));
    ASSERT_EQ(file.open(6).code(), 0);
    // A refused second open must leave the first one in place, which the read below shows.
    EXPECT_EQ(file.open(6).code(), File::ErrIsOpen);
    char buffer[8];
    unsigned long count = 0;
    EXPECT_EQ(file.read(buffer, sizeof(buffer), &count).code(), File::ErrEndOfFile); // still usable
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(file.close().code(), 0);
    EXPECT_EQ(file.close().code(), File::ErrNotOpen);
    EXPECT_EQ(File(wide("missing")).open(6).code(), File::ErrDoesNotExist);
}

TEST_F(FileOps, ReadingPastTheEndReportsEndOfFileWithTheCount)
{
    writeFile("ten", "0123456789");
    File file(wide("ten"));
    ASSERT_EQ(file.open(6).code(), 0);
    char buffer[4096];
    unsigned long count = 0;
    // A read that gets less than was asked for returns ErrEndOfFile although the bytes are valid:
    // 4096 are requested, 10 arrive. Callers therefore have to use the count before they treat the
    // code as a failure.
    EXPECT_EQ(file.read(buffer, sizeof(buffer), &count).code(), File::ErrEndOfFile);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(std::memcmp(buffer, "0123456789", 10), 0);
}

TEST_F(FileOps, WrittenBytesReadBack)
{
    File out(wide("w"));
    ASSERT_EQ(out.open(40).code(), 0);
    unsigned long written = 0;
    EXPECT_EQ(out.write("hello", 5, &written).code(), 0);
    EXPECT_EQ(written, 5u);
    // Closed before the file is read back by other means, since written bytes may still wait in a
    // buffer until then.
    out.close();
    EXPECT_EQ(readFile("w"), "hello");
    File append(wide("w"));
    // Mode 16 appends, so "hello" must survive the open, whereas mode 40 starts the file afresh.
    // The count pointer is optional and is left null here.
    ASSERT_EQ(append.open(16).code(), 0);
    EXPECT_EQ(append.write("!", 1, nullptr).code(), 0);
    append.close();
    EXPECT_EQ(readFile("w"), "hello!");
    File closed(wide("w"));
    // Writing without an open gives the general ErrIO, not the ErrNotOpen that a needless close
    // gives.
    EXPECT_EQ(closed.write("x", 1, nullptr).code(), File::ErrIO);
}

TEST_F(FileOps, QueryOfAMissingPathIsNoError)
{
    qoOS::FileStatus status;
    // Set beforehand so that the query has to clear it: a missing path is told through the flags
    // and not through the code.
    status.setExists(true);
    EXPECT_EQ(File::query(wide("missing"), status).code(), 0);
    EXPECT_FALSE(status.m_exists || status.m_directory || status.m_file || status.m_readable || status.m_writable);
    EXPECT_FALSE(qoOS::doesFileExist(qoOS::Filename(wide("missing"))));
}

TEST_F(FileOps, QueryDescribesFilesAndDirectories)
{
    writeFile("f", "12345");
    makeDir("d");
    // One status object serves several queries in a row, so nothing learned about the file may
    // show up in the answer for the folder.
    qoOS::FileStatus status;
    ASSERT_EQ(File(wide("f")).query(status, true).code(), 0);
    EXPECT_TRUE(status.m_exists && status.m_file && status.m_readable && status.m_writable);
    EXPECT_FALSE(status.m_directory || status.m_remote);
    EXPECT_EQ(status.m_size, 5);
    EXPECT_GT(status.m_lastModification, 0);
    EXPECT_STREQ(status.m_owner.asChar(), "Unknown");
    ASSERT_EQ(File::query(qoOS::Filename(wide("d")), status).code(), 0);
    EXPECT_TRUE(status.m_exists && status.m_directory);
    EXPECT_FALSE(status.m_file);
    EXPECT_TRUE(status.m_owner.isEmpty()); // reset, owner not asked for
    // A path through a plain file is a failure of the system call.
    const qoUtil::Error through = File::query(wide("f/x"), status);
    // The code is the general ErrIO, but the message is the system's text for this failure and not
    // the table's "An I/O problem has occurred".
    EXPECT_EQ(through.code(), File::ErrIO);
    EXPECT_STREQ(through.message(), "Not a directory");
}

TEST_F(FileOps, ExistenceTests)
{
    writeFile("f", "x");
    makeDir("d");
    EXPECT_TRUE(qoOS::doesFileExist(qoOS::Filename(wide("f"))));
    // A folder counts as existing here; qoOS_DoesDirectoryExist below is the call that tells
    // folders from files.
    EXPECT_TRUE(qoOS_DoesFileExistW(wide("d").asWChar()));
    EXPECT_FALSE(qoOS_DoesFileExistW(wide("none").asWChar()));
    EXPECT_TRUE(qoOS_DoesDirectoryExist(path("d").c_str()));
    // A plain file is not a directory for callers that go on to create files in it.
    EXPECT_FALSE(qoOS_DoesDirectoryExist(path("f").c_str()));
    EXPECT_FALSE(qoOS_DoesDirectoryExist(path("none").c_str()));
}

TEST_F(FileOps, FileDeleteReportsTheSystemText)
{
    writeFile("f", "x");
    EXPECT_EQ(qoOS::fileDelete(qoOS::Filename(wide("f"))).code(), 0);
    EXPECT_FALSE(exists("f"));
    const qoUtil::Error missing = qoOS::fileDelete(wide("f").asWChar());
    // This 1 does not follow File's table, where it stands for "Not Implemented"; the cause is
    // found in the message.
    EXPECT_EQ(missing.code(), 1);
    EXPECT_STREQ(missing.message(), "No such file or directory");
}

TEST_F(FileOps, MakeDirectoryAll)
{
    makeDir("a");
    // Only "a" exists so far, so both "b" and "c" have to be made on the way.
    EXPECT_EQ(File(wide("a/b/c")).makeDirectoryAll().code(), 0);
    EXPECT_TRUE(exists("a/b/c"));
    EXPECT_EQ(File(wide("a/b/c")).makeDirectoryAll().code(), 0); // already there
    // The single step treats a folder that is already there as an error, unlike makeDirectoryAll
    // just above.
    EXPECT_EQ(File(wide("a/b")).makeDirectory().code(), File::ErrFileExists);
    writeFile("a/file", "x");
    EXPECT_EQ(File(wide("a/file/c")).makeDirectoryAll().code(), File::ErrFileExists);
}

TEST_F(FileOps, ReadDirListsEveryEntry)
{
    makeDir("d");
    writeFile("d/one", "1");
    makeDir("d/sub");
    qo::vector<qoString::IString> names;
    // readDir has to empty the vector first, or this entry would turn up in the set below.
    names.append(L"stale");
    ASSERT_EQ(File(wide("d")).readDir(names, false).code(), 0);
    // Collected in a set because the system lists entries in no fixed order.
    std::set<std::string> found;
    for (auto const& name : names)
        found.insert(toStd(name));
    EXPECT_EQ(found, (std::set<std::string>{".", "..", "one", "sub"}));
    // The flag asks for full paths. The trailing slash must not lead to a doubled separator, as
    // the lookup below wants the exact path.
    ASSERT_EQ(File(wide("d/")).readDir(names, true).code(), 0);
    found.clear();
    for (auto const& name : names)
        found.insert(toStd(name));
    EXPECT_EQ(found.count(path("d/one")), 1u);
    EXPECT_EQ(File(wide("d/one")).readDir(names, false).code(), File::ErrNotDirectory);
}

TEST_F(FileOps, DeleteSelfRemovesATreeUnlessAskedForOneEntry)
{
    makeDir("d");
    makeDir("d/sub");
    writeFile("d/sub/f", "x");
    writeFile("d/g", "y");
    // With 64 only the entry itself may go, so a folder with contents is refused and nothing below
    // it is touched. With 0 the same call takes the whole tree.
    EXPECT_EQ(File(wide("d")).deleteSelf(64).code(), File::ErrDirectoryNotEmpty);
    EXPECT_TRUE(exists("d/sub/f"));
    EXPECT_EQ(File(wide("d")).deleteSelf(0).code(), 0);
    EXPECT_FALSE(exists("d"));
    writeFile("f", "x");
    File open(wide("f"));
    ASSERT_EQ(open.open(6).code(), 0);
    EXPECT_EQ(open.deleteSelf(0).code(), File::ErrIsOpen);
    open.close();
    EXPECT_EQ(open.deleteSelf(128).code(), 0);
    EXPECT_FALSE(exists("f"));
}

TEST_F(FileOps, AnOpenFileRefusesWholeFileOperations)
{
    const struct
    {
        char const* name;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own call.
        int (*act)(File& open, File& other);
    } cases[] = {{"copyFromIt", [](File& open, File& other) { return open.copyTo(other).code(); }},
                 {"copyOntoIt", [](File& open, File& other) { return other.copyTo(open).code(); }},
                 {"deleteIt", [](File& open, File&) { return open.deleteSelf(0).code(); }},
                 {"makeItADirectory", [](File& open, File&) { return open.makeDirectory().code(); }},
                 {"makeItWithParents", [](File& open, File&) { return open.makeDirectoryAll().code(); }}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for each row, so damage done by one operation cannot hide or
        // cause a failure in the next.
        writeFile("f", "abc");
        writeFile("g", "ghi");
        File open(wide("f"));
        ASSERT_EQ(open.open(6).code(), 0);
        File other(wide("g"));
        EXPECT_EQ(c.act(open, other), File::ErrIsOpen);
        open.close();
        EXPECT_EQ(readFile("f"), "abc");
        EXPECT_EQ(readFile("g"), "ghi");
    }
}

TEST_F(FileOps, MoveRenamesOrSaysWhyNot)
{
    const struct
    {
        char const* name;
        bool sourceExists;
        bool targetIsFolder;
        bool targetIsFile;
        int code;
    } cases[] = {{"toANewName", true, false, false, 0},
                 {"overAFile", true, false, true, 0},
                 {"missingSource", false, false, true, File::ErrDoesNotExist},
                 // rename() cannot put a file in a folder's place; the copy fails.
                 {"aFileOntoAFolder", true, true, false, File::ErrIO}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        makeDir("case");
        if (c.sourceExists)
            writeFile("case/src", "data");
        if (c.targetIsFolder)
            makeDir("case/dst");
        if (c.targetIsFile)
            writeFile("case/dst", "old");
        qoOS::LocalFileTransport source(wide("case/src"));
        qoOS::LocalFileTransport target(wide("case/dst"));
        EXPECT_EQ(source.moveTo(target).code(), c.code);
        if (c.code == 0) {
            EXPECT_FALSE(exists("case/src"));
            EXPECT_EQ(readFile("case/dst"), "data");
        } else {
            // After a failure both names must be as they were before, which for "missingSource"
            // means that the source is still absent.
            EXPECT_EQ(exists("case/src"), c.sourceExists);
            EXPECT_EQ(exists("case/dst"), c.targetIsFolder || c.targetIsFile);
            if (c.targetIsFile) {
                EXPECT_EQ(readFile("case/dst"), "old");
            }
        }
        // Removes the folder with whatever the row left in it, so that the next row starts from an
        // empty one.
        EXPECT_EQ(File(wide("case")).deleteSelf(0).code(), 0);
    }
}

TEST_F(FileOps, UniqueFilesAndFoldersAreCreatedInTheirFolder)
{
    qoOS::LocalFileTransport file(wide("report.txt"));
    // The given name serves as a pattern: the stem "report" and the ending ".txt" are kept, and
    // the part between them makes the name unique.
    ASSERT_EQ(file.openUnique(40).code(), 0);
    ASSERT_EQ(file.write("x", 1, nullptr).code(), 0);
    file.close();
    // openUnique changes the transport's own name, so the path that was really created must be
    // asked for afterwards.
    const std::string made = toStd(file.getFullName());
    EXPECT_EQ(made.rfind(m_root + "/report", 0), 0u) << made;
    EXPECT_EQ(made.substr(made.size() - 4), ".txt");
    // readFile takes names below m_root, so the root and one separator are cut off.
    EXPECT_EQ(readFile(made.substr(m_root.size() + 1)), "x");

    qoOS::LocalFileTransport again(wide("report.txt"));
    ASSERT_EQ(again.openUnique(40).code(), 0);
    EXPECT_NE(toStd(again.getFullName()), made);

    qoOS::LocalFileTransport folder(wide("anything"));
    ASSERT_EQ(folder.makeUniqueDirectory().code(), 0);
    const std::string dir = toStd(folder.getFullName());
    // The 11 characters are one separator and a name of ten. The search below starts behind the
    // separator and accepts the letters a to y, without z.
    EXPECT_EQ(dir.size(), m_root.size() + 11);
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(dir.find_first_not_of("abcdefghijklmnopqrstuvwxy", m_root.size() + 1), std::string::npos);
}

} // namespace
