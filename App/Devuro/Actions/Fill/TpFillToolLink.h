#pragma once

class FillContext;
class IGradientFillCommandHandler;
struct PaintColor;
class TpGradientFillAction;

// How the fill actions and commands, which stand below the tools, reach the
// fill tool (tool id 28) and its sub-tools (0 solid, 1 linear, 2 radial).
// The fill tool installs itself behind this link.  Without it the questions
// answer "none", the gradient and option calls do nothing, and a solid fill
// is made the way the solid sub-tool makes it, straight through the engine,
// so that recorded solid fills replay.  Main thread only.
class TpFillToolLink
{
public:
    virtual ~TpFillToolLink();

    virtual bool hasFillTool();
    virtual void setCurrentFillToolType(int type);
    // -1 without a tool.
    virtual int currentFillToolType();
    // The solid fill from the seed (current-layer pixels) over the current
    // layer, sampling it or the whole canvas, as one undo step.  False when
    // nothing was filled: no document, a seed off the canvas, a layer that
    // holds no pixels.
    virtual bool doFloodFill(int seedX, int seedY, int tolerance, const PaintColor& colour, bool useAllLayers);
    // The gradient sub-tool's replayed gesture (points in screen
    // coordinates).
    virtual void onStartAction(TpGradientFillAction& action);
    virtual void onFinishAction();
    virtual void onDownAction(float x, float y);
    virtual void onDragAction(float x, float y);
    virtual void onUpAction(float x, float y);
    virtual void updateUseAllLayers();

    // The fill tool's shared options (false and 1 without a tool) and the
    // current sub-tool's setters of them.
    virtual bool isUseAllLayers();
    virtual int getTolerance();
    virtual void setSubToolUseAllLayers(bool on);
    virtual void setSubToolTolerance(int tolerance);
    // The current gradient sub-tool turns its colour stops round.
    virtual void onReverseColorSequence();
    // The gradient sub-tool (1 linear, 2 radial) that shows its undone and
    // redone edits; null without it.
    virtual IGradientFillCommandHandler* gradientCommandHandler(int subTool);

    // The solid fill through the engine into the context, as one undo step:
    // what doFloodFill makes without a tool, and the solid sub-tool with its
    // own context.  Colour channels outside 0 to 1 (or not numbers) are
    // taken as the nearer end (0).
    static bool solidFill(FillContext& context, int seedX, int seedY, int tolerance, const PaintColor& colour,
                          bool useAllLayers);

    // The installed tool, else none.
    static TpFillToolLink& theOne();
    // Borrowed; null removes it.
    static void install(TpFillToolLink* tool);
};
