/*
 * Supplies the factory for the shared playback dialog code and forwards to the Qt dialog, where
 * exitModal's code for done ends the exec that doModal is waiting in.
 */
#include "TpMacActionsController.h"

#include "TpCocoaActionsDialog.h"

std::unique_ptr<TpActionsController> TpActionsController::create()
{
    return std::make_unique<TpMacActionsController>();
}

TpMacActionsController::TpMacActionsController() : m_dialog(std::make_unique<TpCocoaActionsDialog>()) {}

TpMacActionsController::~TpMacActionsController() = default;

bool TpMacActionsController::doModal(TpDevuroWindowController*, int loopCount, float playbackSpeed)
{
    return m_dialog->doModal(this, loopCount, playbackSpeed);
}

void TpMacActionsController::exitModal(bool ok)
{
    m_dialog->done(ok ? 1 : 0);
}
