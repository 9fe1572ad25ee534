/*
 * Decides when the window of a manual check ends. The engine is polled from onTimer() with the
 * elapsed seconds, so nothing here blocks on the check. With an engine, a cancel only sets a
 * status, and a later tick closes the window.
 */
#include "TpAutoUpdateProgressController.h"

#include <cmath>

#include "TpShownDialog.h"

namespace {

TpAutoUpdateProgressController::Clock& injectedClock()
{
    // A local static is built on first use, so setClock() can be called at any time.
    static TpAutoUpdateProgressController::Clock sClock;
    return sClock;
}

} // namespace

TpAutoUpdateProgressController* TpAutoUpdateProgressController::sm_theOne = nullptr;

TpAutoUpdateProgressController::~TpAutoUpdateProgressController() = default;

void TpAutoUpdateProgressController::showDialog(TpDevuroWindowController* window, Engine* engine)
{
    std::unique_ptr<TpAutoUpdateProgressController> controller = create(engine);
    const TpShownDialog<TpAutoUpdateProgressController> shown(controller.get());
    controller->doModal(window);
}

void TpAutoUpdateProgressController::setClock(Clock clock)
{
    injectedClock() = std::move(clock);
}

std::chrono::steady_clock::time_point TpAutoUpdateProgressController::now()
{
    return injectedClock() ? injectedClock()() : std::chrono::steady_clock::now();
}

int TpAutoUpdateProgressController::progressAt(int seconds)
{
    if (seconds <= 0)
        return 0;
    if (seconds >= kBarEnd)
        return kBarEnd;
    // At 10 s this is sqrt(0.25) * 40 = 20; at 20 s it is 28.28, rounded to 28.
    return int(std::lround(std::sqrt(seconds / double(kBarEnd)) * kBarEnd));
}

bool TpAutoUpdateProgressController::onTimer(int seconds, bool cancelled)
{
    // Tested before the time-out, so a success first seen at 40 s still closes without being
    // abandoned.
    if (seconds > 4 && m_engine && m_engine->isCheckUpdateSuccessful()) {
        onClose();
        return true;
    }
    if (seconds > 39) {
        onTimeOut();
        return true;
    }
    if (cancelled && isFinished()) {
        exitModal();
        return true;
    }
    return false;
}

void TpAutoUpdateProgressController::startCheck()
{
    if (m_engine)
        m_engine->startCheckUpdate();
}

bool TpAutoUpdateProgressController::isFinished() const
{
    // Without an engine there is no check to wait for.
    return !m_engine || m_engine->finishedCheck();
}

void TpAutoUpdateProgressController::onCancel()
{
    if (m_engine)
        m_engine->setCheckUpdateStatus(1);
    else
        exitModal();
}

void TpAutoUpdateProgressController::onTimeOut()
{
    if (m_engine) {
        m_engine->setCheckUpdateStatus(2);
        m_engine->abandonManualCheck();
    }
    exitModal();
}

void TpAutoUpdateProgressController::onClose()
{
    exitModal();
}
