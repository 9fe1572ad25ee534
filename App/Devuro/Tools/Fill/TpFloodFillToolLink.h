#pragma once

#include "TpFillToolLink.h"

class TpFloodFillTools;
class TpGradientFillTool;

// The fill actions' way to the fill tool: the type, the shared settings and
// the solid fill go to the tool and its current fill, a recorded gradient's
// steps and Reverse to the current fill when it is a gradient, and the
// gradient's undo steps to the gradient fill of their type.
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
    void onStartAction(TpGradientFillAction& action) override;
    void onFinishAction() override;
    void onDownAction(float x, float y) override;
    void onDragAction(float x, float y) override;
    void onUpAction(float x, float y) override;
    void updateUseAllLayers() override;
    void onReverseColorSequence() override;
    IGradientFillCommandHandler* gradientCommandHandler(int subTool) override;

private:
    TpGradientFillTool* currentGradient() const;

    TpFloodFillTools& m_tools;
};
