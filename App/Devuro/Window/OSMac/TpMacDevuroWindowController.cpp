/*
 * Puts the base controller's document workflow on Qt widgets: it creates the window around the
 * canvas view, asks questions as message boxes and sends file prompts and dialogs to the browser
 * controller or the windows port. The constructor installs the file panels, and init() then
 * creates the window and joins the view to its controller. After that the base calls the overrides
 * here whenever its workflow needs an answer. File prompts report a cancel as false and write
 * their path only on success. The destructor takes things down in a fixed order, because the view
 * and its controller point at each other.
 */
#include "TpMacDevuroWindowController.h"

#include <QFileInfo>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpCocoaDevuroWindow.h"
#include "TpCocoaDevuroWindowController.h"
#include "TpCocoaRazereViva.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpFileBrowserController.h"
#include "TpMacRazereVivaController.h"
#include "TpMacSystemFileBrowserControllerImpl.h"
#include "TpFileActions.h"
#include "TpTestHarness.h"
#include "WindowsPort.h"
#include "qoNSString.h"
#include "qoResourceManager.h"

namespace {

// The function-local static is constructed on first use. An empty runner is its initial state and
// means that questions run modal.
TpMacDevuroWindowController::MessageBoxRunner& messageBoxRunner()
{
    static TpMacDevuroWindowController::MessageBoxRunner runner;
    return runner;
}

// Looks the text up in the resource manager's strings and converts the result to the string type
// Qt's widgets take.
QString localized(const wchar_t* text)
{
    return qoNSString::stringWithIString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text)));
}

// Writes path only for a real choice, so a cancelled prompt leaves the caller's value as it was.
// The file is returned so that callers can test for a cancel in the same expression.
QString chosen(const QString& file, qoString::IString& path)
{
    if (!file.isEmpty())
        path = qoNSString::IString(file);
    return file;
}

} // namespace

// The runner is shared by all controllers. Passing an empty function brings back the modal
// box.exec().
void TpMacDevuroWindowController::setMessageBoxRunner(MessageBoxRunner runner)
{
    messageBoxRunner() = std::move(runner);
}

// Delegates so that the canvas controller is created with its concrete type before the base takes
// ownership of it.
TpMacDevuroWindowController::TpMacDevuroWindowController()
    : TpMacDevuroWindowController(std::make_unique<TpMacRazereVivaController>())
{
}

// m_viewController is a second, non-owning pointer to the object just moved into the base. The
// static_cast is valid because this private constructor takes no other kind of canvas controller.
TpMacDevuroWindowController::TpMacDevuroWindowController(std::unique_ptr<TpMacRazereVivaController> canvas)
    : TpDevuroWindowController(std::move(canvas)),
      m_viewController(static_cast<TpMacRazereVivaController*>(canvasViewController())),
      m_cocoaController(std::make_unique<TpCocoaDevuroWindowController>())
{
    // Must happen before the first file prompt. Constructing another controller just sets an
    // equivalent factory again.
    TpMacSystemFileBrowserControllerImpl::install();
}

TpMacDevuroWindowController::~TpMacDevuroWindowController()
{
    // The base destructor calls releaseDocument() too, but it then finds m_document null and
    // returns. It has to run here first, while the window and its view still exist.
    releaseDocument();
    // Reset by hand because member destruction would come only after this body, and so after
    // OnAppShutdown() below. m_viewController is still valid there, since the base destroys it
    // later.
    m_cocoaController.reset();
    m_viewController->OnAppShutdown();
}

// The window comes first because razereViva() is dereferenced right after it. If createWindow()
// fails, init stops before that.
bool TpMacDevuroWindowController::init()
{
    const TpTestHarness& harness = TpTestHarness::instance();
    // Stays empty unless the harness was given a size, so that createWindow() can tell "no size
    // asked for" from a real one.
    std::optional<QSize> fixedSize;
    if (harness.windowSizeGiven())
        fixedSize = QSize(harness.windowWidth(), harness.windowHeight());
    if (!m_cocoaController->createWindow(this, createCanvasView(), fixedSize))
        return false;
    return initCanvasView(*m_cocoaController->razereViva());
}

// An override that returns another kind of widget must override initCanvasView() as well, because
// that method accepts only a TpCocoaRazereViva and otherwise makes init() fail.
std::unique_ptr<QWidget> TpMacDevuroWindowController::createCanvasView()
{
    return std::make_unique<TpCocoaRazereViva>();
}

bool TpMacDevuroWindowController::initCanvasView(QWidget& canvas)
{
    auto* view = dynamic_cast<TpCocoaRazereViva*>(&canvas);
    if (!view)
        return false;
    // View and controller are linked in both directions before init(), which already works with
    // the view.
    m_viewController->setView(view);
    view->setController(m_viewController);
    // The first canvas is made at the size the window's layouts give the
    // view: the window's sizes the grid, the grid the view, below the menu
    // bar, which is put in first.
    TpCocoaDevuroWindow* window = m_cocoaController->devuroWindow();
    if (TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne())
        dispatcher->attachTo(*window);
    // activate() applies a layout at once rather than when events are next processed. The window's
    // layout goes first because it sizes the central widget, whose own layout then sizes the view.
    for (QLayout* layout : {window->layout(), window->centralWidget()->layout()})
        if (layout)
            layout->activate();
    return m_viewController->init(this);
}

QMainWindow* TpMacDevuroWindowController::mainWindow() { return m_cocoaController->devuroWindow(); }

bool TpMacDevuroWindowController::showWindow() { return m_cocoaController->showWindow(); }

// close() sends a close event that can be refused, so the window may still be open afterwards.
// Without a window nothing happens.
void TpMacDevuroWindowController::closeWindow()
{
    if (TpCocoaDevuroWindow* window = m_cocoaController->devuroWindow())
        window->close();
}

void TpMacDevuroWindowController::setFocus() { m_cocoaController->setFocus(); }

// The base calls this after it has shown a new or opened document, so that both menus are made up
// again. Without a dispatcher there are no menus to update.
void TpMacDevuroWindowController::updateWindowMenu()
{
    if (TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne()) {
        dispatcher->makeupFileMenu(false);
        dispatcher->makeupWindowMenu(false);
    }
}

// Returns 1 for Save, 0 for going on without saving and -1 for anything else. A box that ends
// without a matching button therefore counts as Cancel, the answer that loses nothing.
int TpMacDevuroWindowController::promptToSaveChanges(CloseDocumentReason reason)
{
    QMessageBox box(mainWindow());
    box.setIcon(QMessageBox::Warning);
    // Reverting has just two answers, because saving first would overwrite the very version the
    // user wants back.
    if (reason == kReopenFile) {
        box.setText(localized(L"Revert to saved version of this document?"));
        box.setInformativeText(localized(L"Reverting will lose your current changes."));
        QPushButton* ok = box.addButton(localized(L"OK"), QMessageBox::AcceptRole);
        box.addButton(localized(L"Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
        if (messageBoxRunner())
            messageBoxRunner()(box);
        else
            box.exec();
        // OK closes without saving, so the file is read again.
        return box.clickedButton() == ok ? 0 : -1;
    }
    // A screen capture changes only the wording. Buttons and return values are the same for the
    // remaining reasons.
    box.setText(localized(reason == kOpenCapture
                              ? L"A screen capture image is being opened. Do you want to save changes to the "
                                L"current document before closing?"
                              : L"Do you want to save changes to this document before closing?"));
    box.setInformativeText(localized(L"If you don't save, your changes will be lost."));
    QPushButton* save = box.addButton(localized(L"Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave = box.addButton(localized(L"Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(localized(L"Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    if (messageBoxRunner())
        messageBoxRunner()(box);
    else
        box.exec();
    if (box.clickedButton() == save)
        return 1;
    return box.clickedButton() == dontSave ? 0 : -1;
}

// The base's setFullScreen() keeps its old state when this returns false.
bool TpMacDevuroWindowController::makeWindowFullScreen(bool on)
{
    return on ? m_cocoaController->setFullScreenOn() : m_cocoaController->setFullScreenOff();
}

// With "/a/pic.tif", read-only and a zoom of 1.5, an English locale gives "pic.tif [Read Only][*]
// @ 150.0 %". The zoom is a factor, so 1.0 shows as 100.0.
QString TpMacDevuroWindowController::windowTitle(const QString& path, bool readOnly, float zoom)
{
    QString name = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    // An untitled document gets no read-only mark. Replacing "%@" inside the localized text lets a
    // translation put the name wherever it needs to stand.
    if (name.isEmpty())
        name = localized(L"Untitled");
    else if (readOnly)
        name = localized(L"%@ [Read Only]").replace(QStringLiteral("%@"), name);
    // "[*]" is where the window shows its unsaved-changes mark.
    return name + QStringLiteral("[*] @ ") + QLocale().toString(double(zoom) * 100.0, 'f', 1) +
           QStringLiteral(" %");
}

void TpMacDevuroWindowController::updateWindowTitle()
{
    const TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    // Without a document the path is empty, which windowTitle() turns into the untitled name, and
    // the read-only test is skipped before it can touch a null pointer.
    const QString path = document ? qoNSString::stringWithIString(document->fileName()) : QString();
    m_cocoaController->setTitle(windowTitle(path, document && document->isReadOnly(), zoomLevel()), path);
}

bool TpMacDevuroWindowController::promptForOpenRecordingFile(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(false, {"zip", "xml"}), path).isEmpty();
}

// The first type is also the default suffix of a save panel, so a name typed as "take1" comes back
// as "take1.zip".
bool TpMacDevuroWindowController::promptForSaveRecordingFile(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(true, {"zip", "xml"}), path).isEmpty();
}

bool TpMacDevuroWindowController::promptForLoadBrushPresets(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(false, {"sqlite3"}), path).isEmpty();
}

// As with recordings, a name typed without a suffix gets the first type, here "sqlite3".
bool TpMacDevuroWindowController::promptForExportBrushPresets(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(true, {"sqlite3"}), path).isEmpty();
}

// An empty label is also the answer when there is no dispatcher, so callers need no separate
// check.
qoString::IString TpMacDevuroWindowController::getMenuItemLabel(TpCommandID id)
{
    TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne();
    return dispatcher ? qoNSString::IString(dispatcher->getMenuItemLabel(id)) : qoString::IString();
}

void TpMacDevuroWindowController::updateMenuItemHotkey(TpCommandID id, int hotkey)
{
    // The dispatcher takes the hotkey before the command id, the reverse of this method's order.
    if (TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne())
        dispatcher->updateMenuItemHotkey(hotkey, id);
}

void TpMacDevuroWindowController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    TpDevuroWindowController::OnToUpdateUI(type);
    // The type is a set of bits, so this also fires when the document preferences are reset
    // together with others.
    if (type & TpDevuroDocument::kDocumentPreferencesReset)
        m_cocoaController->updateUI();
}

// A cancel returns before path is written, so the caller's value survives.
bool TpMacDevuroWindowController::promptForOpenFile(const qoString::IString& directory, qoString::IString& path,
                                                    bool allowFlipbooks)
{
    TpFileBrowserController browser;
    browser.setDefaultDirectory(directory);
    browser.setHasFrames(allowFlipbooks);
    if (!browser.showOpen())
        return false;
    path = browser.getFilePath();
    return true;
}

bool TpMacDevuroWindowController::promptForSaveFile(const qoString::IString& directory, const qoString::IString& name,
                                                    qoString::IString& path, qoImageFileIO** preferredIO,
                                                    bool saveAsCopy)
{
    TpFileBrowserController browser;
    browser.setDefaultDirectory(directory);
    browser.setDefaultName(name);
    const TpDevuroDocument* document = currentDocument();
    // Tells the browser whether the current document is a flipbook. Without a document it counts
    // as a single picture.
    browser.setHasFrames(document && document->isAnimDocument());
    if (!browser.showSave(saveAsCopy))
        return false;
    path = browser.getFilePath();
    // The writer is passed on even when it is null, which replaces whatever the caller had in it.
    // A caller that doesn't want the writer passes a null pointer.
    if (preferredIO)
        *preferredIO = browser.getPreferredFileIO();
    return true;
}

// Works like promptForSaveFile(), except that the export options go to the browser and there is no
// copy flag.
bool TpMacDevuroWindowController::promptForExportFile(const qoString::IString& directory,
                                                      const qoString::IString& name, const qoExportOptions& options,
                                                      qoString::IString& path, qoImageFileIO** preferredIO)
{
    TpFileBrowserController browser;
    browser.setDefaultDirectory(directory);
    browser.setDefaultName(name);
    const TpDevuroDocument* document = currentDocument();
    browser.setHasFrames(document && document->isAnimDocument());
    if (!browser.showExport(options))
        return false;
    path = browser.getFilePath();
    if (preferredIO)
        *preferredIO = browser.getPreferredFileIO();
    return true;
}

bool TpMacDevuroWindowController::runAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount)
{
    return tpPort<WindowsPort>().showAnimationPresetsDialog(width, height, fps, frameCount);
}

bool TpMacDevuroWindowController::runImageColorDialog(int kind, float values[3], bool& flag)
{
    return tpPort<WindowsPort>().showImageColorDialog(kind, values, flag);
}

bool TpMacDevuroWindowController::runCanvasSizeDialog(float& width, float& height, float resolution,
                                                      TpUnits::ResolutionUnit unit, int& anchorX, int& anchorY)
{
    return tpPort<WindowsPort>().showCanvasSizeDialog(width, height, resolution, unit, anchorX, anchorY);
}

bool TpMacDevuroWindowController::runImageSizeDialog(float& width, float& height, float& resolution,
                                                     TpUnits::ResolutionUnit& unit)
{
    // The port reads and writes the unit as a plain int, so it is held in one until its value has
    // been checked.
    int code = unit;
    if (!tpPort<WindowsPort>().showImageSizeDialog(width, height, resolution, code))
        return false;
    // A code outside the enumerators is treated like a cancel and unit stays as it was. Width,
    // height and resolution went to the dialog by reference, so callers should not use them after
    // false.
    if (code < TpUnits::kPixelsPerInch || code > TpUnits::kPixelsPerMm)
        return false;
    unit = TpUnits::ResolutionUnit(code);
    return true;
}

// Falls back to the given unit when the port's answer is outside the range of the enumerators, so
// the result can always be used for a conversion.
TpUnits::ResolutionUnit TpMacDevuroWindowController::imageSizeDialogUnit(TpUnits::ResolutionUnit unit)
{
    const int shown = tpPort<WindowsPort>().imageSizeDialogUnit(unit);
    return shown >= TpUnits::kPixelsPerInch && shown <= TpUnits::kPixelsPerMm ? TpUnits::ResolutionUnit(shown) : unit;
}

bool TpMacDevuroWindowController::runImportImagesDialog(TpImportImagesAction* action)
{
    // Filled from the action first, so that the dialog starts from the values the action already
    // carries.
    WindowsPort::ImportImages import;
    import.newFlipbook = action->newFlipbook();
    import.width = action->canvasWidth();
    import.height = action->canvasHeight();
    import.fps = action->frameRate();
    import.frameCount = action->frameCount();
    // Confirming without any file counts as a cancel. The action has not been touched at this
    // point.
    if (!tpPort<WindowsPort>().showImportImagesDialog(import) || import.files.empty())
        return false;
    // The chosen files replace the action's list, so a second run does not add to the first.
    action->imageFiles().clear();
    for (const qoString::IString& file : import.files)
        action->imageFiles().push_back(file);
    // Size and frames go back only for a new flipbook. An import into an existing one keeps the
    // canvas size its caller had set on the action.
    if (import.newFlipbook) {
        action->setCanvasSize(import.width, import.height);
        action->setFrames(import.fps, import.frameCount);
    }
    return true;
}

std::unique_ptr<TpShellWindowController> TpMacDevuroWindowControllerPort::create()
{
    return std::make_unique<TpMacDevuroWindowController>();
}
