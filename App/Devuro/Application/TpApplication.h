#pragma once

#include <memory>
#include <vector>

#include "OnCanvasPort.h"
#include "qoIString.h"
#include "qoMutex.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignal.h"
#include "qoUtilError.h"

class TpCommandManager;
class TpDevuroMenuManager;
class TpShellWindowController;
class TpPreferences;

// The application object: one per process.  It owns the preference store,
// the command manager, the main window controller, the menu manager and the
// tool ring's marking menus, holds the recursive mutex under which the user
// preferences are written, and carries out start-up and shutdown in their
// order.  It also hides and shows every panel at once and keeps the cached
// "Enable Rotate Canvas".  Main thread only.
class TpApplication final : public qoPreferenceResetEventHandler
{
public:
    // The one object, made on first call; null once shutdown deleted it (a
    // late caller gets nothing, and a debug build logs it).
    static TpApplication* theOne();
    // Tests: deletes the object without shutting down and lets theOne() make
    // a fresh one.
    static void resetForTesting();

    // 32 upper-case hexadecimal digits of a random identifier; empty when no
    // random bytes can be had.  The brush library's generator of new ids.
    static qoString::IString createCompactUuid();

    // The product configuration; an error, and none made, when the user's
    // folders cannot be found.  Called once at start-up.
    qoUtil::Error initFeatureManager();

    // The start-up after launching; false when the application cannot run
    // (no main window) or a test replay that saves an image ran.
    bool startup();
    // The shutdown; its main part runs only when start-up got as far as the
    // main window.  Deletes the application object.
    void shutdown();
    // The launch's analytics events, which start-up leaves for after the
    // loop's first turn (the shell object sends them then): with analytics
    // on, the first event sets up the analytics client, its connection and
    // the network library, which the first window does not need.  Once; a
    // shutdown before then sends them first.
    void sendLaunchEvents();

    // The interval from IKZ_AUTOSAVE, a whole decimal number (anything else
    // counts as 0, the default interval), given to the auto-save manager.
    static void initializeAutoSaveRestoreManager();
    // Crash recovery: whether auto-saved content was restored.
    bool restoreUnsavedContent();
    // Opens the file; before the main window exists it waits until start-up
    // has made the first document.
    bool openFile(const qoString::IString& path);
    void newFile();

    void hideUI();
    void showUI();
    void toggleUIVisibility();
    // Stores the panels that hideUI hid as open, and brings back the pucks
    // and the tool ring.
    void persistWindowStatus();
    bool isUIVisible() const { return m_uiVisible; }

    // "Enable Rotate Canvas", as cached at construction and after loading.
    bool canRotateCanvas() const { return m_rotateCanvas; }

    TpPreferences& preferences() { return *m_preferences; }
    TpCommandManager* commandManager() { return m_commandManager.get(); }
    TpDevuroMenuManager* menuManager() { return m_menuManager.get(); }
    TpShellWindowController* windowController() { return m_windowController.get(); }
    OnCanvasPort::MarkingMenus* markingMenus() { return m_markingMenus.get(); }
    qoThread::Mutex& mutex() { return m_mutex; }
    // Emitted during shutdown, after the engine timers stopped.
    qoRTB::SignalVoid& shutdownSignal() { return m_shutdownSignal; }
    bool isStarted() const { return m_started; }

    // Tests: a menu manager as start-up makes it (null: none).
    void setMenuManagerForTesting(std::unique_ptr<TpDevuroMenuManager> menu);

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

private:
    // The panels of the visibility record, in its order.
    enum Panel {
        kBrushPalette,
        kBrushLibrary,
        kBrushEditor,
        kBrushPuck,
        kColorPuck,
        kColorEditor,
        kLayerPane,
        kToolRingCollapsed,
        kToolPane,
        kTavixLibrary,
        kToolOptions,
        kTimeline,
        kPanelCount
    };

    TpApplication();
    ~TpApplication();

    void cacheRotateCanvas();
    bool useSystemColorEditor() const;

    qoRTB::SignalVoid m_shutdownSignal;
    std::unique_ptr<TpPreferences> m_preferences;
    std::unique_ptr<TpCommandManager> m_commandManager;
    std::unique_ptr<TpShellWindowController> m_windowController;
    std::unique_ptr<TpDevuroMenuManager> m_menuManager;
    std::unique_ptr<OnCanvasPort::MarkingMenus> m_markingMenus;
    qoThread::Mutex m_mutex{true};
    // Files asked for before the main window existed, in order.
    std::vector<qoString::IString> m_pendingFiles;
    bool m_started = false;
    bool m_launchEventsDue = false;
    bool m_colorPuckReady = false;
    bool m_rotateCanvas = true;
    bool m_uiVisible = true;
    bool m_visible[kPanelCount] = {};
};
