#pragma once

#include "TpToolsCanvasNeighbours.h"

// The canvas view's neighbours once the controls over the canvas are up: the
// colour pad takes the presses, drags and releases it is offered and is held
// inside the view after a resize while it is shown.  The rest is the tools'.
class TpOnCanvasCanvasNeighbours : public TpToolsCanvasNeighbours
{
public:
    bool colorPadPenDown(const TpPenEvent& event) override;
    bool colorPadPenDrag(const TpPenEvent& event) override;
    bool colorPadPenUp(const TpPenEvent& event) override;
    void polishPadPositions() override;
};
