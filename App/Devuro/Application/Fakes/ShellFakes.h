#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ActionsPort.h"
#include "BrushManagerPort.h"
#include "BrushWindowsPort.h"
#include "CanvasViewPort.h"
#include "ColourPort.h"
#include "DocumentsPort.h"
#include "EnginePort.h"
#include "GuideToolsPort.h"
#include "NetworkPort.h"
#include "OnCanvasPort.h"
#include "PanesPort.h"
#include "PreferencesDialogPort.h"
#include "SelectionToolsPort.h"
#include "TpCallLog.h"
#include "ToolsPort.h"
#include "WindowControllerPort.h"
#include "WindowsPort.h"

class QMainWindow;

// One fake per port: settable state for the questions, and every call that
// changes something written to the shared call log as the shell's design
// writes it.  Questions are answered from the state and not logged.  Calls
// change the state the way the real subsystem would where a later question
// depends on it (activating a tool makes it current, init makes it active).

class FakeActionsPort : public ActionsPort
{
public:
    explicit FakeActionsPort(TpCallLog& log) : m_log(log) {}
    bool loadActionsFromFile(const qoString::IString& path) override;
    // Logged, kept in m_actions, then performed by m_perform when set.
    void addAction(const TpActionDescriptor& action) override;
    void setPlaybackSpeed(float speed) override;
    bool playback() override;
    void startRecording() override;
    void stopPlayback() override;
    void stopRecording() override;
    bool addUndoOperCallback(int id) override;
    bool canAddImage() override { return m_canAddImage; }
    void resizeCanvasImage(int width, int height) override;
    // m_recordingCanvas when both its sides are set; not logged.
    bool recordingCanvasSize(int& width, int& height) override;
    std::unique_ptr<PlaybackStats> createPlaybackStats() override;
    // Plays back: the flag is set while m_duringPlayback runs.
    bool playback(PlaybackStats& stats) override;
    bool isRecording() override { return m_recording; }
    bool isPlayingBack() override { return m_playingBack; }
    int recordedActionCount() override { return m_recordedActions; }

    bool m_loads = true;
    bool m_playsBack = true;
    int m_recordingCanvas[2] = {0, 0};
    bool m_takesUndo = true;
    bool m_canAddImage = false;
    bool m_recording = false;
    bool m_playingBack = false;
    int m_recordedActions = 0;
    std::vector<TpActionDescriptor> m_actions;
    // What handing an action over does in the fake world (a test's choice).
    std::function<void(const TpActionDescriptor&)> m_perform;
    // Runs inside each pass of playback(stats).
    std::function<void()> m_duringPlayback;

private:
    TpCallLog& m_log;
};

// A document whose copies are small text files.
class FakeDocument : public DocumentsPort::Document
{
public:
    explicit FakeDocument(TpCallLog& log) : m_log(log) {}
    qoString::IString filePath() const override { return m_filePath; }
    bool isMadeFromTirlo() const override { return m_madeFromTirlo; }
    // Logs the copy's base name, since its folder is made fresh each run.
    bool saveCopyTo(const qoString::IString& path, bool flag) override;
    // Logged and written like a copy.
    bool saveAs(const qoString::IString& path) override;
    bool isDirty() const override { return m_dirty; }
    bool isFlipbook() const override { return m_flipbook; }
    bool isEmpty() const override { return m_empty; }
    bool undoAvailable() const override { return m_undoAvailable; }
    bool doAvailable() const override { return m_redoAvailable; }
    bool pageUpIsPrevious() const override { return m_pageUpIsPrevious; }
    int getFrameNumber() const override { return m_frameCount; }
    int getActiveFrame() const override { return m_activeFrame; }
    void getFrameSize(int& width, int& height) const override;
    int getFramePerSecond() const override { return m_framesPerSecond; }

    qoString::IString m_filePath;
    bool m_madeFromTirlo = false;
    bool m_saves = true;
    int m_copies = 0; // numbers the contents of the copies
    bool m_dirty = false;
    bool m_flipbook = false;
    bool m_empty = false;
    bool m_undoAvailable = false;
    bool m_redoAvailable = false;
    bool m_pageUpIsPrevious = true;
    int m_frameCount = 0;
    int m_activeFrame = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_framesPerSecond = 0;

private:
    TpCallLog& m_log;
};

// The window controller's calls are logged only while there is one.
class FakeDocumentsPort : public DocumentsPort
{
public:
    explicit FakeDocumentsPort(TpCallLog& log) : m_log(log) {}
    Document* currentDevuroDocument() override { return m_document.get(); }
    bool hasWindowController() override { return m_windowController; }
    void setFocus() override;
    void closeWindow() override;
    void onAddImage() override;
    void onImageSize() override;
    void onCanvasSize() override;
    void onImageColorBC() override;
    void onImageColorHS() override;
    void onImageColorBalance() override;
    void loadBrushPresets() override;
    void exportBrushPresets() override;
    void onSaveRecording() override;
    void onLoadRecording() override;
    bool isFullScreen() override { return m_windowController && m_fullScreen; }
    bool isPresentationMode() override { return m_windowController && m_presentationMode; }
    void setPresentationMode(bool on) override;
    void initializeAutoSave(int interval) override;
    bool hasRestorableContent(qoString::IString& name, int& kind) override;
    bool autoRestore() override { return m_autoRestore; }
    void suspendAutoRestore() override;
    void onAppIdle() override;
    // Logged; answers m_windowMayClose.
    bool onWindowClose(bool quitting) override;

    // A new current document.
    FakeDocument& openDocument();

    std::unique_ptr<FakeDocument> m_document;
    bool m_windowController = true;
    bool m_fullScreen = false;
    bool m_presentationMode = false;
    // Auto-saved content of this kind waits; restoring it needs no question.
    bool m_restorable = false;
    int m_restoreKind = 1;
    bool m_autoRestore = true;
    bool m_windowMayClose = true;

private:
    void windowCall(const std::string& call);

    TpCallLog& m_log;
};

// Without a canvas view only the print image and the busy guard are logged.
class FakeCanvasViewPort : public CanvasViewPort
{
public:
    explicit FakeCanvasViewPort(TpCallLog& log) : m_log(log) {}
    bool hasCanvasView() override { return m_canvasView; }
    QImage canvasImageForPrint() override;
    void beginLayerStackBusy() override;
    void endLayerStackBusy() override;
    bool isLayerStackBusy() override { return m_canvasView && (m_layerStackBusy || m_busyDepth > 0); }
    void onFitToView() override;
    bool isRedrawBlocked() override { return m_canvasView && m_redrawBlocked; }
    void redrawAll() override;
    void canvasRotate(bool add, float angle) override;
    void setMMIndex(int index) override;
    void setShowMMOnDown(bool show) override;
    bool hasViewer() override { return m_canvasView && m_viewer; }
    bool isCoordsOverlayShown() override { return hasViewer() && m_coordsOverlay; }
    void showCoordsOverlay(bool show) override;
    bool hasZavedu() override { return m_canvasView && m_zavedu; }
    bool isNub() override { return hasZavedu() && m_nub; }
    bool isLeftHanded() override { return hasZavedu() && m_leftHanded; }
    bool isHotspotOverlayShown() override { return hasZavedu() && m_hotspotOverlay; }
    void showHotspotOverlay(bool show) override;
    void setNubMode(bool collapsed) override;
    // Logged with the key code and whether it is a press; answers
    // m_takesKeys.
    bool handleKeyEvent(QKeyEvent& event) override;
    void tabletStartup() override;
    void tabletShutdown() override;
    bool handleTabletEvent(QTabletEvent& event) override;
    void connectTouchDevices() override;
    void disconnectTouchDevices() override;
    void suspendGestures() override;
    void resumeGestures() override;

    bool m_canvasView = false;
    bool m_takesKeys = true;
    bool m_takesTabletEvents = true;
    QImage m_canvasImage;
    bool m_layerStackBusy = false;
    int m_busyDepth = 0;
    bool m_redrawBlocked = false;
    bool m_viewer = true;
    bool m_coordsOverlay = false;
    bool m_zavedu = true;
    bool m_nub = false;
    bool m_leftHanded = false;
    bool m_hotspotOverlay = false;

private:
    TpCallLog& m_log;
};

class FakeToolsPort : public ToolsPort
{
public:
    explicit FakeToolsPort(TpCallLog& log) : m_log(log) {}
    void emitPreSaveSignal() override;

    int currentTool() override { return m_currentTool; }
    bool hasTool(int id) override { return m_tools.count(id) != 0; }
    bool isToolActive(int id) override { return hasTool(id) && m_active.count(id); }
    void activateTool(int id) override;
    void activateMomentaryTool(int id) override;
    void deactivateMomentaryTool() override;
    void initTool(int id) override;
    void exitTool(int id) override;
    void bakeDown(int id, bool commit) override;
    bool commitCommand() override;
    void exitProblemModes(bool commit) override;
    void bakeDownEditTools(bool commit) override;
    void bakeDownDrawingTools(bool commit) override;
    void exitModalessTools() override;
    void deactivateShapeTools() override;
    void reactivateShapeTools() override;
    void deactivateEllipseRulerTools() override;
    void activateBrushTool() override;
    void activateBrushOrFillTool() override;
    int toolForSelectedBrush() override { return m_toolForSelectedBrush; }
    void onUndo() override;
    void onRedo() override;
    void fakeMoveInAirEvent() override;
    void fakePenDown() override;
    void fakePenUp() override;
    bool isGradientFillManipActive() override { return m_gradientFillManipActive; }
    bool isGradientFillActive() override { return m_gradientFillActive; }
    bool isTransformLayerActive() override { return m_transformLayerActive; }
    bool isWarpActive() override { return m_warpActive; }
    bool onStateKeyDown(int command) override;
    bool onStateKeyUp(int command) override;
    int getCaptureMode() override { return m_captureMode; }
    void setDiagonalConstraint(bool on) override;
    void resizeBrush(bool larger) override;
    void onPaste() override;
    void cancelTransformLayer() override;
    bool isEyeDropperExecuting() override { return hasTool(7) && m_eyeDropperExecuting; }
    void resetEyeDropperPickState() override;
    void pickColor() override;
    void finishEyeDropper() override;
    void cancelEyeDropper() override;
    void onBrushPadHotKeyDown() override;
    void onBrushPadHotKeyUp() override;
    bool isBrushPuckVisible() override { return m_brushPuckVisible; }
    void toggleBrushPuck() override;
    void initBrushPuck() override;

    // Every tool the command and menu code names.
    std::set<int> m_tools = {0, 2, 4, 5, 6, 7, 9, 11, 12, 13, 14, 20, 21, 22, 23, 24, 28, 29, 31, 32};
    int m_currentTool = 0;
    std::set<int> m_active;
    // Tools that are state-key handlers, with whether each consumes the keys.
    std::map<int, bool> m_stateKeyHandlers;
    bool m_commits = false;
    int m_toolForSelectedBrush = 0;
    bool m_gradientFillManipActive = false;
    bool m_gradientFillActive = false;
    bool m_transformLayerActive = false;
    bool m_warpActive = false;
    int m_captureMode = 0;
    bool m_eyeDropperExecuting = false;
    bool m_brushPuckVisible = false;
    bool m_diagonalConstraint = false;
    int m_pausedTool = -1; // the tool a momentary one paused

private:
    // Logs the call when the tool exists.
    bool onTool(int id, const std::string& call);

    TpCallLog& m_log;
};

// Shape and symmetry calls reach tools 22 and 13 of the tools fake.
class FakeGuideToolsPort : public GuideToolsPort
{
public:
    FakeGuideToolsPort(TpCallLog& log, FakeToolsPort& tools) : m_log(log), m_tools(tools) {}
    bool hasActiveSnapGuide() override { return m_snapGuide; }
    void terminateSnapGuide() override;
    bool onSnapGuideStateKeyDown(int command) override;
    bool onSnapGuideStateKeyUp(int command) override;
    void setCurrentShapeTool(int shape) override;
    void activateToolOptionsPanel() override;
    bool isXSymmetry() override { return m_tools.hasTool(13) && m_x; }
    bool isYSymmetry() override { return m_tools.hasTool(13) && m_y; }
    bool isRadialSymmetry() override { return m_tools.hasTool(13) && m_radial; }
    void setXSymmetry(bool on) override;
    void setYSymmetry(bool on) override;
    void setRadialSymmetry(bool on) override;
    void setLastXSymmetry(bool on) override;
    void setLastYSymmetry(bool on) override;
    void setLastRadialSymmetry(bool on) override;
    void updateSymmetry(bool redraw) override;

    bool m_snapGuide = false;
    // Set when the guide is a state-key handler: whether it consumes the keys.
    std::optional<bool> m_snapGuideStateKeys;
    bool m_x = false, m_y = false, m_radial = false;
    bool m_lastX = false, m_lastY = false, m_lastRadial = false;

private:
    bool onTool(int id, const std::string& call);

    TpCallLog& m_log;
    FakeToolsPort& m_tools;
};

// Calls reach tools 28, 31, 29 and 23 of the tools fake.
class FakeSelectionToolsPort : public SelectionToolsPort
{
public:
    FakeSelectionToolsPort(TpCallLog& log, FakeToolsPort& tools) : m_log(log), m_tools(tools) {}
    int getCurrentFillToolType() override { return m_tools.hasTool(28) ? m_fillType : 0; }
    void setCurrentFillToolType(int type) override;
    void updateFillUI() override;
    void cancelFill(bool flag) override;
    void cancelCrop() override;
    bool isSelectDragging() override;
    int getShapeType() override { return m_tools.hasTool(29) ? m_shapeType : 0; }
    void setShapeType(int type) override;
    void setOperationMode(int mode) override;
    void cancelSelection() override;
    bool deletePolylinePoint() override;
    bool isRegionSelected() override { return m_tools.hasTool(29) && m_regionSelected; }
    bool isInProgressOfPolyline() override { return m_tools.hasTool(29) && m_polylineInProgress; }
    void onSelectAll() override;
    void onDeselect() override;
    void onInvertSelection() override;
    void onCrop() override;
    void setWarpOperationMode(int mode) override;
    void cancelWarp() override;

    int m_fillType = 0;
    int m_shapeType = 0;
    bool m_regionSelected = false;
    // A polyline selection in progress; deleting its last point ends it.
    bool m_polylineInProgress = false;
    // The classic selection or crop tool that is current is dragging.
    bool m_dragging = false;
    int m_warpMode = 0;

private:
    bool onTool(int id, const std::string& call);

    TpCallLog& m_log;
    FakeToolsPort& m_tools;
};

class FakePanesPort : public PanesPort
{
public:
    explicit FakePanesPort(TpCallLog& log) : m_log(log) {}
    bool isVisible(Pane pane) override { return m_visible.count(pane) != 0; }
    void show(Pane pane) override;
    void hide(Pane pane) override;
    bool hasLayerPane() override { return m_layerPane; }
    bool handleMenuSelection(int id, bool flag) override;
    void addLayer(bool flag) override;
    void addLayerGroup() override;
    void mergeLayerWithBelow() override;
    void updateLayerPane(bool flag) override;
    void selectLowerLayer() override;
    void selectUpperLayer() override;
    bool canAddLayer() override { return m_layerPane && m_canAddLayer; }
    bool canAddLayerGroup() override { return m_layerPane && m_canAddLayerGroup; }
    bool canAddTextLayer() override { return m_layerPane && m_canAddTextLayer; }
    bool canLockOrUnLockLayers() override { return m_layerPane && m_canLockOrUnLockLayers; }
    bool canUngroup() override { return m_layerPane && m_canUngroup; }
    bool canMergeGroup() override { return m_layerPane && m_canMergeGroup; }
    bool canDeleteLayer() override { return m_layerPane && m_canDeleteLayer; }
    bool canMergeLayerWithBelow() override { return m_layerPane && m_canMergeLayerWithBelow; }
    bool canMergeAll() override { return m_layerPane && m_canMergeAll; }
    bool canEditTextLayer() override { return m_layerPane && m_canEditTextLayer; }
    bool isSelectedLayerAllLocked() override { return m_layerPane && m_selectedLayerAllLocked; }
    bool isSelectedLayersHaveGroup() override { return m_layerPane && m_selectedLayersHaveGroup; }
    bool isFlipbookMode() override { return m_layerPane && m_flipbookMode; }
    bool isMultiLayerSelected() override { return m_layerPane && m_selectedLayers.size() > 1; }
    bool isCurrentLayerIsGroup() override { return m_layerPane && m_currentLayerIsGroup; }
    std::vector<int> getMultiSelectedLayer() override;
    void onGotoPreviousFrame() override;
    void onGotoNextFrame() override;
    void addKeyFrameAtNext() override;
    void gotoPreviousKeyFrame() override;
    void gotoNextKeyFrame() override;
    void onPlayback() override;
    bool isTimelinePlaying() override { return m_timelinePlaying; }
    void stopTimelinePlayback() override;
    void onToolChanged(int tool, bool flag) override;

    std::set<Pane> m_visible;
    bool m_timelinePlaying = false;
    bool m_layerPane = true;
    // The layer commands the pane knows.
    std::set<int> m_handledIds;
    bool m_flipbookMode = false;
    bool m_canAddLayer = true;
    bool m_canAddLayerGroup = true;
    bool m_canAddTextLayer = true;
    bool m_canLockOrUnLockLayers = true;
    bool m_canUngroup = true;
    bool m_canMergeGroup = true;
    bool m_canDeleteLayer = true;
    bool m_canMergeLayerWithBelow = true;
    bool m_canMergeAll = true;
    bool m_canEditTextLayer = true;
    bool m_selectedLayerAllLocked = false;
    bool m_selectedLayersHaveGroup = false;
    bool m_currentLayerIsGroup = false;
    // The indices of the selected layers: the engine fake's current one.
    std::vector<int> m_selectedLayers = {1};

private:
    void paneCall(const std::string& call);

    TpCallLog& m_log;
};

class FakeBrushWindowsPort : public BrushWindowsPort
{
public:
    explicit FakeBrushWindowsPort(TpCallLog& log) : m_log(log) {}
    bool isVisible(Window window) override { return m_visible.count(window) != 0; }
    void show(Window window) override;
    void hide(Window window) override;
    void notifyBrushChanged(Window window, int change) override;
    void showGodUI() override;
    void quitCaptureWarning(int warning) override;

    std::set<Window> m_visible;

private:
    TpCallLog& m_log;
};

class FakePreferencesDialogPort : public PreferencesDialogPort
{
public:
    explicit FakePreferencesDialogPort(TpCallLog& log) : m_log(log) {}
    void showDialog() override;

private:
    TpCallLog& m_log;
};

// The options of an export, for log lines: "frames 1-24, type 0, ...".
std::string tpExportOptionsText(const qoExportOptions& options);

class FakeWindowsPort : public WindowsPort
{
public:
    // What the send-by-mail dialog answers.
    struct MailOptions
    {
        bool accepted = true;
        qoString::IString extension;
        qoString::IString temporaryFile;
    };

    explicit FakeWindowsPort(TpCallLog& log) : m_log(log) {}
    // The update dialogs answer from the scripts below.
    void showAutoUpdateProgressDialog(AutoUpdateClient& client) override;
    void showAutoUpdateDownloadNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                            const qoString::IString& releaseNote) override;
    void showAutoUpdateDownloadProgressDialog(AutoUpdateClient& client) override;
    void closeAutoUpdateDownloadProgressDialog() override;
    void showAutoUpdateInstallNotifyDialog(AutoUpdateClient& client, const qoString::IString& message,
                                           const qoString::IString& releaseNote) override;
    std::unique_ptr<SendMailOptions> createSendMailOptionsController() override;
    // A controller whose formats with settings are m_saveOptionTypes as they
    // are when asked; its dialog is logged.
    std::unique_ptr<SaveOptions> createSaveOptionController() override;
    // Answers m_exportAccepted; on OK the options become m_exportChoice when
    // one is set.
    bool showFlipBookExportDialog(qoExportOptions& options) override;
    // Sets the values given in m_dialogLoopCount and m_dialogSpeed.
    void showActionsDialog(int& loopCount, float& speed) override;
    void showPenPressureDialog() override;
    void showAboutBox() override;
    bool getColorEditorVisible() override { return m_colorEditorVisible; }
    bool getTavixLibraryVisible() override { return m_tavixLibraryVisible; }
    bool canAddImagesAsFrames() override { return m_canAddImagesAsFrames; }
    bool hasModalDialog() override { return m_modalDialog; }
    // Logged; true, ending the edit, while a hotkey is being edited.
    bool handleInPlaceEditForEscape() override;
    void closeAllWindows() override;
    void closeActivePopupWidget() override;
    void loadStyleSheet() override;
    void restoreStatesAtStartup() override;
    void setBrushPaletteVisible(bool visible) override;
    void setBrushEditorVisible(bool visible) override;
    void setColorEditorVisible(bool visible) override;
    void setLayersEditorVisible(bool visible) override;
    void setToolPaletteVisible(bool visible) override;
    void setTavixLibraryVisible(bool visible) override;
    void setAnalyticsAlertNeeded(bool needed) override;
    bool isAnalyticsAlertEnabled() override { return m_analyticsAlertEnabled; }
    void setAnalyticsAlertEnabled(bool enabled) override;
    void showAnalyticsAlert() override;

    // Without options no controller can be made.
    std::unique_ptr<MailOptions> m_mailOptions;
    std::set<std::string> m_saveOptionTypes{"TIFF", "JPEG", "PNG", "BMP"};
    bool m_exportAccepted = true;
    std::optional<qoExportOptions> m_exportChoice;
    std::optional<int> m_dialogLoopCount;
    std::optional<float> m_dialogSpeed;
    bool m_colorEditorVisible = false;
    bool m_tavixLibraryVisible = false;
    bool m_canAddImagesAsFrames = false;
    bool m_modalDialog = false;
    bool m_editingHotkey = false;
    bool m_analyticsAlertEnabled = true;

private:
    TpCallLog& m_log;

public:
    // The check dialog starts the check and polls it (turning the event
    // loop) until it succeeded, or, after m_checkDelayMs, cancels it (status
    // 1, then waits until it finished) or times it out (status 2); then it
    // waits for the task, taking m_checkWaitMs, and closes.
    enum CheckScript { kUntilAnswered, kCancelCheck, kTimeOutCheck };
    CheckScript m_checkScript = kUntilAnswered;
    int m_checkDelayMs = 0;
    int m_checkWaitMs = -1;
    // The download offer's button: download, not now, or closed otherwise.
    enum OfferAnswer { kDownloadNow, kNotNow, kCloseOffer };
    OfferAnswer m_downloadOfferAnswer = kNotNow;
    // The download progress dialog runs until closed, or is cancelled at once.
    bool m_cancelDownloadProgress = false;
    bool m_downloadProgressOpen = false;
    // The install offer's button.
    enum InstallAnswer { kInstallNow, kRemindMeLater, kSkipThisVersion };
    InstallAnswer m_installAnswer = kSkipThisVersion;
    // What the last install-now press answered.
    bool m_installStarted = false;
};

class FakeColourPort : public ColourPort
{
public:
    explicit FakeColourPort(TpCallLog& log) : m_log(log) {}
    void readTavixPresets(const qoOS::Filename& folder) override;
    void writeTavixPresets(const qoOS::Filename& folder) override;
    void readColorPresets(const qoOS::Filename& folder) override;
    void writeColorPresets(const qoOS::Filename& folder) override;
    void readEditorColorPresets(const qoOS::Filename& folder) override;
    void writeEditorColorPresets(const qoOS::Filename& folder) override;
    // Logged; the colour is left as it is.
    void checkColor(PaintColor& colour) override;
    void onButtonColorTransparency() override;
    bool isColorEditorVisible() override { return m_colorEditorVisible; }
    void onShowColorEditor() override;
    void hideColorEditor() override;
    bool isSystemColorEditorVisible() override { return m_systemColorEditorVisible; }
    void showSystemColorEditor() override;
    void hideSystemColorEditor() override;
    bool isTavixLibraryVisible() override { return m_tavixLibraryVisible; }
    void showTavixLibrary() override;
    void hideTavixLibrary() override;
    void setSelectedEmptyColor() override;

    qoOS::Filename m_lastFolder;
    bool m_colorEditorVisible = false;
    bool m_systemColorEditorVisible = false;
    bool m_tavixLibraryVisible = false;

private:
    void add(const char* call, const qoOS::Filename& folder);

    TpCallLog& m_log;
};

class FakeOnCanvasPort : public OnCanvasPort
{
public:
    explicit FakeOnCanvasPort(TpCallLog& log) : m_log(log) {}
    void readZaveduMMPresets(const qoOS::Filename& folder) override;
    void writeZaveduMMPresets(const qoOS::Filename& folder) override;
    bool getBrushId(unsigned int command, unsigned int& brush) override;
    bool isColorPuckVisible() override { return m_colorPuckVisible; }
    void toggleColorPuck() override;
    void initColorPuck() override;
    // Logged, as is their deletion; none while m_makesMarkingMenus is false.
    std::unique_ptr<MarkingMenus> createMarkingMenus() override;
    void installImageBlender() override;
    // Gives fakeCrashCleanup, which a fake crash reporter can recognise.
    CrashCleanup crashCleanup() override { return &fakeCrashCleanup; }
    static void fakeCrashCleanup() {}

    qoOS::Filename m_lastFolder;
    bool m_makesMarkingMenus = true;
    // The marking-menu brush slots: command to built-in brush.
    std::map<unsigned int, unsigned int> m_brushSlots;
    bool m_colorPuckVisible = false;

private:
    TpCallLog& m_log;
};

// Logs the folder it is given.
class FakeBrushManagerPort : public BrushManagerPort
{
public:
    explicit FakeBrushManagerPort(TpCallLog& log) : m_log(log) {}
    void load(const qoOS::Filename& folder) override;
    void store(const qoOS::Filename& folder) override;
    void readLegacyBrushPreferences(const qoOS::Filename& folder) override;
    void addCustomBrushesToMM() override;

private:
    TpCallLog& m_log;
};

// Logs the analytics calls as TpMixpanel's ("TpMixpanel::toolEvent(2)").
class FakeNetworkPort : public NetworkPort
{
public:
    explicit FakeNetworkPort(TpCallLog& log) : m_log(log) {}
    bool openWeb(const qoString::IString& address) override;
    void openNews() override;
    void openTutorials() override;
    void blockNewsPopup() override;
    void showNotificationPane() override;
    void shutdownNotifications() override;
    bool hasAutoUpdate() override { return m_autoUpdate; }
    void manuallyCheckForUpdates() override;
    // Logged while there is an update manager; answers m_updateNotice.
    bool showInstallNotificationIfNecessary() override;
    bool willInstallUpdate() override { return m_willInstall; }
    void startCheckUpdateIfNecessary() override;
    void findUpdate() override;
    void shutdownAutoUpdate() override;

    void initializeAnalytics() override;
    bool isAnalyticsEnabled() override { return m_analyticsEnabled; }
    // Logged; the answer of isAnalyticsEnabled from now on.
    void enableAnalytics(bool enabled) override;
    bool isFirstAnalyticsRun() override { return m_firstAnalyticsRun; }
    // Logged; answers the state before, then keeps the new one.
    bool suspendAnalytics(bool suspended) override;
    void appEvent(int type) override;
    void dataCollectEvent(int type) override;
    void fileEvent(int event, int type, int width, int height, int layers) override;
    void brushEvent(int mediaType, int brushType) override;
    void toolEvent(int tool) override;
    void drawStyleEvent(int style) override;
    void helpEvent(int type) override;
    void adjustEvent(int adjustment) override;
    void symmetryEvent(unsigned int kind, int value) override;
    void perspectiveEvent(unsigned int id) override;
    void fillEvent(unsigned int id) override;
    void selectEvent(unsigned int id) override;
    void transformEvent(unsigned int id) override;
    void quickTransformEvent(unsigned int id) override;
    void addImageEvent() override;
    void brushIconEvent(int type, bool preset) override;
    void magnifyingGlassEvent() override;
    void preferencesEvent() override;
    void preferencesHotkeyEvent(const qoString::IString& name) override;

    bool m_opens = true;
    bool m_analyticsEnabled = true;
    bool m_firstAnalyticsRun = false;
    bool m_analyticsSuspended = false;
    bool m_autoUpdate = true;
    bool m_updateNotice = false;
    bool m_willInstall = false;

private:
    TpCallLog& m_log;
};

// A current layer of index m_currentLayer in the current stack; handles are
// kHandleBase plus the layer index.
class FakeEnginePort : public EnginePort
{
public:
    static constexpr long kHandleBase = 0x1000;

    explicit FakeEnginePort(TpCallLog& log) : m_log(log) {}
    void UpdateImagePlaneBits(bool below, bool above, int stack, bool whole) override;
    bool isLayerActive(int layer, int stack) override;
    bool isLayerLocked(int layer, int stack) override;
    bool isTextLayer(int layer, int stack) override;
    int GetCurrentLayer(int stack) override;
    void* GetLayerHandle(int layer, int stack, bool withChildren) override;
    bool IsLayerGroup(void* handle, int stack) override;
    bool GetSelMaskImage(int stack, int& width, int& height, int& depth) override;
    bool InOperation() override { return m_inOperation; }
    bool InBrushStroke() override { return m_inBrushStroke; }
    bool getXSymmetry() override { return m_xSymmetry; }
    bool getYSymmetry() override { return m_ySymmetry; }
    bool getRadialSymmetry() override { return m_radialSymmetry; }
    bool hasSelection() override { return m_hasSelection; }
    bool isSelectedAll() override { return m_selectedAll; }
    void dumpMemory() override;
    void PntCallBackInitialize() override;
    void InitPaintManager() override;
    void SetColorSwizle(bool swizzle) override;
    void SetCanvasLimits(int maxSide, int maxPixels) override;
    void SetAnimFrameMaxCount(int count) override;
    void SetupPntUndoList() override;
    void StopTimers() override;
    void ShutdownPaintManager() override;

    bool m_layerActive = true;
    bool m_layerLocked = false;
    bool m_textLayer = false;
    int m_currentLayer = 1;
    std::set<int> m_groups; // the layer indices that are groups
    // The selection mask image's extent; none while the width is 0.
    int m_selMaskWidth = 0, m_selMaskHeight = 0, m_selMaskDepth = 0;
    bool m_inOperation = false;
    bool m_inBrushStroke = false;
    bool m_xSymmetry = false, m_ySymmetry = false, m_radialSymmetry = false;
    bool m_hasSelection = false;
    bool m_selectedAll = false;

private:
    // Whether the addresses name the current layer of the current stack.
    bool isCurrent(int layer, int stack) const;

    TpCallLog& m_log;
};

class FakeWindowControllerPort;

// A bare main window.  Every call is logged; a new or opened document, once
// shown, brings updateWindowMenu(), as the real controller's does.
class FakeWindowController : public TpShellWindowController
{
public:
    FakeWindowController(TpCallLog& log, FakeWindowControllerPort& port);
    ~FakeWindowController() override;
    bool init() override;
    QMainWindow* mainWindow() override { return m_window.get(); }
    bool onOpenFile(const qoString::IString& path) override;
    bool onRestoreFile(int kind) override;
    void onOpenTirlo(TpDevuroTirloImage& image) override;
    // Answers the port's m_mayClose.
    bool onWindowClose(bool quitting) override;
    // Closes the main window, which asks onWindowClose(true).
    void closeWindow() override;
    void setFocus() override;
    // Logged, then the port's m_onUpdateWindowMenu.
    void updateWindowMenu() override;

    // What a new-document action does in the fake world: the documents
    // fake's new current document, shown.
    void showNewDocument(bool flipbook);

private:
    TpCallLog& m_log;
    FakeWindowControllerPort& m_port;
    std::unique_ptr<QMainWindow> m_window;
};

class FakeWindowControllerPort : public WindowControllerPort
{
public:
    FakeWindowControllerPort(TpCallLog& log, FakeDocumentsPort& documents) : m_documents(documents), m_log(log) {}
    // Logged; null while m_creates is false.
    std::unique_ptr<TpShellWindowController> create() override;

    bool m_creates = true;
    bool m_inits = true;
    bool m_opens = true;
    bool m_restores = true;
    bool m_mayClose = true;
    // The menus' per-document update, as the test wires it.
    std::function<void()> m_onUpdateWindowMenu;
    // The last one made, while it lives.
    FakeWindowController* m_made = nullptr;
    FakeDocumentsPort& m_documents;

private:
    TpCallLog& m_log;
};

// Every fake installed in the service registry over one call log, for the
// fixture's lifetime; every port answers "absent" again afterwards.
class TpFakeShell
{
public:
    TpFakeShell();
    ~TpFakeShell();
    TpFakeShell(const TpFakeShell&) = delete;
    TpFakeShell& operator=(const TpFakeShell&) = delete;

    TpCallLog log;
    FakeActionsPort& actions;
    FakeDocumentsPort& documents;
    FakeCanvasViewPort& canvasView;
    FakeToolsPort& tools;
    FakeOnCanvasPort& onCanvas;
    FakeBrushManagerPort& brushManager;
    FakeColourPort& colour;
    FakeWindowsPort& windows;
    FakeNetworkPort& network;
    FakeEnginePort& engine;
    FakeGuideToolsPort& guideTools;
    FakeSelectionToolsPort& selectionTools;
    FakePanesPort& panes;
    FakeBrushWindowsPort& brushWindows;
    FakePreferencesDialogPort& preferencesDialog;
    FakeWindowControllerPort& windowController;
};

// The UTF-8 text of a wide string, for log lines.
std::string tpLogText(const qoString::IString& text);
