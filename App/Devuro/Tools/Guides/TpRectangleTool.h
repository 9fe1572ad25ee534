#pragma once

#include "TpShapeTool.h"

// The rectangle (tool 16): the axis-aligned box from the pen down to the pen
// up as one closed stroke of five points; Shift makes the preview a square
// and, held at the pen up, the drawn rectangle too.
class TpRectangleTool : public TpShapeTool
{
public:
    static constexpr unsigned kToolId = 16;

    explicit TpRectangleTool(TpDevuroToolManager* manager) : TpShapeTool(manager) {}

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "RectangleTool"; }

    void onHandleDeferPenUp(const TpPenEvent& event) override;
    void performPenDrag(float x, float y, float shift) override;
    void performPenUp(float x, float y) override;
    std::vector<float> getShapePoints(bool& closed) const override;
};
