#pragma once

#include "qoUIRectangle.h"

namespace qoUI {

// Limits of where windows go.
class WindowPosLimitedAlg
{
public:
    // The part of the factory's fake main window that panes dock inside: its
    // frame less the borders and the title bar at the top, plus one pixel.
    // False when there is no main window, or when it is lower than 51 pixels
    // (out is then its frame).
    static bool mainWndInsideDockRegion(Rectangle& out);
};

} // namespace qoUI
