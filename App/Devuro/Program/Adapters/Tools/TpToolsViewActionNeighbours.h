#pragma once

#include "TpViewActionNeighbours.h"

// What the recorded brush and colour actions do to the brush: the brush
// choice, the last-brush toggle, the pen's eraser end and the stroke colour;
// what the pan-zoom, scroll and brush resize actions do through tools 5,
// 3 and 9; and the pen pressure window following the brush.
class TpToolsViewActionNeighbours : public TpViewActionNeighbours
{
public:
    bool hasBrushTool() override;
    int captureMode() override;
    void setAndEnqueueBrush(unsigned int id) override;
    void toggleBrush() override;
    void doFlip() override;
    void doUnflip() override;
    void setBrushColor(const PaintColor& colour) override;
    void setLastNonEraser() override;
    // The brush windows follow the brush tool.
    void notifyBrushChanged(int flags) override;
    // An open pen pressure window shows whether the new brush reacts to
    // pressure.
    void resetPenPressureController() override;
    void panZoomBegin(TpPanZoomAction& action) override;
    void panZoomFinish() override;
    void panZoomDown(float x, float y) override;
    void panZoomDrag(float x, float y) override;
    void panZoomUp(float x, float y) override;
    void performScroll(int orientation, int hitPart, float position) override;
    void brushResizeStart(float x, float y) override;
    void brushResizeDown(float x, float y) override;
    void brushResizeDrag(float x, float y) override;
    void brushResizeUp(float x, float y) override;

    // Editor 2, the brush palette, through the shell's brush
    // windows port, and editor 3, the tool bar, through its panes port; the
    // others keep the defaults.
    bool isEditorVisible(int which) override;
    void showEditor(int which) override;
    void hideEditor(int which) override;
};
