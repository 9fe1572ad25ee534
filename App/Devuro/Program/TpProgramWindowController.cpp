/*
 * Runs the main window on plain Qt widgets: init builds a QMainWindow around the canvas widget and
 * ties the widget to the view controller, and the prompts are modal boxes and dialogs that return
 * their answer directly. The base class owns the view controller and the window owns the widget,
 * so this class keeps plain pointers to both. That split fixes the order of destruction. Methods
 * that act on the window itself check for it first, since it exists only after init.
 */
#include "TpProgramWindowController.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpCocoaRazereViva.h"
#include "TpDevuroDocument.h"
#include "TpFeatureManager.h"
#include "TpMacRazereVivaController.h"
#include "TpTestHarness.h"
#include "qoNSString.h"
#include "qoResourceManager.h"

namespace {

QString localized(const wchar_t* text)
{
    return qoNSString::stringWithIString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text)));
}

QString qt(const qoString::IString& text) { return qoNSString::stringWithIString(text); }

qoString::IString ours(const QString& text)
{
    // The encoding named here must match toUtf8, or file names beyond ASCII would be misread.
    return qoString::IString(text.toUtf8().constData(), qoString::UTF8);
}

// A file dialog that tests can drive: never the platform's own.
bool runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& folder, const QString& name,
                   qoString::IString& path)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening insists on a file that exists; saving also accepts a name that is not there yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!name.isEmpty())
        dialog.selectFile(name);
    // The caller's path is written only after an accepted choice, so a cancelled dialog leaves it
    // as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = ours(dialog.selectedFiles().first());
    return true;
}

} // namespace

TpProgramWindowController::TpProgramWindowController()
    : TpProgramWindowController(std::make_unique<TpMacRazereVivaController>())
{
}

// The base is constructed first and takes the controller over, which leaves the parameter empty;
// the pointer is therefore read back from the base. The static cast holds because this constructor
// accepts nothing but a TpMacRazereVivaController.
TpProgramWindowController::TpProgramWindowController(std::unique_ptr<TpMacRazereVivaController> canvas)
    : TpDevuroWindowController(std::move(canvas)),
      m_viewController(static_cast<TpMacRazereVivaController*>(canvasViewController()))
{
}

TpProgramWindowController::~TpProgramWindowController()
{
    // The document is let go while the window, the widget and the view controller all still exist.
    releaseDocument();
    // The widget goes first: it holds the view controller by a plain pointer.
    m_window.reset();
    // The window has already deleted its central widget, so only the pointer is cleared here.
    m_canvas = nullptr;
    // Still valid at this point: the base, which owns the controller, is destroyed after this
    // body.
    m_viewController->OnAppShutdown();
}

bool TpProgramWindowController::init()
{
    m_window = std::make_unique<QMainWindow>();
    if (TpFeatureManager* features = TpFeatureManager::theOne())
        m_window->setWindowTitle(qoNSString::stringWithIString(features->productName()));
    const TpTestHarness& harness = TpTestHarness::instance();
    QSize size(harness.windowWidth(), harness.windowHeight());
    // A size that was given is used exactly. The default is cut to the screen's free area, each
    // side by itself: 1600 by 700 on a free area of 1440 by 900 becomes 1440 by 700.
    if (!harness.windowSizeGiven())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
    m_window->resize(size);

    m_canvas = new TpCocoaRazereViva();
    // Hands the widget to the window, which deletes it from now on.
    m_window->setCentralWidget(m_canvas);
    // View and controller must know each other before the controller's init below, which works on
    // the connected pair.
    m_viewController->setView(m_canvas);
    m_canvas->setController(m_viewController);
    // The first canvas is made at the size the window's layout gives the
    // widget.
    if (QLayout* layout = m_window->layout())
        layout->activate();
    return m_viewController->init(this);
}

void TpProgramWindowController::closeWindow()
{
    if (m_window)
        m_window->close();
}

void TpProgramWindowController::setFocus()
{
    if (m_window)
        m_window->activateWindow();
}

void TpProgramWindowController::updateWindowMenu()
{
    if (TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne()) {
        dispatcher->makeupFileMenu(false);
        dispatcher->makeupWindowMenu(false);
    }
}

bool TpProgramWindowController::showWindow()
{
    return m_window != nullptr;
}

// Returns 1 to save first, 0 to go on without saving and -1 to stay with the document. Reopening
// asks a question of its own that has no save answer, so it gives only 0 or -1.
int TpProgramWindowController::promptToSaveChanges(CloseDocumentReason reason)
{
    QMessageBox box(m_window.get());
    if (reason == kReopenFile) {
        box.setText(localized(L"Revert to saved version of this document?"));
        box.setInformativeText(localized(L"Reverting will lose your current changes."));
        QPushButton* ok = box.addButton(localized(L"OK"), QMessageBox::AcceptRole);
        box.addButton(localized(L"Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
        box.exec();
        // Compared with OK alone, so that Cancel and closing the box by Escape both count as -1.
        return box.clickedButton() == ok ? 0 : -1;
    }
    // Only a screen capture has its own wording; the remaining reasons share the general question.
    box.setText(localized(reason == kOpenCapture ? L"A screen capture image is being opened. Do you want to save "
                                                   L"changes to the current document before closing?"
                                                 : L"Do you want to save changes to this document before closing?"));
    box.setInformativeText(localized(L"If you don't save, your changes will be lost."));
    QPushButton* save = box.addButton(localized(L"Save"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(localized(L"Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(localized(L"Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save)
        return 1;
    // Anything but the two named buttons, Escape included, keeps the document open.
    return box.clickedButton() == discard ? 0 : -1;
}

void TpProgramWindowController::updateWindowTitle()
{
    if (!m_window)
        return;
    TpDevuroDocument* document = currentDocument();
    QString name = localized(L"Untitled");
    // A document that has no file name yet keeps the "Untitled" title, as does a window without a
    // document.
    if (document && !document->fileName().isEmpty()) {
        name = QFileInfo(qt(document->fileName())).fileName();
        // The name is put into the translated pattern, so a translation can place it where its
        // language needs it.
        if (document->isReadOnly())
            name = localized(L"%@ [Read Only]").replace(QStringLiteral("%@"), name);
    }
    m_window->setWindowFilePath(document ? qt(document->fileName()) : QString());
    // Zoom is a factor shown as a percentage: a read-only sketch.png at 0.5 gives "sketch.png
    // [Read Only] @ 50.0 %" in an English locale. Both values go into one arg call, so a file name
    // that itself contains "%2" is not filled in.
    m_window->setWindowTitle(QStringLiteral("%1 @ %2 %").arg(name, QLocale().toString(zoomLevel() * 100.0, 'f', 1)));
}

bool TpProgramWindowController::promptForOpenFile(const qoString::IString& directory, qoString::IString& path, bool)
{
    return runFileDialog(m_window.get(), QFileDialog::AcceptOpen, qt(directory), QString(), path);
}

// Only the path is an output here: the image writer argument stays as the caller set it.
bool TpProgramWindowController::promptForSaveFile(const qoString::IString& directory, const qoString::IString& name,
                                                  qoString::IString& path, qoImageFileIO**, bool)
{
    return runFileDialog(m_window.get(), QFileDialog::AcceptSave, qt(directory), qt(name), path);
}

bool TpProgramWindowController::promptForExportFile(const qoString::IString& directory, const qoString::IString& name,
                                                    const qoExportOptions&, qoString::IString& path,
                                                    qoImageFileIO**)
{
    return runFileDialog(m_window.get(), QFileDialog::AcceptSave, qt(directory), qt(name), path);
}

bool TpProgramWindowController::runAnimationPresetsDialog(int&, int&, int&, int&)
{
    // The flipbook settings dialog does not exist yet: the action's own
    // canvas and frames stand.
    return true;
}

bool TpProgramWindowController::runImageColorDialog(int, float*, bool&)
{
    // The image colour dialogs do not exist yet: nothing changes.
    return false;
}

bool TpProgramWindowController::runImportImagesDialog(TpImportImagesAction*)
{
    // The image import dialog does not exist yet: nothing is imported.
    return false;
}

// False means there is no window yet. Leaving full screen uses showNormal, which also drops a
// maximised state.
bool TpProgramWindowController::makeWindowFullScreen(bool on)
{
    if (!m_window)
        return false;
    if (on)
        m_window->showFullScreen();
    else
        m_window->showNormal();
    return true;
}

bool TpProgramWindowController::promptForOpenRecordingFile(qoString::IString& path)
{
    return runFileDialog(m_window.get(), QFileDialog::AcceptOpen, QString(), QString(), path);
}

bool TpProgramWindowController::promptForSaveRecordingFile(qoString::IString& path)
{
    // No folder is passed, so Qt picks where the dialog starts; the suggested name can be typed
    // over.
    return runFileDialog(m_window.get(), QFileDialog::AcceptSave, QString(), QStringLiteral("recording.zip"), path);
}

std::unique_ptr<TpShellWindowController> TpProgramWindowControllerPort::create()
{
    // Each call makes a new controller that the caller owns, and it has no window until its init
    // runs.
    return std::make_unique<TpProgramWindowController>();
}
