#pragma once

class TpCropActionNew;
class TpCropCommandNew;

// Stand-in: how the crop tool's undo steps reach the crop tool (tool id 31),
// which is not built yet.  The crop tool installs itself behind this link
// (or its issue calls it directly and removes the link).  Until then there
// is no tool: the question answers "none" and the calls do nothing.  Main
// thread only.
class TpCropToolLink
{
public:
    virtual ~TpCropToolLink();

    // Whether the crop tool exists.
    virtual bool hasCropTool();
    // The tool takes its crop region from the command's state after, or
    // before, the step.
    virtual void onRedo(const TpCropCommandNew& command);
    virtual void onUndo(const TpCropCommandNew& command);

    // A replayed crop gesture, step by step (points in screen coordinates),
    // and a size typed for the crop region.
    virtual void onStart(TpCropActionNew& action);
    virtual void onFinish();
    virtual void onDown(float x, float y);
    virtual void onDrag(float x, float y);
    virtual void onUp(float x, float y);
    virtual void performResizeRegion(int width, int height);
    // A replayed nudge of the region, and the end of the nudges' step.
    virtual void performNudge(float dx, float dy);
    virtual void performNudgeEnd();
    // The replayed crop ends without being applied.
    virtual void performCancel();

    // The installed tool, else none.
    static TpCropToolLink& theOne();
    // Borrowed; null removes it.
    static void install(TpCropToolLink* tool);
};
