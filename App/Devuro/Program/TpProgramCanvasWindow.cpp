#include "TpProgramCanvasWindow.h"

#include <QLayout>
#include <QMainWindow>

#include "TpCocoaRazereViva.h"
#include "TpMacRazereVivaController.h"

TpProgramCanvasWindow::TpProgramCanvasWindow() = default;

TpProgramCanvasWindow::~TpProgramCanvasWindow()
{
    // The widget goes first: it holds the controller by a plain pointer.
    delete m_canvas;
    m_canvas = nullptr;
    if (m_controller)
        m_controller->OnAppShutdown();
}

bool TpProgramCanvasWindow::init()
{
    if (!TpStandInWindowController::init())
        return false;
    m_canvas = new TpCocoaRazereViva();
    mainWindow()->setCentralWidget(m_canvas);
    m_controller = std::make_unique<TpMacRazereVivaController>();
    m_controller->setView(m_canvas);
    m_canvas->setController(m_controller.get());
    // The canvas is made at the size the window's layout gives the widget.
    if (QLayout* layout = mainWindow()->layout())
        layout->activate();
    m_controller->init(this);
    m_canvas->createCanvas(0, 0);
    return true;
}

std::unique_ptr<TpShellWindowController> TpProgramCanvasWindowPort::create()
{
    return std::make_unique<TpProgramCanvasWindow>();
}
