#pragma once

#include "TpGuidesToolBase.h"
#include "agShared.h"
#include "qoReference.h"

class TpPenEvent;

// The guides that strokes snap to (ruler, ellipse, French curve,
// perspective).  The one switched on is the active guide: it takes the pen
// before the brush, chooses the stroke's interpolation and curve, and moves
// each painted point onto itself.  The guide tools derive from it and mark
// themselves active; until one does, activeTool() answers null and the brush
// paints freely.  Positions are screen points.  Main thread only.
class TpSnapTool : public TpGuidesToolBase
{
public:
    explicit TpSnapTool(TpDevuroToolManager* manager);
    ~TpSnapTool() override;

    // The active guide, or null.
    static TpSnapTool* activeTool();

    // The guide takes the press and the drag of the pen.
    virtual void OnPenDown(const TpPenEvent& event) = 0;
    virtual void OnPenDrag(const TpPenEvent& event) = 0;
    // True when the guide sets the cursor id for this point.
    virtual bool doCursor(float, float, int&) { return false; }
    // The stroke's interpolation type and curve (null for none).
    virtual int getInterpType() const = 0;
    virtual qo::Reference<AgSplineRef> getInterpCurve() const = 0;
    // Moves a point onto the guide, along the stroke's copy of its curve
    // when there is one.
    virtual void snapTo(float& x, float& y, AgSplineRef* curve) = 0;
    // A temporary tool runs over the brush, and ends.
    virtual void onBrushToolSuspended() {}
    virtual void onBrushToolResumed() {}
    // Switches the guide off.
    virtual void terminate() = 0;

protected:
    // The guide switched on (this) or off (null).
    static void setActiveTool(TpSnapTool* tool);
};
