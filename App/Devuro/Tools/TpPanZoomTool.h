#pragma once

#include <memory>

#include "LayerStackTransform.h"
#include "TpTool.h"
#include "qoIString.h"
#include "qoReference.h"

class TpDrawImage;
class TpPanZoomAction;
class TpPanZoomPuck;

// Tool 5: moves the view with the pen through its puck.  A press on the
// inner disc zooms about the press point, on the ring pans, on the lower part
// of the disc (with canvas rotation on) turns the view about its centre, and
// on the close tab leaves the tool.  Every step goes into a "PanZoom" action
// whose execution calls back into the tool, so that a recorded gesture
// replays through the same code.  Only the view transform changes; nothing
// enters the undo history.  Positions are view pixels.  Main thread only.
class TpPanZoomTool : public TpTool
{
public:
    static constexpr unsigned kToolId = 5;

    explicit TpPanZoomTool(TpDevuroToolManager* manager);
    ~TpPanZoomTool() override;

    bool init() override;
    bool exit() override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "PanZoomTool"; }
    // 25 between gestures; 19 zoom, 15 pan, 17 rotate during one.
    void DoCursor(float x, float y) override;

    void OnPenDown(const TpPenEvent& event);
    void OnPenUp(const TpPenEvent& event);
    void OnPenDrag(const TpPenEvent& event);
    void OnPenMoveInAir(const TpPenEvent& event);
    void OnPenMoveOverZavedu(const TpPenEvent& event);
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

    // What executing the action's events does.
    void OnBegin(TpPanZoomAction* action);
    void OnDown(float x, float y);
    void OnDrag(float x, float y);
    void OnUp(float x, float y);
    void OnFinish();

    void PreZoom(float x, float y);
    void PrePan(float x, float y);
    void PreRotate(float x, float y);
    void Zoom(float x, float y);
    void Pan(float x, float y);
    void Rotate(float x, float y);
    void PostZoom(float x, float y);
    void PostPan(float x, float y);
    void PostRotate(float x, float y);

    // Never while a recording plays back.
    bool isCursorInZavedu() const;
    void showTextBox(bool show);
    void _showPivotPoint(bool show);
    // On the tool manager's tool 5.
    static void showPivotPoint(bool show);

    // Keeps 4 decimals (truncated, in single precision) within 0.05 to 30;
    // within a thousandth of 1 it becomes 1.
    static void clampScale(float& scale);
    // The transform at the clamped scale (written back), keeping the canvas
    // point under the view pixel (x, y) in place, with a whole-pixel offset.
    static LayerStackTransform zoomTransform(const LayerStackTransform& transform, float& scale, int x, int y);
    // The angle of a rotation that started at startAngle, turned from start
    // to (x, y) about pivot: near the axes in steps of 5 degrees, and beyond
    // a full turn the remainder of its whole degrees.
    static float rotationAngle(float startAngle, float startX, float startY, float x, float y, float pivotX,
                               float pivotY);
    // "Zoom: 150.0%" in the user's locale.
    static qoString::IString zoomText(float level);

    TpPanZoomPuck* puck() const { return m_puck.get(); }
    TpPanZoomAction* action() const { return m_action.get(); }
    bool isGestureActive() const { return isActiveFlagSet(); }

private:
    void connectPenHandlers(bool connect);
    // The start and end that every gesture shares.
    void beginGesture();
    void endGesture();
    // The view moved: listeners follow and the canvas is redrawn.
    void viewMoved();
    void setTransform(const LayerStackTransform& transform);
    qo::Reference<TpDrawImage> createPivotOverlayImage();

    std::unique_ptr<TpPanZoomPuck> m_puck;
    std::unique_ptr<TpPanZoomAction> m_action;
    bool m_cursorInZavedu = false;
    Point m_lastDrag{};
    Point m_panRotateStart{};
    Point m_zoomStart{};
    Point m_panStartOffset{};
    float m_rotateStartAngle = 0;
    float m_currentAngle = 0;
    Point m_pivot{};
    float m_zoomStartScale = 1.0f;
    // 0 free, 1 horizontal, 2 vertical.
    int m_zoomAxisLock = 0;
    qo::Reference<TpDrawImage> m_pivotMarker;
};
