#pragma once

#include "GuideToolsPort.h"

// The shell's calls into the guides, answered by the active guide that
// strokes snap to, the shape tools' entry (22) and the symmetry tool (13),
// whose axes the shell switches through recorded symmetry actions.
class TpGuideToolsPortAdapter : public GuideToolsPort
{
public:
    bool hasActiveSnapGuide() override;
    void terminateSnapGuide() override;
    // The perspective guides take their state keys (9005, 9006).
    bool onSnapGuideStateKeyDown(int command) override;
    bool onSnapGuideStateKeyUp(int command) override;
    void setCurrentShapeTool(int shape) override;
    void activateToolOptionsPanel() override;
    bool isXSymmetry() override;
    bool isYSymmetry() override;
    bool isRadialSymmetry() override;
    void setXSymmetry(bool on) override;
    void setYSymmetry(bool on) override;
    void setRadialSymmetry(bool on) override;
    void setLastXSymmetry(bool on) override;
    void setLastYSymmetry(bool on) override;
    void setLastRadialSymmetry(bool on) override;
    void updateSymmetry(bool redraw) override;
};
