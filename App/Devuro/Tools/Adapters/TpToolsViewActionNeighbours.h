#pragma once

#include "TpViewActionNeighbours.h"

// What the recorded brush and colour actions do to the brush: the brush
// choice, the last-brush toggle, the pen's eraser end and the stroke colour.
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
};
