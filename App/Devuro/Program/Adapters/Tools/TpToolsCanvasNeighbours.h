#pragma once

#include "TpShellCanvasNeighbours.h"

// The canvas view's neighbours once the tools are up: the controller's pen
// and view notices go out on the tool manager's signals, its questions
// about tools are answered by the manager and those about brushes by the
// brush manager.  The rest is the shell's.
class TpToolsCanvasNeighbours : public TpShellCanvasNeighbours
{
public:
    void emitPenDown(const TpPenEvent& event) override;
    void emitPenDrag(const TpPenEvent& event) override;
    void emitPenUp(const TpPenEvent& event) override;
    void emitPenMoveInAir(const TpPenEvent& event) override;
    void emitPenFlip() override;
    void emitPenUnflip() override;
    void emitViewChange() override;
    void emitScrollBar(const TpScrollBarMessage& message) override;
    void emitUpdateScrollBars() override;
    void emitResize() override;

    bool isToolActive(int id) override;
    bool isToolFlagActive(int id) override;
    bool isMomentaryToolActive(int id) override;
    bool isAnyMomentaryToolActive() override;
    bool lineShapeToolIsActive() override;
    // The symmetry tool (13): a press or drag on its handles.
    bool symmetryPenDown(const TpPenEvent& event) override;
    bool symmetryPenDrag(const TpPenEvent& event) override;
    void updateSymmetry(bool redraw) override;
    void showSymmetryOverlays(bool show) override;
    void symmetryChangeDocument() override;
    // The shape tool's own press and drag handlers.
    void shapeToolPenDown(int id, const TpPenEvent& event) override;
    void shapeToolPenDrag(int id, const TpPenEvent& event) override;
    bool isFloodFillActive() override;
    // The classic crop tool (14) holding a region, whose button follows the
    // view.
    bool isCropRegionSelected() override;
    void updateCropOverlay() override;
    bool overriddedDisplayFilter() override;
    bool isFakePenDown() override;
    // A classic selection tool (rectangle, lasso, crop) is the active tool
    // and holds a floating selection: the right button then leaves the
    // marking menu shut.
    bool isSelectionReadyToXform() override;
    // The heads-up text of the ruler while it is on, else of the ellipse.
    void guideUpdateHUD() override;
    void guideShowHUD(bool show) override;
    // The eye dropper takes presses and drags ahead of the other tools
    // while it is on.
    bool isEyeDropperExecuting() override;
    bool eyeDropperPenDown(const TpPenEvent& event) override;
    bool eyeDropperPenDrag(const TpPenEvent& event) override;
    // The pan-zoom tool's.
    void clampScale(float& scale) override;
    LayerStackTransform zoomTransform(const LayerStackTransform& transform, float& scale, int x, int y) override;

    // There is no tool ring yet.  What its creation does for the brush is
    // done here: the controller's starting colour is handed to the playback
    // manager as a colour choice, so that it is recorded and applied like a
    // user's.  Removed with the tool ring, which does it itself.
    bool createZavedu() override;
    // The brush puck, once made.
    bool resizePadPenDown(const TpPenEvent& event) override;
    bool resizePadPenDrag(const TpPenEvent& event) override;
    bool resizePadPenUp(const TpPenEvent& event) override;
    void polishPadPositions() override;
    // Answered by the brush manager.
    bool isValidBrush(unsigned int id) override;
    bool isEraserOrSmearBrush(unsigned int id) override;
};
