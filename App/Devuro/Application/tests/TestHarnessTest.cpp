// The test harness over the fakes: the order of its calls, the timing line,
// a loop count of 0, and each way a run fails.

#include <algorithm>

#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "TempTree.h"
#include "TpTestHarness.h"

namespace {

using Calls = std::vector<std::string>;

// Runs a harness on a fake shell and a clock that moves only when a pass plays or a save is
// logged, so the printed times can be compared exactly. A test sets the loop count and save file
// it needs, calls run(), then checks the shell's call log and the captured output.
class TestHarness : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        m_shell.canvasView.m_canvasView = true;
        m_shell.documents.openDocument();
        m_harness.setClock([this] { return m_now; });
        // Each pass takes 1.25 s and the save 0.25 s on the fake clock.
        m_shell.actions.m_duringPlayback = [this] { m_now += 1.25; };
        // Matching the prefix charges the save to the clock whatever the file name is.
        m_shell.log.annotate = [this](std::string& call) {
            if (call.rfind("TpDevuroDocument::saveAs", 0) == 0)
                m_now += 0.25;
        };
        m_harness.setRecordingFile(L"/tests/recording.xml");
        m_harness.setCanvasSize(800, 600);
        m_harness.setSpeed(4);
    }

    // Runs the harness; its standard output and error.
    bool run(std::string& out, std::string& err)
    {
        // Both captures are ended before returning, since Google Test allows one open capture per
        // stream and a leftover would break the next run.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool keepRunning = m_harness.performTestAtStartup();
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return keepRunning;
    }

    // Declared before the harness, so the fakes outlive it: members are destroyed in reverse
    // order.
    TpFakeShell m_shell;
    TpTestHarness m_harness;
    double m_now = 100;
};

// The calls expected before any replay, in order; the sizes come from SetUp(). Tests copy the list
// and append what follows.
const Calls kPreparation = {"qoActionIO::loadActionsFromFile(\"/tests/recording.xml\")",
                            "TpCropCommand::resizeCanvasImage(800, 600)", "TpRazereVivaController::onFitToView()",
                            "TpRazereVivaController::redrawAll()"};

TEST_F(TestHarness, ReplaysThenSavesAndEnds)
{
    m_harness.setLoopCount(2);
    m_harness.setSaveImageFile(wide("result.png"));
    std::string out, err;
    EXPECT_FALSE(run(out, err)) << "a save-image file ends the application";
    EXPECT_TRUE(m_harness.testSucceeded());
    Calls expected = kPreparation;
    // Two loops set the speed again before each pass, while the statistics object is made once for
    // both.
    expected.insert(expected.end(), {"qoPlaybackStats()", "qoPlaybackManager::setPlaybackSpeed(4)",
                                     "qoPlaybackManager::playback(stats)", "qoPlaybackManager::setPlaybackSpeed(4)",
                                     "qoPlaybackManager::playback(stats)", "TpDevuroDocument::saveAs(\"result.png\")"});
    EXPECT_EQ(m_shell.log.calls(), expected);
    // Two passes of 1.25 make 2.5, and the save gives the second figure, 0.25; these values are
    // exact in binary, so no rounding shows.
    EXPECT_EQ(out, "\nElipseTime=2.500000;0.250000\n");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(exists("result.png"));
}

TEST_F(TestHarness, WithoutASaveImageFileTheApplicationStays)
{
    m_shell.canvasView.m_redrawBlocked = true;
    std::string out, err;
    EXPECT_TRUE(run(out, err));
    EXPECT_TRUE(m_harness.testSucceeded());
    // The redraw, the fourth entry, is left out. With no loop count set, the default of one pass
    // runs.
    Calls expected = {kPreparation[0], kPreparation[1], kPreparation[2]};
    expected.insert(expected.end(), {"qoPlaybackStats()", "qoPlaybackManager::setPlaybackSpeed(4)",
                                     "qoPlaybackManager::playback(stats)"});
    EXPECT_EQ(m_shell.log.calls(), expected) << "no redraw while redrawing is blocked";
    EXPECT_EQ(out, "\nElipseTime=1.250000;0.000000\n");
}

TEST(TestHarnessCanvas, TheReplayStartsOnTheGivenSizeElseTheRecordingsElseTheDefault)
{
    // The cases follow the order of precedence: 800 x 600 given beats 1440 x 810 recorded, and
    // 1680 x 1050 is used when neither is usable. In the last case 40000 x 10 is refused as a
    // pair, so neither number survives.
    const struct {
        const char* name;
        int given[2];     // 0: none given
        int recorded[2];  // 0: the recording names none
        const char* resize;
    } cases[] = {
        {"a size given wins", {800, 600}, {1440, 810}, "TpCropCommand::resizeCanvasImage(800, 600)"},
        {"the recording's size", {0, 0}, {1440, 810}, "TpCropCommand::resizeCanvasImage(1440, 810)"},
        {"neither: the default", {0, 0}, {0, 0}, "TpCropCommand::resizeCanvasImage(1680, 1050)"},
        {"a recorded size beyond the limits: the default", {0, 0}, {40000, 10},
         "TpCropCommand::resizeCanvasImage(1680, 1050)"},
    };
    for (const auto& c : cases) {
        TpFakeShell shell;
        shell.canvasView.m_canvasView = true;
        shell.documents.openDocument();
        shell.actions.m_recordingCanvas[0] = c.recorded[0];
        shell.actions.m_recordingCanvas[1] = c.recorded[1];
        TpTestHarness harness;
        harness.setRecordingFile(L"/tests/recording.xml");
        // Not calling the setter is what stands for no size given; 0 x 0 is never passed.
        if (c.given[0])
            harness.setCanvasSize(c.given[0], c.given[1]);
        // No passes are needed, because the resize happens during preparation.
        harness.setLoopCount(0);
        testing::internal::CaptureStdout();
        harness.performTestAtStartup();
        testing::internal::GetCapturedStdout();
        const Calls& calls = shell.log.calls();
        ASSERT_GE(calls.size(), 2u) << c.name;
        EXPECT_EQ(calls[0], "qoActionIO::loadActionsFromFile(\"/tests/recording.xml\")") << c.name;
        EXPECT_EQ(calls[1], c.resize) << c.name;
    }
}

TEST_F(TestHarness, ALoopCountOfZeroReplaysNothing)
{
    m_harness.setLoopCount(0);
    m_harness.setSaveImageFile(wide("result.png"));
    std::string out, err;
    EXPECT_FALSE(run(out, err));
    Calls expected = kPreparation;
    // The statistics are still made though no pass uses them. No save follows, yet naming a save
    // file still makes run() return false.
    expected.push_back("qoPlaybackStats()");
    EXPECT_EQ(m_shell.log.calls(), expected);
    EXPECT_EQ(out, "\nElipseTime=0.000000;0.000000\n");
    EXPECT_FALSE(exists("result.png"));
}

TEST_F(TestHarness, EachFailureIsReportedAndNothingIsSaved)
{
    struct Case
    {
        const char* name;
        std::function<void(TpFakeShell&)> fault;
        const char* message;
        bool timingLine;
        int saveCalls; // each of which writes nothing
    };
    // Each fault breaks one stage. Only the failed load suppresses the timing line; a failed
    // replay stops before the save, so saveAs is logged just for the document that refuses to
    // save.
    const std::vector<Case> cases = {
        {"the recording does not load", [](TpFakeShell& s) { s.actions.m_loads = false; },
         "Test harness: the recording \"/tests/recording.xml\" cannot be loaded\n", false, 0},
        {"the last replay fails", [](TpFakeShell& s) { s.actions.m_playsBack = false; },
         "Test harness: the last replay of \"/tests/recording.xml\" failed; nothing is saved\n", true, 0},
        {"the save fails", [](TpFakeShell& s) { s.documents.m_document->m_saves = false; },
         "Test harness: the result cannot be saved to \"/nowhere/result.png\"\n", true, 1},
        {"there is no document", [](TpFakeShell& s) { s.documents.m_document.reset(); },
         "Test harness: the result cannot be saved to \"/nowhere/result.png\"\n", true, 0},
    };
    for (const Case& c : cases) {
        TpFakeShell shell;
        shell.documents.openDocument();
        // Applied after the document is opened, because two of the faults reach into it or remove
        // it.
        c.fault(shell);
        TpTestHarness harness;
        harness.setRecordingFile(L"/tests/recording.xml");
        harness.setSaveImageFile(L"/nowhere/result.png");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(harness.performTestAtStartup()) << c.name << ": a save-image file still ends the run";
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.name;
        EXPECT_FALSE(harness.testSucceeded()) << c.name;
        // This harness is given no fake clock, so only the presence of the line is checked, not
        // its figures.
        EXPECT_EQ(out.find("ElipseTime=") != std::string::npos, c.timingLine) << c.name;
        const Calls& calls = shell.log.calls();
        // The log shows the file name alone, whereas the error message carries the full path.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "TpDevuroDocument::saveAs(\"result.png\")"), c.saveCalls)
            << c.name;
    }

    // Without a save-image file the application stays, and the run still failed.
    TpFakeShell shell;
    shell.actions.m_loads = false;
    TpTestHarness harness;
    harness.setRecordingFile(L"/tests/recording.xml");
    testing::internal::CaptureStderr();
    // The return value and the success flag are separate: true keeps the application running
    // although the run failed.
    EXPECT_TRUE(harness.performTestAtStartup());
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(harness.testSucceeded());
}

TEST(TestHarnessMembers, DefaultsAndTheRecordingThatStartsIt)
{
    TpTestHarness harness;
    EXPECT_EQ(harness.canvasWidth(), 1680);
    EXPECT_EQ(harness.canvasHeight(), 1050);
    EXPECT_EQ(harness.windowWidth(), 1680);
    EXPECT_EQ(harness.windowHeight(), 1050);
    EXPECT_EQ(harness.speed(), 1.0f);
    EXPECT_EQ(harness.loopCount(), 1);
    // Setting a recording file is enough to change this; sizes, speed and loop count already have
    // defaults.
    EXPECT_FALSE(harness.haveTestToPerformAtStartup());
    harness.setRecordingFile(L"r.xml");
    EXPECT_TRUE(harness.haveTestToPerformAtStartup());
    EXPECT_EQ(&TpTestHarness::instance(), &TpTestHarness::instance());
}

} // namespace
