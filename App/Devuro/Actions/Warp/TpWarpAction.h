#pragma once

#include "TpPersistentLayerStackAction.h"

// "TpWarpAction": the warp tool's gesture, step by step, its changes of
// operation mode and its nudges by the arrow keys, replayed into the warp
// tool.  The warp's undo steps are
// the tool's commands.
class TpWarpAction : public TpPersistentLayerStackAction
{
public:
    // The event kind of a change of operation mode (x the mode).
    static constexpr char kSetOperationMode = 5;
    // A nudge of the frame by an arrow key (x, y: -1 to 1 pixel), and the
    // key's release, which ends the nudges' step.
    static constexpr char kNudge = 6;
    static constexpr char kNudgeEnd = 7;
    // The warp was left without applying it; a recording without one applies.
    static constexpr char kCancel = 8;

    explicit TpWarpAction(bool registered);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoPersistentAction* newInstance() override { return new TpWarpAction(false); }
    qoString::CString stringName() const override { return "TpWarpAction"; }

    // A change of mode; other kinds go to the base.
    void executeEvent(qoActionEvent* event) override;
    void executeBegin(TpSimpleFloatEvent* event) override;
    void executeFinish(TpSimpleFloatEvent* event) override;
    void executeDown(TpSimpleFloatEvent* event) override;
    void executeDrag(TpSimpleFloatEvent* event) override;
    void executeUp(TpSimpleFloatEvent* event) override;
    virtual void executeSetOperationMode(int mode);
    virtual void executeNudge(float dx, float dy);
    virtual void executeNudgeEnd();
    virtual void executeCancel();

    // Records and executes a change of the warp's operation mode.
    void setOperationMode(int mode);
    // Records and executes a nudge, and the end of the nudges' step.
    void nudge(float dx, float dy);
    void endNudge();
    // Records that the warp ends without being applied.
    void cancel();
};
