/*
 * Owns the main parts of the running application and takes them from start to end. theOne()
 * creates the object on demand; startup() loads the preferences, builds the menus and the window
 * controller, brings up a document and then the optional services, reached through the ports.
 * shutdown() takes the same parts down in a fixed order and deletes the object. Files asked for
 * before the window exists wait in a list that startup() works off. Hiding the UI records which
 * panels were visible, and both showing it again and shutdown() rely on that record.
 */
#include "TpApplication.h"

#include <climits>
#include <cstdlib>
#include <execinfo.h>

#include "ActionsPort.h"
#include "BrushManagerPort.h"
#include "BrushPresetDb.h"
#include "BrushWindowsPort.h"
#include "CanvasViewPort.h"
#include "ColourPort.h"
#include "DocumentsPort.h"
#include "EnginePort.h"
#include "NetworkPort.h"
#include "PanesPort.h"
#include "ToolsPort.h"
#include "TpCommandControls.h"
#include "TpCommandManager.h"
#include "TpCompactUuid.h"
#include "TpDevuroMenuManager.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpMailManager.h"
#include "TpOutsideXMLFile.h"
#include "TpPreferences.h"
#include "TpTestHarness.h"
#include "TpWholeNumber.h"
#include "WindowControllerPort.h"
#include "WindowsPort.h"
#include "qoAlertMessage.h"
#include "qoLayeredTiffIO.h"
#include "qoLog.h"
#include "qoResourceManager.h"

namespace {

TpApplication* sTheOne = nullptr;
// Set once shutdown deleted the object: theOne() then makes no second one.
bool sShutDown = false;

// The reset types that bring the tool ring back to its default: all
// preference settings, and the Window menu's default layout.
constexpr unsigned int kResetSettingsBit = 8;
constexpr unsigned int kResetWindowLayoutBit = 0x10;

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

// Who asked for the application object after it was gone.
void logLateCaller()
{
#ifndef NDEBUG
    // Frame 0 is this function, frame 1 theOne() and frame 2 its caller, provided that none of
    // them was inlined; hence three frames and names[2].
    void* frames[3];
    const int count = backtrace(frames, 3);
    char** names = backtrace_symbols(frames, count);
    qoLog::log(TpOutsideXMLFile::kLogCategory, "TpApplication::theOne() after shutdown, from %s",
               names && count > 2 ? names[2] : "an unknown caller");
    // backtrace_symbols() returns one allocated block that holds the strings too, so a single free
    // releases everything, and only after the log call has used them.
    std::free(names);
#endif
}

} // namespace

// Returns null once shutdown() has run, so late callers have to test the result. The creation
// takes no lock.
TpApplication* TpApplication::theOne()
{
    if (!sTheOne && !sShutDown)
        sTheOne = new TpApplication();
    if (!sTheOne)
        logLateCaller();
    return sTheOne;
}

// Runs the destructor only, not shutdown(): no preferences are stored and no shutdown signal is
// sent. Clearing the flag lets the next theOne() build a fresh object.
void TpApplication::resetForTesting()
{
    delete sTheOne;
    sTheOne = nullptr;
    sShutDown = false;
}

qoString::IString TpApplication::createCompactUuid()
{
    return TpCompactUuid::make();
}

TpApplication::TpApplication()
    : m_preferences(std::make_unique<TpPreferences>()), m_commandManager(std::make_unique<TpCommandManager>())
{
    // The reset callbacks use m_preferences, which the initialiser list has already built at this
    // point.
    qoPersistentData::registerResetHandler(this);
    cacheRotateCanvas();
    BrushPresetDb::initialize(createCompactUuid, nullptr);
}

// The body runs before the members are destroyed, so the reset handler is gone while m_preferences
// still exists, and the port drops its borrowed pointer before the controller is freed. This also
// covers a deletion that did not go through shutdown().
TpApplication::~TpApplication()
{
    qoPersistentData::revokeResetHandler(this);
    tpPort<WindowControllerPort>().setCurrent(nullptr);
}

// Keeps a copy, so a later change of the preference has no effect on m_rotateCanvas until this is
// called again.
void TpApplication::cacheRotateCanvas()
{
    m_rotateCanvas = m_preferences->enableRotateCanvas();
}

bool TpApplication::useSystemColorEditor() const
{
    return m_preferences->useSystemColorEditor();
}

// An error code of 0 means success. On failure the dialog caption stays as it was, since the
// product name comes from the feature manager.
qoUtil::Error TpApplication::initFeatureManager()
{
    const qoUtil::Error error = TpFeatureManager::create(new TpFullFeatureKey());
    if (error.code() != 0)
        return error;
    qoString::IString caption(L"Brenvik ");
    caption.append(TpFeatureManager::theOne()->productName());
    qoAlertMessage::setMessageDialogCaption(caption);
    return error;
}

// False means that the main window could not be built or that a startup test failed; a failed
// restore or file opening does not stop the start.
bool TpApplication::startup()
{
    m_preferences->load();
    // The constructor cached the value before the stored preferences were loaded, so it is taken
    // again here.
    cacheRotateCanvas();

    qoLayeredTiffIO::setAppInfo("Linux", "Inkmoor", "8.2.0");
    TpCommandControls::theOne().updateHotkeys(true);
    tpPort<BrushManagerPort>().addCustomBrushesToMM();

    m_menuManager = std::make_unique<TpDevuroMenuManager>();
    m_markingMenus = tpPort<OnCanvasPort>().createMarkingMenus();

    m_windowController = tpPort<WindowControllerPort>().create();
    // On failure the parts built so far are dropped and m_started is not set, which makes
    // shutdown() skip the teardown of things that were not brought up.
    if (!m_windowController || !m_windowController->init()) {
        m_windowController.reset();
        m_menuManager.reset();
        m_markingMenus.reset();
        return false;
    }
    // Published only after init() succeeded, so adapters asking the port during init() do not get
    // this controller yet.
    tpPort<WindowControllerPort>().setCurrent(m_windowController.get());
    // Set ahead of the early returns below, so shutdown() does its full work after them too.
    m_started = true;

    initializeAutoSaveRestoreManager();
    const bool restored = restoreUnsavedContent();
    if (!restored)
        m_menuManager->onFileNew(false);

    TpTestHarness& harness = TpTestHarness::instance();
    // A test run ends the start here: queued files, pucks, analytics and update checks are not
    // reached.
    if (harness.haveTestToPerformAtStartup())
        return harness.performTestAtStartup();

    std::vector<qoString::IString> pending;
    // The swap empties the queue before any file is opened. If content was restored, the queued
    // files are dropped unopened.
    pending.swap(m_pendingFiles);
    if (!restored)
        for (const qoString::IString& file : pending)
            m_windowController->onOpenFile(file);

    tpPort<OnCanvasPort>().initColorPuck();
    m_colorPuckReady = true;
    tpPort<ToolsPort>().initBrushPuck();
    tpPort<WindowsPort>().restoreStatesAtStartup();
    if (!std::getenv("IKZ_DISABLE_MULTI_TOUCH"))
        tpPort<CanvasViewPort>().connectTouchDevices();

    NetworkPort& network = tpPort<NetworkPort>();
    WindowsPort& windows = tpPort<WindowsPort>();
    network.initializeAnalytics();
    // Marks the launch events as owed; sendLaunchEvents() reports them later, once.
    m_launchEventsDue = true;
    // On a first run the alert is shown only if it is already enabled; otherwise it is just
    // switched on and nothing is shown at this point.
    if (network.isFirstAnalyticsRun()) {
        windows.setAnalyticsAlertNeeded(true);
        if (windows.isAnalyticsAlertEnabled())
            windows.showAnalyticsAlert();
        else
            windows.setAnalyticsAlertEnabled(true);
    } else {
        windows.setAnalyticsAlertNeeded(false);
    }

    if (network.hasAutoUpdate()) {
        // A notice shown leaves the choice to the user: no check this run.
        if (network.showInstallNotificationIfNecessary()) {
            // An update about to be installed skips the news pop-up, but the start still counts as
            // successful.
            if (network.willInstallUpdate())
                return true;
        } else {
            network.startCheckUpdateIfNecessary();
        }
    }
    network.startNewsPopup();
    return true;
}

void TpApplication::initializeAutoSaveRestoreManager()
{
    long value = 0;
    // The range test comes before the cast to int: 3000000000 fits a 64-bit long but exceeds
    // INT_MAX, 2147483647, so it becomes 0 instead of a changed number.
    if (!tpParseWholeNumber(std::getenv("IKZ_AUTOSAVE"), value) || value < INT_MIN || value > INT_MAX)
        value = 0;
    tpPort<DocumentsPort>().initializeAutoSave(int(value));
}

// Answers false when nothing can be restored, when the user declines or when the restore itself
// fails; startup() then opens a new document in each case.
bool TpApplication::restoreUnsavedContent()
{
    DocumentsPort& documents = tpPort<DocumentsPort>();
    qoString::IString name;
    int kind = 0;
    if (!documents.hasRestorableContent(name, kind))
        return false;
    if (!documents.autoRestore()) {
        const qoAlertMessage::Button answer = qoAlertMessage::showMessageDialog(
            localized(L"Inkmoor was not shut down correctly last time, do you want to restore your unsaved "
                      L"documents?"),
            qoString::IString(), qoAlertMessage::kInformation, qoAlertMessage::kOKCancel, qoAlertMessage::kOK,
            qoString::IString());
        if (answer == qoAlertMessage::kCancel)
            return false;
    }
    // Done before the attempt, so it holds even when onRestoreFile() fails.
    documents.suspendAutoRestore();
    return m_windowController && m_windowController->onRestoreFile(kind);
}

// Before the window exists, true means only that the file was queued; startup() opens it later and
// ignores the result.
bool TpApplication::openFile(const qoString::IString& path)
{
    if (m_windowController)
        return m_windowController->onOpenFile(path);
    m_pendingFiles.push_back(path);
    return true;
}

void TpApplication::newFile()
{
    if (m_menuManager)
        m_menuManager->onFileNew(false);
}

// The flag is cleared before sending, so repeated calls report the launch once. shutdown() calls
// this too, which puts the launch events ahead of the exit event in a short session.
void TpApplication::sendLaunchEvents()
{
    if (!m_launchEventsDue)
        return;
    m_launchEventsDue = false;
    NetworkPort& network = tpPort<NetworkPort>();
    network.appEvent(0);
    network.preferencesEvent();
}

// Ends with the deletion of the object, so it must have been created with new, and the caller must
// not use it afterwards.
void TpApplication::shutdown()
{
    if (m_started) {
        sendLaunchEvents();
        tpPort<NetworkPort>().appEvent(1);
        if (!std::getenv("IKZ_DISABLE_MULTI_TOUCH"))
            tpPort<CanvasViewPort>().disconnectTouchDevices();
        // With the UI hidden, the panels recorded by hideUI() are marked visible again before the
        // preferences are stored and the windows closed.
        if (!m_uiVisible)
            persistWindowStatus();
        m_preferences->store(m_mutex);
        tpPort<WindowsPort>().closeAllWindows();
        tpPort<EnginePort>().StopTimers();
        // Sent while the window controller and the menu manager still exist, so receivers can
        // still reach them.
        m_shutdownSignal.send();
        TpMailManager::makeMeTheOne()->removeTemporaryFiles();
        // The port only borrows the pointer, so it is cleared before the controller is destroyed.
        tpPort<WindowControllerPort>().setCurrent(nullptr);
        m_windowController.reset();
        m_menuManager.reset();
        m_markingMenus.reset();
        BrushPresetDb::shutdown();
        tpPort<EnginePort>().ShutdownPaintManager();
    }
    // Reached after a failed start as well, unlike the block above.
    tpPort<NetworkPort>().shutdownAutoUpdate();
    tpPort<NetworkPort>().shutdownNotifications();
    // Both are set before the deletion, so a theOne() call made while the members are being
    // destroyed gets null and does not create a second object.
    if (sTheOne == this) {
        sTheOne = nullptr;
        sShutDown = true;
    }
    delete this;
}

// Records the state of every panel first and hides afterwards. A second call in a row would record
// the hidden state over the real one; toggleUIVisibility() prevents that by testing m_uiVisible.
void TpApplication::hideUI()
{
    BrushWindowsPort& brushWindows = tpPort<BrushWindowsPort>();
    ToolsPort& tools = tpPort<ToolsPort>();
    OnCanvasPort& onCanvas = tpPort<OnCanvasPort>();
    ColourPort& colour = tpPort<ColourPort>();
    PanesPort& panes = tpPort<PanesPort>();
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    const bool systemEditor = useSystemColorEditor();

    for (bool& visible : m_visible)
        visible = false;
    m_visible[kBrushPalette] = brushWindows.isVisible(BrushWindowsPort::kBrushPalette);
    m_visible[kBrushLibrary] = brushWindows.isVisible(BrushWindowsPort::kBrushLibrary);
    m_visible[kBrushEditor] = brushWindows.isVisible(BrushWindowsPort::kBrushEditor);
    m_visible[kBrushPuck] = tools.isBrushPuckVisible();
    m_visible[kColorPuck] = onCanvas.isColorPuckVisible();
    m_visible[kColorEditor] = systemEditor ? colour.isSystemColorEditorVisible() : colour.isColorEditorVisible();
    m_visible[kLayerPane] = panes.isVisible(PanesPort::kLayerPane);
    m_visible[kToolRingCollapsed] = view.isNub();
    m_visible[kToolPane] = panes.isVisible(PanesPort::kToolPane);
    m_visible[kTavixLibrary] = colour.isTavixLibraryVisible();
    m_visible[kToolOptions] = panes.isVisible(PanesPort::kToolOptions);
    m_visible[kTimeline] = panes.isVisible(PanesPort::kTimeline);

    brushWindows.hide(BrushWindowsPort::kBrushPalette);
    brushWindows.hide(BrushWindowsPort::kBrushLibrary);
    brushWindows.hide(BrushWindowsPort::kBrushEditor);
    // The pucks have only a toggle, so one that is already hidden must be left alone or it would
    // appear.
    if (m_visible[kBrushPuck])
        tools.toggleBrushPuck();
    if (m_visible[kColorPuck])
        onCanvas.toggleColorPuck();
    if (systemEditor)
        colour.hideSystemColorEditor();
    else
        colour.hideColorEditor();
    panes.hide(PanesPort::kLayerPane);
    view.setNubMode(true);
    panes.hide(PanesPort::kToolPane);
    colour.hideTavixLibrary();
    panes.hide(PanesPort::kToolOptions);
    panes.hide(PanesPort::kTimeline);
    m_uiVisible = false;
}

void TpApplication::showUI()
{
    BrushWindowsPort& brushWindows = tpPort<BrushWindowsPort>();
    ColourPort& colour = tpPort<ColourPort>();
    PanesPort& panes = tpPort<PanesPort>();

    if (m_visible[kBrushPalette])
        brushWindows.show(BrushWindowsPort::kBrushPalette);
    if (m_visible[kBrushPuck])
        tpPort<ToolsPort>().toggleBrushPuck();
    if (m_visible[kColorPuck])
        tpPort<OnCanvasPort>().toggleColorPuck();
    if (m_visible[kBrushEditor])
        brushWindows.show(BrushWindowsPort::kBrushEditor);
    if (m_visible[kBrushLibrary])
        brushWindows.show(BrushWindowsPort::kBrushLibrary);
    // The preference is read anew, so a change made while the UI was hidden opens the editor now
    // chosen, not the one that was visible.
    if (m_visible[kColorEditor]) {
        if (useSystemColorEditor())
            colour.showSystemColorEditor();
        else
            colour.onShowColorEditor();
    }
    if (m_visible[kLayerPane])
        panes.show(PanesPort::kLayerPane);
    // This flag is the inverse of the others: a ring that was open has false here and is expanded
    // again, and one that was already collapsed stays so.
    if (!m_visible[kToolRingCollapsed])
        tpPort<CanvasViewPort>().setNubMode(false);
    if (m_visible[kToolPane])
        panes.show(PanesPort::kToolPane);
    if (m_visible[kTavixLibrary])
        colour.showTavixLibrary();
    if (m_visible[kToolOptions])
        panes.show(PanesPort::kToolOptions);
    if (m_visible[kTimeline])
        panes.show(PanesPort::kTimeline);
    m_uiVisible = true;
}

void TpApplication::toggleUIVisibility()
{
    if (m_uiVisible)
        hideUI();
    else
        showUI();
}

// Valid only while the UI is hidden: m_visible is filled by hideUI(), and with the pucks showing
// the toggles below would hide them. Only true is written, so panels that were closed keep their
// stored state.
void TpApplication::persistWindowStatus()
{
    WindowsPort& windows = tpPort<WindowsPort>();
    if (m_visible[kBrushPalette])
        windows.setBrushPaletteVisible(true);
    if (m_visible[kBrushEditor])
        windows.setBrushEditorVisible(true);
    if (m_visible[kColorEditor])
        windows.setColorEditorVisible(true);
    if (m_visible[kLayerPane])
        windows.setLayersEditorVisible(true);
    if (m_visible[kToolPane])
        windows.setToolPaletteVisible(true);
    if (m_visible[kTavixLibrary])
        windows.setTavixLibraryVisible(true);
    if (m_visible[kBrushPuck])
        tpPort<ToolsPort>().toggleBrushPuck();
    if (m_visible[kColorPuck])
        tpPort<OnCanvasPort>().toggleColorPuck();
    if (!m_visible[kToolRingCollapsed])
        tpPort<CanvasViewPort>().setNubMode(false);
}

void TpApplication::setMenuManagerForTesting(std::unique_ptr<TpDevuroMenuManager> menu)
{
    m_menuManager = std::move(menu);
}

void TpApplication::OnToResetData(qoPersistentData::PrefResetType type)
{
    m_preferences->resetPreferences(type);
}

void TpApplication::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // Either bit is enough. The mask is 0x18, so a type of 0x10 passes, while a type of 4 gives 0
    // and leaves the tool ring alone.
    if (type & (kResetSettingsBit | kResetWindowLayoutBit))
        tpPort<ActionsPort>().addAction({"TpNubAction", {false, false, m_preferences->leftHanded()}});
}
