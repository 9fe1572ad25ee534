#pragma once

#include <vector>

#include "CanvasViewPort.h"

class StandInNeighbours;

// The canvas view's busy mark for the documents' tests, installed in the
// shell's registry while it lives: the guards nest, and the canvas view link
// of the stand-in neighbours answers from the same mark.
class StandInCanvasViewPort : public CanvasViewPort
{
public:
    explicit StandInCanvasViewPort(StandInNeighbours& neighbours);
    ~StandInCanvasViewPort() override;

    bool hasCanvasView() override { return true; }
    void beginLayerStackBusy() override;
    void endLayerStackBusy() override;
    bool isLayerStackBusy() override { return m_depth > 0; }

    int depth() const { return m_depth; }
    // How many guards were taken.
    int marks() const { return m_marks; }

private:
    StandInNeighbours& m_neighbours;
    int m_depth = 0;
    int m_marks = 0;
};
