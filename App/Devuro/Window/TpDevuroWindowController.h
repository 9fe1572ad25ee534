#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TpOpenedFile.h"
#include "TpUnits.h"
#include "WindowControllerPort.h"
#include "qoAlertMessage.h"
#include "qoExportOptions.h"
#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignal.h"
#include "qoRTBSignalBase.h"
#include "qoVector.h"

class TpDevuroDocument;
class qoAction;
class TpRazereVivaController;
class qoImageFileIO;
struct qoFileMetadata;

// The controller of the one main window: it holds the current document and
// the canvas view controller, carries out the file commands that the file
// actions hand it (new, open and revert, save, save as, export), and decides
// whether the current document may close, which is also whether the
// application may quit.
//
// Platform-neutral: every prompt, panel and window operation is a virtual
// call that the platform subclass supplies.  While a recording is played
// back nothing is asked or shown, and the answers recorded in the action are
// used instead.  Main thread only.
class TpDevuroWindowController : public TpShellWindowController, public qoPreferenceResetEventHandler
{
public:
    // Why the save question is asked.
    enum CloseDocumentReason {
        kClosingWindow = 0, // the window closes or the application quits
        kNewDocument = 1,
        kOpenAnotherFile = 2, // open, next, previous
        kOpenCapture = 3,     // a received screen capture
        kReopenFile = 4,      // revert
    };

    // The canvas view controller is the window's from here on.
    explicit TpDevuroWindowController(std::unique_ptr<TpRazereVivaController> canvas);
    ~TpDevuroWindowController() override;
    TpDevuroWindowController(const TpDevuroWindowController&) = delete;
    TpDevuroWindowController& operator=(const TpDevuroWindowController&) = delete;

    // The reset of bit 8 empties the four location preferences.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // ---- the shell's calls -----------------------------------------------------
    // Asks about unsaved changes; then closes the document (keeping the
    // floating windows as they are when quitting).
    bool onWindowClose(bool quitting) override;
    // A file from outside opens through a recorded "OpenFile"; a brush set
    // goes to the brush library.
    bool onOpenFile(const qoString::IString& path) override;
    // The auto-saved content of kind 0 (devuro) or 1 (flipbook).
    bool onRestoreFile(int kind) override;
    // A received screen capture becomes a new document after the save
    // question; when the question is cancelled it goes to the clipboard.
    void onOpenTirlo(TpDevuroTirloImage& image) override;
    void setFocus() override {}
    void updateWindowMenu() override {}

    // ---- the file commands -----------------------------------------------------
    bool doFileNew(TpFileNewAction* action) override;
    bool doFileOpen(TpOpenFileAction* action) override;
    bool doFileSave(TpSaveFileAction* action) override;
    bool doFileSaveAs(TpSaveFileAsAction* action) override;
    bool doFileExport(TpFileExportAction* action) override;
    // The next or previous image file of the document's folder that can be
    // opened; one message for each that cannot.
    bool doFileNext(TpFileNextAction* action) override;
    bool doFilePrevious(TpFilePrevAction* action) override;
    // A new flipbook of the images the import dialog chose, at least two
    // frames; or the images added to the current flipbook as frames.
    bool doFileNewFlipBookWithImages(TpImportImagesAction* action) override;
    bool doFileImportImages(TpImportImagesAction* action) override;
    // Dropped on the canvas: one file opens, more are refused with a message.
    bool onDropFiles(const std::vector<qoString::IString>& paths);

    // ---- documents -------------------------------------------------------------------
    // Whether the current document may go: asks the save question (the
    // recorded answer during playback, which is recorded live) and saves
    // when the answer is Save.  A save that fails or that the user cancels
    // refuses.
    bool canCloseDocument(TpFileNewAction* action, CloseDocumentReason reason);
    // Detaches and releases the current document; unless kept, the floating
    // windows are hidden and remembered.
    bool closeDocument(bool keepFloatingWindows);
    // A new flipbook of that size and frames (an empty path), or the package
    // at path, made current.
    bool createNewAnimDocument(const qoString::IString& path, int width, int height, int fps, int frameCount);
    // Whether the file can be opened: its metadata, its size within the
    // canvas limits, the newer-version question (read-only during playback)
    // and flipbook versions.  readOnly is set when it must open read-only.
    bool validateFile(const qoString::IString& path, qoFileMetadata& metadata, bool& readOnly,
                      bool alertsAllowed);
    // The failure title of every open path, with the details: the reason a
    // format refused the file for (TpOpenedFile::Result), as a sentence,
    // else the usual causes.
    static qoString::IString getMessageForFailureToOpen(const qoString::IString& path, qoString::IString& details,
                                                        const std::string& refusal = std::string());

    TpDevuroDocument* currentDocument() const { return m_document; }
    TpRazereVivaController* canvasViewController() const { return m_canvas.get(); }
    bool isPresentationMode() const { return m_presentationMode; }
    void setPresentationMode(bool on) { m_presentationMode = on; }

    // ---- other commands ----------------------------------------------------------------
    // The colour dialogs of kind 0 (brightness and contrast), 1 (hue,
    // saturation and lightness) and 2 (colour balance); a confirmed change
    // becomes an "ImageColor" action.  Whether the dialog was confirmed.
    bool onImageColor(int kind);
    // An image file chosen in the open panel, checked as an open checks it,
    // is added through a recorded "AddImage".  Whether it was handed over.
    bool onAddImage();
    // The canvas size dialog; a confirmed change of width or height becomes
    // a "CanvasSize" action.  Whether the dialog was confirmed.
    bool onCanvasSize();
    // The image size dialog; a confirmed change of size, resolution or unit
    // becomes an "ImageSize" action and the view is fitted.  Whether the
    // dialog was confirmed.
    bool onImageSize();
    // Full screen with the drawing kept where it is on the screen; false when
    // the window refuses.
    bool setFullScreen(bool on);
    bool isFullScreen() const { return m_fullScreen; }
    // The view's scale, shown in the title.
    void setZoomLevel(float zoom);
    float zoomLevel() const { return m_zoomLevel; }
    void onSetCursor();
    // Zooms the canvas, except during a stroke and with the brush-resize tool.
    void onMouseWheel(int dx, int dy, unsigned modifiers);
    // The action recording from or to a file chosen in a panel; a failure
    // says so and keeps the recording.  Whether it was loaded or saved.
    bool onLoadRecording();
    bool onSaveRecording();
    // Brush presets from or to a brush database file chosen in a panel; a
    // failure gives the brush manager's reason.  Whether it was done.
    bool loadBrushPresets();
    bool exportBrushPresets();

    // ---- saving ------------------------------------------------------------------------
    // The up to five recent files, oldest first.
    static std::vector<qoString::IString> recentFiles();
    virtual void addMRU(const qoString::IString& path);
    // The folder and name the save panel starts with.
    void generateSaveAsFileLocation(qoString::IString& directory, qoString::IString& name);

    // Emitted with the closing document just before it is released, and with
    // the new document once it is shown.
    qoRTB::SignalArg<TpDevuroDocument*> documentClosed;
    qoRTB::SignalArg<TpDevuroDocument*> documentCreated;

    static const wchar_t* const FILE_OPEN_FAIL_MSG_FORMAT;
    static const wchar_t* const FILE_OPEN_FAIL_MSG_DETAILS;

protected:
    // ---- what the platform subclass supplies ------------------------------------------
    // Brings the window up; false makes new and open fail.
    virtual bool showWindow() = 0;
    // 1 save, 0 don't save, -1 cancel.  Revert (reason 4) asks whether to
    // revert instead: 0 OK (the changes go, the file is read again), -1
    // Cancel.
    virtual int promptToSaveChanges(CloseDocumentReason reason) = 0;
    virtual void updateWindowTitle() = 0;
    // The open panel from the folder; false when cancelled.
    virtual bool promptForOpenFile(const qoString::IString& directory, qoString::IString& path,
                                   bool allowFlipbooks) = 0;
    // The save panel from the folder with the name; false when cancelled.
    // preferredIO, when given, receives the writer the panel chose.
    virtual bool promptForSaveFile(const qoString::IString& directory, const qoString::IString& name,
                                   qoString::IString& path, qoImageFileIO** preferredIO, bool saveAsCopy) = 0;
    // The export panel from the folder with the name for the options' kind;
    // false when cancelled.
    virtual bool promptForExportFile(const qoString::IString& directory, const qoString::IString& name,
                                     const qoExportOptions& options, qoString::IString& path,
                                     qoImageFileIO** preferredIO) = 0;
    // A message box; the button pressed.  The base shows qoAlertMessage's.
    virtual qoAlertMessage::Button showMessage(const qoString::IString& title, const qoString::IString& message,
                                               qoAlertMessage::Category category,
                                               qoAlertMessage::ButtonCombination buttons,
                                               qoAlertMessage::Button defaultButton);
    // The flipbook settings dialog: size, frame rate and count; false on
    // Cancel.
    virtual bool runAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount) = 0;
    // The image colour dialog of the kind: three values and a flag; false on
    // Cancel.
    virtual bool runImageColorDialog(int kind, float values[3], bool& flag) = 0;
    // The canvas size dialog, given the canvas's size and the document's
    // resolution: the new size in pixels and the anchors (0 centre, above 0
    // the far edge, below 0 the origin); false on Cancel.
    virtual bool runCanvasSizeDialog(float& width, float& height, float resolution, TpUnits::ResolutionUnit unit,
                                     int& anchorX, int& anchorY) = 0;
    // The image size dialog, given the canvas's size and the resolution in
    // a unit it shows: the new ones; false on Cancel.
    virtual bool runImageSizeDialog(float& width, float& height, float& resolution,
                                    TpUnits::ResolutionUnit& unit) = 0;
    // The unit in which the image size dialog shows a resolution of this
    // unit.  The base: the unit itself.
    virtual TpUnits::ResolutionUnit imageSizeDialogUnit(TpUnits::ResolutionUnit unit);
    // The image import dialog: fills the action's image files and, for a new
    // flipbook, its canvas and frames; false on Cancel.
    virtual bool runImportImagesDialog(TpImportImagesAction* action) = 0;
    // The window in or out of full screen; false when it refuses.
    virtual bool makeWindowFullScreen(bool on) = 0;
    // The panels of recordings (".xml" or ".zip"); false when cancelled.
    virtual bool promptForOpenRecordingFile(qoString::IString& path) = 0;
    virtual bool promptForSaveRecordingFile(qoString::IString& path) = 0;
    // The panels of brush databases; false when cancelled (always, here).
    virtual bool promptForLoadBrushPresets(qoString::IString& path);
    virtual bool promptForExportBrushPresets(qoString::IString& path);

    // ---- steps of the commands ----------------------------------------------------------
    virtual bool doPreNew(TpFileNewAction* action);
    virtual bool doPreOpen(TpOpenFileAction* action, bool& asTemplate);
    virtual bool doPostOpen(const qoString::IString& path, TpOpenFileAction* action);
    virtual bool doPreSave(TpSaveFileAsAction* action, bool& saveAsCopy, bool& alertsAllowed, qoString::IString& path);
    virtual void doPostSave(const qoString::IString& path, bool rememberLocation, bool isCopy);
    virtual bool saveDocument(bool alertsAllowed);
    virtual bool saveDocumentAs(const qoString::IString& path, bool alertsAllowed);
    virtual bool saveCopyOfDocumentAs(const qoString::IString& path, bool alertsAllowed);
    virtual bool exportDocument(TpFileExportAction* action, bool alertsAllowed);
    virtual bool setDocument(const qoString::IString& path, bool flag);

    // The flattening and QVM warnings; false stops the save.
    bool showSaveWarnings(const qoString::IString& path, TpSaveFileAsAction* action);
    // The question before a lossy save in the native variant.
    bool confirmSaveIKZFormat(const qoString::IString& path);
    bool popupIKZFormatMessageBox(int maxLayers);
    void updateLastSaveFile(const qoString::IString& path);
    // Prompts may be shown: no action, or not playing back.
    static bool alertsAllowed(const qoAction* action);
    // At shutdown, once the application may quit: the current document is
    // detached and released without a question.  The destructor does it too;
    // a subclass whose window the canvas lives in does it first.
    void releaseDocument();

private:
    enum FloatingWindow {
        kBrushPalette, kBrushEditor, kBrushLibrary, kLayersEditor, kToolPalette, kToolOptionsPanel,
        kTavixLibrary, kColorEditor, kFloatingWindowCount
    };

    // One write of the document under the busy cursor: a cancel counts as
    // done, a failure tells the user (failure names the path) when alerts are
    // allowed.
    bool runSave(const std::function<bool()>& write, const qoString::IString& path, const wchar_t* failure,
                 bool rememberLocation, bool isCopy, bool alerts);

    // The floating windows a close hid come back once the next document is up.
    void showFloatingWindowsAgain();
    // The save under the document's own name or, without one, under a new name.
    bool saveAnswered(TpFileNewAction* action);
    // A message of the failure to open path, with the reason a format
    // refused it for when one did.
    void showOpenFailure(const qoString::IString& path, const std::string& refusal = std::string());
    // Reads a file while the current document stays: a flipbook package
    // (its metadata tells), a digital-pen file opened as one (kestrix), or a
    // picture.  A failure is told when alerts are allowed, a cancel marked on
    // the action.
    TpOpenedFile::Outcome readAhead(const qoString::IString& path, const qoFileMetadata& metadata, bool kestrix,
                                    std::unique_ptr<TpOpenedFile>& read, TpFileNewAction* action);
    // Marks a user's cancel on the action.
    static void cancelled(TpSaveFileAsAction* action);
    bool openNeighbour(TpFileNewAction* action, bool next);
    // The current flipbook's signals: the canvas is redrawn.
    void onActiveFrameChanged(unsigned int frame);
    void onFrameContentChanged(unsigned int frame, qo::vector<unsigned int> frames);
    void onUpdateImageChanged(bool changed);
    void onCurrentLayerChanged(int stack, int layer);
    // The images of an import, from the dialog; a replay has none.
    bool chooseImagesToImport(TpImportImagesAction* action);
    // The current document takes the file and the view shows it; whether it
    // was read.
    bool open(const qoString::IString& path);
    static qoString::IString productName();

    // Ends the connections to the current flipbook's signals when either goes.
    qoRTB::SignalClient m_flipbookClient;
    bool m_fullScreen = false;
    float m_zoomLevel = 1;
    bool m_presentationMode = false;
    // Set while the panels hidden by a document's close wait to come back;
    // nothing was hidden before the first document.
    bool m_restoreFloatingWindows = false;
    bool m_visible[kFloatingWindowCount] = {};
    qoString::IString* m_lastDirectory;
    qoString::IString* m_lastSaveFileName;
    qoString::IString* m_lastTemplateDirectory;
    qoString::IString* m_lastAddImageDirectory;
    TpDevuroDocument* m_document = nullptr;
    std::unique_ptr<TpRazereVivaController> m_canvas;
    // New documents shown so far: tells whether a command made one.
    unsigned m_documentsShown = 0;
};
