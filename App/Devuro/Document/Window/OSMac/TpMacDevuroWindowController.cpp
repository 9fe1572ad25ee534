#include "TpMacDevuroWindowController.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpCocoaDevuroWindow.h"
#include "TpCocoaDevuroWindowController.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpMacSystemFileBrowserControllerImpl.h"
#include "TpTestHarness.h"
#include "qoNSString.h"
#include "qoResourceManager.h"

namespace {

TpMacDevuroWindowController::MessageBoxRunner& messageBoxRunner()
{
    static TpMacDevuroWindowController::MessageBoxRunner runner;
    return runner;
}

QString localized(const wchar_t* text)
{
    return qoNSString::stringWithIString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text)));
}

QString chosen(const QString& file, qoString::IString& path)
{
    if (!file.isEmpty())
        path = qoNSString::IString(file);
    return file;
}

} // namespace

void TpMacDevuroWindowController::setMessageBoxRunner(MessageBoxRunner runner)
{
    messageBoxRunner() = std::move(runner);
}

TpMacDevuroWindowController::TpMacDevuroWindowController()
    : m_cocoaController(std::make_unique<TpCocoaDevuroWindowController>())
{
    TpMacSystemFileBrowserControllerImpl::install();
}

TpMacDevuroWindowController::~TpMacDevuroWindowController() = default;

bool TpMacDevuroWindowController::init()
{
    const TpTestHarness& harness = TpTestHarness::instance();
    std::optional<QSize> fixedSize;
    if (harness.windowSizeGiven())
        fixedSize = QSize(harness.windowWidth(), harness.windowHeight());
    if (!m_cocoaController->createWindow(this, createCanvasView(), fixedSize))
        return false;
    return initCanvasView(*m_cocoaController->razereViva());
}

QMainWindow* TpMacDevuroWindowController::mainWindow() { return m_cocoaController->devuroWindow(); }

bool TpMacDevuroWindowController::showWindow() { return m_cocoaController->showWindow(); }

void TpMacDevuroWindowController::closeWindow()
{
    if (TpCocoaDevuroWindow* window = m_cocoaController->devuroWindow())
        window->close();
}

void TpMacDevuroWindowController::setFocus() { m_cocoaController->setFocus(); }

void TpMacDevuroWindowController::updateWindowMenu()
{
    if (TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne()) {
        dispatcher->makeupFileMenu(false);
        dispatcher->makeupWindowMenu(false);
    }
}

int TpMacDevuroWindowController::promptToSaveChanges(CloseDocumentReason reason)
{
    QMessageBox box(mainWindow());
    box.setIcon(QMessageBox::Warning);
    if (reason == kReopenCurrentFile) {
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
    box.setText(localized(reason == kOpenScreenCapture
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

bool TpMacDevuroWindowController::makeWindowFullScreen(bool on)
{
    return on ? m_cocoaController->setFullScreenOn() : m_cocoaController->setFullScreenOff();
}

QString TpMacDevuroWindowController::windowTitle(const QString& path, bool readOnly, float zoom)
{
    QString name = path.isEmpty() ? QString() : QFileInfo(path).fileName();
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
    const QString path = document ? qoNSString::stringWithIString(document->fileName()) : QString();
    m_cocoaController->setTitle(windowTitle(path, document && document->isReadOnly(), zoomLevel()), path);
}

bool TpMacDevuroWindowController::promptForOpenRecordingFile(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(false, {"zip", "xml"}), path).isEmpty();
}

bool TpMacDevuroWindowController::promptForSaveRecordingFile(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(true, {"zip", "xml"}), path).isEmpty();
}

bool TpMacDevuroWindowController::promptForLoadBrushPresets(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(false, {"sqlite3"}), path).isEmpty();
}

bool TpMacDevuroWindowController::promptForExportBrushPresets(qoString::IString& path)
{
    return !chosen(TpMacSystemFileBrowserControllerImpl::promptForFile(true, {"sqlite3"}), path).isEmpty();
}

qoString::IString TpMacDevuroWindowController::getMenuItemLabel(TpCommandID id)
{
    TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne();
    return dispatcher ? qoNSString::IString(dispatcher->getMenuItemLabel(id)) : qoString::IString();
}

void TpMacDevuroWindowController::updateMenuItemHotkey(TpCommandID id, int hotkey)
{
    if (TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne())
        dispatcher->updateMenuItemHotkey(hotkey, id);
}

void TpMacDevuroWindowController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    if (type & TpDevuroDocument::kDocumentPreferencesReset)
        m_cocoaController->updateUI();
}
