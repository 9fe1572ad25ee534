#pragma once

#include "TpToolOptionsPanelController.h"

class TpSymmetryTool;

// The symmetry tool's controls in the tool options bar: the Y, X and radial
// toggles, the number of radial sectors, and the stop-at-centre, lock and
// show switches.  Every click and slider change is a recorded "Symmetry"
// action, whose performance changes the tool; the bar never changes it
// itself.
class TpSymmetryOptionsController : public IToolOptionsPanelDelegate
{
public:
    enum Control : unsigned { kY = 0, kX = 1, kRadial = 2, kSectors = 3, kStopAtCenter = 4, kLock = 5, kShow = 6 };

    explicit TpSymmetryOptionsController(TpSymmetryTool* tool) : m_tool(tool) {}

    void onButtonClicked(unsigned id) override;
    // Each value of a moving slider; the release only tells the usage counts.
    void onRegulatorValueChanged(unsigned id, int value) override;
    void onRegulatorValueChangeFinished(unsigned id) override;
    void onReset() override { m_regulator = nullptr; }

    void activateOptionsPanel();
    void deactivateOptionsPanel();
    // The axis toggles and the sectors from the tool, while the bar is ours;
    // the sectors are enabled exactly while radial symmetry is on.
    void syncMode();

private:
    TpSymmetryTool* m_tool;
    TpToolOptionRegulator* m_regulator = nullptr;
};
