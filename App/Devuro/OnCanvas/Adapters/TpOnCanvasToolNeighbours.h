#pragma once

#include "TpMacToolNeighbours.h"

// The tools' neighbours once the controls over the canvas are up: the colour
// pad says whether a press or the hovering pen is its own, follows the eye
// dropper's previewed colours and is enabled by the tools.  The rest is the
// tools' program neighbours'.
class TpOnCanvasToolNeighbours : public TpMacToolNeighbours
{
public:
    bool colorPadHandleEvent(const TpPenEvent& event) override;
    bool colorPadPenMoveInAir(const TpPenEvent& event) override;
    void colorPadPreviewColor(const PaintColor& colour, void* sender) override;
    void setColorPadEnabled(bool enabled) override;
};
