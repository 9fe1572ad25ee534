#pragma once

#include "ToolsPort.h"

// The shell's calls into the tools, answered by the tool manager, the brush,
// the brush resize tool and the brush puck.  Calls on tools that are not built do what the port's absent answer
// does.
class TpToolsPortAdapter : public ToolsPort
{
public:
    // The tool manager's clear-preview signal.
    void emitPreSaveSignal() override;
    int currentTool() override;
    bool hasTool(int id) override;
    bool isToolActive(int id) override;
    void activateTool(int id) override;
    void activateMomentaryTool(int id) override;
    void deactivateMomentaryTool() override;
    void initTool(int id) override;
    void exitTool(int id) override;
    // The layer transform tool's bake-down, also for the quick transform
    // that runs it; other tools keep the port's.
    void bakeDown(int id, bool commit) override;
    // The layer transform tool (4) is the active tool.
    bool isTransformLayerActive() override;
    // The fill tool is active with a gradient type, and with its gradient's
    // handles up.
    bool isGradientFillActive() override;
    bool isGradientFillManipActive() override;
    bool isWarpActive() override;
    // The clipboard's image into the layer transform tool, and its pending
    // transform dropped.
    void onPaste() override;
    void cancelTransformLayer() override;

    // Held keys go to the current tool when it takes them.
    bool onStateKeyDown(int command) override;
    bool onStateKeyUp(int command) override;

    bool commitCommand() override;
    void onCurrentLayerChanged() override;
    void exitProblemModes(bool commit) override;
    void bakeDownEditTools(bool commit) override;
    void bakeDownDrawingTools(bool commit) override;
    void exitModalessTools() override;
    void deactivateShapeTools() override;
    void reactivateShapeTools() override;
    void deactivateEllipseRulerTools() override;
    bool lineShapeToolIsActive() override;
    bool newSelectToolUsed() override;
    void activateBrushTool() override;
    void activateBrushOrFillTool() override;
    int toolForSelectedBrush() override;
    void onUndo() override;
    void onRedo() override;
    void fakeMoveInAirEvent() override;
    void fakePenDown() override;
    void fakePenUp() override;

    // The eye dropper: the "Color Picker" key holds it over pen ups.
    bool isEyeDropperExecuting() override;
    void resetEyeDropperPickState() override;
    void pickColor() override;
    void finishEyeDropper() override;
    void cancelEyeDropper() override;

    int getCaptureMode() override;
    void setDiagonalConstraint(bool on) override;
    void resizeBrush(bool larger) override;

    void onBrushPadHotKeyDown() override;
    void onBrushPadHotKeyUp() override;
    bool isBrushPuckVisible() override;
    void toggleBrushPuck() override;
    void initBrushPuck() override;
};
