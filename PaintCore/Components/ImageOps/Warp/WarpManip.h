#pragma once

#include "WarpCommandCreator.h"
#include "WarpEngineBase.h"
#include "WarpEngineCreatorBase.h"
#include "WarpManipInfo.h"
#include "WarpManipTypes.h"
#include "ilTile.h"
#include "qoLinearMatrix.h"
#include "qoLinearVector.h"
#include "qoMap.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoVector.h"

#include <memory>

class ViewerDelegate;

// The on-canvas editor of a warp or a crop box.  It shows the engine's
// boundary through a view (corner handles, edges, the bias handle and the
// rotation-centre marker), turns pen drags into changes of the engine's
// boundary or bias, and cuts the warp into undoable steps.  Pen positions
// arrive in view coordinates; the boundary lives in layer-stack coordinates.
// Dragging inside the boundary moves it, dragging outside rotates it.
class WarpManip : public WarpManipTypes
{
public:
    WarpManip(ViewerDelegate* view, qo::Reference<WarpEngineCreatorBase> engineCreator,
              qo::Reference<WarpCommandCreator> commandCreator);
    ~WarpManip();

    WarpManip(const WarpManip&) = delete;
    WarpManip& operator=(const WarpManip&) = delete;

    // Makes and starts the engine; false (and no engine) when it does not start.
    bool initEngine(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask, qo::vector<int>& layers,
                    float opacity);
    // Places the boundary and the handles on the engine's sample tile.
    void init();
    // Applies a changed warp when asked, else rolls it back; false when inactive.
    bool exit(bool apply);
    void pause();
    void resume();
    // Initialised and not exited since.
    bool isReady() const { return m_active; }
    // The handle records are made (by init), so hit tests can find them.
    bool hasHandles() const { return hasHandleRecords(); }
    // The handle, edge or region the pen is over or drags (Warp::EManipType).
    int currentHandle() const { return m_currentId; }

    void setTransformMode(EMode mode) { m_mode = mode; }
    // Shows the bias handle in warp mode only.
    void updateManipsWithMode();
    // Applies to the handle records made from now on.
    void setButtonHotspotSize(int size) { m_hotspotSize = size; }
    // The apply and cancel buttons beside the boundary.
    void setButtonsEnabled(bool enabled) { m_buttonsEnabled = enabled; }
    void acceptChange(bool changed) { m_changed = changed; }
    bool doesChanged() const { return m_changed; }

    // Pen and keys; positions in view coordinates.
    bool hitTest(float x, float y, int& id);
    // Hover and press feedback for the handle or edge id.
    void updateManip(int id, EState state);
    bool onManipDown(float x, float y, bool hitTestFirst);
    bool onManipDrag(float x, float y);
    bool onManipUp(float x, float y);
    // Keeps a constrained drag on its axis or its line.
    void updateMousePosition(bool constrain, float& x, float& y);
    void syncMoveConstraintStartPos() { m_constraintStart = m_lastDragPosition; }
    // A keyboard nudge of the whole boundary, in layer-stack pixels, as one step.
    void beginTxn();
    void translate(float dx, float dy);
    void endTxn(bool changed);

    // Puts a saved state back: undo and redo, or as a step of its own.
    void update(WarpCommandState* state, bool asStep);
    // Tells the view everything again.
    void forceUpdate();
    // Moves the handles and the boundary to the engine's values.
    bool updateManipFromWarpEngine(int id, bool force);
    bool getBoundaryPosition(qoLinear::PointFlt& leftTop, qoLinear::PointFlt& leftBottom,
                             qoLinear::PointFlt& rightBottom, qoLinear::PointFlt& rightTop);
    ilTile boundary(bool inView) const { return m_boundary.boundary(inView); }
    void calcDirtyRect(ilTile& tile);

    // Sent by the buttons with (apply, deferred).
    qoRTB::Signal2Args<bool, bool> sigTerminate;

private:
    // The handle record of id, made on first use.
    ButtonManipInfo& handle(int id);
    void updateManip(int id, const qoLinear::PointFlt* position, bool syncBoundary, bool force);
    void setCurManipState(int state);
    void showAllPointManips(bool shown, bool force);
    void showButtons(bool shown, bool force);
    void beforeDrag();
    bool warp_interact(int id, float x, float y);
    bool warp_updatePos(int id, const qoLinear::PointFlt* position);
    bool warp_updatePos(int id, float dx, float dy);
    bool warp_updatePos(const qoLinear::AffineMatrix& transform);
    bool scale_updatePos(int id, float x, float y);
    void warp_end();
    void warp_bake(bool apply);
    void doCmd(int pressedId, int releasedId);
    void _beginTxn();
    void _updateButtonPosition(bool force);
    void _removeButtonManips();

    // Draws the warp after a change and brings the handles and the view along.
    void redrawAndFollow(int id);
    // A new state from the command creator, filled from the engine; null when it cannot be.
    qo::Reference<WarpCommandState> cachedState();
    void setEngineBoundaryFromHandles();
    // The boundary takes the corner handles' positions and is shown.
    void syncBoundaryWithHandles(bool force);
    void placeBiasHandleFromEngine();
    void invalidateDirtyArea();
    bool hasHandleRecords() const { return m_handles.size() >= 5; }
    qoLinear::PointFlt toView(const qoLinear::PointFlt& p) const;
    qoLinear::PointFlt toLayerStack(float x, float y) const;

    ViewerDelegate* m_view;  // borrowed
    EMode m_mode = kModeWarp;
    bool m_buttonsEnabled = false;
    qo::Reference<WarpEngineCreatorBase> m_engineCreator;
    std::unique_ptr<WarpEngineBase> m_engine;
    qo::Reference<WarpCommandCreator> m_commandCreator;
    int m_currentId = Warp::kManipNone;
    int m_hotspotSize = 10;
    RectBoundaryManipInfo m_boundary;
    qo::map<int, ButtonManipInfo> m_handles;
    float m_biasU = 0.5f;
    float m_biasV = 0.5f;
    qoLinear::PointFlt m_constraintStart;
    qoLinear::PointFlt m_lastDragPosition;
    int m_axisLock = 0;  // constrained move: 0 undecided, 1 horizontal, 2 vertical
    double m_totalRotation = 0;
    bool m_active = false;
    bool m_dragging = false;
    bool m_stepPending = false;  // the engine changed since the step began
    bool m_changed = false;      // the warp differs from its start

    // The drag in progress: two anchor handles, their view positions, the
    // line through them and, in crop mode, the pivot in layer-stack coordinates.
    int m_anchor1 = Warp::kManipNone;
    int m_anchor2 = Warp::kManipNone;
    qoLinear::PointFlt m_anchorPos1;
    qoLinear::PointFlt m_anchorPos2;
    float m_slope = 0;
    float m_intercept = 0;
    qoLinear::PointFlt m_pivot;
};
