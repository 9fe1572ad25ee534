#pragma once

#include "TpToolOptionsPanelController.h"

class TpPerspectiveGuides;

// The perspective guides' buttons in the tool options bar: the four modes
// as one group, then the snapping, lock and horizon-line switches.  Each
// click is one call on the tool and one usage event; the mode buttons
// follow the tool's mode when undo or redo changes it.
class TpPGOptionsController : public IToolOptionsPanelDelegate
{
public:
    enum Button : unsigned { kOnePoint = 0, kTwoPoints = 1, kThreePoints = 2, kFishEye = 3, kSnap = 4, kLock = 5,
                             kHorizonLines = 6 };

    explicit TpPGOptionsController(TpPerspectiveGuides* tool) : m_tool(tool) {}

    void onButtonClicked(unsigned id) override;

    void activateOptionsPanel();
    void deactivateOptionsPanel();
    // The button of the tool's mode pressed, while the bar is ours.
    void syncMode();

private:
    TpPerspectiveGuides* m_tool;
};
