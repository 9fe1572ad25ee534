/*
 * Ties the platform-free controller to its Qt window: create() supplies this class, whose
 * constructor builds the window and hands it a pointer back to itself. Showing, resetting and
 * minimising are passed on to that window.
 */
#include "TpMacPenPressureController.h"

#include "TpCocoaPenPressureDialog.h"

std::unique_ptr<TpPenPressureController> TpPenPressureController::create()
{
    return std::make_unique<TpMacPenPressureController>();
}

TpMacPenPressureController::TpMacPenPressureController() : m_dialog(std::make_unique<TpCocoaPenPressureDialog>())
{
    m_dialog->setController(this);
}

TpMacPenPressureController::~TpMacPenPressureController() = default;

bool TpMacPenPressureController::init(TpDevuroWindowController*)
{
    return true;
}

void TpMacPenPressureController::show()
{
    m_dialog->showWindow();
}

void TpMacPenPressureController::reset()
{
    m_dialog->reset();
}

void TpMacPenPressureController::onMainWindowMinimized(bool minimized)
{
    // A dynamic_cast of null yields null, so this also covers the time before the first show.
    auto* controller = dynamic_cast<TpMacPenPressureController*>(sm_theOne);
    if (!controller)
        return;
    if (minimized)
        controller->m_dialog->onWindowMinimized();
    else
        controller->m_dialog->onWindowDeminimized();
}
