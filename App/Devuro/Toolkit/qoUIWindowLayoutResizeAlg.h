#pragma once

#include "qoUIRectangle.h"

namespace qoUI {

class WindowLayout;

// Keeps a layout's direct children at their distances from the edges that
// stay when the layout is resized from one of its edges or corners (y up:
// growing at the bottom raises them).
class WindowLayoutResizeAlg
{
public:
    // The edge or corner that moved.
    enum EOrientation : int {
        kNone = 0,
        kTop = 1,
        kBottom = 2,
        kLeft = 3,
        kRight = 4,
        kTopLeft = 5,
        kBottomLeft = 6,
        kTopRight = 7,
        kBottomRight = 8,
    };

    WindowLayoutResizeAlg();
    virtual ~WindowLayoutResizeAlg();

    // Which edge or corner moved from the old frame to the new one, within
    // 1e-12: a centre that stayed on one axis names an edge, edges that stayed
    // name the opposite corner.
    static EOrientation orientation(const Rectangle& before, const Rectangle& after);

    // Classifies the change and resizes by the new frame's size less the
    // layout's stored size; true.
    bool resize(WindowLayout* layout, const Rectangle& before, const Rectangle& after);
    // Shifts the visible direct children for the orientation (each becomes
    // positioned, moved or not), then grows the layout's size by (dx, dy); true.
    bool resizeWithOffset(WindowLayout* layout, EOrientation orientation, double dx, double dy);
};

} // namespace qoUI
