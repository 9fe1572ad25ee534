/*
 * Implements the shell's window controller over one empty QMainWindow. init() creates that window;
 * until then mainWindow() is null, and closeWindow() and setFocus() do nothing. Requests to open a
 * file or a capture end in a log line, while updateWindowMenu() passes on to the menu dispatcher.
 * The port's create() returns a controller on which init() has not been called yet.
 */
#include "TpStandInWindowController.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpFeatureManager.h"
#include "TpOutsideXMLFile.h"
#include "TpTestHarness.h"
#include "qoLog.h"
#include "qoNSString.h"

TpStandInWindowController::TpStandInWindowController() = default;
TpStandInWindowController::~TpStandInWindowController() = default;

bool TpStandInWindowController::init()
{
    m_window = std::make_unique<QMainWindow>();
    // The window takes ownership of its central widget.
    m_window->setCentralWidget(new QWidget());
    if (TpFeatureManager* features = TpFeatureManager::theOne())
        m_window->setWindowTitle(qoNSString::stringWithIString(features->productName()));

    const TpTestHarness& harness = TpTestHarness::instance();
    QSize size(harness.windowWidth(), harness.windowHeight());
    // A size that was asked for is used as it stands, even if larger than the screen. Otherwise
    // each side is cut on its own: 1600x1200 on an available area of 1920x1040 would become
    // 1600x1040.
    if (!harness.windowSizeGiven())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
    m_window->resize(size);
    return true;
}

bool TpStandInWindowController::onOpenFile(const qoString::IString& path)
{
    qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S cannot be opened: this main window has no canvas yet",
                path.asWChar());
    return false;
}

bool TpStandInWindowController::onRestoreFile(int)
{
    return false;
}

void TpStandInWindowController::onOpenTirlo(TpDevuroTirloImage&)
{
    qoLog::log(TpOutsideXMLFile::kLogCategory, "A screen capture cannot be opened: this main window has no canvas yet");
}

bool TpStandInWindowController::onWindowClose(bool)
{
    return true;
}

void TpStandInWindowController::closeWindow()
{
    if (m_window)
        m_window->close();
}

void TpStandInWindowController::setFocus()
{
    if (m_window)
        m_window->activateWindow();
}

void TpStandInWindowController::updateWindowMenu()
{
    if (TpCocoaDevuroMenuDispatcher* dispatcher = TpCocoaDevuroMenuDispatcher::theOne()) {
        dispatcher->makeupFileMenu(false);
        dispatcher->makeupWindowMenu(false);
    }
}

std::unique_ptr<TpShellWindowController> TpStandInWindowControllerPort::create()
{
    return std::make_unique<TpStandInWindowController>();
}
