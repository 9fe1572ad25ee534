#pragma once

#include "TpViewActionNeighbours.h"

// What the recorded brush and colour actions do to the brush: the brush
// choice, the last-brush toggle, the pen's eraser end and the stroke colour;
// and what the pan-zoom and scroll actions do through tools 5 and 3.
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
    void panZoomBegin(TpPanZoomAction& action) override;
    void panZoomFinish() override;
    void panZoomDown(float x, float y) override;
    void panZoomDrag(float x, float y) override;
    void panZoomUp(float x, float y) override;
    void performScroll(int orientation, int hitPart, float position) override;
};
