#pragma once

class TpPenEvent;
class TpSnapAction;
class TpStrokeDownEvent;

// Stand-in: how the guide actions reach the guide strokes snap to
// (`TpSnapTool::activeTool()`: ruler, ellipse, French curve or perspective
// guides) and the brush whose preset a replayed snapped stroke restores;
// neither the guides nor that brush operation are built yet.  The guide
// tools install themselves behind this link (or their issue calls them
// directly and removes the link).  Until then there is no guide: the
// question answers "none" and the calls do nothing.  Main thread only.
class TpSnapToolLink
{
public:
    virtual ~TpSnapToolLink();

    virtual bool hasActiveGuide();
    // A snapped stroke on the active guide, step by step (screen points).
    virtual void onStartAction(TpSnapAction& action);
    virtual void onDownAction(const TpPenEvent& pen);
    virtual void onDragAction(const TpPenEvent& pen);
    virtual void onUpAction(const TpPenEvent& pen);
    virtual void onFinishAction();
    virtual void onTurnOnSnapAction(bool snap);
    // The brush takes the preset and colour the stroke was painted with.
    virtual void setBrushPreset(const TpStrokeDownEvent& down);

    // The installed guide, else none.
    static TpSnapToolLink& theOne();
    // Borrowed; null removes it.
    static void install(TpSnapToolLink* tool);
};
