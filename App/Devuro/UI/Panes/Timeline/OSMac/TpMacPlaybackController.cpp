/*
 * Creates this platform's playback controller and lends its own input filter to the application
 * during playback, withdrawing it no later than its destruction.
 */
#include "TpMacPlaybackController.h"

#include "TpCocoaApplication.h"

std::unique_ptr<TpPlaybackController> TpPlaybackController::create(TpAnimDocument* document,
                                                                   TpTimelinePanelController* timeline)
{
    return std::make_unique<TpMacPlaybackController>(document, timeline);
}

TpMacPlaybackController::TpMacPlaybackController(TpAnimDocument* document, TpTimelinePanelController* timeline)
    : TpPlaybackController(document, timeline)
{
}

// The application may still hold a pointer to m_filter, so it is withdrawn while the member
// exists; the base destructor could no longer reach this override.
TpMacPlaybackController::~TpMacPlaybackController() { uninstallEventFilter(); }

void TpMacPlaybackController::installEventFilter()
{
    if (TpCocoaApplication* application = TpCocoaApplication::current())
        application->installEventFilter(&m_filter);
}

void TpMacPlaybackController::uninstallEventFilter()
{
    // Only the filter of this playback; another may have replaced it.
    if (TpCocoaApplication* application = TpCocoaApplication::current())
        if (application->eventFilter() == &m_filter)
            application->uninstallEventFilter();
}
