#pragma once

#include <memory>

#include "MaskImage.h"
#include "TpSelectToolLink.h"
#include "TpTool.h"
#include "TpToolStateKeyHandler.h"
#include "ilTile.h"
#include "qoVector.h"

class TpPenEvent;
class TpQuickTransformLayerTool;
class TpSelectActionNew;
class TpSelectOptionsController;
class qoTimer;

namespace qoUndo {
class Group;
class Manager;
} // namespace qoUndo

// Tool 29: the selection tool.  The user draws a rectangle, an oval, a
// freehand or polyline lasso, or clicks with the magic wand, and the region
// is combined into the selection mask in replace, add or remove mode (Option
// and Shift override the mode while held).  The selection moves by pen or
// arrow keys; Select All, Deselect, Invert, Crop, Copy, Copy Merged, Cut and
// Clear act on it.  Every gesture and command runs through the recorded
// "SelectNew" action, which calls back the operations of the link, so a
// recording replays it exactly; each is one named undo group.  After every
// change the mask is pushed to the engine's selection layer.  Main thread
// only.
class TpSelectNew : public TpTool, public ITpToolStateKeyHandler, public TpSelectToolLink
{
public:
    static constexpr unsigned kToolId = 29;

    enum EShapeType : int { kRectangle = 0, kOval = 1, kLasso = 2, kPolyline = 3, kMagicWand = 4, kEntireLayer = 5 };

    struct LassoPt
    {
        float x = 0;
        float y = 0;
    };

    explicit TpSelectNew(TpDevuroToolManager* manager);
    ~TpSelectNew() override;

    // The tool registered under its id, else null.
    static TpSelectNew* find();

    bool init() override;
    bool exit() override;
    // An activation without the options bar (the quick transform tool's
    // select phase keeps its own).
    void doInit();
    void doExit();
    void pause() override;
    void resume() override;
    void DoCursor(float x, float y) override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "SelectToolNew"; }
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    bool isPending() override { return m_polylinePending; }
    void commit() override;

    bool onStateKeyDown(int command) override;
    bool onStateKeyUp(int command) override;

    // The link: the action's steps and commands (points in screen
    // coordinates, y downwards).
    bool hasSelectTool() override { return true; }
    void onStart() override;
    void onEnd() override;
    void onDown(float x, float y) override;
    void onDrag(float x, float y) override;
    void onUp(float x, float y) override;
    void newUndoOp(const char* name) override;
    void finishUndoOp() override;
    void performSelectAll() override;
    void performCrop() override;
    void performDeselect() override;
    void performInvertSelection() override;
    // Recorded values are clamped: shapes to 0 to 5, modes to 0 to 2,
    // tolerances to 1 to 255.
    void performChangeShapeType(int shape) override;
    void performChangeOperationMode(int mode) override;
    void performChangeMagicWandUseAllLayers(bool all) override;
    void performChangeMagicWandTolerance(int tolerance) override;
    void performMoveSelection(int dx, int dy) override;
    void onCut() override;
    void onCopy() override;
    void onDeepCopy() override;
    void onClear() override;
    // Empties the selection, its undo in the group (null: none).
    void clearMaskImg(qoUndo::Group* group) override;

    // Settings, through the running action when there is one.
    void setShapeType(EShapeType shape);
    EShapeType getShapeType() const { return m_shapeType; }
    void setOperationMode(MaskImage::EType mode);
    MaskImage::EType getOperationMode() const { return m_operationMode; }
    void setMagicWandUseAllLayers(bool all);
    void setMagicWandTolerance(int tolerance);
    bool doesMagicWandUseAllLayers() const { return m_magicWandUseAllLayers; }
    int getMagicWandTolerance() const { return m_magicWandTolerance; }

    // The tool serves as the select phase of a transform: the options bar
    // shows fewer items and the held keys keep the mode.  Cleared on exit.
    void setClassicMode(bool classic) { m_classicMode = classic; }
    bool isInClassicMode() const { return m_classicMode; }
    // In classic mode, after a selection was applied: the quick transform
    // goes on to transform it, after the current event.
    void switchToTransformToolIfnecessary();
    TpSelectOptionsController& optionsController() { return *m_optionsController; }

    // The menu's selection commands, each recorded.
    void onSelectAll();
    void onDeselect();
    void onInvertSelection();
    void onCrop();

    // Escape: a pending polyline is dropped, else the brush comes back.
    void cancel();
    // Backspace while a polyline is pending: its last point goes (the only
    // one: the polyline goes); whether a point was removed.
    bool deletePolylinePoint();
    void endPolylineIfNecessary(bool discard) override;
    bool isInProgressOfPolyline() const { return m_polylinePending; }
    bool isRegionSelected() const;
    bool isSelecting() const { return m_selecting; }
    // The outline being drawn in view pixels (x, y pairs, y downwards);
    // empty when nothing is drawn.
    qo::vector<float> screenSelectPoints() const;
    // The outline in canvas coordinates.
    const qo::vector<LassoPt>& outline() const { return m_points; }

    // Copy: the current layer's selected pixels to the clipboard; false
    // with the message to show.
    bool copySelectionShallow(qoString::IString& message);
    bool copySelectionDeep();

    // The mask into the engine.
    void updatePaintCoreMask();

    // Limits a canvas point to the canvas.
    static void clipCoords(float& x, float& y);
    // Snaps a view point within a pixel of the canvas's edges onto them and
    // turns y upwards.
    static void clipScreenCoords(float& x, float& y);

private:
    void connectSignals(bool connect);
    void onPenDown(const TpPenEvent& event);
    void onPenUp(const TpPenEvent& event);
    void onPenDrag(const TpPenEvent& event);
    void onPenMoveInAir(const TpPenEvent& event);

    void beginSelection(float lx, float ly, float sx, float sy);
    void addPoint(float sx, float sy);
    void getOvalShapePoints(float cx, float cy, float px, float py);
    void growRegion(float x, float y);
    qo::vector<Masking::SequencePoint> getSequenceBoundary() const;
    bool doUp();
    void applySelect();
    void doMagic(float x, float y);
    void doMoveSelection(int dx, int dy, bool relative);
    void endMoveSelection();
    void endKeyMove();
    // Copy with its alert on failure; whether the pixels are on the clipboard.
    bool copyWithAlert();
    bool copyFloatingPixels(TpQuickTransformLayerTool& quick, qoString::IString& message);
    // The quick transform tool when it is the active tool, else null.
    TpQuickTransformLayerTool* activeQuickTransform();
    bool inMaskArea(float x, float y);
    bool isEditable() const;
    void discardPendingPolyline();
    void resetDrawingState();
    void overrideMode(MaskImage::EType mode);
    void restoreMode();
    void setToolIndicator();
    void redrawView();
    void doSwitchToTransformTool();
    // A command through the running action, or a short one of its own.
    template <class Command>
    void throughAction(Command command);
    MaskImage& mask();

    std::unique_ptr<TpSelectOptionsController> m_optionsController;
    std::unique_ptr<qoTimer> m_handOverTimer;
    qoUndo::Group* m_undoGroup = nullptr;
    std::unique_ptr<TpSelectActionNew> m_action;
    ilTile m_regionTile{0, 0, 0, 0, 0, 1};
    int m_drawState = 0;
    EShapeType m_shapeType = kRectangle;
    MaskImage::EType m_operationMode = MaskImage::Replace;
    MaskImage::EType m_savedOperationMode = MaskImage::Replace;
    qo::vector<LassoPt> m_points;
    int m_magicWandTolerance = 32;
    bool m_magicWandUseAllLayers = false;
    bool m_classicMode = false;
    bool m_selecting = false;
    bool m_movingSelection = false;
    bool m_movingByKeys = false;
    bool m_polylinePending = false;
    bool m_constrain = false;
    bool m_removeKeyHeld = false;
    bool m_addKeyHeld = false;
    LassoPt m_rubberBandEnd;
    LassoPt m_shapeStart;
    LassoPt m_moveTotal;
    LassoPt m_lastMovePoint;
    LassoPt m_lastAppended{-65536, -65536};
};
