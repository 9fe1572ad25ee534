/*
 * Connects a borrowed task to a platform controller and answers that controller's questions from
 * the task. showDialog() publishes the controller in sm_theOne, blocks in doModal() and clears the
 * pointer on return or throw.
 */
#include "TpProgressController.h"

#include "TpProgressSource.h"

TpProgressSource::~TpProgressSource() = default;

TpProgressController* TpProgressController::sm_theOne = nullptr;

TpProgressController::~TpProgressController() = default;

bool TpProgressController::showDialog(TpDevuroWindowController* window, TpProgressSource* task)
{
    std::unique_ptr<TpProgressController> controller = create();
    controller->m_runner = task;
    sm_theOne = controller.get();
    bool result = false;
    try {
        result = controller->doModal(window);
    } catch (...) {
        // Unwinding destroys the controller, so the pointer must not outlive this block.
        sm_theOne = nullptr;
        throw;
    }
    sm_theOne = nullptr;
    return result;
}

void TpProgressController::onCancel()
{
    // Without a task isFinished() stays false, so no poll would end the run.
    if (m_runner)
        m_runner->cancel();
    else
        exitModal();
}

bool TpProgressController::cancelled() const { return m_runner && m_runner->cancelled(); }

float TpProgressController::getProgress() const { return m_runner ? m_runner->getProgress() : 0.0f; }

bool TpProgressController::isFinished() const { return m_runner && m_runner->isFinished(); }

bool TpProgressController::shouldEnableCancelButton() const { return m_runner && m_runner->enableCancelButton(); }

qoString::IString TpProgressController::getTitle() const
{
    return m_runner ? m_runner->getTitle() : qoString::IString();
}
