#pragma once

#include "TpPersistentLayerStackAction.h"

// "TpWarpAction": the warp tool's gesture, step by step, and its changes of
// operation mode, replayed into the warp tool.  The warp's undo steps are
// the tool's commands.
class TpWarpAction : public TpPersistentLayerStackAction
{
public:
    // The event kind of a change of operation mode (x the mode).
    static constexpr char kSetOperationMode = 5;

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

    // Records and executes a change of the warp's operation mode.
    void setOperationMode(int mode);
};
