/*
 * Replays a recorded action file on a newly sized canvas, times it and may save the picture,
 * working through the actions, canvas view and documents ports. The setters only store values;
 * performTestAtStartup uses them in one run and keeps the outcome for testSucceeded. Its own
 * return value says whether the application goes on, not whether the test passed.
 */
#include "TpTestHarness.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "ActionsPort.h"
#include "CanvasViewPort.h"
#include "DocumentsPort.h"
#include "TpCanvasLimits.h"

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One line on standard error; format holds one %s for the file.
void report(const char* format, const qoString::IString& file)
{
    const char* name = file.asUTF8();
    std::fputs("Test harness: ", stderr);
    std::fprintf(stderr, format, name ? name : "");
    std::fputc('\n', stderr);
}

} // namespace

TpTestHarness& TpTestHarness::instance()
{
    static TpTestHarness sTheOne;
    return sTheOne;
}

TpTestHarness::TpTestHarness() : m_clock(steadySeconds)
{
}

void TpTestHarness::setCanvasSize(int width, int height)
{
    m_canvasWidth = width;
    m_canvasHeight = height;
    m_canvasSizeGiven = true;
}

void TpTestHarness::setWindowSize(int width, int height)
{
    m_windowWidth = width;
    m_windowHeight = height;
    m_windowSizeGiven = true;
}

bool TpTestHarness::haveTestToPerformAtStartup() const
{
    return !m_recordingFile.isEmpty();
}

bool TpTestHarness::performTestAtStartup()
{
    m_succeeded = runTest();
    // Decided by the save file's name alone: a run that was to save and failed still ends the
    // application.
    return m_saveImageFile.isEmpty();
}

bool TpTestHarness::runTest()
{
    ActionsPort& actions = tpPort<ActionsPort>();
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    if (!actions.loadActionsFromFile(m_recordingFile)) {
        report("the recording \"%s\" cannot be loaded", m_recordingFile);
        return false;
    }
    // The canvas the recording started on, unless a size was given.
    int width = m_canvasWidth, height = m_canvasHeight;
    int recordedWidth = 0, recordedHeight = 0;
    // A recorded size outside the canvas limits is passed over, which leaves the stored size, 1680
    // by 1050; when a size was given the recording is not asked.
    if (!m_canvasSizeGiven && actions.recordingCanvasSize(recordedWidth, recordedHeight) &&
        TpCanvasLimits::fits(recordedWidth, recordedHeight)) {
        width = recordedWidth;
        height = recordedHeight;
    }
    actions.resizeCanvasImage(width, height);
    view.onFitToView();
    // Comes before the clock is first read, so the time this call takes is not counted as replay.
    if (!view.isRedrawBlocked())
        view.redrawAll();

    std::unique_ptr<ActionsPort::PlaybackStats> stats = actions.createPlaybackStats();
    const double start = m_clock();
    double replayTime = 0;
    bool succeeded = true;
    if (m_loopCount >= 1) {
        bool replayed = false;
        // Each pass overwrites replayed: with three passes, a failure of the second does not count
        // when the third succeeds.
        for (int pass = 0; pass < m_loopCount; ++pass) {
            actions.setPlaybackSpeed(m_speed);
            replayed = actions.playback(*stats);
        }
        replayTime = m_clock() - start;
        if (!replayed) {
            report("the last replay of \"%s\" failed; nothing is saved", m_recordingFile);
            succeeded = false;
        } else if (!m_saveImageFile.isEmpty()) {
            DocumentsPort::Document* document = tpPort<DocumentsPort>().currentDevuroDocument();
            if (!document || !document->saveAs(m_saveImageFile)) {
                report("the result cannot be saved to \"%s\"", m_saveImageFile);
                succeeded = false;
            }
        }
    } else {
        // A loop count of 0 replays and saves nothing, and the run still counts as succeeded.
        replayTime = m_clock() - start;
    }
    // Clock readings of 10, 14 and 15 give 4 for the replay and 1 for what followed it, the save
    // included.
    const double afterReplay = m_clock() - start - replayTime;
    std::printf("\nElipseTime=%f;%f\n", replayTime, afterReplay);
    std::fflush(stdout);
    return succeeded;
}
