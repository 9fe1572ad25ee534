#pragma once

#include "TpColorListeners.h"

// Joins the colour pad to the program: colours chosen on the pad become
// recorded colour changes sent by this controller, and colour changes from
// anyone else reach the pad.  One per process, never destroyed.  Main
// thread only.
class TpColorPadController : public OnClickListener, public IColorPadListener
{
public:
    static TpColorPadController* theOne();

    // A colour change performed by sender; the pad shows it unless the
    // controller itself sent it.
    void notifyColorChanged(const PaintColor& colour, void* sender);
    // Posts a recorded, performed "ChangeColor" with this controller as sender.
    void onColorChanged(const PaintColor& colour) override;
    // Closes the palette and picks a colour with the eye dropper, above the
    // flood fill while it is active.
    void onClick(TpView* view) override;

private:
    TpColorPadController() = default;
};
