#pragma once

#include "GuideToolsPort.h"

// The shell's calls into the guides, answered by the active guide that
// strokes snap to, and into the shape tools' entry (22).  The symmetry tool
// is not built: its calls do what the port's absent answer does.
class TpGuideToolsPortAdapter : public GuideToolsPort
{
public:
    bool hasActiveSnapGuide() override;
    void terminateSnapGuide() override;
    void setCurrentShapeTool(int shape) override;
    void activateToolOptionsPanel() override;
};
