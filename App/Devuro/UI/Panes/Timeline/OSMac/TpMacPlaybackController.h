#pragma once

#include "TpMacPlaybackEventFilter.h"
#include "TpPlaybackController.h"

// The playback on this platform: while it plays, its input filter is the
// application's, so that a click, most keys and any menu action stop it and
// no pointer input reaches the windows.
class TpMacPlaybackController : public TpPlaybackController
{
public:
    TpMacPlaybackController(TpAnimDocument* document, TpTimelinePanelController* timeline);
    ~TpMacPlaybackController() override;

    TpMacPlaybackEventFilter& filter() { return m_filter; }

protected:
    void installEventFilter() override;
    void uninstallEventFilter() override;

private:
    TpMacPlaybackEventFilter m_filter;
};
