#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "PntCallBackTable.h"
#include "ViewerParms.h"

// The host of the engine's tests: a callback table whose functions answer as
// the application's host does, headless.  Viewers own an RGBA buffer of the
// size their parameters give; the 64 engine timers run on a manual clock that
// the test advances; the display is 1920 x 1280 (until a test changes it) and
// the background white.  A viewer whose parameters hold a canvas image
// composites into that image instead, as the application's viewers do, so
// that putting a new canvas image in its parameters resizes the canvas.
// Every call the engine makes is written to the log, except the questions for
// the diagnostic code, which every flat image asks.
//
// While a FakeHost lives its table is installed in PaintCore (the previous one
// comes back when it goes) and it is the host the table's functions reach.
class FakeHost
{
public:
    static constexpr int kTimerCount = 64;
    static constexpr int kDisplayWidth = 1920;
    static constexpr int kDisplayHeight = 1280;

    struct Viewer
    {
        ViewerParms parms;          // names this viewer
        std::vector<std::uint32_t> pixels;
        int references = 0;
        int slot = -1;              // the slot it was allocated for
    };

    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Parameters of a new viewer of the given size (they name no viewer yet).
    static ViewerParms viewerParms(int width, int height);
    // The viewer behind an engine viewer handle; null when it is none of ours.
    Viewer* viewer(void* handle);
    int viewerCount() const { return int(m_viewers.size()); }

    // Moves the manual clock on, firing each timer as its due time comes (a
    // firing timer is due again one interval later).
    void advance(int milliseconds);
    long long now() const { return m_now; }
    bool timerRunning(int id) const;
    int timerInterval(int id) const;
    int runningTimerCount() const;

    void setBusy(bool busy) { m_busy = busy; }
    // What the host answers when asked whether it shows a stack's canvas
    // (true unless set).
    void setShowsStack(bool shows) { m_showsStack = shows; }
    void setBackgroundColor(std::uint32_t packed) { m_background = packed; }
    void setCellDebug(int code) { m_cellDebug = code; }
    // What slot 12 answers from now on (a display change).
    void setDisplaySize(int width, int height) { m_displayWidth = width; m_displayHeight = height; }
    // The display scale and offset of every viewer's image (red, green, blue,
    // alpha each); identity at start.
    void setImageScaleAndOffset(const float (&scale)[4], const float (&offset)[4]);
    // What the timed-update question answers.
    void setTimeToUpdate(bool due) { m_timeToUpdate = due; }

    const std::vector<std::string>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    // How many log entries equal entry.
    int count(const std::string& entry) const;
    // The log entries that begin with prefix, in order.
    std::vector<std::string> entries(const std::string& prefix) const;

private:
    struct Timer
    {
        bool used = false;
        PntHostTimerCallback callback = nullptr;
        void* data = nullptr;
        int interval = 0;
        long long due = 0;
    };

    static FakeHost& active();
    // The viewer whose canvas image is image; null when none has it.
    Viewer* viewerWithCanvasImage(void* image);
    static PntCallBackTable table();

    void record(std::string entry) { m_log.push_back(std::move(entry)); }

    // The host functions.
    static std::uint32_t getBackgroundColor();
    static void redrawAll();
    static void getImageSize(void* image, int& width, int& height);
    static void* getImageData(void* image);
    static int startTimer(int milliseconds, PntHostTimerCallback callback, void* data);
    static void stopTimer(int id);
    static void getDisplaySize(int& width, int& height);
    static ViewerParms* getViewerParms(void* viewer);
    static void* allocateViewer(int slot, const ViewerParms& parms);
    static void referenceViewer(void* viewer);
    static void unReferenceViewer(void* viewer);
    static void setViewerParms(void* viewer, const ViewerParms& parms);
    static void* getViewerImage(void* viewer);
    static int cellDebug();
    static void notifyLayerStackChanged(bool flag);
    static void notifyCurrentLayerChanged();
    static void delayedNotifyImagePlaneChanged();
    static bool verifyLSH(int stack);
    static bool isBusy();
    static void busyCursor(bool on);
    static void forceUpdate(void* viewer);
    static void beginTimerBasedUpdate(void* viewer, int milliseconds);
    static void endTimerBasedUpdate(void* viewer);
    static bool timeToUpdate(void* viewer);
    static void getImageRGBScaleAndOffset(void* image, float& rScale, float& gScale, float& bScale, float& aScale,
                                          float& rOffset, float& gOffset, float& bOffset, float& aOffset);
    static void notifyImagePlaneChanged(void* image);
    static void printStatus(const char* text);

    static FakeHost* sm_active;

    FakeHost* m_previous = nullptr;
    PntCallBackTable m_previousTable;
    std::list<std::unique_ptr<Viewer>> m_viewers;
    Timer m_timers[kTimerCount];
    int m_lastFreed = -1;
    long long m_now = 0;
    bool m_busy = false;
    bool m_showsStack = true;
    std::uint32_t m_background = 0xffffffffu;
    int m_cellDebug = 0;
    int m_displayWidth = kDisplayWidth;
    int m_displayHeight = kDisplayHeight;
    float m_imageScale[4] = {1, 1, 1, 1};
    float m_imageOffset[4] = {0, 0, 0, 0};
    bool m_timeToUpdate = false;
    std::vector<std::string> m_log;
};
