#pragma once

#include "TpEventFilter.h"

// The filter of a playing flipbook, which the timeline's playback installs
// on the application: pointer, tablet and touch presses and moves and the
// wheel are swallowed; a button, pen or touch let go, a key other than Tab,
// Return and "T" (pressed or let go), and any menu action stop the playback
// and are swallowed too; keys without text and everything else pass.
class TpMacPlaybackEventFilter : public TpEventFilter<CocoaEvent>
{
public:
    bool ignoreEvent(CocoaEvent* event) override;
};
