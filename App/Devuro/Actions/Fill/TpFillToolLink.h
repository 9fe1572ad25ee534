#pragma once

class PaintColor;
class TpGradientFillAction;

// Stand-in: how the fill actions reach the fill tool (tool id 28) and its
// sub-tools (0 solid, 1 linear, 2 radial), which are not built yet.  The
// fill tool installs itself behind this link (or its issue calls it
// directly and removes the link).  Until then there is no tool: the
// questions answer "none" and the calls do nothing.  Main thread only.
class TpFillToolLink
{
public:
    virtual ~TpFillToolLink();

    virtual bool hasFillTool();
    virtual void setCurrentFillToolType(int type);
    // -1 without a tool.
    virtual int currentFillToolType();
    // The solid sub-tool fills from the seed (layer pixels).
    virtual void doFloodFill(int seedX, int seedY, int tolerance, const PaintColor& colour, bool useAllLayers);
    // The gradient sub-tool's replayed gesture (points in screen
    // coordinates).
    virtual void onStartAction(TpGradientFillAction& action);
    virtual void onFinishAction();
    virtual void onDownAction(float x, float y);
    virtual void onDragAction(float x, float y);
    virtual void onUpAction(float x, float y);
    virtual void updateUseAllLayers();

    // The installed tool, else none.
    static TpFillToolLink& theOne();
    // Borrowed; null removes it.
    static void install(TpFillToolLink* tool);
};
