#pragma once

#include "TpFillTool.h"

// The flood fill with one colour: a press on the canvas records and performs
// one "SolidFillAction" at the pressed pixel with the brush's colour, whose
// performing (live and in replay) comes back to DoFloodFill.
class TpSolidFillTool : public TpFillTool
{
public:
    explicit TpSolidFillTool(TpDevuroToolManager* manager);

    int getCursorType() const override { return 35; }
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    // Back to the tool before the fill tool.
    void cancel(bool) override;

    // The fill from the seed (current-layer pixels) as one undo step; false
    // when nothing was filled.  A tolerance outside 1 to 255 is taken as the
    // nearer end.
    bool DoFloodFill(int x, int y, int tolerance, const PaintColor& colour, bool sampleAllLayers);
};
