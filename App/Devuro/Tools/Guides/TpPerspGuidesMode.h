#pragma once

#include "TpPerspGuidesData.h"
#include "agShared.h"
#include "ilTile.h"
#include "qoReference.h"

class TpPenEvent;
class TpPerspectiveGuides;

// One perspective mode of the perspective guides tool: its vanishing-point
// handles, the directions a stroke may follow, the cursor guides and the
// construction lines.  The tool hands everything to the mode the current
// document's record names.  Handles, guides and strokes are in screen pixels
// (a pen event's position times its view scale); the points are kept in the
// document in canvas coordinates, so they stay on the drawing when the view
// pans, zooms or turns.  Main thread only.
class TpPerspectiveGuidesMode
{
public:
    using Point = TpPerspectiveGuidesData::Point;

    explicit TpPerspectiveGuidesMode(TpPerspectiveGuides* tool) : m_tool(tool) {}
    virtual ~TpPerspectiveGuidesMode();
    TpPerspectiveGuidesMode(const TpPerspectiveGuidesMode&) = delete;
    TpPerspectiveGuidesMode& operator=(const TpPerspectiveGuidesMode&) = delete;

    // The interpolation and guide curve of a snapped stroke.
    virtual int getInterpType() const = 0;
    virtual qo::Reference<AgSplineRef> getInterpCurve() = 0;

    // True when a handle takes the press or the drag.
    virtual bool onPenDown(const TpPenEvent& event) = 0;
    virtual bool onPenDrag(const TpPenEvent& event) = 0;
    virtual void onPenUp(const TpPenEvent& event) = 0;
    virtual void onPenMoveInAir(const TpPenEvent& event) = 0;
    virtual void onViewChanged() = 0;
    virtual bool isOnManip(const TpPenEvent& event) const = 0;

    // Whether a stroke from start (screen) has its direction at current; a
    // horizon stroke chooses between the horizon's two directions.
    virtual bool determineSnapDirection(bool horizonOnly, const Point& start, const Point& current) = 0;
    virtual void snapTo(float& x, float& y, AgSplineRef* curve) = 0;

    virtual unsigned int getVisualCurvesCount() const = 0;
    virtual void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                                bool& closed) = 0;

    // Steps the fixed direction: automatic, 0, 1, 2, automatic...
    virtual void cycleSnapDirection(bool forward) = 0;
    // The fixed direction, -1 while the pen's travel chooses.
    virtual int activeSnapDirection() const = 0;
    virtual void setLocked(bool locked) = 0;
    // The mode's point index put at p (canvas), as a drag or an undo step does.
    virtual void moveVanishPoint(unsigned int index, const Point& p) = 0;
    virtual void setRadius(float) {}
    virtual void setHorizonLinesVisible(bool visible) = 0;
    // While cursor guides follow the pen, the pointer (cursor 0) is empty.
    virtual bool doCursor(int& cursor) = 0;
    // The area of the view left to redraw, once.
    virtual ilTile takeDirtyTile() = 0;

    // The mode becomes, or stops being, the one shown.
    void activate() { onActivate(); }
    void deactivate() { onDeactivate(); }

    TpPerspectiveGuides* tool() const { return m_tool; }
    // The current document's stack, -1 without one.
    static int layerStackHandle();
    // (0, 0) without a document.
    static Point screenToCanvasCoord(const Point& p);
    static Point canvasToScreenCoord(const Point& p);
    // Redraws the whole view, or only the area left to redraw.
    void updateView(bool whole);
    // How near on screen a dragged point must come to line up with another.
    static float vanishPointSnapDistance() { return 20; }

protected:
    virtual void onActivate() = 0;
    virtual void onDeactivate() = 0;

private:
    TpPerspectiveGuides* m_tool;
};
