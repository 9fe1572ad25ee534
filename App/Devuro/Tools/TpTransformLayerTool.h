#pragma once

#include <functional>
#include <memory>

#include "LayerStackTransform.h"
// The selection keeper's header needs the smart image complete.
#include "ilSmartImage.h"
#include "MaskImageManager.h"
#include "TpTool.h"
#include "TpXFormMatrix.h"
#include "qoReference.h"
#include "ilTile.h"
#include "qoVector.h"

class LayerTextObj;
class TpTransformLayerAction;
class TpTransformLayerCommand;
class TpTransformPuck;
class ilImage;
class ilVQMemoryImg;
namespace qoUndo {
class Group;
}

// Tool 4: moves, turns and scales the selected layers through its puck.  A
// press on the inner disc scales uniformly, on the middle ring turns (its top
// sector scales along one axis), on the outer ring moves, and on the close
// tab ends the tool.  Every activation is one "TransformLayer" action whose
// events call back into the tool, live and in replay.  While the tool is
// open the layers show through the engine's proxy transform and each
// finished drag is one step of the preview undo group "LayerTransform"; the
// pixels are transformed once, when the activation ends with commit, as one
// engine undo step, and are left untouched by cancel.  Positions are screen
// pixels with y up, geometry that outlives a drag is in layer-stack
// coordinates.  Main thread only.
class TpTransformLayerTool : public TpTool
{
public:
    static constexpr unsigned kToolId = 4;
    enum Mode : int { kNone = 0, kMove = 1, kRotate = 2, kScale = 3, kOneAxisScale = 4 };

    // The pixel work of a commit: transforms the listed layers of the
    // current stack by the transform, on the worker, and answers whether it
    // succeeded.  Tests put a failing one in its place.
    using CommitRunner = std::function<bool(int count, int* indices, const LayerStackTransform& transform)>;

    explicit TpTransformLayerTool(TpDevuroToolManager* manager);
    ~TpTransformLayerTool() override;

    bool init() override;
    bool exit() override;
    void pause() override;
    void resume() override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "TransformLayerTool"; }
    void DoCursor(float x, float y) override;
    void BakeDown(bool keep) override;
    bool isPending() override;
    void commit() override;
    bool overriddedDisplayFilter() override { return m_started && m_proxyActive; }
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

    // Start and end an activation (init and exit, and the quick transform
    // tool, call them).
    void doInit();
    void doExit();
    void cancel() { BakeDown(false); }
    bool isReadyToXform();
    bool canTransformCurrentLayer();
    void setStartToolFromSelection(bool fromSelection) { m_startedFromSelection = fromSelection; }

    // A pasted image (the clipboard's or an added file's) goes into a
    // temporary layer that the next activation transforms, one turn of the
    // main loop later; whether it was taken.  No image, or one beyond the
    // canvas limits, is refused with a message (none while a recording
    // plays).
    bool performPaste(ilVQMemoryImg* image);
    // The Edit menu's paste of the clipboard's image (null: none): recorded
    // with the image into the running activation's action, or an action of
    // its own.  Nothing while a recording plays.
    void onPaste(ilVQMemoryImg* image);
    // Where a pasted image's corner lands: where a copy of copied pixels
    // came from; else in the middle of the part of the canvas the view
    // shows when it is smaller, else in the middle of the canvas, kept on
    // the canvas.
    static void getInsertedImageOffsets(ilVQMemoryImg* image, int& x, int& y, bool centreInView);
    // The same without looking for where copied pixels came from.
    static void getCentredImageOffsets(ilVQMemoryImg* image, int& x, int& y, bool centreInView);
    // The paste's switch to this tool (on the main loop's next turn, or by
    // the caller where there is no loop).
    static void switchToMyself();
    bool isTransformingTempLayer() const { return m_tempLayer; }
    // Edit, Clear while lifted pixels are transformed: they are emptied and
    // the activation ends with commit, so that exactly the selected pixels
    // leave the layer, in the one undo step of the lift.
    void onClear();
    // A layer-stack snapshot (id) that the next activation turns into its
    // one undo step; the layer pane hands it over with a new text layer.
    void setLayerStackSnapshot(int snapshot) { m_snapshot = snapshot; }
    // The outline of the lifted pixels under the transform shown now (the
    // selection keeper's temporary outlines, refilled when the transform
    // changed).
    MaskImageManager::Outlines& getBoundaryPoints();
    // Empties the selection keeper's temporary outline unless it must keep
    // its temporary mask.
    void clearCurrentBoundaryPoints();
    // The current layer's image under the committed transform; x and y,
    // when given, take where its origin lies on the canvas.
    qo::Reference<ilImage> getTempLayerImage(int* x = nullptr, int* y = nullptr);
    // Places a text layer's pixels where its text object says (-2: the
    // current layer).
    static void updateTextLayerOffset(int layerIndex);

    // The pen signals.
    void onPenDown(const TpPenEvent& event);
    void onPenDrag(const TpPenEvent& event);
    void onPenMoveInAir(const TpPenEvent& event);
    void onPenMoveOverZavedu(const TpPenEvent& event);
    void onPenUp(const TpPenEvent& event);

    // What executing the action's events does (screen coordinates).
    void performInit();
    void onStart(TpTransformLayerAction* action);
    void onDown(float x, float y);
    void onDrag(float x, float y);
    void onUp(float x, float y);
    void onFinish();

    // The history hooks of the preview steps.
    void onUndo(const TpTransformLayerCommand& command);
    void onRedo(const TpTransformLayerCommand& command);

    // The angle (degrees, from +y towards +x) of the layer-stack point about
    // the moved pivot; 0 within 5 pixels of it.
    float angleToPoint(Point point) const;
    // The rotation of the drag in progress to the point, kept so that the
    // total stays within a turn either way.
    void calcNewAngle(Point point);
    void clipAngle();
    float getAngle() const;
    // The scale of the drag in progress to the point: 1.005 to the power of
    // the screen motion right plus up.
    void calcNewScale(Point point);
    // Keeps each axis's total within 0.1 to 4, each side of the scaled
    // bounds within 30000 pixels and their area within 67,108,864.
    void clipScale();
    // The heads-up text of the drag in progress.
    qoString::IString headsUpText() const;

    // The pixel work of commits; null puts the worker task back.
    static void setCommitRunner(CommitRunner runner);

    TpTransformPuck* puck() const { return m_puck.get(); }
    TpTransformLayerAction* action() const { return m_action.get(); }
    bool isStarted() const { return m_started; }
    bool isProxyActive() const { return m_proxyActive; }
    bool isHistoryPending() const { return m_historyPending; }
    int mode() const { return m_mode; }
    int scaleAxis() const { return m_scaleAxis; }
    const TpXFormMatrix& committedMatrix() const { return m_committedMatrix; }
    const TpXFormMatrix& currentMatrix() const { return m_currentMatrix; }
    float accumulatedRotation() const { return m_accumulatedRotation; }
    float currentRotation() const { return m_currentRotation; }
    Point currentScale() const { return m_currentScale; }
    Point accumulatedScale() const { return m_accumulatedScale; }
    Point accumulatedTranslation() const { return m_accumulatedTranslation; }
    Point pivot() const { return m_pivot; }
    qoUndo::Group* undoGroup() const { return m_undoGroup; }
    // Test set-up: the state a drag reads.
    void setBoundsSize(float width, float height) { m_boundsSize = {width, height}; }
    void setMode(int mode) { m_mode = mode; }
    void setCommittedMatrix(const TpXFormMatrix& matrix) { m_committedMatrix = matrix; }
    void setAccumulatedRotation(float degrees) { m_accumulatedRotation = degrees; }
    void setCurrentRotation(float degrees) { m_currentRotation = degrees; }
    void setCurrentScale(Point scale) { m_currentScale = scale; }
    void setDragStart(Point start) { m_dragStart = start; }

private:
    void connectSignals(bool connect);
    // After a bake-down or the close tab: back to the tool this one came
    // from.
    void leaveTool();
    void doDrag(Point screen);
    void setCursor();
    void updatePuck(float x, float y);
    void prepareSelectedLayers();
    // The single selected layer when it is a text layer, else -1.
    int singleTextLayer() const;
    void updateText();
    // Lifts the selected pixels of the current layer, or the prepared paste,
    // into a temporary layer; false when the activation must not start (a
    // selection with a text layer or a group selected).
    bool liftIntoTempLayer();
    // The keeper's mask read again from the engine's when it changed.
    static void syncSelectionMask(MaskImageManager& keeper);
    // The selected pixels of the current layer copied into the temporary
    // image; whether there were any.
    bool cutSelection();
    // A temporary selection (an outline only) made the engine's selection,
    // unrecorded; whether there was one.
    bool pushTemporarySelection(MaskImageManager& keeper);
    // A flipbook keeps no text layers: the text layer is merged down at the
    // end of the activation, with the snapshot held as its one undo step.
    void mergeTextLayerForFlipbook();
    // Empties the selection that was lifted; a temporary one unrecorded,
    // else in the group "ClearMask".
    void clearSelection(MaskImageManager& keeper, bool temporary);
    // A flipbook keeps no text layers: the text layer is merged down at the
    // end of the activation.

    void doMoveDown(Point p);
    void doMoveDrag(Point p);
    void doMoveUp(Point p);
    void doRotateDown(Point p);
    void doRotateDrag(Point p);
    void doRotateUp(Point p);
    void doScaleDown(Point p);
    void doScaleDrag(Point p);
    void doScaleUp(Point p);

    void calcNewOffset(Point point);
    void setPivot();
    void moveLayer();
    void rotateLayer();
    void scaleLayer();
    void showTextBox(bool show);
    void showPivotPoint(bool show);
    void onResolutionChanged();

    void beginManipulation(bool startProxy);
    void endManipulation();
    void openUndoGroup();
    void addUndoItem();
    void beginProxy();
    void updateProxy(const TpXFormMatrix& matrix, bool apply);
    void endProxy(bool keep);
    bool commitXForm();
    void setXForm(const TpXFormMatrix& matrix, Point translation);
    void getCurrentLayerOffset();
    // The transform state back to none.
    void resetTransform();
    void clearUp();
    // Which of this tool's activations the history hooks reach: tool 4 or
    // 32 active, or this tool running as the momentary tool.
    bool isTransforming() const;
    void redrawCanvas();
    // Ends the temporary layer: merged down or kept as a layer (keep), or
    // deleted; the stack's step recorded when something changed.
    void mergeTempLayerIfNecessary(bool keep);

    std::unique_ptr<TpTransformLayerAction> m_action;
    std::unique_ptr<TpTransformPuck> m_puck;
    bool m_started = false;
    bool m_touched = false;
    bool m_penOverRing = false;
    int m_mode = kNone;
    int m_scaleAxis = 0;
    Point m_penDown{};
    Point m_lastPosition{};
    bool m_resolutionConnected = false;
    bool m_startedFromSelection = false;

    TpXFormMatrix m_committedMatrix, m_currentMatrix, m_rotationMatrix, m_scaleMatrix;
    float m_currentRotation = 0, m_accumulatedRotation = 0;
    Point m_currentTranslation{}, m_accumulatedTranslation{};
    Point m_currentScale{1, 1}, m_accumulatedScale{1, 1};
    Point m_pivot{};
    Point m_dragStart{};
    Point m_boundsSize{};
    bool m_offsetRecorded = false;
    Point m_initialOffset{};
    Point m_layerCentre{};

    bool m_manipulating = false;
    bool m_proxyActive = false;
    bool m_historyPending = false;
    // The engine's fixed allocators are held from proxy start to the end of
    // the activation.
    bool m_allocatorsLocked = false;

    bool m_savedBlurBrush = false, m_savedSharpenBrush = false;
    qo::Reference<ilVQMemoryImg> m_pivotImage;
    // Whether a paste stays a layer of its own (the document's setting at
    // the activation's readying).
    bool m_intoNewLayer = false;

    bool m_pasteFromArgument = false;
    bool m_pasting = false;
    bool m_tempLayer = false;
    int m_tempLayerIndex = -1;
    // The layer-stack snapshot that makes the paste one undo step; -1 none.
    int m_snapshot = -1;
    bool m_savedUndoSuspension = false;
    bool m_undoSuspended = false;
    Point m_tempOffset{};
    Point m_tempSize{};
    // The bounds of the selection at the activation's start; empty: none.
    ilTile m_selectionTile{0, 0, 0, 0, 0, 1};
    // The layer whose pixels were lifted (null for a paste).
    void* m_liftedLayer = nullptr;
    // The outline of the lifted pixels before the transform.
    MaskImageManager::Outlines m_boundary;
    bool m_boundaryDirty = false;

    // A text layer moves, turns and scales through its text object.
    Point m_textPivotAtStart{};
    Point m_textMove{};
    qo::Reference<LayerTextObj> m_oldText, m_newText;

    qoUndo::Group* m_undoGroup = nullptr;
    qo::vector<int> m_selectedLayers;
};
