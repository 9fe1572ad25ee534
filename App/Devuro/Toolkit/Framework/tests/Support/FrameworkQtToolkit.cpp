/*
 * Builds the Qt toolkit from reset singletons, factory first and the main window bound last, and
 * takes it down with the factory going before the window.
 */
#include "FrameworkQtToolkit.h"

#include <QMenuBar>

#include "PaneQtTestSupport.h"
#include "TpPaneMgr.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUIWindowManager.h"

FrameworkQtToolkit::FrameworkQtToolkit(const QRect& mainFrame)
{
    qoUI::Factory::resetInstance();
    qoUI::WindowManager::resetInstance();
    TpPaneMgr::resetInstance();
    factory = qoUI::CocoaFactory::install();
    TpPaneMgr::installFakeMainWindow();
    mainWindow = std::make_unique<QMainWindow>();
    mainWindow->menuBar()->addMenu(QStringLiteral("File"));
    mainWindow->setGeometry(mainFrame);
    mainWindow->show();
    factory->cocoaFakeMainWindow()->init(mainWindow.get());
    runPendingEvents();
}

FrameworkQtToolkit::~FrameworkQtToolkit()
{
    shutDown();
    mainWindow.reset();
    runPendingEvents();
    TpPaneMgr::resetInstance();
}

void FrameworkQtToolkit::shutDown()
{
    // A second call, such as the destructor's after an explicit one, finds no factory and just
    // runs pending events.
    factory.reset();
    runPendingEvents();
}
