// The command line: the options, the arguments left to Qt, the files, and
// numbers that are checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include "TpCommandLine.h"
#include "TpTestHarness.h"
#include "qoPathText.h"

namespace {

// Builds an argument list as main receives it: the program's path, the arguments, then a null
// pointer. The vector is taken by value because the path is inserted into it and argv needs
// writable text.
TpCommandLine parse(std::vector<std::string> arguments)
{
    // This has to come before the pointers are taken: an insertion can move the strings and would
    // leave argv pointing at freed memory.
    arguments.insert(arguments.begin(), "/opt/bin/Devuro");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // GoogleTest allows one capture of stderr at a time, so it has to be ended below before the
    // next parse() begins another.
    testing::internal::CaptureStderr(); // the parser's own reports
    // The count leaves out the closing null: for {"-h"} argv has three entries and the count is 2.
    TpCommandLine line = TpCommandLine::parse(int(argv.size()) - 1, argv.data());
    testing::internal::GetCapturedStderr();
    return line;
}

TEST(CommandLine, HelpAndVersion)
{
    EXPECT_EQ(parse({"--help"}).m_outcome, TpCommandLine::kHelp);
    EXPECT_EQ(parse({"-h"}).m_outcome, TpCommandLine::kHelp);
    EXPECT_EQ(parse({"--version"}).m_outcome, TpCommandLine::kVersion);
    EXPECT_EQ(parse({"-v"}).m_outcome, TpCommandLine::kVersion);
    EXPECT_EQ(parse({"--version", "--help"}).m_outcome, TpCommandLine::kHelp) << "help wins";
    EXPECT_EQ(parse({"-vh"}).m_outcome, TpCommandLine::kHelp);
    // Help also wins over a bad value or an unknown option that stands before it.
    EXPECT_EQ(parse({"--canvasx=abc", "--help"}).m_outcome, TpCommandLine::kHelp);
    EXPECT_EQ(parse({"--bogus", "--help"}).m_outcome, TpCommandLine::kHelp);
    // An option without its value counts as a bad option, and a bad option is reported in
    // preference to a bad value, as the last case shows.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--unknown"}, {"-x"}, {"--loop"}, {"--canvasx=abc", "--bogus"}})
        EXPECT_EQ(parse(arguments).m_outcome, TpCommandLine::kBadOption) << arguments[0];
    EXPECT_EQ(TpCommandLine::programName("/opt/bin/Devuro"), "Devuro");
    EXPECT_EQ(TpCommandLine::programName("Devuro"), "Devuro");
}

TEST(CommandLine, OptionsAndWhatIsLeftToQt)
{
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // -1 means that the option must not be found at all, as after "--", where --loop=7 is a
        // file name.
        long loop;
        // An @ at the start stands for the current folder, which is known only when the test runs.
        // An empty list also proves that values such as offscreen and 800x600 were left with their
        // options and not taken for files.
        std::vector<std::string> files;
    } cases[] = {
        {"the platform flag and its value", {"-NSDocumentRevisionsDebugMode", "--loop=9", "--loop=3"}, 3, {}},
        {"the platform flag as the last argument", {"--loop=3", "-NSDocumentRevisionsDebugMode"}, 3, {}},
        {"Qt's options with their values",
         {"-platform", "offscreen", "-style=fusion", "--display", ":5", "-reverse", "--loop", "5", "-geometry",
          "800x600"},
         5,
         {}},
        {"files, absolute", {"/pictures/a.tif", "--loop=2", "b.png"}, 2, {"/pictures/a.tif", "@/b.png"}},
        {"-- ends the options", {"--", "--loop=7", "-platform"}, -1, {"@/--loop=7", "@/-platform"}},
    };
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TpCommandLine line = parse(c.arguments);
        EXPECT_EQ(line.m_outcome, TpCommandLine::kRun) << line.m_message;
        EXPECT_EQ(line.m_loopGiven, c.loop >= 0);
        if (c.loop >= 0) {
            EXPECT_EQ(line.m_loopCount, c.loop);
        }
        std::vector<std::string> files;
        // With /work as the current folder, "@/b.png" becomes "/work/b.png"; an absolute path
        // stays as it is.
        for (const std::string& file : c.files)
            files.push_back(file[0] == '@' ? std::string(folder) + file.substr(1) : file);
        EXPECT_EQ(line.m_files, files);
    }
}

TEST(CommandLine, PairsReachTheHarnessOnlyWhole)
{
    TpTestHarness harness;
    // Each option here is one half of a pair. The canvas keeps its 1680 x 1050 rather than
    // becoming 800 x 1050, and no window size counts as given.
    parse({"--canvasx=800", "--appwidth", "1024"}).applyTo(harness);
    EXPECT_EQ(harness.canvasWidth(), 1680);
    EXPECT_EQ(harness.canvasHeight(), 1050);
    EXPECT_FALSE(harness.windowSizeGiven());

    parse({"--canvasx=800", "--canvasy=600", "--appwidth=1024", "--appheight=700", "--speed=4", "--loop=0",
           "--testrecording=/r/actions.xml", "--testsaveimage=/r/out.png"})
        .applyTo(harness);
    EXPECT_EQ(harness.canvasWidth(), 800);
    EXPECT_EQ(harness.canvasHeight(), 600);
    EXPECT_TRUE(harness.windowSizeGiven());
    EXPECT_EQ(harness.windowWidth(), 1024);
    EXPECT_EQ(harness.windowHeight(), 700);
    EXPECT_EQ(harness.speed(), 4.0f);
    EXPECT_EQ(harness.loopCount(), 0);
    EXPECT_EQ(qoOS::toUTF8(harness.recordingFile()), "/r/actions.xml");
    EXPECT_EQ(qoOS::toUTF8(harness.saveImageFile()), "/r/out.png");
}

TEST(CommandLine, NumbersOutOfTheirRangeAreRefused)
{
    // A number has to fill the whole text, so 60abc, 1e3 and a leading blank are refused rather
    // than read in part. 4294967296 is 2 to the power of 32: cut to 32 bits it would pass as the
    // valid loop count 0. Each side can be in range and the area still too large: 10000 x 10000 is
    // 100000000 pixels. With two bad values, the message is about the first.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--canvasx=0"}, "invalid canvas width '0': a whole number from 1 to 30000 is needed"},
        {{"--canvasy=-5"}, "invalid canvas height '-5': a whole number from 1 to 30000 is needed"},
        {{"--appwidth=30001"}, "invalid window width '30001': a whole number from 1 to 30000 is needed"},
        {{"--appheight=60abc"}, "invalid window height '60abc': a whole number from 1 to 30000 is needed"},
        {{"--canvasx="}, "invalid canvas width '': a whole number from 1 to 30000 is needed"},
        {{"--canvasx=1e3"}, "invalid canvas width '1e3': a whole number from 1 to 30000 is needed"},
        {{"--canvasx= 800"}, "invalid canvas width ' 800': a whole number from 1 to 30000 is needed"},
        {{"--canvasx=99999999999999999999"},
         "invalid canvas width '99999999999999999999': a whole number from 1 to 30000 is needed"},
        {{"--speed=0"}, "invalid speed '0': a whole number from 1 to 10 is needed"},
        {{"--speed=11"}, "invalid speed '11': a whole number from 1 to 10 is needed"},
        {{"--speed=2.5"}, "invalid speed '2.5': a whole number from 1 to 10 is needed"},
        {{"--loop=-1"}, "invalid loop count '-1': a whole number from 0 to 2147483647 is needed"},
        {{"--loop=2147483648"}, "invalid loop count '2147483648': a whole number from 0 to 2147483647 is needed"},
        {{"--loop=4294967296"}, "invalid loop count '4294967296': a whole number from 0 to 2147483647 is needed"},
        {{"--canvasx=10000", "--canvasy=10000"}, "a canvas of 10000 x 10000 is more than 67108864 pixels"},
        {{"--appwidth=30000", "--appheight=3000"}, "a window of 30000 x 3000 is more than 67108864 pixels"},
        {{"--speed=0", "--loop=-1"}, "invalid speed '0': a whole number from 1 to 10 is needed"},
    };
    for (const auto& c : cases) {
        const TpCommandLine line = parse(c.arguments);
        EXPECT_EQ(line.m_outcome, TpCommandLine::kBadValue) << c.message;
        EXPECT_EQ(line.m_message, c.message);
    }
    // 8192 x 8192 is exactly 67108864 pixels, so the area limit is inclusive. A window width
    // without a height is no error; it just has no effect, as the test of the pairs shows.
    EXPECT_EQ(parse({"--canvasx=8192", "--canvasy=8192", "--speed=10", "--loop=2147483647", "--appwidth=1"}).m_outcome,
              TpCommandLine::kRun)
        << "the limits themselves are allowed";
}

} // namespace
