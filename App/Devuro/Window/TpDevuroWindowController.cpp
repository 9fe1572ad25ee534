/*
 * Runs the main window's document workflow: closing, new, open, save, export, recent files, and
 * commands that ask in a dialog before recording an action. One document at a time is held in
 * m_document, and the canvas must let go of it before it is released to the document manager.
 * Opening a file validates it, asks about unsaved changes, reads it ahead, and only then closes
 * the old document and attaches the new one. Platform subclasses supply the prompts and dialogs.
 * During playback, answers recorded in the action replace most questions, and cancelled marks tell
 * a user's cancel from a failure.
 */
#include "TpDevuroWindowController.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <list>
#include <sys/stat.h>
#include <unistd.h>

#include "BrushManagerPort.h"
#include "BrushWindowsPort.h"
#include "CanvasViewPort.h"
#include "GuideToolsPort.h"
#include "NetworkPort.h"
#include "PaintManager.h"
#include "PanesPort.h"
#include "ToolsPort.h"
#include "TpAddImageAction.h"
#include "TpAnimDocument.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpOpenedFile.h"
#include "TpThreadedTaskSaveFile.h"
#include "TpCanvasActions.h"
#include "TpCanvasSizeActions.h"
#include "TpFeatureManager.h"
#include "TpFileActions.h"
#include "TpDevuroTirloImage.h"
#include "TpRazereVivaController.h"
#include "TpViewActions.h"
#include "ViewerParms.h"
#include "WindowsPort.h"
#include "qoBusyCursor.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoFilename.h"
#include "qoActionIO.h"
#include "qoImageFileManager.h"
#include "qoLog.h"
#include "qoPathText.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

// localizedWithPath() fills %S with the path as a wide string, so a translation must keep that
// placeholder.
const wchar_t* const TpDevuroWindowController::FILE_OPEN_FAIL_MSG_FORMAT = L"Couldn't open the file \"%S\".";
// Used when the reader gives no reason of its own. Otherwise sentenceOf() makes the detail text
// from that reason.
const wchar_t* const TpDevuroWindowController::FILE_OPEN_FAIL_MSG_DETAILS =
    L"This is not a valid image file, its format or its size is not supported, or you may not have read "
    L"permission for it.";

namespace {

// Analytics' file events and kinds.
constexpr int kOpenFileEvent = 0;
constexpr int kSaveFileEvent = 2;
constexpr int kDevuroFile = 0;
constexpr int kFlipbookFile = 1;

// The newest format version of the program's own layered documents.
constexpr int kNewestFormatVersion = 11;

// The reset bit of the location preferences.
constexpr unsigned kLocationsReset = 8;

// The English text itself is what the lookup receives, so rewording a message here also changes
// what the resources are asked for.
qoString::IString localized(const wchar_t* text)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text));
}

// The localized format filled with the path.
qoString::IString localizedWithPath(const wchar_t* format, const qoString::IString& path)
{
    // Kept in a named variable because format() is given its address.
    const qoString::IString pattern = localized(format);
    qoString::IString out;
    out.format(&pattern, path.asWChar());
    return out;
}

// No folder stands at the path (nothing there, or a file).  A relative path
// without a folder is in the working folder, which is there.
bool noFolderAt(const qoString::IString& folder)
{
    if (folder.isEmpty())
        return false;
    const std::string bytes = qoOS::toUTF8(folder);
    struct stat status;
    if (::stat(bytes.c_str(), &status) == 0)
        return !S_ISDIR(status.st_mode);
    // Only these two errors prove that the folder is absent. ENOTDIR arises when a file stands
    // where a parent folder should be, as in "/a/file.txt/sub". Other errors, such as a denied
    // permission, leave the question open, and the general message is shown.
    return errno == ENOENT || errno == ENOTDIR;
}

// The line under a failed save's title: the file system's word on the name
// where it refused it, a folder that is not there, else the usual causes.
qoString::IString saveFailureDetail(TpThreadedTaskSaveFile::NameProblem problem, const qoString::IString& path)
{
    // The file system's own refusal of the name comes first, because it is more exact than
    // anything derived from the path afterwards.
    switch (problem) {
    case TpThreadedTaskSaveFile::NameProblem::TooLong:
        return localized(L"The file name is too long for the folder it is in. Choose a shorter name.");
    case TpThreadedTaskSaveFile::NameProblem::Refused:
        return localized(L"The folder's file system does not accept this file name. Choose another name.");
    case TpThreadedTaskSaveFile::NameProblem::None:
        break;
    }
    // Typed into a folder that does not exist, or the folder removed since
    // the file was opened.
    const qoString::IString folder = qoOS::Filename(path).dirname();
    if (noFolderAt(folder))
        return localizedWithPath(L"The folder \"%S\" does not exist.", folder);
    return localized(L"You may not have write permission for this file, or the device may be full.");
}

// A reader's reason ("the file is damaged: ...") as the sentence under a
// message's title: capitalised, ending with a full stop.
qoString::IString sentenceOf(const std::string& reason)
{
    // The reason must not be empty, since its first and last characters are read. The caller tests
    // for that. "the file is damaged" becomes "The file is damaged."
    std::string sentence = reason;
    // toupper() is undefined for negative values, and the bytes of UTF-8 text can be negative as
    // plain char, hence the cast.
    sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    if (sentence.back() != '.')
        sentence += '.';
    return qoString::IString(sentence.c_str(), qoString::UTF8);
}

// True while a recording is replayed. Much of the code below then takes answers from the action
// instead of asking.
bool playing()
{
    return qoPlaybackManager::instance()->isPlaying();
}

// Letter case is ignored, so "A.tif" and "a.tif" count as the same file wherever this controller
// compares paths.
bool sameNoCase(const qoString::IString& a, const qoString::IString& b)
{
    return a.compareNoCase(b) == 0;
}

qoString::CString typeOf(const qoString::IString& path)
{
    return qoImageFileManager::theOne()->guessImageFileType(qoOS::Filename(path));
}

// Both names are compared without case, so callers can write the type in capitals.
bool isType(const qoString::IString& path, const char* type)
{
    return qoString::IString(typeOf(path), qoString::UTF8).compareNoCase(qoString::IString(type, qoString::UTF8)) == 0;
}

qoString::IString folderOf(const qoString::IString& path)
{
    return qoOS::Filename(path).dirname();
}

bool writable(const qoString::IString& path)
{
    const std::string bytes = qoOS::toUTF8(path);
    // An empty path is not writable, and neither is a file that does not exist.
    return !bytes.empty() && ::access(bytes.c_str(), W_OK) == 0;
}

// The preference file holds text: a folder or name with a byte of no
// encoding is not remembered, as it would be written without that byte and
// name another file; the place keeps what it had.
void remember(qoString::IString* place, const qoString::IString& location)
{
    if (!qoOS::holdsRawBytes(location))
        *place = location;
}

// Trailing dots removed.
qoString::IString withoutTrailingDots(qoString::IString name)
{
    // Callers append an extension next, so "drawing.." becomes "drawing.mov" and not
    // "drawing...mov".
    name.rstrip(L'.');
    return name;
}

const wchar_t* exportExtension(qoExportOptions::exportType type)
{
    switch (type) {
    case qoExportOptions::kPNGSequence:
        return L".png";
    case qoExportOptions::kPSDSequence:
        return L".psd";
    case qoExportOptions::kMOV:
        return L".mov";
    case qoExportOptions::kNotProduced:
        return L".wmv";
    case qoExportOptions::kMP4:
        return L".mp4";
    case qoExportOptions::kAnimatedGIF:
        return L".gif";
    case qoExportOptions::kTIFF:
        return L".tif";
    }
    // Reached for a value outside the listed kinds, which then gets the PNG extension.
    return L".png";
}

// Returns a pointer to the preference's value. The controller changes a remembered location by
// assigning through it.
qoString::IString* locationPreference(const wchar_t* key)
{
    return qoUserPreferenceString::sCreate(qoString::IString(key), qoString::IString(), 0);
}

} // namespace

TpDevuroWindowController::TpDevuroWindowController(std::unique_ptr<TpRazereVivaController> canvas)
    : m_lastDirectory(locationPreference(L"Last Directory")),
      m_lastSaveFileName(locationPreference(L"Last Save File Name")),
      m_lastTemplateDirectory(locationPreference(L"Last Template Directory")),
      m_lastAddImageDirectory(locationPreference(L"Last Add Image Directory")),
      m_canvas(std::move(canvas))
{
    // Paired with the revoke in the destructor, so that a later reset does not call an object that
    // is gone.
    qoPersistentData::registerResetHandler(this);
    WindowsPort& windows = tpPort<WindowsPort>();
    PanesPort& panes = tpPort<PanesPort>();
    // Takes the present state as the first record, so m_visible holds real values even before a
    // close has stored any.
    m_visible[kLayersEditor] = panes.isVisible(PanesPort::kLayerPane);
    m_visible[kToolPalette] = panes.isVisible(PanesPort::kToolPane);
    m_visible[kToolOptionsPanel] = panes.isVisible(PanesPort::kToolOptions);
    m_visible[kTavixLibrary] = windows.getTavixLibraryVisible();
    m_visible[kColorEditor] = windows.getColorEditorVisible();
}

TpDevuroWindowController::~TpDevuroWindowController()
{
    // Has to run in the body, while m_canvas still exists, because the canvas is told to drop the
    // document.
    releaseDocument();
    qoPersistentData::revokeResetHandler(this);
}

// Drops the document without asking, saving or sending documentClosed, which is the difference
// from closeDocument(). Calling it again is harmless.
void TpDevuroWindowController::releaseDocument()
{
    if (!m_document)
        return;
    // The canvas lets go first, since it would otherwise point at a released document.
    m_canvas->setDocument(nullptr, true, true, false, false);
    TpDevuroDocument* document = m_document;
    // Cleared before the release, so that code called during the release finds no current document
    // here.
    m_document = nullptr;
    TpDocumentManager::theOne()->releaseDevuroDocument(document);
}

void TpDevuroWindowController::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The type is tested as a set of bits: 8 or 9 clears the remembered locations, while 1 leaves
    // them alone.
    if (!(unsigned(type) & kLocationsReset))
        return;
    *m_lastDirectory = qoString::IString();
    *m_lastSaveFileName = qoString::IString();
    *m_lastTemplateDirectory = qoString::IString();
    *m_lastAddImageDirectory = qoString::IString();
}

// The base has nothing to update. A platform's window overrides this.
void TpDevuroWindowController::OnToUpdateUI(qoPersistentData::PrefResetType) {}

bool TpDevuroWindowController::alertsAllowed(const qoAction* action)
{
    // Without an action the command comes straight from the user, so messages are allowed even
    // during playback. With an action they are held back while a recording plays.
    return !action || !playing();
}

// Takes the common base of the file actions, so new, open, save and export can all be marked here.
// A null action is accepted.
void TpDevuroWindowController::cancelled(TpSaveFileAsAction* action)
{
    if (action)
        action->setCancelled();
}

qoAlertMessage::Button TpDevuroWindowController::showMessage(const qoString::IString& title,
                                                             const qoString::IString& message,
                                                             qoAlertMessage::Category category,
                                                             qoAlertMessage::ButtonCombination buttons,
                                                             qoAlertMessage::Button defaultButton)
{
    return qoAlertMessage::showMessageDialog(title, message, category, buttons, defaultButton, qoString::IString());
}

// ---- may the document close -------------------------------------------------------

bool TpDevuroWindowController::canCloseDocument(TpFileNewAction* action, CloseDocumentReason reason)
{
    GuideToolsPort& guides = tpPort<GuideToolsPort>();
    // Ended even when there is no document, since this stands before the check below.
    if (guides.hasActiveSnapGuide())
        guides.terminateSnapGuide();
    if (!m_document)
        return true;
    ToolsPort& tools = tpPort<ToolsPort>();
    // An unchanged document may go without a question.
    if (!m_document->isDirty()) {
        tools.exitProblemModes(false);
        return true;
    }

    // This value remains in presentation mode, where nobody is asked and changes are dropped.
    int answer = TpFileNewAction::kDontSave;
    if (action && playing()) {
        // The replay repeats the answer given when the action was recorded.
        answer = action->saveAnswer();
    } else if (!m_presentationMode) {
        answer = promptToSaveChanges(reason);
        // Any answer other than Cancel or Save is folded into "don't save", so the code below has
        // three cases to handle.
        if (answer != TpFileNewAction::kCancel && answer != TpFileNewAction::kSave)
            answer = TpFileNewAction::kDontSave;
    }
    // Stored in the action so that a replay can repeat it.
    if (action && !playing())
        action->setSaveAnswer(answer);

    // Returns before the tools leave their modes, so a cancel lets the user go on where they were.
    if (answer == TpFileNewAction::kCancel) {
        cancelled(action);
        return false;
    }
    // The argument is true only for Save, the one answer here that keeps the work in progress.
    tools.exitProblemModes(answer != TpFileNewAction::kDontSave);
    if (answer == TpFileNewAction::kDontSave)
        return true;
    return saveAnswered(action);
}

// The save that the answer Save asks for.  It must have written the file for
// the document to go: a failed save, and a save the user cancelled in the
// progress dialog or the save panel, keep it.
bool TpDevuroWindowController::saveAnswered(TpFileNewAction* action)
{
    if (m_document->canSave()) {
        // The cancelled mark needs its own test, because runSave() returns true when the user
        // cancels a save.
        if (!action)
            return doFileSave(nullptr) && !m_document->saveCancelled();
        // Gives the action the document's own file. doPreSave() then finds a path and shows no
        // panel, and doFileSaveAs() sees the same name and saves in place. A document that cannot
        // be saved in place skips this and gets the panel.
        action->setFileToSave(qoOS::Filename(m_document->fileName()));
    }
    const bool saved = doFileSaveAs(action) && !m_document->saveCancelled();
    // The recorded answer must not stay Save when nothing was saved. It becomes Cancel, so that a
    // replay keeps the document as well.
    if (!saved && action && !playing())
        action->setSaveAnswer(TpFileNewAction::kCancel);
    // The panel and the questions mark their own cancels; a failed write is
    // no cancel.
    if (m_document->saveCancelled())
        cancelled(action);
    return saved;
}

// ---- close ------------------------------------------------------------------------------

bool TpDevuroWindowController::closeDocument(bool keepFloatingWindows)
{
    WindowsPort& windows = tpPort<WindowsPort>();
    // Without a document the close succeeds. The stored visibility is written back only if an
    // earlier close had hidden the panes.
    if (!m_document) {
        // The close's hidden panels (not the brush windows, which it leaves)
        // are stored as they were shown.
        if (keepFloatingWindows && m_restoreFloatingWindows) {
            windows.setLayersEditorVisible(m_visible[kLayersEditor]);
            windows.setToolPaletteVisible(m_visible[kToolPalette]);
            windows.setTavixLibraryVisible(m_visible[kTavixLibrary]);
            windows.setColorEditorVisible(m_visible[kColorEditor]);
        }
        return true;
    }
    // The canvas can refuse to let go. Nothing has been changed by then, so the document simply
    // stays.
    if (!m_canvas->setDocument(nullptr, true, true, false, false))
        return false;
    if (!keepFloatingWindows) {
        PanesPort& panes = tpPort<PanesPort>();
        // Each pane's visibility is read just before that pane is hidden, because afterwards the
        // answer would always be "hidden". The library and the color editor are recorded here but
        // not hidden.
        m_visible[kLayersEditor] = panes.isVisible(PanesPort::kLayerPane);
        panes.hide(PanesPort::kLayerPane);
        m_visible[kTavixLibrary] = windows.getTavixLibraryVisible();
        m_visible[kColorEditor] = windows.getColorEditorVisible();
        m_visible[kToolPalette] = panes.isVisible(PanesPort::kToolPane);
        panes.hide(PanesPort::kToolPane);
        m_visible[kToolOptionsPanel] = panes.isVisible(PanesPort::kToolOptions);
        panes.hide(PanesPort::kToolOptions);
        // Lets showFloatingWindowsAgain() know that there is something to bring back.
        m_restoreFloatingWindows = true;
    }
    TpDevuroDocument* document = m_document;
    // Sent while m_document is still set and the document still exists, so that receivers can read
    // it one last time.
    documentClosed.send(document);
    m_document = nullptr;
    return TpDocumentManager::theOne()->releaseDevuroDocument(document);
}

// Brings back the panes that closeDocument(false) hid, but only those that were visible before.
// Clearing the flag makes a second call do nothing.
void TpDevuroWindowController::showFloatingWindowsAgain()
{
    if (!m_restoreFloatingWindows)
        return;
    PanesPort& panes = tpPort<PanesPort>();
    if (m_visible[kLayersEditor])
        panes.show(PanesPort::kLayerPane);
    if (m_visible[kToolPalette])
        panes.show(PanesPort::kToolPane);
    if (m_visible[kToolOptionsPanel])
        panes.show(PanesPort::kToolOptions);
    m_restoreFloatingWindows = false;
}

bool TpDevuroWindowController::onWindowClose(bool quitting)
{
    tpPort<NetworkPort>().blockNewsPopup();
    // Returning false keeps the window open.
    if (!canCloseDocument(nullptr, kClosingWindow))
        return false;
    // When quitting, the panes are not hidden, so their visibility stays as the user left it.
    return closeDocument(quitting);
}

// ---- new ----------------------------------------------------------------------------------

bool TpDevuroWindowController::doFileNew(TpFileNewAction* action)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    tools.exitProblemModes(true);
    // A screen capture takes the place of an empty canvas and selects the capture wording of the
    // save question.
    const bool capture = action && action->captureImage();
    // skipSavePrompt() is tested first, so an action that carries it replaces the document without
    // a question.
    if (!(action && action->skipSavePrompt()) && !canCloseDocument(action, capture ? kOpenCapture : kNewDocument))
        return false;
    // The flipbook settings are asked for while the old document still stands, so a cancel there
    // loses nothing.
    if (!doPreNew(action)) {
        cancelled(action);
        return false;
    }
    // Blocked so that the view does not draw between the old document and the new one. If the
    // close is refused, the former state is restored.
    const bool wasBlocked = m_canvas->blockRedraw(true);
    if (!closeDocument(false)) {
        m_canvas->blockRedraw(wasBlocked);
        return false;
    }
    {
        qoBusyCursor busy;
        if (action && action->isFlipbook()) {
            createNewAnimDocument(qoString::IString(), action->canvasWidth(), action->canvasHeight(),
                                  action->frameRate(), action->frameCount());
        } else if (capture) {
            m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
            m_document->openCapture(qo::Reference<ilVQMemoryImg>(action->captureImage()));
        } else {
            m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
            m_document->open(qoString::IString());
        }
    }
    // A capture brings its own size, so the action's size is not applied to it. The values are set
    // before the canvas takes the document below.
    if (action && !capture) {
        m_document->setNewCanvasSize(action->canvasWidth(), action->canvasHeight());
        m_document->setNewCanvasResolution(action->canvasResolution(),
                                           TpUnits::ResolutionUnit(action->canvasResolutionUnit()));
    }
    m_canvas->requestRenewCanvasTextures();
    m_canvas->setDocument(m_document, false, true, false, false);
    m_canvas->onResetCanvasRotation();
    m_canvas->blockRedraw(false);
    m_canvas->onActualSize(true);
    // Writes the canvas size and resolution that really came about back into the action, so that
    // the recording holds them rather than the requested ones.
    if (action && !playing()) {
        int width = 0, height = 0;
        m_canvas->getCanvasSize(width, height);
        float resolution = 0;
        TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
        m_document->getResolution(resolution, unit);
        action->setCanvasSize(width, height);
        action->setCanvasResolution(resolution, unit);
    }
    if (!showWindow())
        return false;
    // onOpenTirlo() compares this counter before and after its action to learn whether a new
    // document was shown.
    ++m_documentsShown;
    documentCreated.send(m_document);
    updateWindowTitle();
    updateWindowMenu();
    showFloatingWindowsAgain();
    tools.onCurrentLayerChanged();
    return true;
}

bool TpDevuroWindowController::doPreNew(TpFileNewAction* action)
{
    // Only a new flipbook that still wants its settings needs the dialog.
    if (!action || !action->isFlipbook() || !action->wantsFlipbookSettings())
        return true;
    if (playing())
        return true; // the recorded canvas and frames stand
    // The dialog works on local copies, so a cancel leaves the action's values unchanged.
    int width = action->canvasWidth(), height = action->canvasHeight();
    int fps = action->frameRate(), count = action->frameCount();
    if (!runAnimationPresetsDialog(width, height, fps, count))
        return false;
    action->setCanvasSize(width, height);
    action->setFrames(fps, count);
    return true;
}

bool TpDevuroWindowController::createNewAnimDocument(const qoString::IString& path, int width, int height, int fps,
                                                     int frameCount)
{
    TpAnimDocument* flipbook = TpDocumentManager::theOne()->createNewAnimDocument();
    // Frames are set up only for a new flipbook with a real size. Callers that open or restore one
    // pass zeros, as its content comes from elsewhere.
    if (path.isEmpty() && width > 0 && height > 0)
        flipbook->initialize(width, height, fps, unsigned(frameCount));
    // Set before the callbacks are connected, because their handlers look at m_document.
    m_document = flipbook;
    using Self = TpDevuroWindowController;
    // The four signals are connected under m_flipbookClient before open() runs, so changes made
    // while opening already reach the canvas.
    flipbook->activeFrameChanged.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, Self>(this, &Self::onActiveFrameChanged), m_flipbookClient);
    flipbook->frameContentChanged.addCallback(
        new qoRTB::Function2ArgsMember<unsigned int, qo::vector<unsigned int>, Self>(this, &Self::onFrameContentChanged),
        m_flipbookClient);
    flipbook->updateImageChanged.addCallback(
        new qoRTB::FunctionArgMember<bool, Self>(this, &Self::onUpdateImageChanged), m_flipbookClient);
    flipbook->currentLayerChanged.addCallback(
        new qoRTB::Function2ArgsMember<int, int, Self>(this, &Self::onCurrentLayerChanged), m_flipbookClient);
    return m_document->open(path);
}

void TpDevuroWindowController::onActiveFrameChanged(unsigned int) { m_canvas->redrawAllNoDamage(); }

void TpDevuroWindowController::onFrameContentChanged(unsigned int, qo::vector<unsigned int>)
{
    m_canvas->redrawAllNoDamage();
}

void TpDevuroWindowController::onUpdateImageChanged(bool) { m_canvas->redrawAllNoDamage(); }

void TpDevuroWindowController::onCurrentLayerChanged(int, int)
{
    if (!m_document)
        return;
    // The cached view parameters belong to the previous layer, so they are marked invalid before
    // the redraw.
    if (ViewerParms* parms = m_document->GetViewerParms())
        parms->m_vfbParms.setValid(false);
    m_canvas->redrawAllNoDamage();
}

// ---- open -----------------------------------------------------------------------------------

bool TpDevuroWindowController::doFileOpen(TpOpenFileAction* action)
{
    // A busy layer stack means that another file operation is under way, and a second one must not
    // start inside it.
    if (!action || m_canvas->isLayerStackBusy())
        return false;
    // Marks the stack busy until busy.stop() or the end of the scope, so the early returns below
    // need no cleanup.
    TpLayerStackBusy busy;

    bool asTemplate = false;
    // The redraw is blocked only while the file is being chosen and is restored whatever the
    // outcome.
    const bool wasBlocked = m_canvas->blockRedraw(true);
    const bool ready = doPreOpen(action, asTemplate);
    m_canvas->blockRedraw(wasBlocked);
    if (!ready)
        return false;

    qoOS::Filename file;
    // Read again after doPreOpen(), which may have put the panel's choice into the action.
    action->getFileToOpen(file);
    const qoString::IString path = file.path;
    // The file is validated before the current document goes, so that a file
    // that cannot be opened leaves the document as it was.
    qoFileMetadata metadata;
    bool readOnly = action->openAsReadOnly();
    if (!validateFile(path, metadata, readOnly, alertsAllowed(action)))
        return false;
    // Opening the file that is already open asks the revert question instead of the usual one.
    if (!canCloseDocument(action, m_document && sameNoCase(path, m_document->fileName()) ? kReopenFile
                                                                                            : kOpenAnotherFile)) {
        return false;
    }
    // The question comes first, as before any open; the file is then read
    // while the current document stays, so that whatever the answer, one
    // that does not read leaves it as it was, changes and undo included.
    const bool kestrix = asTemplate && action->isKestrixFile();
    std::unique_ptr<TpOpenedFile> read;
    // A failure or a cancel ends here. readAhead() has already shown the message or marked the
    // action.
    if (readAhead(path, metadata, kestrix, read, action) != TpOpenedFile::kRead)
        return false;
    // The file has been read at this point, so the old document can go.
    if (!closeDocument(true))
        return false;

    // For a flipbook the zeros make createNewAnimDocument() skip its own frame setup and just open
    // the path.
    if (metadata.m_isAnimation) {
        createNewAnimDocument(path, 0, 0, 0, 0);
    } else {
        m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
        if (!asTemplate)
            m_document->open(path);
        else if (kestrix)
            m_document->openKestrixFile(path);
        else
            m_document->openTemplate(path);
    }
    // Hands over what readAhead() loaded. This must come before setDocument(), where the canvas
    // takes the document.
    m_document->takeOpenedFile(std::move(read));
    bool attached = false;
    {
        qoBusyCursor cursor;
        attached = setDocument(path, false);
    }
    if (!attached)
        return false;
    // The busy mark ends before doPostOpen(), which shows the window and tells listeners about the
    // document.
    busy.stop();
    m_document->setReadOnly(readOnly);
    doPostOpen(path, action);
    showFloatingWindowsAgain();
    return true;
}

bool TpDevuroWindowController::doPreOpen(TpOpenFileAction* action, bool& asTemplate)
{
    tpPort<ToolsPort>().exitProblemModes(true);
    qoOS::Filename file;
    action->getFileToOpen(file);
    qoString::IString path = file.path;
    asTemplate = action->openAsTemplate();
    // The panel appears only when the action names no file. A replay does not ask, so an empty
    // path there ends as a cancel below.
    if (path.isEmpty() && !playing()) {
        // Templates have their own remembered folder. Without one, the default images folder is
        // used.
        qoString::IString folder = asTemplate ? *m_lastTemplateDirectory : *m_lastDirectory;
        if (folder.isEmpty())
            folder = qoImageFileManager::theOne()->defaultImagesDirectory();
        if (promptForOpenFile(folder, path, true) && !path.isEmpty()) {
            action->setFileToOpen(qoOS::Filename(path));
            // A file of this kind is opened as a template even if the user asked for a normal
            // open, and both the action and asTemplate must say so.
            if (TpDevuroDocument::isKestrixFile(path)) {
                action->setOpenAsTemplate(true);
                action->setIsKestrixFile(true);
                asTemplate = true;
            }
        }
    }
    if (path.isEmpty()) {
        cancelled(action);
        return false;
    }
    return true;
}

// Gives two texts: the title as the result and the line below it through details. An empty refusal
// selects the general explanation.
qoString::IString TpDevuroWindowController::getMessageForFailureToOpen(const qoString::IString& path,
                                                                       qoString::IString& details,
                                                                       const std::string& refusal)
{
    details = refusal.empty() ? localized(FILE_OPEN_FAIL_MSG_DETAILS) : sentenceOf(refusal);
    return localizedWithPath(FILE_OPEN_FAIL_MSG_FORMAT, path);
}

void TpDevuroWindowController::showOpenFailure(const qoString::IString& path, const std::string& refusal)
{
    qoString::IString details;
    const qoString::IString title = getMessageForFailureToOpen(path, details, refusal);
    showMessage(title, details, qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
}

TpOpenedFile::Outcome TpDevuroWindowController::readAhead(const qoString::IString& path,
                                                          const qoFileMetadata& metadata, bool kestrix,
                                                          std::unique_ptr<TpOpenedFile>& read,
                                                          TpFileNewAction* action)
{
    TpOpenedFile::Result result;
    {
        // The busy cursor ends with this block, before a message box can appear.
        qoBusyCursor cursor;
        // The metadata decides first, so an animation is read as a flipbook even if the pen file
        // flag is set.
        if (metadata.m_isAnimation)
            read = TpOpenedFile::readFlipbook(path, result);
        else if (kestrix)
            read = TpOpenedFile::readPenFile(path, result);
        else
            read = TpOpenedFile::read(path, -1, result);
    }
    // A cancel only marks the action, while a failure shows the reader's reason. The caller gets
    // the outcome and need not report it again.
    if (result.outcome == TpOpenedFile::kCancelled)
        cancelled(action);
    else if (result.outcome == TpOpenedFile::kFailed && alertsAllowed(action))
        showOpenFailure(path, result.refusal);
    return result.outcome;
}

// Decides from the file's metadata whether it can be opened at all. readOnly comes in as the
// caller's wish and can only be turned on here, never off.
bool TpDevuroWindowController::validateFile(const qoString::IString& path, qoFileMetadata& metadata,
                                            bool& readOnly, bool alertsAllowed)
{
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(path);
    context.m_workingPath = TpDevuroDocument::GetWorkingPath();
    // Unreadable metadata and a size the paint engine does not take end with the same message.
    if (!qoImageFileManager::theOne()->getFileMetadata(context, metadata) ||
        !PaintCore.isValidSize(metadata.m_width, metadata.m_height)) {
        if (alertsAllowed)
            showOpenFailure(path);
        return false;
    }
    // Version 11 passes and version 12 raises the question, because saving a newer file could lose
    // the parts not understood here.
    if (metadata.m_isLayeredTiff && metadata.m_formatVersion > kNewestFormatVersion) {
        // A replay opens it read-only without asking, so that nothing it
        // does can overwrite the file with less than it holds.
        if (playing()) {
            readOnly = true;
            return true;
        }
        const qoAlertMessage::Button answer =
            showMessage(localized(L"This file was created with a newer version of Inkmoor. Not all the data is "
                                  L"supported. Do you want to open it in read-only mode?"),
                        qoString::IString(), qoAlertMessage::kInformation, qoAlertMessage::kOKCancel,
                        qoAlertMessage::kOK);
        // Declining is the user's choice, so no failure message follows.
        if (answer != qoAlertMessage::kOK)
            return false;
        readOnly = true;
        return true;
    }
    // Flipbooks are known in versions 1 and 2. For other versions there is no read-only offer, and
    // the open is refused.
    if (metadata.m_isAnimation && metadata.m_formatVersion != 1 && metadata.m_formatVersion != 2) {
        if (alertsAllowed) {
            qoString::IString details;
            showMessage(getMessageForFailureToOpen(path, details),
                        localized(L"This file was created with a newer version of Inkmoor."),
                        qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
        }
        return false;
    }
    // An IKZ file opens read-only even when it is writable. A file without write permission does
    // too.
    if (!readOnly)
        readOnly = !writable(path) || isType(path, "IKZ");
    return true;
}

bool TpDevuroWindowController::setDocument(const qoString::IString&, bool flag)
{
    // Gives the canvas whatever m_document holds. The path plays no part here.
    if (!m_document)
        return false;
    return m_canvas->setDocument(m_document, true, true, flag, false);
}

bool TpDevuroWindowController::doPostOpen(const qoString::IString& path, TpOpenFileAction* action)
{
    // An ordinary file that opened gives the document its name, so a missing name means failure.
    // Templates and pen files have no name by design and are left out of the test.
    const bool failed = !path.isEmpty() && m_document->fileName().isEmpty() && !(action && action->openAsTemplate()) &&
                        !(action && action->isKestrixFile());
    // Only a file that really opened is remembered. A template updates both its own folder and the
    // general one.
    if (!failed && !m_document->saveCancelled() && !path.isEmpty()) {
        if (action && action->openAsTemplate())
            remember(m_lastTemplateDirectory, folderOf(path));
        remember(m_lastDirectory, folderOf(path));
        addMRU(path);
    }
    if (failed && !m_document->saveCancelled() && alertsAllowed(action))
        showOpenFailure(path);
    m_document->postOpen();
    m_canvas->requestRenewCanvasTextures();
    int viewWidth = 0, viewHeight = 0, canvasWidth = 0, canvasHeight = 0;
    m_canvas->getViewSizeNoScrollBars(viewWidth, viewHeight);
    m_canvas->getCanvasSize(canvasWidth, canvasHeight);
    // A 1200 x 600 canvas in a 1000 x 800 view is too wide and gets fitted, while a 900 x 600
    // canvas is shown at actual size. One side that is too large is enough.
    if (viewWidth < canvasWidth || viewHeight < canvasHeight)
        m_canvas->onFitToView();
    else
        m_canvas->onActualSize(true);
    PanesPort& panes = tpPort<PanesPort>();
    panes.updateLayerPane(false);
    documentCreated.send(m_document);
    tpPort<ToolsPort>().onCurrentLayerChanged();
    if (!showWindow())
        return false;
    updateWindowTitle();
    updateWindowMenu();
    // Reports the open together with the kind of document, and leaves the remaining numbers at
    // zero.
    tpPort<NetworkPort>().fileEvent(kOpenFileEvent, m_document->isAnimDocument() ? kFlipbookFile : kDevuroFile, 0,
                                    0, 0);
    return true;
}

// ---- save -----------------------------------------------------------------------------------

bool TpDevuroWindowController::doFileSave(TpSaveFileAction* action)
{
    if (!m_document)
        return false;
    ToolsPort& tools = tpPort<ToolsPort>();
    // Tools and document finish pending work before anything below looks at the layers or writes
    // them.
    tools.emitPreSaveSignal();
    m_document->preSave();
    TpLayerStackBusy busy;
    // A document that cannot be written in place, such as one without a file yet, goes through
    // Save As.
    if (!m_document->canSave())
        return doFileSaveAs(action);
    // The size question comes first, and a refusal there skips the layer warnings. Either refusal
    // marks the action cancelled and writes nothing.
    if (!confirmSaveIKZFormat(m_document->fileName()) || !showSaveWarnings(m_document->fileName(), action)) {
        cancelled(action);
        return false;
    }
    return saveDocument(alertsAllowed(action));
}

bool TpDevuroWindowController::doFileSaveAs(TpSaveFileAsAction* action)
{
    tpPort<ToolsPort>().emitPreSaveSignal();
    TpLayerStackBusy busy;
    bool saveAsCopy = false;
    bool alerts = false;
    qoString::IString path;
    // Settles the path, whether a copy is written and whether messages may appear. It has marked
    // the action itself if the user cancelled.
    if (!doPreSave(action, saveAsCopy, alerts, path))
        return false;
    qoString::IString file = path;
    // With an action, its file is the one that counts, together with the writer chosen for it.
    // Without one, the path from the panel is used directly.
    if (action) {
        qoOS::Filename chosen;
        if (!action->getFileToSave(chosen))
            return false;
        file = chosen.path;
        m_document->setPreferredSaveFileIO(action->preferredFileIO());
    }
    if (file.isEmpty())
        return false;
    // Every save in the native variant that would shrink or merge asks,
    // Save As and copies included.
    if (!confirmSaveIKZFormat(file)) {
        cancelled(action);
        return false;
    }
    // A copy leaves before the layer warnings, because the open document keeps its layers.
    if (saveAsCopy)
        return saveCopyOfDocumentAs(file, alerts);
    if (!showSaveWarnings(file, action)) {
        cancelled(action);
        return false;
    }
    // Choosing the document's own name again is an ordinary save in place, which does not update
    // the remembered location.
    if (!sameNoCase(file, m_document->fileName()))
        return saveDocumentAs(file, alerts);
    return saveDocument(alerts);
}

bool TpDevuroWindowController::doPreSave(TpSaveFileAsAction* action, bool& saveAsCopy, bool& alerts,
                                         qoString::IString& path)
{
    if (!m_document)
        return false;
    qoOS::Filename file;
    // A path already in the action, from a replay or from saveAnswered(), prevents the panel.
    if (action && action->getFileToSave(file))
        path = file.path;
    saveAsCopy = action && action->saveAsCopy();
    if (path.isEmpty() && !playing()) {
        qoString::IString directory, name;
        generateSaveAsFileLocation(directory, name);
        qoImageFileIO* writer = nullptr;
        // File and writer are stored together, since the writer can differ from what the extension
        // alone would suggest.
        if (promptForSaveFile(directory, name, path, &writer, saveAsCopy) && !path.isEmpty() && action) {
            action->setFileToSave(qoOS::Filename(path));
            action->setPreferredFileIO(writer);
        }
    }
    // Reached after a cancelled panel, and in a replay whose action names no file.
    if (path.isEmpty()) {
        cancelled(action);
        return false;
    }
    alerts = alertsAllowed(action);
    if (!saveAsCopy && !qoImageFileManager::theOne()->canReadImageFileType(typeOf(path))) {
        // A document saved in a type that cannot be read back could not be
        // reopened: only a copy is written.
        if (alerts) {
            // OK turns the save into a copy, and Cancel ends it below. The choice is stored in the
            // action for a replay.
            saveAsCopy = showMessage(localized(L"A copy of the image will be saved in the format you requested."),
                                     localized(L"(Alternatively, select File > Save a Copy As...)"),
                                     qoAlertMessage::kInformation, qoAlertMessage::kOKCancel,
                                     qoAlertMessage::kOK) == qoAlertMessage::kOK;
            if (action)
                action->setSaveAsCopy(saveAsCopy);
        }
        // In a replay nobody is asked, so the save goes on only if the action was recorded as a
        // copy.
        if (!saveAsCopy) {
            cancelled(action);
            return false;
        }
    }
    return true;
}

// Returns false when the user does not want to go on. The caller then marks the cancel.
bool TpDevuroWindowController::showSaveWarnings(const qoString::IString& path, TpSaveFileAsAction* action)
{
    const bool alerts = alertsAllowed(action);
    const int stack = m_document->GetLayerStackHandle();
    // Concerns a document with more than one layer going into a type that holds just one.
    if (PaintCore.GetLayerCount(stack, true) > 1 &&
        !qoImageFileManager::theOne()->canWriteMultilayerImageFileType(typeOf(path))) {
        bool flatten = true;
        if (alerts) {
            flatten = showMessage(localized(L"For this image format, all layers will be merged."),
                                  localized(L"Only the TIFF, PSD and QVM formats support layers."),
                                  qoAlertMessage::kWarning, qoAlertMessage::kOKCancel,
                                  qoAlertMessage::kOK) == qoAlertMessage::kOK;
            // The answer is recorded here, and a replay reads it back through okToFlatten()
            // instead of asking.
            if (action)
                action->setOkToFlatten(flatten);
        } else if (action) {
            flatten = action->okToFlatten();
        }
        if (!flatten)
            return false;
    }
    // What follows is advice for the person saving, with no effect on a replay.
    if (!alerts)
        return true;
    if (isType(path, "QVM")) {
        showMessage(localized(L"The QVM file is only for exchanging data with Brenvik Torvix. If you are not using "
                              L"Torvix, we recommend using another file format."),
                    qoString::IString(), qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
        int width = 0, height = 0;
        m_canvas->getCanvasSize(width, height);
        // The product is computed in long long, because 50000 x 50000 would overflow a 32-bit int.
        // 3000 x 3000 gives 9000000 and asks, while 3000 x 2999 gives 8997000 and does not. Cancel
        // is the default button, so pressing Return stops the save.
        if (static_cast<long long>(width) * height > 8999999 &&
            showMessage(localized(L"We do not recommend saving large drawings as a .qvm file. Do you want to "
                                  L"continue?"),
                        qoString::IString(), qoAlertMessage::kWarning, qoAlertMessage::kOKCancel,
                        qoAlertMessage::kCancel) != qoAlertMessage::kOK)
            return false;
    }
    return true;
}

bool TpDevuroWindowController::confirmSaveIKZFormat(const qoString::IString& path)
{
    if (!isType(path, "IKZ"))
        return true;
    struct DeviceSize
    {
        int width, height, layers;
    };
    // The first four option values index this table of width, height and largest number of layers.
    static const DeviceSize kSizes[] = {{400, 600, 6}, {682, 1024, 6}, {768, 1024, 6}, {1536, 2048, 4}};
    const int option = m_document->readSaveForiOSType();
    // With this option no size is checked and no question is asked.
    if (option == 4)
        return true;
    // A value outside the table gives the size 0 x 0, which no real canvas matches, so the
    // question is asked.
    const DeviceSize size = option >= 0 && option < 4 ? kSizes[option] : DeviceSize{0, 0, 6};
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, -2);
    // Nothing would be lost if the size fits exactly and the layers are within the limit. With
    // option 3 a 1536 x 2048 canvas with 4 layers passes, and one with 5 layers asks.
    if (width == size.width && height == size.height && PaintCore.GetLayerCount(-2, true) <= size.layers)
        return true;
    // During a replay the recorded Save stands for the answer.
    if (playing())
        return true;
    return popupIKZFormatMessageBox(size.layers);
}

bool TpDevuroWindowController::popupIKZFormatMessageBox(int maxLayers)
{
    const qoString::IString format = localized(L"A maximum of %d layers is preserved. Additional top layers will be merged.");
    // The limit goes into the text, so a size that allows 4 layers shows 4 in the message.
    qoString::IString message;
    message.format(&format, maxLayers);
    return showMessage(localized(L"This image format resizes the image and changes its orientation to fit the device."),
                       message, qoAlertMessage::kWarning, qoAlertMessage::kOKCancel,
                       qoAlertMessage::kOK) == qoAlertMessage::kOK;
}

// Proposes a folder and a name for the save panel, derived from the last save. The user can still
// change both.
void TpDevuroWindowController::generateSaveAsFileLocation(qoString::IString& directory, qoString::IString& name)
{
    qoImageFileManager* files = qoImageFileManager::theOne();
    directory = m_lastDirectory->isEmpty() ? files->defaultImagesDirectory() : *m_lastDirectory;
    // The last saved name seeds the next proposal. On a first save the localized sample name does.
    const qoString::IString seed = m_lastSaveFileName->isEmpty() ? localized(L"Image000.tif") : *m_lastSaveFileName;
    // The extension follows the document: a flipbook gets its own, and a picture gets tif or psd
    // by its default format. Without a document it is psd.
    qoString::IString extension;
    if (m_document && m_document->isAnimDocument())
        extension = qoString::IString(L"ikva");
    else
        extension = qoString::IString(m_document && m_document->defaultSaveFormatIsTiff() ? L"tif" : L"psd");
    name = files->generateAutoSaveFileName(directory, seed, extension, true);
}

bool TpDevuroWindowController::saveDocument(bool alerts)
{
    if (!m_document || m_document->fileName().isEmpty())
        return false;
    // Kept in a local, so that the path handed to runSave() does not depend on what the save does
    // to the document's name.
    const qoString::IString path = m_document->fileName();
    // The save event carries canvas size and layer count for a picture, and zeros for a flipbook.
    if (m_document->isAnimDocument()) {
        tpPort<NetworkPort>().fileEvent(kSaveFileEvent, kFlipbookFile, 0, 0, 0);
    } else {
        int x = 0, y = 0, width = 0, height = 0;
        const int stack = m_document->GetLayerStackHandle();
        PaintCore.GetCanvasBounds(x, y, width, height, stack);
        tpPort<NetworkPort>().fileEvent(kSaveFileEvent, kDevuroFile, width, height,
                                        PaintCore.GetLayerCount(stack, true));
    }
    // The location is not remembered here, because the file was already known before this save.
    return runSave([this] { return m_document->save(TpDevuroDocument::kSaveInPlace, true); }, path,
                   L"Couldn't save to the file \"%S\".", false, false, alerts);
}

bool TpDevuroWindowController::saveDocumentAs(const qoString::IString& path, bool alerts)
{
    if (!m_document || path.isEmpty())
        return false;
    // The document moves to the new file, so the title is updated and the location remembered.
    return runSave([this, &path] { return m_document->saveAs(path); }, path,
                   L"Couldn't save the current document to the file \"%S\".", true, false, alerts);
}

bool TpDevuroWindowController::saveCopyOfDocumentAs(const qoString::IString& path, bool alerts)
{
    if (!m_document || path.isEmpty())
        return false;
    // Marked as a copy, so the title keeps the document's own name, while the copy's location is
    // still remembered for the next panel.
    return runSave([this, &path] { return m_document->saveCopyTo(path, true); }, path,
                   L"Couldn't save a copy the current document to the file \"%S\".", true, true, alerts);
}

// The shared frame of the three saves: write performs the save and failure is the message format
// that takes the path. It returns true for a written file and also for a cancel, so callers that
// must know the difference ask saveCancelled().
bool TpDevuroWindowController::runSave(const std::function<bool()>& write, const qoString::IString& path,
                                       const wchar_t* failure, bool rememberLocation, bool isCopy, bool alerts)
{
    bool written = false;
    {
        qoBusyCursor busy;
        // Tools leave their modes before the write, so that their unfinished work is part of what
        // gets saved.
        tpPort<ToolsPort>().exitProblemModes(true);
        written = write();
    }
    if (written) {
        // A cancel can also arrive together with a successful return, and then neither title nor
        // location may change.
        if (!m_document->saveCancelled())
            doPostSave(path, rememberLocation, isCopy);
        return true;
    }
    // The Save commands say nothing of a cancel; canCloseDocument reads the
    // document's cancelled mark and keeps the document.
    if (m_document->saveCancelled())
        return true;
    // The reason is looked up after the failed write, using the name problem that the document
    // noted.
    if (alerts)
        showMessage(localizedWithPath(failure, path), saveFailureDetail(m_document->saveNameProblem(), path),
                    qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
    return false;
}

void TpDevuroWindowController::doPostSave(const qoString::IString& path, bool rememberLocation, bool isCopy)
{
    if (!isCopy)
        updateWindowTitle();
    if (rememberLocation)
        updateLastSaveFile(path);
}

void TpDevuroWindowController::updateLastSaveFile(const qoString::IString& path)
{
    const qoOS::Filename file(path);
    // The name alone becomes the seed for the next proposed name, and the folder is where the next
    // panel starts.
    remember(m_lastSaveFileName, file.basename());
    remember(m_lastDirectory, file.dirname());
    addMRU(path);
}

namespace {

constexpr int kRecentFiles = 5;

qoString::IString* recentEntry(int number)
{
    qoString::IString key;
    // Produces the keys "Most Recent Used 01" to "Most Recent Used 05". The keys count from 1 and
    // the arrays below from 0.
    key.format(L"Most Recent Used %02d", number);
    return qoUserPreferenceString::sCreate(key, qoString::IString(), 0);
}

} // namespace

// Returns the files oldest first, because addMRU() puts the newest at the end. The first empty
// entry ends the list.
std::vector<qoString::IString> TpDevuroWindowController::recentFiles()
{
    std::vector<qoString::IString> files;
    for (int i = 1; i <= kRecentFiles; ++i) {
        const qoString::IString* entry = recentEntry(i);
        if (entry->isEmpty())
            break;
        files.push_back(*entry);
    }
    return files;
}

// Keeps the list gapless with the newest file last. With A, B, C stored, adding B gives A, C, B
// and adding D gives A, B, C, D. A full list A to E drops A when F is added.
void TpDevuroWindowController::addMRU(const qoString::IString& path)
{
    // Kept in the preference file, which holds only text.
    if (qoOS::holdsRawBytes(path))
        return;
    qoString::IString* entries[kRecentFiles];
    int filled = 0;
    int found = -1;
    for (int i = 0; i < kRecentFiles; ++i) {
        entries[i] = recentEntry(i + 1);
        // Counts only the unbroken run of filled entries from the start, so whatever stands behind
        // a gap is ignored.
        if (filled == i && !entries[i]->isEmpty()) {
            ++filled;
            if (sameNoCase(*entries[i], path))
                found = i;
        }
    }
    if (found >= 0) {
        // Closes the gap left by the file's old place, so that it can go to the end without
        // appearing twice.
        for (int i = found; i + 1 < filled; ++i)
            *entries[i] = *entries[i + 1];
        *entries[filled - 1] = path;
    } else if (filled == kRecentFiles) {
        // All places are taken, so each entry moves down by one and the oldest is lost.
        for (int i = 0; i + 1 < kRecentFiles; ++i)
            *entries[i] = *entries[i + 1];
        *entries[kRecentFiles - 1] = path;
    } else {
        *entries[filled] = path;
    }
}

// ---- export -----------------------------------------------------------------------------------

bool TpDevuroWindowController::doFileExport(TpFileExportAction* action)
{
    if (!m_document)
        return false;
    // As in doFileSave(), pending work is finished first so that the export contains it.
    tpPort<ToolsPort>().emitPreSaveSignal();
    m_document->preSave();
    return exportDocument(action, alertsAllowed(action));
}

bool TpDevuroWindowController::exportDocument(TpFileExportAction* action, bool alerts)
{
    if (!m_document || !action)
        return false;
    const qoExportOptions& options = action->options();
    qoOS::Filename file;
    // Without a file in the action the user has to be asked, which is impossible where messages
    // are not allowed.
    if (!action->getFileToSave(file)) {
        if (!alerts)
            return false;
        qoString::IString name;
        switch (options.m_type) {
        case qoExportOptions::kPNGSequence:
        case qoExportOptions::kPSDSequence:
        case qoExportOptions::kTIFF:
            // Equal start and end mean a single frame, and its number goes into the name: frame 7
            // gives "Image.007.tif". A range gets a plain name instead.
            if (options.m_startFrame == options.m_endFrame) {
                const qoString::IString format = localized(L"Image.%03d.tif");
                name.format(&format, options.m_startFrame);
            } else {
                name = localized(options.m_type == qoExportOptions::kPSDSequence ? L"Image.psd" : L"Image.png");
            }
            break;
        default: {
            const qoString::IString& own = m_document->fileName();
            // Other kinds are named after the document without its extension, so "walk.ikva"
            // exported as a GIF proposes "walk.gif".
            name = withoutTrailingDots(own.isEmpty() ? localized(L"Untitled") : qoOS::Filename(own).baseTrunk());
            name.append(exportExtension(options.m_type));
            break;
        }
        }
        qoString::IString path;
        qoImageFileIO* writer = nullptr;
        // A cancelled panel marks the action, so it is not taken for a failed export.
        if (!promptForExportFile(*m_lastDirectory, name, options, path, &writer) || path.isEmpty()) {
            cancelled(action);
            return false;
        }
        // A name without an extension gets the chosen kind's.
        if (qoOS::Filename(path).baseSuffix().isEmpty())
            path = withoutTrailingDots(path).append(exportExtension(options.m_type));
        // File and writer are stored in the action, and the export below reads the writer back
        // from there.
        action->setFileToSave(qoOS::Filename(path));
        action->setPreferredFileIO(writer);
        file = qoOS::Filename(path);
    }
    // A flipbook exports through its own method with the options. Another document takes
    // everything from the action.
    TpAnimDocument* flipbook = TpDocumentManager::theOne()->currentAnimDocument();
    bool written = false;
    {
        qoBusyCursor busy;
        written = flipbook ? flipbook->doExport(file, action->preferredFileIO(), options)
                           : m_document->doExport(action);
    }
    // A cancel in the progress dialog is the user's, not a written export.
    if (m_document->saveCancelled()) {
        cancelled(action);
        return false;
    }
    if (written)
        return true;
    if (alerts)
        showMessage(localizedWithPath(L"Couldn't export to the file \"%S\".", file.path),
                    localized(L"You may not have write permission for this file, or the device may be full."),
                    qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
    return false;
}

// ---- other ways to open -------------------------------------------------------------------

bool TpDevuroWindowController::onOpenFile(const qoString::IString& path)
{
    // A file opened from outside can arrive in the middle of another operation and is refused
    // then.
    if (m_canvas->isLayerStackBusy())
        return false;
    // Brush files are imported and leave the document alone, so they skip the type check and the
    // open action.
    if (BrushWindowsPort::isBrushFile(path)) {
        showWindow();
        qoString::IString error;
        if (tpPort<BrushWindowsPort>().importBrushFile(path, static_cast<unsigned long>(-1), error))
            return true;
        showMessage(error, qoString::IString(), qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
        return false;
    }
    // Checked before an action exists, so an unsupported file leaves no trace in a recording.
    if (!qoImageFileManager::theOne()->canReadImageFileType(typeOf(path))) {
        const qoString::IString format = localized(L"%S does not support this kind of file.");
        qoString::IString title;
        title.format(&format, productName().asWChar());
        showMessage(title, qoString::IString(), qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
        return false;
    }
    auto* action = new TpOpenFileAction();
    action->setFileToOpen(qoOS::Filename(path));
    // The flags must be set here, because doPreOpen() sets them only for a file chosen in its own
    // panel.
    if (TpDevuroDocument::isKestrixFile(path)) {
        action->setOpenAsTemplate(true);
        action->setIsKestrixFile(true);
    }
    qoPlaybackManager::instance()->addAction(action, true);
    // Says that the action was handed over, not that the file could be opened.
    return true;
}

bool TpDevuroWindowController::onDropFiles(const std::vector<qoString::IString>& paths)
{
    if (paths.empty())
        return false;
    // A single dropped file goes the same way as one opened from outside. Several are refused as a
    // whole, so none of them is opened.
    if (paths.size() == 1)
        return onOpenFile(paths.front());
    const qoString::IString format = localized(L"Brenvik %S can only open one file at a time.");
    qoString::IString title;
    title.format(&format, productName().asWChar());
    showMessage(title, qoString::IString(), qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
    return false;
}

bool TpDevuroWindowController::doFileNext(TpFileNextAction* action)
{
    return openNeighbour(action, true);
}

bool TpDevuroWindowController::doFilePrevious(TpFilePrevAction* action)
{
    return openNeighbour(action, false);
}

// Walks the neighbouring files from the nearest outwards until one opens, skipping those that
// cannot be opened. It returns false if it finds none or the user stops it.
bool TpDevuroWindowController::openNeighbour(TpFileNewAction* action, bool next)
{
    if (!m_document || m_canvas->isLayerStackBusy())
        return false;
    TpLayerStackBusy busy;
    // A template's reference is the file it was made from.
    const qoString::IString reference =
        m_document->fileName().isEmpty() ? m_document->templatePath() : m_document->fileName();
    // A new drawing that came from no file has no neighbours.
    if (reference.isEmpty()) {
        qoAlertMessage::beep();
        return false;
    }
    std::list<qoOS::Filename> candidates;
    bool listed = false;
    {
        qoBusyCursor cursor;
        tpPort<ToolsPort>().exitProblemModes(true);
        qoImageFileManager* files = qoImageFileManager::theOne();
        if (next) {
            listed = files->getNextImageFiles(qoOS::Filename(reference), candidates);
        } else {
            listed = files->getPreviousImageFiles(qoOS::Filename(reference), candidates);
            // A document made from a template may have no earlier file beside it. Then the last
            // used folder is tried, and after it the default images folder.
            if (!listed && m_document->fileName().isEmpty()) {
                if (!m_lastDirectory->isEmpty())
                    listed = files->getSortedImageFilesForDirectory(*m_lastDirectory, candidates);
                if (!listed)
                    listed = files->getSortedImageFilesForDirectory(files->defaultImagesDirectory(), candidates);
            }
            candidates.reverse(); // nearest first
        }
    }
    if (!listed || candidates.empty()) {
        qoAlertMessage::beep();
        return false;
    }
    // Each candidate is validated and read before the document goes, so that
    // when none can be opened the document stays as it was.  The save
    // question comes once, before the first read.
    const bool alerts = alertsAllowed(action);
    // Keeps the save question from appearing again for each file that is skipped.
    bool asked = false;
    for (const qoOS::Filename& candidate : candidates) {
        qoFileMetadata metadata;
        bool readOnly = false;
        // Validation and the read tell their own failures; a newer file the
        // user declined to open read-only is no failure.
        if (!validateFile(candidate.path, metadata, readOnly, alerts))
            continue;
        if (m_document && !asked) {
            if (!canCloseDocument(action, kOpenAnotherFile))
                return false;
            asked = true;
        }
        std::unique_ptr<TpOpenedFile> read;
        const TpOpenedFile::Outcome outcome =
            readAhead(candidate.path, metadata, TpDevuroDocument::isKestrixFile(candidate.path), read, action);
        // A cancel stops the whole walk, while a failed read only moves on to the next file.
        if (outcome == TpOpenedFile::kCancelled)
            return false;
        if (outcome == TpOpenedFile::kFailed)
            continue;
        // Without a document the previous candidate closed it and its
        // document could not take what was read.
        if (m_document && !closeDocument(true))
            return false;
        if (metadata.m_isAnimation)
            createNewAnimDocument(candidate.path, 0, 0, 0, 0);
        else
            m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
        // The data is handed over before open(), which gives the document to the canvas.
        m_document->takeOpenedFile(std::move(read));
        if (open(candidate.path)) {
            m_document->setReadOnly(readOnly);
            // Lifted before doPostOpen(), as in doFileOpen().
            busy.stop();
            return doPostOpen(candidate.path, nullptr);
        }
        // Read, and its document could not take it (no stack for a frame, no
        // canvas for a pen file).
        if (alerts)
            showOpenFailure(candidate.path);
        // Removes the document that could not take its data, so the next candidate starts without
        // one.
        closeDocument(true);
    }
    // Every candidate's failure has been told where it failed.
    if (m_document)
        return false;
    // The document had gone for a candidate its new document could not take:
    // an empty one takes its place.
    m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
    // An empty path gives an untitled document, so the window is not left without one. The result
    // is still false, as no neighbour was opened.
    m_document->open(qoString::IString());
    setDocument(qoString::IString(), false);
    busy.stop();
    doPostOpen(qoString::IString(), nullptr);
    return false;
}

// Opens the path in the document that m_document already holds and attaches it to the canvas. The
// caller creates the document first.
bool TpDevuroWindowController::open(const qoString::IString& path)
{
    const bool kestrix = TpDevuroDocument::isKestrixFile(path);
    if (kestrix)
        m_document->openKestrixFile(path);
    else
        m_document->open(path);
    m_canvas->setDocument(m_document, true, true, false, false);
    m_canvas->onResetCanvasRotation();
    // Checked only after the canvas has taken the document. A pen file shows its success through
    // the template path, any other file through the document's name.
    const bool opened = kestrix ? !m_document->templatePath().isEmpty() : !m_document->fileName().isEmpty();
    if (opened) {
        if (kestrix)
            remember(m_lastTemplateDirectory, folderOf(path));
        remember(m_lastDirectory, folderOf(path));
    }
    return opened;
}

// Replaces the document with one filled from the automatic save. It does not ask about unsaved
// changes itself.
bool TpDevuroWindowController::onRestoreFile(int kind)
{
    if (!closeDocument(true))
        return false;
    // Kind 1 restores a flipbook, and any other value a picture.
    if (kind == 1) {
        createNewAnimDocument(qoString::IString(), 0, 0, 0, 0);
    } else {
        m_document = TpDocumentManager::theOne()->createNewDevuroDocument();
        m_document->open(qoString::IString());
    }
    // Set before the canvas takes the document in setDocument(), so that the document already
    // knows where its content comes from.
    m_document->setRestoreFromAutoSave(true);
    if (!setDocument(qoString::IString(), false))
        return false;
    // With an empty path, doPostOpen() neither reports a failure nor adds a recent file.
    return doPostOpen(qoString::IString(), nullptr);
}

void TpDevuroWindowController::onOpenTirlo(TpDevuroTirloImage& image)
{
    if (!image.isValid() || m_canvas->isLayerStackBusy())
        return;
    qo::Reference<ilVQMemoryImg> capture;
    {
        qoBusyCursor busy;
        // The pixels are copied first, so the action does not depend on the caller's image.
        capture = image.copyToMemoryImage();
    }
    if (!capture)
        return;
    // Recorded and performed as a new document made from the capture, so
    // that a replay opens the same image and repeats the save answer.
    auto* action = new TpFileNewAction(false, false);
    action->setCaptureImage(capture);
    const unsigned shownBefore = m_documentsShown;
    qoPlaybackManager::instance()->addAction(action, true);
    // An unchanged counter means that no new document was shown, for instance because the user
    // cancelled the save question. The capture then goes to the clipboard, so it is not lost.
    if (m_documentsShown != shownBefore)
        return;
    qoBusyCursor busy;
    image.copyToClipboard();
}

qoString::IString TpDevuroWindowController::productName()
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    // Empty without a feature manager, which leaves a gap in the messages but does no harm.
    return features ? features->productName() : qoString::IString();
}

// ---- other commands ---------------------------------------------------------------------------

namespace {

constexpr int kRectangleSelectTool = 2;
constexpr int kLassoSelectTool = 6;
constexpr int kBrushResizeTool = 9;

} // namespace

bool TpDevuroWindowController::onImageColor(int kind)
{
    if (!m_document)
        return false;
    tpPort<ToolsPort>().exitProblemModes(true);
    float values[3] = {0, 0, 0};
    bool flag = false;
    if (!runImageColorDialog(kind, values, flag))
        return false;
    // Kind 0 uses two values and kind 1 all three. The rest is cleared, so that leftovers from the
    // dialog can neither be recorded nor count as a change.
    if (kind == 0) {
        values[2] = 0;
        flag = false;
    } else if (kind == 1) {
        flag = false;
    }
    // A dialog confirmed without a change records nothing.
    if (values[0] != 0 || values[1] != 0 || values[2] != 0)
        qoPlaybackManager::instance()->addAction(new TpImageColorAction(kind, values[0], values[1], values[2], flag),
                                                 true);
    // True means the dialog was confirmed, even if nothing was recorded.
    return true;
}

bool TpDevuroWindowController::onAddImage()
{
    if (!m_document || !TpAddImageAction::canAddImage())
        return false;
    qoImageFileManager* files = qoImageFileManager::theOne();
    const qoString::IString folder =
        m_lastAddImageDirectory->isEmpty() ? files->defaultImagesDirectory() : *m_lastAddImageDirectory;
    qoString::IString path;
    // Flipbooks are not offered, because the file is added as a picture.
    if (!promptForOpenFile(folder, path, false) || path.isEmpty())
        return false;
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(path);
    context.m_workingPath = TpDevuroDocument::GetWorkingPath();
    qoFileMetadata metadata;
    // The file is checked before any tool is touched, so a bad one leaves the user's tools as they
    // were.
    if (!files->getFileMetadata(context, metadata) || !PaintCore.isValidSize(metadata.m_width, metadata.m_height)) {
        showOpenFailure(path);
        return false;
    }
    remember(m_lastAddImageDirectory, folderOf(path));
    ToolsPort& tools = tpPort<ToolsPort>();
    tools.exitProblemModes(true);
    tools.deactivateEllipseRulerTools();
    if (tools.lineShapeToolIsActive())
        tools.deactivateShapeTools();
    // With the classic selection tools, one of them is in hand for the
    // added image.
    if (!tools.newSelectToolUsed() && tools.currentTool() != kLassoSelectTool)
        tools.activateTool(kRectangleSelectTool);
    // The document is made ready before the action that changes it is performed.
    m_document->GetReadyToEdit();
    qoPlaybackManager::instance()->addAction(new TpAddImageAction(path), true);
    return true;
}

bool TpDevuroWindowController::onCanvasSize()
{
    if (!m_document)
        return false;
    int width = 0, height = 0;
    m_canvas->getCanvasSize(width, height);
    float resolution = 0;
    TpUnits::ResolutionUnit unit = TpUnits::kPixelsPerInch;
    m_document->getResolution(resolution, unit);
    float newWidth = float(width), newHeight = float(height);
    int anchorX = 0, anchorY = 0;
    if (!runCanvasSizeDialog(newWidth, newHeight, resolution, unit, anchorX, anchorY))
        return false;
    // Adding a half rounds to the nearest pixel, so 799.6 becomes 800. A plain cast would cut it
    // to 799.
    const int w = int(newWidth + 0.5f), h = int(newHeight + 0.5f);
    // A dialog confirmed without a change records nothing.
    if (w != width || h != height) {
        tpPort<ToolsPort>().exitProblemModes(true);
        // Tools leave their modes just before the change, not when the dialog opens, so a cancel
        // does not disturb them.
        qoPlaybackManager::instance()->addAction(new TpCanvasSizeAction(w, h, anchorX, anchorY), true);
    }
    return true;
}

bool TpDevuroWindowController::onImageSize()
{
    if (!m_document)
        return false;
    int width = 0, height = 0;
    m_canvas->getCanvasSize(width, height);
    float documentResolution = 0;
    TpUnits::ResolutionUnit documentUnit = TpUnits::kPixelsPerInch;
    m_document->getResolution(documentResolution, documentUnit);
    // The dialog is given, and compared with, the resolution in its own unit.
    const TpUnits::ResolutionUnit unit = imageSizeDialogUnit(documentUnit);
    // A document with 100 pixels per centimetre is shown as 254 per inch if the dialog works in
    // inches.
    const float resolution = TpUnits::convertResolution(documentResolution, documentUnit, unit);
    float newWidth = float(width), newHeight = float(height), newResolution = resolution;
    TpUnits::ResolutionUnit newUnit = unit;
    if (!runImageSizeDialog(newWidth, newHeight, newResolution, newUnit))
        return false;
    const int w = int(newWidth + 0.5f), h = int(newHeight + 0.5f);
    // Checked after rounding, on exactly the numbers the action would get.
    if (!TpImageSizeAction::takesSize(w, h)) {
        qoString::IString title;
        const qoString::IString format = localized(L"The image cannot be resized to %d x %d pixels.");
        title.format(&format, w, h);
        showMessage(title, localized(L"The size is beyond what an image can have."), qoAlertMessage::kWarning,
                    qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
        return false;
    }
    // Compares with the dialog's unit and the converted resolution, not with the document's own.
    // Otherwise, confirming without a change would look like one whenever the two units differ.
    if (newUnit != unit || w != width || h != height || newResolution != resolution) {
        tpPort<ToolsPort>().exitProblemModes(true);
        qoPlaybackManager* playback = qoPlaybackManager::instance();
        // The resize and the zoom are two separate actions, so a replay repeats both in this
        // order.
        playback->addAction(new TpImageSizeAction(w, h, newResolution, newUnit), true);
        // "Fit to View", as its command gives it.
        playback->addAction(new TpZoomToFitAction, true);
    }
    return true;
}

// Without a platform dialog that has its own units, the document's unit is used unchanged.
TpUnits::ResolutionUnit TpDevuroWindowController::imageSizeDialogUnit(TpUnits::ResolutionUnit unit) { return unit; }

bool TpDevuroWindowController::setFullScreen(bool on)
{
    // Already in the wanted state, so the canvas must not be moved again.
    if (on == m_fullScreen)
        return true;
    float x = 0, y = 0;
    // Notes where the view's corner, the point 0, 0, lies on the screen before the window changes.
    m_canvas->convertViewportToScreenCoord(x, y);
    const bool wasBlocked = m_canvas->blockRedraw(true);
    if (!makeWindowFullScreen(on)) {
        m_canvas->blockRedraw(wasBlocked);
        return false;
    }
    if (m_document) {
        float nx = 0, ny = 0;
        m_canvas->convertViewportToScreenCoord(nx, ny);
        // The view shows the drawing at its scaled point less the offset:
        // the offset follows the view's corner on the screen, in the view's
        // backing pixels.
        const float scale = m_canvas->viewScale();
        // Example: the corner goes from y 50 to y 0 at a scale of 2, with the axis not flipped.
        // That gives dy -50 and a move of -100, so the drawing stays put on the screen. With a
        // flipped axis the sign is reversed.
        const float dy = m_canvas->isScreenCoordYAxisFlipped() ? y - ny : ny - y;
        m_canvas->moveCanvas((nx - x) * scale, dy * scale);
        m_canvas->blockRedraw(wasBlocked);
        m_canvas->showScrollBarsIfOn();
        m_canvas->redrawAll();
    } else {
        m_canvas->blockRedraw(wasBlocked);
    }
    // Recorded only after the window has really changed, so a failed attempt can be repeated.
    m_fullScreen = on;
    *m_canvas->m_isFullScreen = on;
    return true;
}

void TpDevuroWindowController::setZoomLevel(float zoom)
{
    m_zoomLevel = zoom;
    // The title shows the zoom, so it has to follow each change.
    updateWindowTitle();
}

void TpDevuroWindowController::onSetCursor()
{
    m_canvas->setCursor();
}

void TpDevuroWindowController::onMouseWheel(int dx, int dy, unsigned modifiers)
{
    // Scrolling during a stroke or while the brush is being resized would move the canvas under
    // the pen.
    if (PaintCore.InBrushStroke() || tpPort<ToolsPort>().isToolActive(kBrushResizeTool))
        return;
    m_canvas->onMouseWheel(dx, dy, int(modifiers), true);
}

bool TpDevuroWindowController::onLoadRecording()
{
    qoString::IString path;
    if (!promptForOpenRecordingFile(path) || path.isEmpty())
        return false;
    // Declared outside the block, so that the busy cursor is gone before a message can appear.
    bool loaded = false;
    {
        qoBusyCursor busy;
        loaded = qoActionIO::instance()->loadActionsFromFile(path);
    }
    if (!loaded)
        showMessage(localized(L"Recording Load Error"),
                    localizedWithPath(L"Sorry, couldn't load a recording from the file:\n%S", path),
                    qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
    return loaded;
}

bool TpDevuroWindowController::onSaveRecording()
{
    qoString::IString path;
    // A cancelled panel is not an error and ends without a message.
    if (!promptForSaveRecordingFile(path) || path.isEmpty())
        return false;
    bool saved = false;
    {
        qoBusyCursor busy;
        saved = qoActionIO::instance()->saveActionsToFile(path);
    }
    if (!saved)
        showMessage(localized(L"Recording Save Error"),
                    localizedWithPath(L"Sorry, couldn't save the recording to the file:\n%S", path),
                    qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
    return saved;
}

// The base has no panel for this, and false counts as a cancel, so loadBrushPresets() does nothing
// unless a platform overrides it.
bool TpDevuroWindowController::promptForLoadBrushPresets(qoString::IString&) { return false; }

bool TpDevuroWindowController::promptForExportBrushPresets(qoString::IString&) { return false; }

bool TpDevuroWindowController::loadBrushPresets()
{
    qoString::IString path;
    if (!promptForLoadBrushPresets(path) || path.isEmpty())
        return false;
    BrushManagerPort& brushes = tpPort<BrushManagerPort>();
    qoString::IString error;
    bool loaded = false;
    {
        qoBusyCursor busy;
        loaded = brushes.loadFromFile(path, error);
        if (loaded) {
            // The presets' preferences are read again with the loaded brushes.
            brushes.setReloading(true);
            // The reset runs between the two setReloading() calls, so the brush manager can tell
            // it from a reset by the user. Type 1 lacks the locations bit, so OnToResetData()
            // keeps the remembered folders.
            qoPersistentData::reset(qoPersistentData::PrefResetType(1), true);
            brushes.setReloading(false);
        }
    }
    // These two titles are not translated.
    if (!loaded)
        showMessage(qoString::IString(L"It failed to load brushes!"), error, qoAlertMessage::kWarning,
                    qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
    return loaded;
}

bool TpDevuroWindowController::exportBrushPresets()
{
    qoString::IString path;
    // The export writes the brushes as they are and needs no reset afterwards.
    if (!promptForExportBrushPresets(path) || path.isEmpty())
        return false;
    qoString::IString error;
    bool saved = false;
    {
        qoBusyCursor busy;
        saved = tpPort<BrushManagerPort>().saveAs(path, error);
    }
    if (!saved)
        showMessage(qoString::IString(L"It failed to export brushes!"), error, qoAlertMessage::kWarning,
                    qoAlertMessage::kOKOnly, qoAlertMessage::kOK);
    return saved;
}

// ---- flipbooks from images ------------------------------------------------------------------------

namespace {

std::vector<qoString::IString> filesOf(TpImportImagesAction& action)
{
    // Copies the action's list into the vector type that doImport() takes.
    return std::vector<qoString::IString>(action.imageFiles().begin(), action.imageFiles().end());
}

} // namespace

// Returns whether there are images to work with. A cancelled dialog marks the action, while a
// replay with an empty list just ends.
bool TpDevuroWindowController::chooseImagesToImport(TpImportImagesAction* action)
{
    // The list is not recorded: a replay has nothing to import, and asks
    // nothing.
    if (playing())
        return !action->imageFiles().empty();
    if (!runImportImagesDialog(action)) {
        cancelled(action);
        return false;
    }
    return true;
}

bool TpDevuroWindowController::doFileNewFlipBookWithImages(TpImportImagesAction* action)
{
    // The images are chosen before doFileNew() replaces the document, so cancelling the dialog
    // leaves it open.
    if (!action || !chooseImagesToImport(action) || !doFileNew(action))
        return false;
    TpAnimDocument* flipbook = TpDocumentManager::theOne()->currentAnimDocument();
    if (!flipbook)
        return false;
    // Filling the new flipbook should not leave undo steps. The former state is restored right
    // after the import, whether or not it succeeded.
    const bool wasSuspended = PaintCore.SuspendUndo(true);
    flipbook->deleteAllKeyFrames();
    // One frame per image, but at least two: a single image gives 2 frames and five images give 5.
    flipbook->setFrameNumber(unsigned(std::max(int(action->imageFiles().size()), 2)));
    const bool imported =
        flipbook->doImport(filesOf(*action), action->canvasWidth(), action->canvasHeight(), false);
    PaintCore.SuspendUndo(wasSuspended);
    if (!action->directory().isEmpty())
        remember(m_lastDirectory, action->directory());
    m_canvas->redrawAllNoDamage();
    // The timeline still shows the frames from before the import, so it is loaded again.
    tpPort<PanesPort>().reloadTimeline();
    return imported;
}

bool TpDevuroWindowController::doFileImportImages(TpImportImagesAction* action)
{
    TpAnimDocument* flipbook = TpDocumentManager::theOne()->currentAnimDocument();
    if (!action || !flipbook)
        return false;
    // The existing flipbook fixes the frame size. It goes into the action for the dialog, and the
    // import uses this same size whatever the dialog says.
    const ilSize size = flipbook->getFrameManager().getSize();
    action->setCanvasSize(size.x, size.y);
    if (!chooseImagesToImport(action))
        return false;
    const bool imported = flipbook->doImport(filesOf(*action), size.x, size.y, false);
    if (!action->directory().isEmpty())
        remember(m_lastDirectory, action->directory());
    m_canvas->redrawAllNoDamage();
    tpPort<PanesPort>().reloadTimeline();
    return imported;
}
