/*
 * Runs the download offer and turns the user's answer into engine calls. showDialog() keeps the
 * controller alive across the modal run, and the answers come in while that run is still going.
 */
#include "TpAutoUpdateDownloadNotifyController.h"

#include "TpAutoUpdateTexts.h"
#include "TpShownDialog.h"
#include "TpWeb.h"

TpAutoUpdateDownloadNotifyController* TpAutoUpdateDownloadNotifyController::sm_theOne = nullptr;

TpAutoUpdateDownloadNotifyController::TpAutoUpdateDownloadNotifyController(Engine* engine,
                                                                           const qoString::IString& prompt,
                                                                           const qoString::IString& releaseNotes)
    : m_engine(engine), m_prompt(prompt), m_releaseNotes(releaseNotes)
{
}

TpAutoUpdateDownloadNotifyController::~TpAutoUpdateDownloadNotifyController() = default;

void TpAutoUpdateDownloadNotifyController::showDialog(TpDevuroWindowController* window, Engine* engine,
                                                      const qoString::IString& prompt,
                                                      const qoString::IString& releaseNotes)
{
    std::unique_ptr<TpAutoUpdateDownloadNotifyController> controller = create(engine, prompt, releaseNotes);
    // Declared after the controller, so it is destroyed before it and never outlasts the object it
    // was given.
    const TpShownDialog<TpAutoUpdateDownloadNotifyController> shown(controller.get());
    controller->doModal(window);
}

qoString::IString TpAutoUpdateDownloadNotifyController::releaseNoteText() const
{
    return TpAutoUpdateTexts::releaseNoteText(m_releaseNotes, true);
}

void TpAutoUpdateDownloadNotifyController::onDownload()
{
    // The notice goes first, so it is not still up when the engine starts the download. The
    // controller outlives this call, since showDialog() holds it until doModal() returns.
    exitModal();
    if (m_engine)
        m_engine->onManualDownload();
}

void TpAutoUpdateDownloadNotifyController::onNotNow()
{
    if (m_engine)
        m_engine->abandonManualCheck();
    exitModal();
}

void TpAutoUpdateDownloadNotifyController::onLearnMore()
{
    TpWeb::makeMeTheOne()->openBrowserAt(qoString::IString(L"news"));
}
