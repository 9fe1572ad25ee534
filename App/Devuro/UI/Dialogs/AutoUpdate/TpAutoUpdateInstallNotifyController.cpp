/*
 * Runs the install offer and hands the answer to the engine. showDialog() owns the controller for
 * one modal run, and each of the three answers ends that run through exitModal().
 */
#include "TpAutoUpdateInstallNotifyController.h"

#include "TpAutoUpdateTexts.h"
#include "TpShownDialog.h"

TpAutoUpdateInstallNotifyController* TpAutoUpdateInstallNotifyController::sm_theOne = nullptr;

TpAutoUpdateInstallNotifyController::TpAutoUpdateInstallNotifyController(Engine* engine,
                                                                         const qoString::IString& prompt,
                                                                         const qoString::IString& releaseNotes)
    : m_engine(engine), m_prompt(prompt), m_releaseNotes(releaseNotes)
{
}

TpAutoUpdateInstallNotifyController::~TpAutoUpdateInstallNotifyController() = default;

void TpAutoUpdateInstallNotifyController::showDialog(TpDevuroWindowController* window, Engine* engine,
                                                     const qoString::IString& prompt,
                                                     const qoString::IString& releaseNotes)
{
    std::unique_ptr<TpAutoUpdateInstallNotifyController> controller = create(engine, prompt, releaseNotes);
    // Destroyed before the controller, being declared after it, so the registration ends while the
    // object still exists.
    const TpShownDialog<TpAutoUpdateInstallNotifyController> shown(controller.get());
    controller->doModal(window);
}

qoString::IString TpAutoUpdateInstallNotifyController::releaseNoteText() const
{
    return TpAutoUpdateTexts::releaseNoteText(m_releaseNotes, false);
}

void TpAutoUpdateInstallNotifyController::onInstallNow()
{
    // The notice is closed before the install starts; m_engine can still be read because
    // showDialog() frees the controller only after doModal() returns.
    exitModal();
    if (m_engine)
        m_engine->startInstall();
}

void TpAutoUpdateInstallNotifyController::onRemindMeLater()
{
    // Here the engine is told first, while the notice is still up.
    if (m_engine)
        m_engine->resetWasNotified();
    exitModal();
}

void TpAutoUpdateInstallNotifyController::onSkipThisVersion()
{
    exitModal();
}
