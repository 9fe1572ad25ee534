#pragma once

#include "TpServiceRegistry.h"

// The shell's calls into the guide and shape tools: the guide strokes snap
// to, the shape tools (tool 22) and the symmetry tool (tool 13).  A call on a
// tool that does not exist does nothing; its questions answer false.
class GuideToolsPort : public TpPort
{
public:
    // TpSnapTool::activeTool() is not null, and its terminate().
    virtual bool hasActiveSnapGuide();
    virtual void terminateSnapGuide();
    // The active guide as an ITpToolStateKeyHandler: whether it consumed the
    // state key; false when it is no such handler.
    virtual bool onSnapGuideStateKeyDown(int command);
    virtual bool onSnapGuideStateKeyUp(int command);

    // TpShapeToolsEntry: 0 line, 1 rectangle, 2 oval, 3 polyline.
    virtual void setCurrentShapeTool(int shape);
    virtual void activateToolOptionsPanel();

    // TpSymmetryTool: the axes on now, and those remembered for its next
    // init(); updateSymmetry refreshes it after the canvas changed.
    virtual bool isXSymmetry();
    virtual bool isYSymmetry();
    virtual bool isRadialSymmetry();
    virtual void setXSymmetry(bool on);
    virtual void setYSymmetry(bool on);
    virtual void setRadialSymmetry(bool on);
    virtual void setLastXSymmetry(bool on);
    virtual void setLastYSymmetry(bool on);
    virtual void setLastRadialSymmetry(bool on);
    virtual void updateSymmetry(bool redraw);
};
