#pragma once

#include "GuideToolsPort.h"

// The shell's calls into the guides, answered by the active guide that
// strokes snap to.  The shape and symmetry tools are not built: their calls
// do what the port's absent answer does.
class TpGuideToolsPortAdapter : public GuideToolsPort
{
public:
    bool hasActiveSnapGuide() override;
    void terminateSnapGuide() override;
};
