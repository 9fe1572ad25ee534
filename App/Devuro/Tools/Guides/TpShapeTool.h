#pragma once

#include <vector>

#include "TpGuidesToolBase.h"
#include "qoRTBSignal.h"

class TpBrushAction;

// The base of the shape tools (line 15, rectangle 16, oval 17, polyline 18):
// each shape is drawn as one brush stroke with the current brush.  Pen input
// is recorded as stroke events of the brush's action marked with the shape,
// so the perform hooks build the shape live and in replay alike; while it is
// drawn the canvas shows getShapePoints() as a dashed preview, and at the end
// its points go to the engine at the preset's maximum radius, flow and
// opacity with straight interpolation, as one undo step.  Points are screen
// points.  Main thread only.
class TpShapeTool : public TpGuidesToolBase
{
public:
    explicit TpShapeTool(TpDevuroToolManager* manager);
    ~TpShapeTool() override;

    // The shape tool that is on, null for none.
    static TpShapeTool* activeTool();

    bool isShapeTool() const override { return true; }

    void performInit() override;
    void performExit() override;
    void performPenDown(float x, float y, unsigned flags) override;
    // The moving point follows the pen and the box it left is redrawn.
    void performPenDrag(float x, float y, float shift) override;

    // The signal handlers; a pen down passes the tests of a stroke (one
    // visible, unlocked paint layer selected, the pads not hit) first.
    virtual void OnPenDown(const TpPenEvent& event);
    virtual void OnPenDrag(const TpPenEvent& event);
    virtual void OnPenUp(const TpPenEvent& event);
    virtual void OnPenMoveInAir(const TpPenEvent&) {}

    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;

    // The preview: x, y pairs, closed when the shape is.
    virtual std::vector<float> getShapePoints(bool& closed) const = 0;

    // The brush pushes its colour into the engine; false without a brush or
    // when it refuses.
    static bool setBrushParamColor();

protected:
    // The brush's recorded action, null without a brush.
    static TpBrushAction* brushAction();
    // The current document gets ready to edit; false without one.
    static bool readyToEdit();
    // Records the down at the event's screen point on the brush's action.
    void handleDeferPenDown(const TpPenEvent& event);
    // The tablet filter: a pen-tablet sample less than a pixel from the last
    // recorded one in x and y is dropped; whether `p` is kept.
    bool passesTabletFilter(const TpPenEvent& event, Point p);
    // Records a drag at `p`, with the Shift state in the pressure slot.
    void recordDrag(const TpPenEvent& event, Point p);
    // After the tablet filter, records the drag moved, with Shift, onto the
    // horizontal or vertical through the start.
    void recordStraightenedDrag(const TpPenEvent& event);
    void recordUp(const TpPenEvent& event, Point p);
    // The layer takes no paint now: locked or hidden.
    static bool layerRefusesPaint();
    static bool stackInProxy();
    // Redraws the box from a to b (either order).
    void redrawBox(Point a, Point b);
    // The points (x, y pairs) as one stroke and one undo step; with
    // `offscreen` the stack's display update is off while it is drawn and
    // the covered screen area is repainted afterwards.
    static void drawStroke(const std::vector<float>& xy, bool offscreen);
    void resetPoints();

    Point m_currentPoint{};
    Point m_endPoint{};
    Point m_lastDragPoint{};

private:
    void connectPenSignals(bool connect);

    qoRTB::SignalClient m_signalClient;
    bool m_connected = false;
    static TpShapeTool* sm_activeTool;
};
