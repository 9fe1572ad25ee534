/*
 * Supplies the factory that the shared About box code calls, and forwards to the Qt dialog:
 * doModal blocks in its exec until exitModal, reached from the controller's onOk, calls done.
 */
#include "TpMacAboutBoxController.h"

#include "TpCocoaAboutBoxDialog.h"

std::unique_ptr<TpAboutBoxController> TpAboutBoxController::create(TpDevuroWindowController*)
{
    return std::make_unique<TpMacAboutBoxController>();
}

TpMacAboutBoxController::TpMacAboutBoxController() : m_dialog(std::make_unique<TpCocoaAboutBoxDialog>()) {}

TpMacAboutBoxController::~TpMacAboutBoxController() = default;

void TpMacAboutBoxController::enableWindow(bool enable)
{
    m_dialog->enableWindow(enable);
}

bool TpMacAboutBoxController::doModal()
{
    return m_dialog->doModal(this);
}

void TpMacAboutBoxController::exitModal()
{
    m_dialog->done(1);
}
