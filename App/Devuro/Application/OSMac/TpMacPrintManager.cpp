/*
 * Shows the print and page set-up dialogs and paints the canvas image onto the page. Both dialogs
 * work on the same QPrinter, made at first use, so what one sets is there for the next. They are
 * reached through dialogs(), which prefers an installed presenter to the platform's.
 */
#include "TpMacPrintManager.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "CanvasViewPort.h"
#include "EnginePort.h"

namespace {

TpMacPrintManager::Dialogs& platformDialogs()
{
    static TpMacPrintManager::Dialogs sDialogs;
    return sDialogs;
}

// Shared by all managers and not owned: whoever installs a presenter must keep it alive until it
// is replaced.
TpMacPrintManager::Dialogs* sm_dialogs = nullptr;

TpMacPrintManager::Dialogs& dialogs()
{
    return sm_dialogs ? *sm_dialogs : platformDialogs();
}

} // namespace

TpMacPrintManager::Dialogs::~Dialogs() = default;

bool TpMacPrintManager::Dialogs::runPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

bool TpMacPrintManager::Dialogs::runPageSetupDialog(QPrinter& printer)
{
    QPageSetupDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

TpMacPrintManager::TpMacPrintManager() = default;
TpMacPrintManager::~TpMacPrintManager() = default;

TpMacPrintManager::Dialogs* TpMacPrintManager::setDialogs(Dialogs* installed)
{
    Dialogs* previous = sm_dialogs;
    sm_dialogs = installed;
    return previous;
}

QPrinter& TpMacPrintManager::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// The image passed in is not used; the picture comes from the canvas view.
void TpMacPrintManager::onPrint(ilVQMemoryImg*)
{
    CanvasViewPort& canvasView = tpPort<CanvasViewPort>();
    if (!canvasView.hasCanvasView())
        return;
    tpPort<EnginePort>().UpdateImagePlaneBits(true, true, -2, true);
    if (!dialogs().runPrintDialog(printer()))
        return;
    const QImage image = canvasView.canvasImageForPrint();
    if (image.isNull())
        return;
    QPainter painter;
    if (!painter.begin(&printer()))
        return;
    const QRect page = painter.viewport();
    // The scaling enlarges as well as shrinks: a 2000x1000 image on a 4000x6000 viewport becomes
    // 4000x2000, and centring puts its top at 2000.
    QRect target(QPoint(0, 0), image.size().scaled(page.size(), Qt::KeepAspectRatio));
    target.moveCenter(page.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.end();
}

void TpMacPrintManager::onPageSetup()
{
    dialogs().runPageSetupDialog(printer());
}
