#pragma once

// The codes of the canvas scroll bars, shared by the main window's scrollers,
// the scroll tool and the recorded scroll events.
struct TpScrollBar
{
    enum Orientation : int { kHorizontal = 0, kVertical = 1 };

    enum HitPart : int {
        kLineBack = 1,
        kLineForward = 2,
        kPageBack = 3,
        kPageForward = 4,
        kKnob = 5,      // the position comes from the value
        kKnobSlot = 6,  // treated like kKnob
    };
};
