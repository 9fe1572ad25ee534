#pragma once

#include "TpTool.h"

// The base of the guide and shape tools.  Switching one on or off records a
// guide event on the brush's action, and executing that event, live and in
// replay alike, calls performInit() or performExit(); the shape tools (ids
// 15 to 18) then receive the brush action's stroke events through the
// perform hooks instead of the brush.  Every hook is empty here; positions
// are screen points.  Main thread only.
class TpGuidesToolBase : public TpTool
{
public:
    // With `compress`, the pen drags are coalesced (see TpTool).
    explicit TpGuidesToolBase(TpDevuroToolManager* manager, bool compress = false);

    // Record the switch on and off on the brush's action.
    bool init() override;
    bool exit() override;

    virtual void performInit() {}
    virtual void performExit() {}
    virtual void performPenDown(float, float, unsigned) {}
    virtual void performPenDrag(float, float, float) {}
    virtual void performPenUp(float, float) {}
    virtual void performMoveInAir(float, float) {}
    virtual void performCommit() {}
    virtual void performChangeMode(int) {}
};
