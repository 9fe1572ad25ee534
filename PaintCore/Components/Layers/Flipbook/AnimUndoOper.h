#pragma once

#include <vector>

#include "AnimFrames.h"
#include "PaintUndoRecords.h"

// The undo records of a flipbook's frame edits and of its moves between
// frames.  A record keeps the frame lists from before and after the edit and
// the stack and layer current at both moments; it never copies pixels or
// stacks.  The stacks of key frames an edit removed stay in their slots while
// a record can bring the frames back, and a record that dies frees the stacks
// that only it still knows, by whether it was undone.
//
// A record reaches its flipbook through the flipbook's anchor, so a record
// that outlives a closed flipbook does nothing on undo and redo.
class AnimUndoOper : public PntUndoOper
{
public:
    // A place in the paint manager: a stack slot and a layer index there
    // (-2: the stack's current layer), passed on unchanged to the model.
    struct LayerStackInfo
    {
        int stack = -2;
        int layer = -2;
    };

    AnimUndoOper(AnimFrames* model, const LayerStackInfo& before, const LayerStackInfo& after);
    ~AnimUndoOper() override;

    // The base figure, plus what the stacks this record alone keeps alive
    // hold (those it would free if it died now).
    int GetAllocatedBytes() override;
    virtual qo::Reference<AnimFrame> GetAnimFrame();

    const LayerStackInfo& Before() const { return m_before; }
    const LayerStackInfo& After() const { return m_after; }

protected:
    // The flipbook, or null once it is gone.
    AnimFrames* model() const { return m_anchor ? m_anchor->model() : nullptr; }
    // The stacks this record would free if it died now.
    virtual std::vector<int> StacksToFree() const { return {}; }
    // Frees those stacks without leaving a stack record.
    void freeStacks() const;
    static void deferRedraw(bool* flag)
    {
        if (flag)
            *flag = true;
    }

    qo::Reference<AnimFrames::Anchor> m_anchor;
    LayerStackInfo m_before;
    LayerStackInfo m_after;
};

class AnimFrameSwitchUndoOper : public AnimUndoOper
{
public:
    AnimFrameSwitchUndoOper(AnimFrames* model, const LayerStackInfo& before, const LayerStackInfo& after,
                            int fromFrame, int toFrame);
    ~AnimFrameSwitchUndoOper() override;

    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;

    int FromFrame() const { return m_fromFrame; }
    int ToFrame() const { return m_toFrame; }

private:
    int m_fromFrame;
    int m_toFrame;
};

class AnimFrameDeleteUndoOper : public AnimUndoOper
{
public:
    AnimFrameDeleteUndoOper(AnimFrames* model, const LayerStackInfo& before, const LayerStackInfo& after,
                            const qo::vector<qo::Reference<AnimFrame>>& removedFrames,
                            const qo::vector<unsigned int>& changedFrames, const AnimFrames::Frames& framesNow,
                            const AnimFrames::Frames& framesBefore);
    // Not undone: the removed frames' stacks go.
    ~AnimFrameDeleteUndoOper() override;

    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;
    bool IsUndone() const { return m_undone; }

protected:
    std::vector<int> StacksToFree() const override;

private:
    AnimFrames::Frames m_framesBefore;
    AnimFrames::Frames m_framesNow;
    qo::vector<qo::Reference<AnimFrame>> m_removedFrames;
    qo::vector<unsigned int> m_changedFrames;
    bool m_undone = false;
};

class AnimFrameAddUndoOper : public AnimUndoOper
{
public:
    AnimFrameAddUndoOper(AnimFrames* model, const LayerStackInfo& before, const LayerStackInfo& after,
                         AnimFrame* addedFrame, const AnimFrames::Frames& framesNow,
                         const AnimFrames::Frames& framesBefore,
                         const std::vector<qo::Reference<AnimFrame>>& newFrames);
    // Undone: the added frames' stacks go.
    ~AnimFrameAddUndoOper() override;

    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;
    qo::Reference<AnimFrame> GetAnimFrame() override { return m_addedFrame; }
    bool IsUndone() const { return m_undone; }

protected:
    std::vector<int> StacksToFree() const override;

private:
    // The numbers the added frames have in their saved lists now.
    qo::vector<unsigned int> frameNumbers() const;

    AnimFrames::Frames m_framesBefore;
    AnimFrames::Frames m_framesNow;
    bool m_undone = false;
    qo::Reference<AnimFrame> m_addedFrame;
    std::vector<qo::Reference<AnimFrame>> m_newFrames;
};

class AnimFrameDuplicateUndoOper : public AnimUndoOper
{
public:
    AnimFrameDuplicateUndoOper(AnimFrames* model, const LayerStackInfo& before, const LayerStackInfo& after,
                               AnimFrame* newFrame, const AnimFrames::Frames& framesNow,
                               const AnimFrames::Frames& framesBefore, const qo::vector<unsigned int>& changedFrames);
    // Undone: the copy's stack goes.
    ~AnimFrameDuplicateUndoOper() override;

    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;
    qo::Reference<AnimFrame> GetAnimFrame() override { return m_newFrame; }
    bool IsUndone() const { return m_undone; }

protected:
    std::vector<int> StacksToFree() const override;

private:
    AnimFrames::Frames m_framesBefore;
    AnimFrames::Frames m_framesNow;
    qo::vector<unsigned int> m_changedFrames;
    bool m_undone = false;
    qo::Reference<AnimFrame> m_newFrame;
};

// Moving a key frame, or inserting a held frame (no frame).
class AnimFrameReorderUndoOper : public AnimUndoOper
{
public:
    AnimFrameReorderUndoOper(AnimFrames* model, const LayerStackInfo& before, const LayerStackInfo& after,
                             AnimFrame* movedFrame, const AnimFrames::Frames& framesNow,
                             const AnimFrames::Frames& framesBefore, const qo::vector<unsigned int>& changedFrames);
    ~AnimFrameReorderUndoOper() override;

    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;
    qo::Reference<AnimFrame> GetAnimFrame() override { return m_movedFrame; }

private:
    AnimFrames::Frames m_framesBefore;
    AnimFrames::Frames m_framesNow;
    qo::vector<unsigned int> m_changedFrames;
    qo::Reference<AnimFrame> m_movedFrame;
};
