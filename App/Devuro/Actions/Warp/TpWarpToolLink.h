#pragma once

class TpWarpAction;
class TpWarpCommand;

// Stand-in: how the warp action and the warp steps' undo reach the warp tool
// (tool id 23), which is not built yet.  The warp tool installs itself
// behind this link (or its issue calls it directly and removes the link).
// Until then there is no tool: the question answers "none" and the calls do
// nothing.  Main thread only.
class TpWarpToolLink
{
public:
    virtual ~TpWarpToolLink();

    virtual bool hasWarpTool();

    // A replayed warp gesture, step by step (points in screen coordinates),
    // and a replayed change of the operation mode.
    virtual void onStart(TpWarpAction& action);
    virtual void onFinish();
    virtual void onDown(float x, float y);
    virtual void onDrag(float x, float y);
    virtual void onUp(float x, float y);
    virtual void performSetOperationMode(int mode);
    // A replayed nudge of the frame, and the end of the nudges' step.
    virtual void performNudge(float dx, float dy);
    virtual void performNudgeEnd();
    // The replayed warp ends without being applied.
    virtual void performCancel();

    // The tool puts back the command's state after, or before, the step.
    virtual void onRedo(const TpWarpCommand& command);
    virtual void onUndo(const TpWarpCommand& command);

    // The installed tool, else none.
    static TpWarpToolLink& theOne();
    // Borrowed; null removes it.
    static void install(TpWarpToolLink* tool);
};
