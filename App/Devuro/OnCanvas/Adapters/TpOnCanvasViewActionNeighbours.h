#pragma once

#include "TpToolsViewActionNeighbours.h"

// What a performed colour change or colour jitter does to the colour pad
// and the tools.  The rest is the tools'.
class TpOnCanvasViewActionNeighbours : public TpToolsViewActionNeighbours
{
public:
    // The pad shows the colour unless it sent it; the tools hear of it.
    void notifyColorChanged(const PaintColor& colour, void* originator) override;
    // The tool ring's disc shows it.
    void notifyColorEditors(const PaintColor& colour, void* originator) override;
    void setShowRandomSymbol(bool show) override;
};
