#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QObject>

#include "TpEventFilter.h"
#include "qoIString.h"

class QKeyEvent;
class QSessionManager;
class TpCocoaDevuroMenuDispatcher;
class TpCocoaServer;
class TpQuitSignals;
class TpUserChannel;
class TpUserChannelClaim;
class qoLogWriter;

namespace qoVEK {
class VEKClient;
}

// The shell object of the process: it sets up what must exist before any
// window (the log, the application object with its product configuration,
// the crash reporter, the engine), adapts the menu bar, runs the
// application's start-up, routes the events of the loop (an installed event
// filter first, then tablet events to the tablet manager and keys to the
// hotkeys unless a text field wants them), asks the main window whether the
// application may quit, and shuts everything down in order.  It also serves
// the same-user channel: captures from the capture program and the files a
// second start of the program hands over.  The QApplication exists before it
// and outlives it; exec() is the only loop.  Main thread only.
class TpCocoaApplication : public QObject
{
public:
    // What the shell object arms and releases, and the clock it reads: the
    // program's own by default; tests give stand-ins.
    struct Services
    {
        qoVEK::VEKClient* crashReporter = nullptr; // null: the program's
        qoLogWriter* logWriter = nullptr;          // null: the console's, owned
        std::function<QDateTime()> now;            // empty: the wall clock
        std::string channelName;                   // empty: the shell's setting
        // The program's claim on that channel, taken before anything else
        // and held until the process ends, so that no other start runs
        // beside it before it listens or after it stopped.  Borrowed; null:
        // the channel takes a claim of its own.
        const TpUserChannelClaim* channelClaim = nullptr;
    };

    // The set-up: the log writer, the application object and its product
    // configuration, the crash reporter, the engine, the marking menus'
    // images, the notifications, the channel and the quit signals.
    TpCocoaApplication();
    explicit TpCocoaApplication(Services services);
    // The end: the quit signals go, the log writer is removed and the crash
    // reporter told that the run ended cleanly.
    ~TpCocoaApplication() override;
    TpCocoaApplication(const TpCocoaApplication&) = delete;
    TpCocoaApplication& operator=(const TpCocoaApplication&) = delete;

    // The menu bar's set-up, the rest of launching and the application's
    // start-up, up to the main window shown.  False when the program is to
    // end at once, with exitStatus(); shutdown has run then.
    bool launch();
    int exitStatus() const { return m_exitStatus; }
    bool didFinishLaunching() const { return m_didFinishLaunching; }
    // The files of the command line: opened once the first document exists.
    void openFiles(const std::vector<qoString::IString>& files);

    // The application may end: no main window, or it agrees (save prompts).
    bool applicationShouldTerminate();
    // The shutdown, once: the capture receiver stops and the channel closes
    // (a start from then on waits for this program to end, and runs), the
    // application shuts down, then the tablet manager.  Runs when the loop
    // ends.
    void applicationWillTerminate();
    // SIGTERM, SIGINT: nobody may be there to answer a question, so the
    // current document's unsaved work goes into its auto-save copy (which
    // the next start restores), and the main window closes without asking,
    // or without one the loop ends.
    void requestQuit();

    // The shell object of the process while it exists, else null.
    static TpCocoaApplication* current();

    // One filter at a time; the last installed wins.  Borrowed.
    void installEventFilter(TpEventFilter<CocoaEvent>* filter) { m_eventFilter = filter; }
    void uninstallEventFilter() { m_eventFilter = nullptr; }
    TpEventFilter<CocoaEvent>* eventFilter() const { return m_eventFilter; }
    using QObject::installEventFilter;

    // The key path: with a modal dialog only Escape that ends a hotkey edit;
    // otherwise the canvas view's key handling, unless a text field or the
    // menu bar wants the keys (a release reaches the canvas view then too,
    // but is not taken).  Whether the key was taken.
    bool handleKeyEvent(QKeyEvent& event);
    // A text field (line edit, number box, text edit) or the menu bar has
    // the focus, or the active window says so (its property
    // "TpWindowWantsHotkey" is 1).
    static bool keyWindowWantsHotkey();

    // A capture waits on the pasteboard: from the capture receiver while the
    // program runs (at the front at once), or, with null, the check at the
    // end of launching (with a question when it is old or a named document
    // is open).
    void onReceivedTirlo(TpCocoaServer* sender);
    // The update check answered.
    void finishCheckUpdate();

    TpCocoaDevuroMenuDispatcher* menuDispatcher() const { return m_dispatcher.get(); }
    TpUserChannel* channel() const { return m_channel.get(); }

protected:
    // The routing of every event on its way to a window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initPaintCore();
    void hookEvents();
    void serveChannel();
    void awakeFromNib();
    void applicationWillFinishLaunching();
    bool applicationDidFinishLaunching();
    void showMainWindow();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onCommitDataRequest(QSessionManager& manager);
    // Warns once when no OpenGL context can be made on a screen.
    void checkOpenGL();
    void reportFirstTurnWhenAsked();
    // The files other starts handed over, unless a modal question is open.
    void openHandedOver();
    // The end of launching after start-up refused to run.
    void doShutdown(int status);

    Services m_services;
    std::unique_ptr<qoLogWriter> m_ownLogWriter;
    qoLogWriter* m_logWriter = nullptr;
    QDateTime m_startupTime;
    TpEventFilter<CocoaEvent>* m_eventFilter = nullptr;
    bool m_ready = false;
    bool m_didFinishLaunching = false;
    bool m_terminated = false;
    // A quit signal came: closing asks no question.
    bool m_quitWithoutQuestion = false;
    bool m_openGLWarned = false;
    bool m_wasActive = false;
    int m_exitStatus = 0;
    std::unique_ptr<TpUserChannel> m_channel;
    // Handed over by other starts and not opened yet.
    std::vector<std::string> m_handedOver;
    std::unique_ptr<TpCocoaServer> m_server;
    std::unique_ptr<TpQuitSignals> m_quitSignals;
    std::unique_ptr<TpCocoaDevuroMenuDispatcher> m_dispatcher;
};
