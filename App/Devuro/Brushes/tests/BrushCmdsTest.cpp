// The map between brush command ids and brush ids, and its file.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "TpBrushCmds.h"
#include "TpBrushCmdsIO.h"
#include "qoFilename.h"

namespace {

using qoString::IString;

// A scratch directory that lives as long as its object. Being a member of the fixture, it is made
// anew for each test, so no file of one test can be read by the next.
class Folder
{
public:
    Folder()
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        // The result points into that array and is copied into m_path before the array goes out of
        // scope.
        char pattern[] = "/tmp/brush-cmds-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~Folder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    IString path() const { return IString(m_path.c_str(), qoString::UTF8); }

private:
    std::string m_path;
};

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string rather than an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before a test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::pair<uint32_t, std::string>> pairs(const TpBrushCmds& cmds)
{
    std::vector<uint32_t> ids;
    std::vector<IString> brushes;
    // getAll fills two parallel vectors, the brush at index i belonging to the id at index i. The
    // tests compare the result in ascending order of id, whatever order the pairs were entered in.
    cmds.getAll(ids, brushes);
    std::vector<std::pair<uint32_t, std::string>> out;
    for (size_t i = 0; i < ids.size(); ++i)
        out.push_back({ids[i], brushes[i].asUTF8()});
    return out;
}

using Pairs = std::vector<std::pair<uint32_t, std::string>>;

class BrushCmds : public ::testing::Test
{
protected:
    // The map is one object for the whole process, so pairs and numbering would leak from test to
    // test. Clearing also sets the next id back to 10000, which the expected numbers below rely
    // on.
    void SetUp() override { cmds.clear(); }
    void TearDown() override { cmds.clear(); }

    // Reads a file of that text into the map.
    bool readText(const std::string& text)
    {
        writeFile(m_folder.file("brushCmds.xml"), text);
        TpBrushCmdsIO io;
        io.ourSetLocation(qoOS::Filename(m_folder.path()));
        // The map is not cleared here: a test that wants to see just what the file holds clears it
        // first.
        return io.read(cmds);
    }
    std::string written()
    {
        TpBrushCmdsIO io;
        io.ourSetLocation(qoOS::Filename(m_folder.path()));
        // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(io.write(cmds));
        return readFile(m_folder.file("brushCmds.xml"));
    }

    TpBrushCmds& cmds = TpBrushCmds::theOne();
    Folder m_folder;
};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

TEST_F(BrushCmds, BuiltInIdsNeedNoFileAndAreNotEntered)
{
    EXPECT_EQ(std::string(cmds.getStrId(9).asUTF8()), "Sharpen");
    EXPECT_EQ(std::string(cmds.getStrId(293).asUTF8()), "Arrow");
    EXPECT_TRUE(cmds.getStrId(12).isEmpty()) << "an empty slot";
    EXPECT_TRUE(cmds.getStrId(400).isEmpty());
    EXPECT_TRUE(cmds.getStrId(10000).isEmpty());
    // Unused slots of the table are empty strings, so counting names whose first character is not
    // zero gives the used ones. The fixed number makes a slot lost or added by accident show up.
    size_t named = 0;
    for (const char* name : TpBrushCmds::kBuiltinBrushNames)
        named += *name != 0;
    EXPECT_EQ(named, 152u);

    const std::string before = written();
    // Zero is an ambiguous answer: it is the pencil's real id, and also what getIntId gives for an
    // empty id or when no number is left. Comparing the written file before and after shows that
    // nothing was entered.
    EXPECT_EQ(cmds.getIntId(L"Pencil"), 0u);
    EXPECT_EQ(cmds.getIntId(L"Hard Eraser"), 10u);
    EXPECT_EQ(cmds.getIntId(L""), 0u);
    EXPECT_EQ(written(), before) << "built-in ids and empty ids assign nothing";
    EXPECT_EQ(before, kDeclaration + "<commands version=\"1.0\"/>\n");
}

TEST_F(BrushCmds, NewBrushIdsAreNumberedFrom10000)
{
    // getIntId is lookup and assignment in one: an unknown brush takes the next number, a known
    // one gets its old number back, and add does the same for a brush already held.
    EXPECT_EQ(cmds.getIntId(L"Custom_a"), 10000u);
    EXPECT_EQ(cmds.getIntId(L"Custom_b"), 10001u);
    EXPECT_EQ(cmds.getIntId(L"Custom_a"), 10000u);
    EXPECT_EQ(cmds.add(L"Custom_b"), 10001u);
    EXPECT_EQ(std::string(cmds.getStrId(10001).asUTF8()), "Custom_b");
    EXPECT_EQ(cmds.getIntId(L"custom_a"), 10002u) << "case matters";
    cmds.clear();
    EXPECT_EQ(cmds.getIntId(L"Custom_z"), 10000u);
}

TEST_F(BrushCmds, TheFileAsWritten)
{
    cmds.getIntId(L"A&B");
    EXPECT_EQ(written(), kDeclaration +
                             "<commands version=\"1.0\">\n"
                             "  <command brushId=\"A&#38;B\" cmdId=\"10000\"/>\n"
                             "</commands>\n");
    // Unlike getIntId, add enters a built-in brush as well, under its built-in id 0. It comes
    // first in the file although it was added last, because pairs are written in order of id.
    cmds.add(L"Pencil");
    const std::string text = written();
    EXPECT_EQ(text, kDeclaration +
                        "<commands version=\"1.0\">\n"
                        "  <command brushId=\"Pencil\" cmdId=\"0\"/>\n"
                        "  <command brushId=\"A&#38;B\" cmdId=\"10000\"/>\n"
                        "</commands>\n");
    // Needs xmllint on the path; a missing tool fails this line just as malformed XML does.
    EXPECT_EQ(std::system(("xmllint --noout '" + m_folder.file("brushCmds.xml") + "'").c_str()), 0);

    cmds.clear();
    ASSERT_TRUE(readText(text));
    EXPECT_EQ(pairs(cmds), (Pairs{{10000, "A&B"}})) << "the built-in pair is dropped when read back";
    // Numbering goes on after the highest id read, 10000, so the new brush gets 10001.
    EXPECT_EQ(cmds.getIntId(L"New"), 10001u);
}

TEST_F(BrushCmds, ReadingTheFile)
{
    const struct
    {
        const char* what;
        std::string text;
        // What read has to return. Refused ids do not make it fail: a file made up of nothing but
        // such ids still reads as true, with no pairs.
        bool read;
        Pairs pairs;
        // The number a new brush would get afterwards: one above the highest id kept, so 10041
        // followed by 10003 gives 10042, or 10000 when nothing was kept.
        uint32_t next;
    } cases[] = {
        {"highest id 10041", "<commands version=\"1.0\"><command brushId=\"x\" cmdId=\"10041\"/>"
                             "<command brushId=\"y\" cmdId=\"10003\"/></commands>",
         true, {{10003, "y"}, {10041, "x"}}, 10042},
        {"version 1.7", "<commands version=\"1.7\"><command brushId=\"x\" cmdId=\"10001\"/></commands>", true,
         {{10001, "x"}}, 10002},
        {"version 2.0", "<commands version=\"2.0\"><command brushId=\"x\" cmdId=\"10001\"/></commands>", false, {},
         10000},
        {"no version", "<commands><command brushId=\"x\" cmdId=\"10001\"/></commands>", false, {}, 10000},
        {"names in other cases", "<Commands VERSION=\"1.0\"><Command CMDID=\"10005\" BrushID=\"x\"/></Commands>",
         true, {{10005, "x"}}, 10006},
        {"ids the file may not hold",
         "<commands version=\"1.0\"><command brushId=\"low\" cmdId=\"9999\"/>"
         "<command brushId=\"max\" cmdId=\"4294967295\"/><command brushId=\"big\" cmdId=\"2147483648\"/>"
         "<command brushId=\"wide\" cmdId=\"99999999999\"/><command brushId=\"text\" cmdId=\"ten\"/>"
         "<command cmdId=\"10002\"/></commands>",
         true, {}, 10000},
        {"the last id there is", "<commands version=\"1.0\"><command brushId=\"top\" cmdId=\"2147483647\"/></commands>",
         true, {{2147483647u, "top"}}, 2147483648u},
        {"an id named twice", "<commands version=\"1.0\"><command brushId=\"a\" cmdId=\"10005\"/>"
                              "<command brushId=\"b\" cmdId=\"10005\"/></commands>",
         true, {{10005, "b"}}, 10006},
        {"a brush named twice", "<commands version=\"1.0\"><command brushId=\"a\" cmdId=\"10005\"/>"
                                "<command brushId=\"a\" cmdId=\"10007\"/></commands>",
         true, {{10005, "a"}, {10007, "a"}}, 10008},
        {"not XML", "<commands version=\"1.0\"><command", false, {}, 10000},
        {"cut in the middle of a pair", "<commands version=\"1.0\"><command brushId=\"x\" cmdId=\"10001\"/>"
                                        "<command brushId=\"y\" cmdId=\"10002\"/><command brushId=\"z\" cm",
         false, {}, 10000},
        {"cut after a whole pair", "<commands version=\"1.0\"><command brushId=\"x\" cmdId=\"10001\"/>"
                                   "<command brushId=\"y\" cmdId=\"10002\"/>",
         false, {}, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case empty lets a refused text prove that it entered nothing, not even the
        // whole pairs that stand before the place where it was cut.
        cmds.clear();
        EXPECT_EQ(readText(kDeclaration + c.text), c.read);
        EXPECT_EQ(pairs(cmds), c.pairs);
        EXPECT_EQ(cmds.nextId(), c.next);
    }
}

TEST_F(BrushCmds, ARemappedPairLeavesNoStaleEntry)
{
    ASSERT_TRUE(readText("<commands version=\"1.0\"><command brushId=\"a\" cmdId=\"10005\"/>"
                         "<command brushId=\"b\" cmdId=\"10005\"/></commands>"));
    EXPECT_EQ(std::string(cmds.getStrId(10005).asUTF8()), "b");
    // The map is kept in both directions. When b takes 10005, a's entry towards that id has to go
    // too, or a would answer an id that names b. Asked again, a is numbered afresh: 10005 + 1.
    EXPECT_EQ(cmds.getIntId(L"a"), 10006u) << "a no longer holds the id b has";
    EXPECT_EQ(cmds.getIntId(L"b"), 10005u);
}

// A brush given two ids keeps both: a menu entry or a recorded brush change
// may hold either.  It answers its newest, and an id taken by another brush
// leaves it the one it still has.
TEST_F(BrushCmds, ABrushGivenTwoIdsIsNamedByBoth)
{
    ASSERT_TRUE(readText("<commands version=\"1.0\"><command brushId=\"b1\" cmdId=\"10010\"/>"
                         "<command brushId=\"b1\" cmdId=\"10020\"/></commands>"));
    EXPECT_EQ(std::string(cmds.getStrId(10010).asUTF8()), "b1");
    EXPECT_EQ(std::string(cmds.getStrId(10020).asUTF8()), "b1");
    EXPECT_EQ(cmds.getIntId(L"b1"), 10020u);
    // This overload of add sets a given id and takes it from its former brush. b1 then falls back
    // from 10020 to 10010 instead of being numbered anew.
    cmds.add(10020, L"b2");
    EXPECT_EQ(std::string(cmds.getStrId(10020).asUTF8()), "b2");
    EXPECT_EQ(cmds.getIntId(L"b1"), 10010u) << "the id it still has";
    EXPECT_EQ(cmds.getIntId(L"b2"), 10020u);
    // Written and read again, both pairs stay.
    cmds.add(10030, L"b2");
    const std::string text = written();
    cmds.clear();
    ASSERT_TRUE(readText(text));
    EXPECT_EQ(pairs(cmds), (Pairs{{10010, "b1"}, {10020, "b2"}, {10030, "b2"}}));
}

TEST_F(BrushCmds, IdsNeverWrapIntoTheBuiltInRange)
{
    // 2147483647 is the highest id the map accepts. With it taken, getIntId answers 0 and enters
    // nothing, rather than starting again at low numbers that belong to other brushes.
    ASSERT_TRUE(readText("<commands version=\"1.0\"><command brushId=\"top\" cmdId=\"2147483647\"/></commands>"));
    EXPECT_EQ(cmds.getIntId(L"more"), 0u) << "no id is left";
    EXPECT_EQ(pairs(cmds), (Pairs{{2147483647u, "top"}}));
}

TEST_F(BrushCmds, AWriteThatFailsHalfWayKeepsThePreviousFile)
{
    cmds.getIntId(L"kept");
    const std::string previous = written();
    // Each pair takes at least 39 bytes in the file, so 2000 of them come to over 78000 bytes, far
    // beyond the limit of 1000 set below; the write has to fail part of the way through.
    for (int i = 0; i < 2000; ++i)
        cmds.getIntId(IString(std::to_wstring(i).c_str()));

    // A file size limit makes writes fail the way a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    // Just the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
    // raise the soft one again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TpBrushCmdsIO io;
    io.ourSetLocation(qoOS::Filename(m_folder.path()));
    const bool wrote = io.write(cmds);
    // The limit holds for the whole process, including a test log written to a file, so it is
    // lifted before any expectation can print. That is why the result of the write waits in a
    // variable.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(readFile(m_folder.file("brushCmds.xml")), previous);
    EXPECT_FALSE(io.write(cmds, IString())) << "no path";
}

} // namespace
