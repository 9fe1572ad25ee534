#pragma once

#include <memory>

#include "TpGuidesToolBase.h"
#include "agShared.h"
#include "qoReference.h"
#include "qoVector.h"

class TpPenEvent;
class TpPersistentLayerStackAction;
class TpSnapAction;

// The guides that strokes snap to (ruler, ellipse, French curve,
// perspective).  The one switched on is the active guide: it takes the pen
// before the brush, chooses the stroke's interpolation and curve, and moves
// each painted point onto itself.  A pen stroke over a guide is recorded as
// one "SnapAction" whose steps reach the guide's On…Action hooks live and in
// replay alike; those hooks do the guide's real work, either driving a brush
// stroke along the guide (snap state 1) or dragging one of its handles
// (state 2).  Positions are screen points.  Main thread only.
class TpSnapTool : public TpGuidesToolBase
{
public:
    enum SnapState { kIdle = 0, kSnapStroking = 1, kDraggingManip = 2 };

    explicit TpSnapTool(TpDevuroToolManager* manager);
    ~TpSnapTool() override;

    // The active guide, or null.
    static TpSnapTool* activeTool();

    // The guide takes the press and the drag of the pen.
    virtual void OnPenDown(const TpPenEvent& event) = 0;
    virtual void OnPenDrag(const TpPenEvent& event) = 0;
    // True when the guide sets the cursor id for this point.
    virtual bool doCursor(float, float, int&) { return false; }
    // The stroke's interpolation type (0 straight, 1 smooth, 2 along the
    // curve) and curve (null for none); each call hands out a curve nobody
    // else holds, since the engine converts it in place.
    virtual int getInterpType() const = 0;
    virtual qo::Reference<AgSplineRef> getInterpCurve() const { return nullptr; }
    // Moves a point onto the guide, along the stroke's copy of its curve
    // when there is one.
    virtual void snapTo(float& x, float& y, AgSplineRef* curve) = 0;
    // The guide's points strictly between two points snapped onto it, each
    // at most step from the one before, where the stroke must follow the
    // guide rather than join them straight; none by default.
    virtual void pathBetween(const Point&, const Point&, float, qo::vector<Point>& between) const { between.clear(); }
    // A temporary tool runs over the brush, and ends.
    virtual void onBrushToolSuspended() {}
    virtual void onBrushToolResumed() {}
    // Switches the guide off.
    virtual void terminate() = 0;
    // Whether the pen is over one of the guide's handles.
    virtual bool IsOnManip(const TpPenEvent& event) const = 0;

    // The steps of a recorded "SnapAction", live and in replay.
    virtual void OnStartAction(TpSnapAction*) { m_snapState = kIdle; }
    virtual void OnDownAction(const TpPenEvent&) {}
    virtual void OnDragAction(const TpPenEvent&) {}
    virtual void OnUpAction(const TpPenEvent&) {}
    virtual void OnFinishAction() {}
    virtual void OnTurnOnSnapAction(bool) {}

    // Records one pen stroke over the guide: the down opens an action (and
    // drops one left open), the up hands it to the playback manager.
    void OnSnapPenDown(const TpPenEvent& event);
    bool OnSnapPenDrag(const TpPenEvent& event);
    void OnSnapPenUp(const TpPenEvent& event);

    // The brush stroke along the guide: full pressure at the down, the
    // pen's values on each drag, neutral values at the end.
    void beginSnapStroke(const TpPenEvent& event);
    void snapStrokeDrag(const TpPenEvent& event);
    void endSnap();
    void beginDraggingManip() { m_snapState = kDraggingManip; }

    int snapState() const { return m_snapState; }
    bool isSnapStroking() const { return m_snapState == kSnapStroking; }
    bool isDraggingManip() const { return m_snapState == kDraggingManip; }
    bool isPanZoomToolActive() const;

protected:
    // Makes this guide the active one; deactivate() leaves none, whichever
    // guide it was.
    void activate();
    void deactivate();

private:
    void dropOpenAction();

    std::unique_ptr<TpPersistentLayerStackAction> m_action;
    int m_snapState = kIdle;
};
