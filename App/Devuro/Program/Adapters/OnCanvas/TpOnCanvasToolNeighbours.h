#pragma once

#include "TpMacToolNeighbours.h"

// The tools' neighbours once the controls over the canvas are up: the tool
// ring says whether the pen is over it and shows the tool's icon and the
// picked colour; the colour pad says whether a press or the hovering pen is
// its own, follows the eye dropper's previewed colours and is enabled by the
// tools.  The rest is the tools' program neighbours'.
class TpOnCanvasToolNeighbours : public TpMacToolNeighbours
{
public:
    bool colorPadHandleEvent(const TpPenEvent& event) override;
    bool colorPadPenMoveInAir(const TpPenEvent& event) override;
    void colorPadPreviewColor(const PaintColor& colour, void* sender) override;
    void setColorPadEnabled(bool enabled) override;
    bool isPenOverZavedu(int x, int y) override;
    void setCurrentToolIcon(ilVQMemoryImg* normal, ilVQMemoryImg* highDensity) override;
    void setZaveduColor(const PaintColor& colour) override;
    // The colour editor in use shows the eye dropper's button and preview.
    void pushEyeDropperButton(bool systemEditor) override;
    void popEyeDropperButton(bool systemEditor) override;
    void colorEditorPreviewColor(const PaintColor& colour) override;
    void colorEditorRestorePreColor() override;
};
