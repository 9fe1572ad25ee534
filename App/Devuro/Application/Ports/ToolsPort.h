#pragma once

#include "TpServiceRegistry.h"

// The shell's calls into the core tools: the tool manager
// (TpDevuroToolManager::instance()), the tools by their ids, and the brush,
// eye-dropper, layer-transform and brush-resize tools with the brush pad.
// A call on a tool that does not exist does nothing; its questions answer
// false.
class ToolsPort : public TpPort
{
public:
    // Emits TpDevuroToolManager's pre-save signal, so that tools commit
    // pending work before a document is saved.
    virtual void emitPreSaveSignal();

    // ---- the tool manager --------------------------------------------------
    // The current tool's id (getToolName()); -1 without one.
    virtual int currentTool();
    // getTool(id) is not null.
    virtual bool hasTool(int id);
    // The tool's active flag (a guide or shape tool between init and exit).
    virtual bool isToolActive(int id);
    virtual void activateTool(int id);
    // Pauses the current tool for tool id, and resumes it.
    virtual void activateMomentaryTool(int id);
    virtual void deactivateMomentaryTool();
    // qoTool::init() and exit() of the tool.
    virtual void initTool(int id);
    virtual void exitTool(int id);
    // The tool's BakeDown(commit): commits its pending edit.
    virtual void bakeDown(int id, bool commit);

    // Commits the active editing tool; whether one committed.
    virtual bool commitCommand();
    virtual void exitProblemModes(bool commit);
    // TpDevuroToolManager::onCurrentLayerChanged(): a new document's layer is
    // current.
    virtual void onCurrentLayerChanged();
    virtual void bakeDownEditTools(bool commit);
    virtual void bakeDownDrawingTools(bool commit);
    virtual void exitModalessTools();
    virtual void deactivateShapeTools();
    virtual void reactivateShapeTools();
    virtual void deactivateEllipseRulerTools();
    // A line or shape tool is active (the shape tools' active flag).
    virtual bool lineShapeToolIsActive();
    // The mask-based selection tools are the ones in use, rather than the
    // classic rectangle and lasso tools.
    virtual bool newSelectToolUsed();
    virtual void activateBrushTool();
    virtual void activateBrushOrFillTool();
    // The tool the selected brush calls for.
    virtual int toolForSelectedBrush();
    // Tool follow-up after an undo or redo.
    virtual void onUndo();
    virtual void onRedo();
    virtual void fakeMoveInAirEvent();
    virtual void fakePenDown();
    virtual void fakePenUp();
    virtual bool isGradientFillManipActive();
    virtual bool isGradientFillActive();
    virtual bool isTransformLayerActive();
    virtual bool isWarpActive();

    // The current tool as an ITpToolStateKeyHandler: whether it consumed the
    // state key; false when it is no such handler.
    virtual bool onStateKeyDown(int command);
    virtual bool onStateKeyUp(int command);

    // ---- single tools ------------------------------------------------------
    // TpBrush::getCaptureMode(): 0 while not capturing a texture.
    virtual int getCaptureMode();
    // TpBrush::m_DiagonalConstraint
    virtual void setDiagonalConstraint(bool on);
    // TpBrushResizeTool::resizeBrush(larger)
    virtual void resizeBrush(bool larger);
    // TpTransformLayerTool (tool 4): the clipboard into a floating layer to
    // transform, and dropping a pending transform.
    virtual void onPaste();
    virtual void cancelTransformLayer();
    // TpEyeDropperTool (tool 7).
    virtual bool isEyeDropperExecuting();
    virtual void resetEyeDropperPickState();
    virtual void pickColor();
    virtual void finishEyeDropper();
    virtual void cancelEyeDropper();

    // ---- the brush puck (TpBrushResizePad::instance()) ----------------------
    virtual void onBrushPadHotKeyDown();
    virtual void onBrushPadHotKeyUp();
    virtual bool isBrushPuckVisible();
    virtual void toggleBrushPuck();
    // init(): set up, with its stored visibility.
    virtual void initBrushPuck();
};
