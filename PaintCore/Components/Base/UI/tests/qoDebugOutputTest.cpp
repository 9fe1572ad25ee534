/*
 * Checks the text that qoDebugOutput writes to stdout, stderr or a file, as chosen by the second
 * constructor argument; an empty one means stdout. An output is silent until it is enabled.
 * Opening a section prints its title and a brace and deepens the margin by three spaces, and
 * endSection undoes that. The tests read the result back through CaptureOutput or from the file
 * itself.
 */
#include "qoDebugOutput.h"

#include "qoCaptureOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using qoDebugTools::qoDebugOutput;
using qoDebugTools::qoDebugOutputSection;

struct MarginCase {
    const char* name;
    unsigned depth;
    std::string expected;
};

TEST(qoDebugOutputTest, MarginOfEachDepth)
{
    // The margin grows by three spaces a level up to 30 at depth 10. Beyond that it stays at 30
    // and the excess is written in front: depth 12 gives "-2->", from 12 - 10.
    const MarginCase cases[] = {
        {"top level", 0, ""},
        {"depth 1", 1, "   "},
        {"depth 2", 2, "      "},
        {"depth 10", 10, std::string(30, ' ')},
        {"depth 11", 11, "-1->" + std::string(30, ' ')},
        {"depth 12", 12, "-2->" + std::string(30, ' ')},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.name);
        qoDebugOutput output("test", "stdout");
        output.setEnabled(true);
        CaptureOutput out(stdout);
        for (unsigned i = 0; i < c.depth; ++i)
            output.section("s");
        // text() returns all output since the capture began, so the length of the section lines is
        // noted here and skipped in the comparison.
        std::string before = out.text();
        output.printf("line %d\n", 7);
        EXPECT_EQ(c.expected + "line 7\n", out.text().substr(before.size()));
        EXPECT_EQ(c.depth, output.getDepth());
    }
}

TEST(qoDebugOutputTest, SectionsNestWithBraces)
{
    qoDebugOutput output(qoString::IString(L"test"), qoString::IString(L""));
    output.setEnabled(true);
    CaptureOutput out(stdout);
    output.section("Layer %d", 1);
    output.printf("name=%s\n", "a");
    output.sectionI(qoString::IString(L"Mask"));
    output.printI(qoString::IString(L"empty\n"));
    // Goes out without a margin even though two sections are open.
    output.printfNoIndent("raw\n");
    output.endSection();
    {
        // The destructor closes the section that enter opened, so the brace after "inside" needs
        // no endSection call.
        qoDebugOutputSection scope(&output);
        scope.enter("Scoped");
        output.printf("inside\n");
    }
    output.endSection();
    EXPECT_EQ(std::string("Layer 1\n"
                          "{\n"
                          "   name=a\n"
                          "   Mask\n"
                          "   {\n"
                          "      empty\n"
                          "raw\n"
                          "   }\n"
                          "   Scoped\n"
                          "   {\n"
                          "      inside\n"
                          "   }\n"
                          "}\n"),
              out.text());
    EXPECT_EQ(0u, output.getDepth());
}

TEST(qoDebugOutputTest, EdgesOfTheLayout)
{
    qoDebugOutput output("test", "stdout");
    output.setEnabled(true);
    CaptureOutput out(stdout);
    // A close without an open stays at the outermost margin.
    output.endSection();
    // The stray close still prints its brace, as the "}" in the text below shows; only the depth
    // is held at 0.
    EXPECT_EQ(0u, output.getDepth());
    // Formatted text is cut to 255 bytes.
    std::string longText(400, 'x');
    output.printf("%s", longText.c_str());
    EXPECT_EQ("}\n" + std::string(255, 'x'), out.text());
}

TEST(qoDebugOutputTest, DisabledOutputPrintsNothing)
{
    // Never enabled, which is the state a new output starts in.
    qoDebugOutput output("test", "stdout");
    CaptureOutput out(stdout);
    output.section("hidden");
    output.printf("hidden\n");
    output.printI(qoString::IString(L"hidden"));
    output.endSection();
    EXPECT_EQ("", out.text());
    EXPECT_EQ(0u, output.getDepth());
}

TEST(qoDebugOutputTest, StderrDestination)
{
    qoDebugOutput output("test", "stderr");
    output.setEnabled(true);
    CaptureOutput err(stderr);
    // stdout is captured too, to show that the line does not go to both streams.
    CaptureOutput out(stdout);
    output.printf("to stderr\n");
    EXPECT_EQ("to stderr\n", err.text());
    EXPECT_EQ("", out.text());
}

// Gives a test a temporary directory of its own and a trace path in it. The file itself is not
// created here, so a test can tell whether the output made it.
class DebugFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/qoDebugOutputTestXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_dir = pattern;
        m_path = m_dir + "/trace.dbg";
    }
    void TearDown() override
    {
        // The file goes first because rmdir removes only empty directories. Removing a file that
        // was never made just fails without effect.
        std::remove(m_path.c_str());
        rmdir(m_dir.c_str());
    }

    bool exists() const
    {
        struct stat info;
        return stat(m_path.c_str(), &info) == 0;
    }
    std::string contents() const
    {
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_dir;
    std::string m_path;
};

TEST_F(DebugFileTest, AnExistingFileIsDeletedAtConstruction)
{
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the output is constructed.
    std::ofstream(m_path) << "old run\n";
    qoDebugOutput output("test", m_path.c_str());
    EXPECT_FALSE(exists());
    output.setEnabled(true);
    output.section("Run");
    output.printf("value=%d\n", 5);
    output.endSection();
    // `output` is still alive here, so the text must have reached the file without waiting for the
    // destructor.
    EXPECT_EQ("Run\n{\n   value=5\n}\n", contents());
}

TEST_F(DebugFileTest, ADisabledOutputNeverCreatesItsFile)
{
    {
        // The block ends the output's life before the check, so a file created by the destructor
        // would be noticed as well.
        qoDebugOutput output("test", m_path.c_str());
        output.section("Run");
        output.printf("value\n");
        output.endSection();
    }
    EXPECT_FALSE(exists());
}

TEST_F(DebugFileTest, AnUnwritableFileIsIgnored)
{
    // The parent folders do not exist, so the file cannot be opened. The text is then dropped and
    // does not turn up on stdout instead.
    std::string missing = m_dir + "/no/such/folder/trace.dbg";
    qoDebugOutput output("test", missing.c_str());
    output.setEnabled(true);
    CaptureOutput out(stdout);
    output.printf("dropped\n");
    EXPECT_EQ("", out.text());
}

} // namespace
