#pragma once

#include "TpPersistentLayerStackAction.h"

// "CropNew": the crop tool's gesture, step by step, the sizes typed for its
// region and its nudges by the arrow keys, replayed into the crop tool.  The crop itself, with its undo,
// is the tool's when it commits.
class TpCropActionNew : public TpPersistentLayerStackAction
{
public:
    // The event kind of a typed region size (x the width, y the height).
    static const char kResizeRegion = 5;
    // A nudge of the region by an arrow key (x, y: -1 to 1 pixel), and the
    // key's release, which ends the nudges' step.
    static const char kNudge = 6;
    static const char kNudgeEnd = 7;
    // The crop was left without applying it; a recording without one applies.
    static const char kCancel = 8;

    explicit TpCropActionNew(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpCropActionNew(false); }
    qoString::CString stringName() const override { return "CropNew"; }

    // A typed region size; other kinds go to the base.
    void executeEvent(qoActionEvent* event) override;
    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;
    void executeResizeRegion(int width, int height);
    void executeNudge(float dx, float dy);
    void executeNudgeEnd();
    void executeCancel();

    // Records and executes a size the user typed for the crop region.
    void resizeRegion(int width, int height);
    // Records and executes a nudge, and the end of the nudges' step.
    void nudge(float dx, float dy);
    void endNudge();
    // Records that the crop ends without being applied.
    void cancel();
};
