/*
 * Makes a fresh dialog for each showing and, after Send, turns the chosen format's name into a
 * file extension; a cancelled run leaves the format as it was.
 */
#include "TpMacSendMailOptionsController.h"

#include "TpCocoaSendMailOptionsDialog.h"

std::unique_ptr<TpSendMailOptionsController> TpSendMailOptionsController::createInstance(
    TpDevuroWindowController* window)
{
    return std::make_unique<TpMacSendMailOptionsController>(window);
}

bool TpMacSendMailOptionsController::showModalDialog()
{
    TpCocoaSendMailOptionsDialog dialog;
    if (!dialog.showModal(this))
        return false;
    const QString format = dialog.fileFormat();
    setFormat(qoString::IString(format == "JPEG" ? L"jpg" : format == "PNG" ? L"png" : L"tif"));
    return true;
}
