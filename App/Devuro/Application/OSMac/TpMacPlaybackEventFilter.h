#pragma once

#include "TpEventFilter.h"

// The filter of a playing flipbook, which the timeline's playback installs
// on the application: pointer presses and moves, key presses and the wheel
// are swallowed; a button or key let go (other than Tab, Return and "T")
// and any menu action stop the playback and are swallowed too; everything
// else passes.
class TpMacPlaybackEventFilter : public TpEventFilter<CocoaEvent>
{
public:
    bool ignoreEvent(CocoaEvent* event) override;
};
