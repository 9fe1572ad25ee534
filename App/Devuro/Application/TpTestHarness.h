#pragma once

#include <functional>

#include "qoIString.h"

// Lets an automated test start the application with an action recording:
// once the first document exists, the recording is loaded, the canvas is
// sized (as given, else as the recording started, else 1680 by 1050), the
// recording is
// replayed a number of times at a speed, the time taken is printed and the
// result may be saved to an image file.  main fills it from the command line
// (and checks the numbers); start-up runs it.  A run that cannot load its
// recording, whose last replay fails or whose save fails says so on standard
// error and counts as failed.  Main thread.
class TpTestHarness
{
public:
    // The one harness, made on first use.
    static TpTestHarness& instance();

    TpTestHarness();

    void setRecordingFile(const qoString::IString& file) { m_recordingFile = file; }
    void setSaveImageFile(const qoString::IString& file) { m_saveImageFile = file; }
    void setCanvasSize(int width, int height);
    void setWindowSize(int width, int height);
    void setSpeed(float speed) { m_speed = speed; }
    void setLoopCount(int count) { m_loopCount = count; }

    const qoString::IString& recordingFile() const { return m_recordingFile; }
    const qoString::IString& saveImageFile() const { return m_saveImageFile; }
    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    // The main window's size; the default until the command line set one.
    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }
    bool windowSizeGiven() const { return m_windowSizeGiven; }
    float speed() const { return m_speed; }
    int loopCount() const { return m_loopCount; }

    // A recording was named.
    bool haveTestToPerformAtStartup() const;
    // Runs the test; true when the application goes on running (no save-image
    // file was named), false when it is to end.
    bool performTestAtStartup();
    // Whether the last run loaded, replayed and saved as asked.  A run that
    // ends the application ends it with a failure status when this is false.
    bool testSucceeded() const { return m_succeeded; }

    // Seconds of a steady clock; tests give a fake one.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

private:
    // The run itself; false on a failure, which it reports.
    bool runTest();

    qoString::IString m_recordingFile;
    qoString::IString m_saveImageFile;
    int m_canvasWidth = 1680;
    int m_canvasHeight = 1050;
    bool m_canvasSizeGiven = false;
    int m_windowHeight = 1050;
    int m_windowWidth = 1680;
    bool m_windowSizeGiven = false;
    float m_speed = 1.0f;
    int m_loopCount = 1;
    bool m_succeeded = true;
    std::function<double()> m_clock;
};
