/*
 * Undo and redo swap saved state: each edit record hands the model one of two complete frame lists
 * together with the stack and layer to make current, while the switch record replays a jump
 * between frames. The delete, add and duplicate records also set m_undone after each swap, because
 * that flag tells which frames the flipbook no longer lists. StacksToFree turns the flag into
 * stack slots, and both the memory figure and the destructors use it, so the bytes reported are
 * those of the stacks a dying record would delete. Without a flipbook, undo and redo return false
 * and change nothing.
 */
#include "AnimUndoOper.h"

#include "Layer.h"
#include "LayerImages.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "PaintManager.h"

namespace {

// What one layer's pixels take at most: the stored boxes of its images.
long long layerBytes(Layer* layer)
{
    // Summed in 64 bits, since a few large canvases can pass the range of int; GetAllocatedBytes
    // clamps the total at the end. A layer with no images still counts its object size.
    long long bytes = sizeof(Layer);
    // Either image may be missing. A channel counts as one byte per stored pixel: a 100 x 50 x 1
    // box with 4 channels adds 20000.
    for (ilImage* image : {layer->GetImage(), layer->GetStencil()}) {
        if (image)
            bytes += LayerImages::bounds(image).volume() * image->getNumChans();
    }
    return bytes;
}

// Walks one chain of siblings and recurses into groups, so nested layers count at any depth. A
// group is counted as a layer itself before its children are added, and a null first layer gives
// 0.
long long treeBytes(Layer* first)
{
    long long bytes = 0;
    for (Layer* layer = first; layer; layer = layer->GetNext()) {
        bytes += layerBytes(layer);
        if (LayerGroup* group = LayerGroup::As_LayerGroup(layer))
            bytes += treeBytes(group->GetFirstChild());
    }
    return bytes;
}

} // namespace

// ---- AnimUndoOper -----------------------------------------------------------------

AnimUndoOper::AnimUndoOper(AnimFrames* model, const LayerStackInfo& before, const LayerStackInfo& after)
    : PntUndoOper("AnimFrameOper", true, false), m_anchor(model ? model->anchor() : nullptr), m_before(before),
      m_after(after)
{
}

// Frees no stacks: once a base destructor runs, the virtual StacksToFree resolves to the base's
// empty list. A derived record that owns stacks must therefore call freeStacks in its own
// destructor.
AnimUndoOper::~AnimUndoOper() = default;

// The engine's other records count object sizes only; a record that alone
// keeps whole canvases alive counts their layers' stored pixels too, so that
// the application's undo memory limit sees them.
int AnimUndoOper::GetAllocatedBytes()
{
    long long bytes = PntUndoOper::GetAllocatedBytes();
    // Asked anew at each call, so the figure follows the record's state: a delete record is heavy
    // while the deletion stands and light once undone, an add record the other way round. A slot
    // without a stack adds nothing.
    for (int slot : StacksToFree()) {
        if (LayerStack* stack = PaintCore.GetLayerStack(slot))
            bytes += sizeof(LayerStack) + treeBytes(stack->GetFirstLayer());
    }
    // Clamped because the result is an int: 3 GiB is 3221225472, which a plain cast would turn
    // negative, and is reported as 2147483647.
    return bytes > 0x7fffffffLL ? 0x7fffffff : int(bytes);
}

// The switch and delete records keep this null answer; the records about one particular frame
// override it.
qo::Reference<AnimFrame> AnimUndoOper::GetAnimFrame()
{
    return nullptr;
}

// Deleting the current stack would leave a stack record of it: undo is
// suspended around the deletions.
void AnimUndoOper::freeStacks() const
{
    // Works on slot numbers through the paint manager and not through model(), so it does not
    // depend on the flipbook still being there.
    const std::vector<int> stacks = StacksToFree();
    if (stacks.empty())
        return;
    const bool was = PaintCore.SuspendUndo(true);
    for (int slot : stacks)
        PaintCore.DeleteLayerStack(slot);
    // Puts back the earlier state instead of simply turning undo on, so a caller that had already
    // suspended it stays suspended.
    PaintCore.SuspendUndo(was);
}

// ---- switch -------------------------------------------------------------------------

AnimFrameSwitchUndoOper::AnimFrameSwitchUndoOper(AnimFrames* model, const LayerStackInfo& before,
                                                 const LayerStackInfo& after, int fromFrame, int toFrame)
    : AnimUndoOper(model, before, after), m_fromFrame(fromFrame), m_toFrame(toFrame)
{
}

AnimFrameSwitchUndoOper::~AnimFrameSwitchUndoOper() = default;

// Returns to the frame that was left, with the stack and layer current at that time; RedoOper
// makes the same call with the target frame and the later state.
bool AnimFrameSwitchUndoOper::UndoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    frames->gotoFrame(unsigned(m_fromFrame), false, true, true, m_before.stack, m_before.layer, true, true);
    deferRedraw(flag);
    return true;
}

bool AnimFrameSwitchUndoOper::RedoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    frames->gotoFrame(unsigned(m_toFrame), false, true, true, m_after.stack, m_after.layer, true, true);
    deferRedraw(flag);
    return true;
}

// ---- delete -------------------------------------------------------------------------

AnimFrameDeleteUndoOper::AnimFrameDeleteUndoOper(AnimFrames* model, const LayerStackInfo& before,
                                                 const LayerStackInfo& after,
                                                 const qo::vector<qo::Reference<AnimFrame>>& removedFrames,
                                                 const qo::vector<unsigned int>& changedFrames,
                                                 const AnimFrames::Frames& framesNow,
                                                 const AnimFrames::Frames& framesBefore)
    : AnimUndoOper(model, before, after), m_framesBefore(framesBefore), m_framesNow(framesNow),
      m_removedFrames(removedFrames), m_changedFrames(changedFrames)
{
}

AnimFrameDeleteUndoOper::~AnimFrameDeleteUndoOper()
{
    // Has to run here, while the object is still a delete record and its members exist.
    freeStacks();
}

std::vector<int> AnimFrameDeleteUndoOper::StacksToFree() const
{
    std::vector<int> stacks;
    // While the deletion stands, the flipbook's list lacks the removed frames, so their stacks
    // fall to this record. Deleting two key frames lists two slots; after an undo the frames are
    // back in the list and the answer is empty.
    if (!m_undone) {
        for (const qo::Reference<AnimFrame>& frame : m_removedFrames)
            stacks.push_back(frame->getLayerStackHandle());
    }
    return stacks;
}

bool AnimFrameDeleteUndoOper::UndoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    frames->restoreFrames(m_framesBefore, m_before.stack, m_before.layer, m_changedFrames, m_removedFrames);
    // Set after the restore and not on the early return, so an undo that could not run leaves the
    // record responsible for the stacks.
    m_undone = true;
    deferRedraw(flag);
    return true;
}

bool AnimFrameDeleteUndoOper::RedoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    frames->restoreFrames(m_framesNow, m_after.stack, m_after.layer, m_changedFrames, m_removedFrames);
    m_undone = false;
    deferRedraw(flag);
    return true;
}

// ---- add ----------------------------------------------------------------------------

AnimFrameAddUndoOper::AnimFrameAddUndoOper(AnimFrames* model, const LayerStackInfo& before,
                                           const LayerStackInfo& after, AnimFrame* addedFrame,
                                           const AnimFrames::Frames& framesNow,
                                           const AnimFrames::Frames& framesBefore,
                                           const std::vector<qo::Reference<AnimFrame>>& newFrames)
    : AnimUndoOper(model, before, after), m_framesBefore(framesBefore), m_framesNow(framesNow),
      m_addedFrame(addedFrame), m_newFrames(newFrames)
{
}

AnimFrameAddUndoOper::~AnimFrameAddUndoOper()
{
    freeStacks();
}

std::vector<int> AnimFrameAddUndoOper::StacksToFree() const
{
    std::vector<int> stacks;
    // The mirror of the delete record: while the addition stands, the flipbook lists the frames
    // and their stacks must survive this record.
    if (!m_undone)
        return stacks;
    for (const qo::Reference<AnimFrame>& frame : m_newFrames)
        stacks.push_back(frame->getLayerStackHandle());
    // The single added frame stands in when no list of new frames was given. With a list, it is
    // left out, so a frame held in both places does not have its slot freed twice.
    if (m_newFrames.empty() && m_addedFrame)
        stacks.push_back(m_addedFrame->getLayerStackHandle());
    return stacks;
}

// Reads the numbers from the frames at the moment of the call, before restoreFrames starts. With
// an empty list it dereferences m_addedFrame, so callers must have checked that for null.
qo::vector<unsigned int> AnimFrameAddUndoOper::frameNumbers() const
{
    qo::vector<unsigned int> numbers;
    for (const qo::Reference<AnimFrame>& frame : m_newFrames)
        numbers.append(frame->getFrameIndex());
    if (m_newFrames.empty())
        numbers.append(m_addedFrame->getFrameIndex());
    return numbers;
}

bool AnimFrameAddUndoOper::UndoOper(bool* flag)
{
    AnimFrames* frames = model();
    // The frame is checked as well as the flipbook, because frameNumbers relies on it.
    if (!m_addedFrame || !frames)
        return false;
    frames->restoreFrames(m_framesBefore, m_addedFrame.get(), m_before.stack, m_before.layer, frameNumbers());
    m_undone = true;
    deferRedraw(flag);
    return true;
}

bool AnimFrameAddUndoOper::RedoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!m_addedFrame || !frames)
        return false;
    frames->restoreFrames(m_framesNow, m_addedFrame.get(), m_after.stack, m_after.layer, frameNumbers());
    // The frames are listed again, so from here the record's death must leave their stacks alone.
    m_undone = false;
    deferRedraw(flag);
    return true;
}

// ---- duplicate ------------------------------------------------------------------------

AnimFrameDuplicateUndoOper::AnimFrameDuplicateUndoOper(AnimFrames* model, const LayerStackInfo& before,
                                                       const LayerStackInfo& after, AnimFrame* newFrame,
                                                       const AnimFrames::Frames& framesNow,
                                                       const AnimFrames::Frames& framesBefore,
                                                       const qo::vector<unsigned int>& changedFrames)
    : AnimUndoOper(model, before, after), m_framesBefore(framesBefore), m_framesNow(framesNow),
      m_changedFrames(changedFrames), m_newFrame(newFrame)
{
}

AnimFrameDuplicateUndoOper::~AnimFrameDuplicateUndoOper()
{
    freeStacks();
}

std::vector<int> AnimFrameDuplicateUndoOper::StacksToFree() const
{
    // One copy means at most one slot, and it is this record's to free only while the duplication
    // is undone.
    if (m_undone && m_newFrame)
        return {m_newFrame->getLayerStackHandle()};
    return {};
}

bool AnimFrameDuplicateUndoOper::UndoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    // The changed frame numbers are those saved with the edit, the same for undo and redo, unlike
    // the add record, which asks its frames.
    frames->restoreFrames(m_framesBefore, m_newFrame.get(), m_before.stack, m_before.layer, m_changedFrames);
    m_undone = true;
    deferRedraw(flag);
    return true;
}

bool AnimFrameDuplicateUndoOper::RedoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    frames->restoreFrames(m_framesNow, m_newFrame.get(), m_after.stack, m_after.layer, m_changedFrames);
    m_undone = false;
    deferRedraw(flag);
    return true;
}

// ---- reorder --------------------------------------------------------------------------

AnimFrameReorderUndoOper::AnimFrameReorderUndoOper(AnimFrames* model, const LayerStackInfo& before,
                                                   const LayerStackInfo& after, AnimFrame* movedFrame,
                                                   const AnimFrames::Frames& framesNow,
                                                   const AnimFrames::Frames& framesBefore,
                                                   const qo::vector<unsigned int>& changedFrames)
    : AnimUndoOper(model, before, after), m_framesBefore(framesBefore), m_framesNow(framesNow),
      m_changedFrames(changedFrames), m_movedFrame(movedFrame)
{
}

// Nothing to free: StacksToFree stays the base's empty list, which is also why this record keeps
// no m_undone.
AnimFrameReorderUndoOper::~AnimFrameReorderUndoOper() = default;

bool AnimFrameReorderUndoOper::UndoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    // For an inserted held frame m_movedFrame is null, and the model receives a null pointer with
    // the list.
    frames->restoreFrames(m_framesBefore, m_movedFrame.get(), m_before.stack, m_before.layer, m_changedFrames);
    deferRedraw(flag);
    return true;
}

bool AnimFrameReorderUndoOper::RedoOper(bool* flag)
{
    AnimFrames* frames = model();
    if (!frames)
        return false;
    frames->restoreFrames(m_framesNow, m_movedFrame.get(), m_after.stack, m_after.layer, m_changedFrames);
    deferRedraw(flag);
    return true;
}
