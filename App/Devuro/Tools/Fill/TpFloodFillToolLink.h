#pragma once

#include "TpFillToolLink.h"

class TpFloodFillTools;

// The fill actions' way to the fill tool: the type, the shared settings and
// the solid fill go to the tool and its current fill.  The gradient calls
// keep the link's answers until the gradient fills are there.
class TpFloodFillToolLink : public TpFillToolLink
{
public:
    explicit TpFloodFillToolLink(TpFloodFillTools& tools) : m_tools(tools) {}

    bool hasFillTool() override { return true; }
    void setCurrentFillToolType(int type) override;
    int currentFillToolType() override;
    bool doFloodFill(int seedX, int seedY, int tolerance, const PaintColor& colour, bool useAllLayers) override;
    bool isUseAllLayers() override;
    int getTolerance() override;
    void setSubToolUseAllLayers(bool on) override;
    void setSubToolTolerance(int tolerance) override;

private:
    TpFloodFillTools& m_tools;
};
