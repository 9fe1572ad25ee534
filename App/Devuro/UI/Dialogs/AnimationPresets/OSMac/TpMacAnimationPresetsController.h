#pragma once

#include "TpAnimationPresetsController.h"

class TpCocoaAnimationPresetsDialog;

// The new flipbook's settings over a Qt dialog made for each showing: the
// controller lasts the program's run, a window may not outlive the
// application object.
class TpMacAnimationPresetsController : public TpAnimationPresetsController
{
public:
    bool doModal() override;

    // The dialog while it is shown, else null (tests).
    TpCocoaAnimationPresetsDialog* dialog() const { return m_dialog; }

private:
    TpCocoaAnimationPresetsDialog* m_dialog = nullptr; // on doModal's stack
};
