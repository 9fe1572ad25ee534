/*
 * Packs and unpacks real archives in a temporary folder tree and checks both the returned result
 * and what is left on disk. Ordinary archives are made through qoZIPFile itself, while
 * craftArchive builds those with unusual names, modes or sizes. qoMacZIPFile is constructed
 * directly where a test must choose the zip and unzip programs. Refusals are judged by side
 * effects as well: files already present stay as they were, and nothing appears in or beside the
 * destination.
 */
#include "qoMacZIPFile.h"
#include "qoZIPDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CraftedArchive.h"
#include "TempTree.h"

namespace {

using craftedZip::CraftedEntry;
using craftedZip::craftArchive;

// Names in these tests are relative to the temporary tree; wide() prepares them for the archive
// classes, and path() gives the form used for programs and link targets.
class ZIPFile : public TempTree {
protected:
    std::unique_ptr<qoZIPFile> archive(const std::string& relative)
    {
        return qoZIPFile::createInstance(wide(relative));
    }

    // A program that leaves a mark when it runs and then fails.
    std::string markingProgram()
    {
        writeFile("marking", "#!/bin/sh\ntouch '" + path("ran") + "'\nexit 1\n");
        // Without the execute permission the script could not be started, and a missing mark would
        // no longer show that no launch was attempted.
        chmod(path("marking").c_str(), 0755);
        return path("marking");
    }
};

TEST_F(ZIPFile, FilesGoInWithoutTheirFoldersAndComeOutAgain)
{
    makeDir("in");
    makeDir("in/sub");
    writeFile("in/a.txt", "alpha");
    // The explicit length of 7 keeps the leading zero byte and all that follows; built from the
    // literal alone, the string would be empty.
    writeFile("in/sub/b.bin", std::string("\0\1\2beta", 7));
    std::unique_ptr<qoZIPFile> zip = archive("pack.zip");
    EXPECT_TRUE(zip->create());
    EXPECT_TRUE(zip->addFile(wide("in/a.txt")));
    EXPECT_TRUE(zip->addFile(wide("in/sub/b.bin")));
    EXPECT_TRUE(zip->close());

    qoZIPDirectory directory;
    ASSERT_TRUE(directory.read(wide("pack.zip"), 100));
    ASSERT_EQ(directory.entries().size(), 2u);
    // Entries keep the order in which they were added, under their bare file names.
    EXPECT_EQ(directory.entries()[0].name, "a.txt");
    EXPECT_EQ(directory.entries()[1].name, "b.bin");

    EXPECT_TRUE(archive("pack.zip")->extractFilesTo(wide("out")));
    EXPECT_EQ(readFile("out/a.txt"), "alpha");
    EXPECT_EQ(readFile("out/b.bin"), std::string("\0\1\2beta", 7));
    EXPECT_EQ(entryCount("out"), 2) << "nothing of the unpacking is left behind";
}

TEST_F(ZIPFile, OneEntryComesOutByItsExactName)
{
    // Each name would mean something else to a command line tool: a*b as a pattern also matches
    // axb, -o looks like an option, and c[1] as a pattern matches c1 and not itself.
    writeFile("pack.zip", craftArchive({{"a*b", "star"}, {"axb", "x"}, {"-o", "dash"}, {"sub/c[1]", "bracket"}}));
    const struct {
        const char* entry;
        const char* file;
        const char* contents;
    } cases[] = {
        {"a*b", "out1/a*b", "star"},
        {"-o", "out2/-o", "dash"},
        {"sub/c[1]", "out3/sub/c[1]", "bracket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The first four characters are the destination, such as "out1". Each case gets its own
        // folder, so the count below sees only what that case wrote.
        const std::string folder = std::string(c.file).substr(0, 4);
        EXPECT_TRUE(archive("pack.zip")->extractFileTo(toIString(c.entry), wide(folder)));
        EXPECT_EQ(readFile(c.file), c.contents);
        EXPECT_EQ(entryCount(folder), 1) << "a name is no pattern";
    }
    EXPECT_FALSE(archive("pack.zip")->extractFileTo(toIString("missing"), wide("out4")));
}

TEST_F(ZIPFile, ExtractingReplacesFilesOfTheSameName)
{
    writeFile("pack.zip", craftArchive({{"note.txt", "new"}}));
    makeDir("out");
    writeFile("out/note.txt", "old");
    writeFile("out/other.txt", "kept");
    EXPECT_TRUE(archive("pack.zip")->extractFilesTo(wide("out")));
    EXPECT_EQ(readFile("out/note.txt"), "new");
    EXPECT_EQ(readFile("out/other.txt"), "kept");
}

TEST_F(ZIPFile, AMissingFileStartsNoProgram)
{
    // Both programs would leave the mark, so its absence shows that the missing file was noticed
    // before anything was launched.
    qoMacZIPFile zip(wide("pack.zip"), markingProgram(), markingProgram());
    EXPECT_FALSE(zip.addFile(wide("absent.txt")));
    EXPECT_FALSE(exists("ran"));
    EXPECT_FALSE(exists("pack.zip"));
}

TEST_F(ZIPFile, ASecondFileOfTheSameNameIsRefused)
{
    makeDir("one");
    makeDir("two");
    writeFile("one/same.txt", "first");
    writeFile("two/same.txt", "second");
    std::unique_ptr<qoZIPFile> zip = archive("pack.zip");
    EXPECT_TRUE(zip->addFile(wide("one/same.txt")));
    // Folders are not stored, so both files would become same.txt. The second is refused instead
    // of replacing the first, as the contents read back below confirm.
    EXPECT_FALSE(zip->addFile(wide("two/same.txt")));
    EXPECT_TRUE(archive("pack.zip")->extractFilesTo(wide("out")));
    EXPECT_EQ(readFile("out/same.txt"), "first");
}

TEST_F(ZIPFile, FailuresOfTheProgramsAreReported)
{
    writeFile("plain.txt", "text");
    writeFile("good.zip", craftArchive({{"a.txt", "a"}}));
    writeFile("notzip.zip", "this is not an archive at all, only some text");

    EXPECT_FALSE(archive("absent.zip")->extractFilesTo(wide("out1"))) << "missing archive";
    EXPECT_FALSE(archive("notzip.zip")->extractFilesTo(wide("out2"))) << "not an archive";
    // The folder "no" does not exist, so these programs cannot be started at all, unlike the
    // marking program below, which starts and then fails.
    EXPECT_FALSE(qoMacZIPFile(wide("new.zip"), path("no/zip"), path("no/unzip")).addFile(wide("plain.txt")))
        << "missing zip program";
    EXPECT_FALSE(qoMacZIPFile(wide("good.zip"), path("no/zip"), path("no/unzip")).extractFilesTo(wide("out3")))
        << "missing unzip program";
    EXPECT_FALSE(qoMacZIPFile(wide("good.zip"), markingProgram(), markingProgram()).extractFilesTo(wide("out4")))
        << "unzip failing";
    // The mark proves that the last case really got as far as running unzip and was not turned
    // down earlier.
    EXPECT_TRUE(exists("ran"));
    EXPECT_EQ(entryCount("out4"), 0) << "the staging folder is removed";
}

TEST_F(ZIPFile, ArchivesThatCouldWriteElsewhereAreRefusedWhole)
{
    // Limits this small let tiny archives exceed them: two entries of 60 bytes make 120 against
    // 100, though each would fit alone, and four entries exceed three. The understated entry
    // declares 10 bytes but holds 400, so its declared size alone would pass.
    qoZIPFile::Limits small;
    small.maxTotalBytes = 100;
    small.maxEntries = 3;
    const struct {
        const char* name;
        std::vector<CraftedEntry> entries;
    } cases[] = {
        {"parent folder", {{"ok.txt", "ok"}, {"../x", "escaped"}}},
        {"parent folder deeper", {{"a/../../x", "escaped"}}},
        {"parent folder with backslash", {{"..\\x", "escaped"}}},
        {"absolute name", {{"/x", "escaped"}}},
        {"symbolic link", {{"link", "../outside", 0120777}, {"link/x", "escaped"}}},
        {"named pipe", {{"pipe", "", 0010644}}},
        {"encrypted entry", {{"secret.txt", "xxxxxxxxxxxx", 0100644, true}}},
        {"control character", {{"bad\nname", "x"}}},
        {"empty name", {{"", "x"}}},
        {"too large", {{"big.bin", std::string(60, 'b')}, {"big2.bin", std::string(60, 'b')}}},
        {"declared far too large", {{"bomb.bin", "tiny", 0100644, false, 0x7fffffff}}},
        {"too many entries", {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}}},
        {"size understated", {{"under.bin", std::string(400, 'u'), 0100644, false, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeDir("dest");
        // The destination lies one level down so that an entry such as ../x written from it would
        // land in dest, where the count below would notice it.
        makeDir("dest/inner");
        writeFile("dest/inner/keep.txt", "keep");
        writeFile("bad.zip", craftArchive(c.entries));

        std::unique_ptr<qoZIPFile> zip = archive("bad.zip");
        zip->setLimits(small);
        EXPECT_FALSE(zip->extractFilesTo(wide("dest/inner")));
        // Only the first case contains ok.txt, a harmless entry beside ../x. Asking for it alone
        // must still fail, because the whole archive is refused; in the other cases the name is
        // simply absent.
        EXPECT_FALSE(zip->extractFileTo(toIString("ok.txt"), wide("dest/inner")));
        EXPECT_EQ(entryCount("dest/inner"), 1);
        EXPECT_EQ(readFile("dest/inner/keep.txt"), "keep");
        EXPECT_EQ(entryCount("dest"), 1) << "nothing written beside the destination";
        EXPECT_FALSE(exists("x"));
        // The framework does this once per test, not per row, so it is repeated by hand to give
        // each case an empty tree.
        TearDown();
        SetUp();
    }
}

// unzip converts the names of entries of MS-DOS hosts from their code page,
// whatever the UTF-8 flag says: such a name would be written as another than
// the one checked, so the archive is refused whole.
TEST_F(ZIPFile, OnlyTheCheckedNamesAreWritten)
{
    // Some names are split into two literals because a hex escape takes in every hex digit after
    // it: without the break, the b of b.txt would become part of \xbc. A slash ends the escape by
    // itself, so names with a folder need no break.
    const struct {
        const char* name;
        CraftedEntry entry;
        bool extracts;
    } cases[] = {
        {"MS-DOS name with bytes of 0x80 and above", {"d\xc3\xbc/b.txt", "x", 0100644, false, -1, 0, false}, false},
        {"MS-DOS name with the UTF-8 flag", {"\xc3\xbc" "b.txt", "x", 0100644, false, -1, 0, true}, false},
        {"MS-DOS plain name", {"abc.txt", "x", 0100644, false, -1, 0, false}, true},
        {"Unix name with bytes of 0x80 and above", {"\xc3\xbc" "b.txt", "x", 0100644, false, -1, 3, false}, true},
        // Unpacked under its bytes, which are no text: the staging folder
        // holding it still goes.
        {"Unix name that is not UTF-8", {"\xff\xfe" "b.txt", "x", 0100644, false, -1, 3, false}, false},
        {"Unix name that is not UTF-8 in a folder", {"d\xff/b.txt", "x", 0100644, false, -1, 3, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeDir("dest");
        writeFile("dest/keep.txt", "keep");
        writeFile("pack.zip", craftArchive({c.entry}));
        EXPECT_EQ(archive("pack.zip")->extractFilesTo(wide("dest")), c.extracts);
        // Where the first extraction succeeded, this one finds the file already there and must
        // replace it, so the count stays at two: keep.txt and the entry's file or folder.
        EXPECT_EQ(archive("pack.zip")->extractFileTo(toIString(c.entry.name), wide("dest")), c.extracts);
        EXPECT_EQ(readFile("dest/keep.txt"), "keep");
        if (c.extracts) {
            EXPECT_EQ(readFile("dest/" + c.entry.name), "x");
            EXPECT_EQ(entryCount("dest"), 2);
        } else {
            EXPECT_EQ(entryCount("dest"), 1) << "nothing written, no staging folder left";
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ZIPFile, AFolderOfTheArchiveIsNeverALinkOfTheDestination)
{
    makeDir("outside");
    makeDir("dest");
    // The entry name sub/x is harmless by itself; only this link, already in the destination,
    // would carry the file to another folder.
    makeLink(path("outside"), "dest/sub");
    writeFile("pack.zip", craftArchive({{"sub/x", "through the link"}}));
    EXPECT_FALSE(archive("pack.zip")->extractFilesTo(wide("dest")));
    EXPECT_EQ(entryCount("outside"), 0);
    // The link is left in place, neither followed nor replaced by a real folder.
    EXPECT_TRUE(isLink("dest/sub"));
}

} // namespace
