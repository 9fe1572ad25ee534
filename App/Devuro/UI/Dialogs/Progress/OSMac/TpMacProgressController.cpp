/*
 * Passes the platform-free progress calls on to the owned Qt dialog, which in turn asks this
 * controller for the task's state at each poll.
 */
#include "TpMacProgressController.h"

#include "TpCocoaProgressDialog.h"
#include "TpModalResult.h"

std::unique_ptr<TpProgressController> TpProgressController::create()
{
    // A dialog that fails to build takes the half-built controller with it.
    return std::make_unique<TpMacProgressController>();
}

TpMacProgressController::TpMacProgressController() : m_dialog(std::make_unique<TpCocoaProgressDialog>()) {}

// Defined here, where the dialog's type is complete, as the unique_ptr must delete it.
TpMacProgressController::~TpMacProgressController() = default;

bool TpMacProgressController::doModal(TpDevuroWindowController*)
{
    return m_dialog->doModal(this);
}

void TpMacProgressController::exitModal()
{
    m_dialog->done(TpModalResult::kAbort);
}

void TpMacProgressController::enableCancelButton(bool enable)
{
    m_dialog->enableCancelButton(enable);
}

void TpMacProgressController::setPosition(float position)
{
    m_dialog->setPosition(position);
}
