/*
 * Runs the playback dialog over the caller's loop count and speed: showDialog keeps copies in the
 * controller and blocks in doModal until onOK or onCancel calls exitModal.
 */
#include "TpActionsController.h"

#include <algorithm>

TpActionsController* TpActionsController::sm_theOne = nullptr;

TpActionsController::~TpActionsController() = default;

bool TpActionsController::showDialog(TpDevuroWindowController* window, int& loopCount, float& playbackSpeed)
{
    std::unique_ptr<TpActionsController> controller = create();
    controller->m_loopCount = loopCount;
    controller->m_playbackSpeed = playbackSpeed;
    sm_theOne = controller.get();
    bool ok = false;
    try {
        ok = controller->doModal(window, loopCount, playbackSpeed);
    } catch (...) {
        sm_theOne = nullptr;
        throw;
    }
    sm_theOne = nullptr;
    // Copied back whatever the answer: only onOK changes the members, so after Cancel the caller
    // gets its own values again. An exception skips this and leaves them untouched.
    loopCount = controller->m_loopCount;
    playbackSpeed = controller->m_playbackSpeed;
    return ok;
}

int TpActionsController::correctedLoopCount(long long loopCount)
{
    return static_cast<int>(std::clamp<long long>(loopCount, kLeastLoops, kMostLoops));
}

void TpActionsController::onOK(int loopCount, float playbackSpeed)
{
    // Clamped here as well, so the stored count is in range even for a caller that did not check
    // it.
    m_loopCount = correctedLoopCount(loopCount);
    m_playbackSpeed = playbackSpeed;
    exitModal(true);
}

void TpActionsController::onCancel()
{
    exitModal(false);
}
