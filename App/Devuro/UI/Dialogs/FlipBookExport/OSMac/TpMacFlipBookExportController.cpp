/*
 * Joins the export rules to a Qt dialog that exists only while doModal runs. Size and range calls
 * are forwarded to that dialog through m_dialog, while corrections go to TpCorrectionAlert and
 * need no dialog. m_dialog is set just before the run and cleared just after it, so the forwarding
 * calls belong inside a run.
 */
#include "TpMacFlipBookExportController.h"

#include "TpCocoaFlipBookExportDialog.h"
#include "TpCorrectionAlert.h"

TpFlipBookExportController* TpFlipBookExportController::instance()
{
    // Built on the first call and kept until the program ends, so units and the proportions choice
    // carry over from one showing to the next.
    static TpMacFlipBookExportController sTheOne;
    return &sTheOne;
}

bool TpMacFlipBookExportController::doModal(TpDevuroWindowController*)
{
    TpCocoaFlipBookExportDialog dialog(this);
    // Set before the run so that whatever the rules send to the view during it finds the dialog.
    m_dialog = &dialog;
    const bool ok = dialog.doModal();
    m_dialog = nullptr;
    return ok;
}

void TpMacFlipBookExportController::exitModal(bool ok)
{
    // Outside a run there is nothing to end, and the call does nothing.
    if (m_dialog)
        m_dialog->done(ok ? 1 : 0);
}

void TpMacFlipBookExportController::setFrameSizeWidth(float value, Unit unit)
{
    m_dialog->setFrameSize(true, value, unit);
}

void TpMacFlipBookExportController::setFrameSizeHeight(float value, Unit unit)
{
    m_dialog->setFrameSize(false, value, unit);
}

void TpMacFlipBookExportController::getFrameSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit)
{
    // The units are written through the references; endValid passes the controller's own unit
    // members here.
    m_dialog->getFrameSize(true, width, widthUnit);
    m_dialog->getFrameSize(false, height, heightUnit);
}

void TpMacFlipBookExportController::resetFrameRange(int start, int end)
{
    m_dialog->resetFrameRange(start, end);
}

void TpMacFlipBookExportController::getFrameRange(int& start, int& end)
{
    m_dialog->getFrameRange(start, end);
}

void TpMacFlipBookExportController::showFrameSizeWidthCorrectionMessage(const qoString::IString& title,
                                                                       const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}

void TpMacFlipBookExportController::showFrameSizeHeightCorrectionMessage(const qoString::IString& title,
                                                                        const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}

void TpMacFlipBookExportController::showFrameRangeCorrectionMessage(const qoString::IString& title,
                                                                   const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}
