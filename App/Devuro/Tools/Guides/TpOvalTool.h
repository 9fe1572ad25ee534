#pragma once

#include "TpShapeTool.h"

// The oval (tool 17): the ellipse centred on the pen down with a corner of
// its bounding box at the pen, as one closed stroke of 181 points; Shift
// makes it a circle.  With mirror symmetry on, the stroke starts inside the
// half of the canvas that holds the centre, so the mirrored copy does not
// begin across the mirror line.
class TpOvalTool : public TpShapeTool
{
public:
    static constexpr unsigned kToolId = 17;

    explicit TpOvalTool(TpDevuroToolManager* manager) : TpShapeTool(manager) {}

    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "OvalTool"; }

    void performInit() override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    void performPenDrag(float x, float y, float shift) override;
    void performPenUp(float x, float y) override;
    std::vector<float> getShapePoints(bool& closed) const override;

private:
    // Layer coordinates the stroke's first point must lie strictly inside.
    struct Area
    {
        int minY = 0, maxY = 0, minX = 0, maxX = 0;
    };

    bool m_constrainStart = false;
    Area m_startArea;
};
