#pragma once

#include "TpShapeTool.h"

// The line (tool 15): a straight stroke from the pen down to the pen up;
// with Shift, on the horizontal or vertical through its start.
class TpLineTool : public TpShapeTool
{
public:
    static constexpr unsigned kToolId = 15;

    explicit TpLineTool(TpDevuroToolManager* manager) : TpShapeTool(manager) {}

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "LineTool"; }

    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    void performPenUp(float x, float y) override;
    std::vector<float> getShapePoints(bool& closed) const override;
};
