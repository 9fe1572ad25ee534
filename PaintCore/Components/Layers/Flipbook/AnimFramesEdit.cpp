/*
 * Edits a flipbook's timeline: a list of key frames sorted by frame number, each naming a layer
 * stack, plus a frame count and a current frame. A frame without its own key is covered by the
 * nearest key before it, so edits insert, remove or renumber keys and let the rest follow. The
 * editing methods share one path: check limits, copy the old state with saveFrames, change
 * m_frames, add an undo record holding both states, then send signals. That order matters, because
 * the record reads m_frames as the finished state and listeners should find the edit complete.
 */
#include <algorithm>

#include "AnimFrames.h"
#include "AnimUndoOper.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"

namespace {

using Info = AnimUndoOper::LayerStackInfo;

// Packs a stack and layer for an undo record. Layer -2 means that no particular layer is recorded,
// the same value the code below uses for "no layer chosen".
Info place(int stack, int layer = -2)
{
    Info info;
    info.stack = stack;
    info.layer = layer;
    return info;
}

} // namespace

// ---- helpers -------------------------------------------------------------------------

void AnimFrames::emitContentChanged(const qo::vector<unsigned int>& changed)
{
    m_frameContentChanged.send(m_frames.m_currentFrame, changed);
}

// The first argument is a position in the key list, not a frame number. The sum goes through int
// so that -1 works on the unsigned index. With keys 1, 4, 7, a start of 1 and a step of 1 give 1,
// 5, 8.
void AnimFrames::shiftKeyFrames(int from, int by)
{
    qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    for (int i = from; i < keys.size(); ++i)
        keys[i]->setFrameIndex(unsigned(int(keys[i]->getFrameIndex()) + by));
}

// Restores strictly rising frame numbers after an insertion, starting at a list position. Each key
// that does not lie beyond its predecessor moves to just behind it, and the first gap ends the
// pass. Keys 3, 3, 4, 8 from position 1 become 3, 4, 5, 8, and 4 and 5 are appended to the changed
// list if one is given.
void AnimFrames::ripple(int position, qo::vector<unsigned int>* changed)
{
    qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    // Position 0 has no predecessor to compare with, so the pass starts at 1 at the earliest.
    for (int i = std::max(position, 1); i < keys.size(); ++i) {
        const unsigned int before = keys[i - 1]->getFrameIndex();
        if (keys[i]->getFrameIndex() > before)
            break;
        keys[i]->setFrameIndex(before + 1);
        raiseFrameCountTo(before + 1);
        if (changed)
            changed->append(before + 1);
    }
}

// Only ever raises the count, so removing or moving back a key never shortens the timeline here.
void AnimFrames::raiseFrameCountTo(unsigned int frame)
{
    m_frames.m_frameCount = std::max(m_frames.m_frameCount, frame);
}

// ---- rules ---------------------------------------------------------------------------

bool AnimFrames::canAddKeyFrame(unsigned int frame) const
{
    return frame <= m_sFrameMaxCount && !isKeyFrame(frame, nullptr);
}

// An empty frame lengthens the whole timeline by one, so the frame count must be below the limit,
// not just the requested frame.
bool AnimFrames::canAddEmptyFrame(unsigned int frame) const
{
    return frame <= m_sFrameMaxCount && m_frames.m_frameCount < m_sFrameMaxCount;
}

bool AnimFrames::canDuplicateFrame(unsigned int frame) const
{
    if (frame > m_sFrameMaxCount || m_frames.m_keyFrames.empty())
        return false;
    // With no key at or before the frame there is nothing to copy.
    const int count = coveringCount(frame);
    if (count == 0)
        return false;
    // A gap after the covering key frame absorbs the shift; else the last
    // key frame must still have room.
    const qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    for (int i = count - 1; i + 1 < keys.size(); ++i) {
        if (keys[i]->getFrameIndex() + 1 < keys[i + 1]->getFrameIndex())
            return true;
    }
    return keys.back()->getFrameIndex() < m_sFrameMaxCount;
}

// Tells whether a move fits under the frame limit; whether a key really sits at the source is left
// to reorderKeyFrame.
bool AnimFrames::canReorderKeyFrame(unsigned int from, unsigned int to, bool insert) const
{
    if (from > m_sFrameMaxCount || to > m_sFrameMaxCount)
        return false;
    // A move to an earlier frame needs no extra room: the keys it pushes along can at most fill
    // the place the moved key left. Without insert, nothing is pushed.
    if (to <= from || !insert)
        return true;
    if (m_frames.m_keyFrames.empty() || coveringCount(to) == 0)
        return true;
    // Inserting at a later frame pushes the following keys just as a duplicate does, so the same
    // test for a gap or room at the end applies.
    return canDuplicateFrame(to);
}

// Returns how many consecutive key frames fit, and sets the first frame number and list position
// for them. A result of 0 may leave both outputs untouched, so callers must test the result first.
unsigned int AnimFrames::canAddMultiKeyFramesInternal(unsigned int frame, unsigned int& start, int& position) const
{
    if (frame > m_sFrameMaxCount)
        return 0;
    const qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    // Frame 0 asks for the place right behind the last key, or frame 1 in an empty list.
    if (frame == 0)
        frame = keys.empty() ? 1 : keys.back()->getFrameIndex() + 1;
    if (frame > m_sFrameMaxCount)
        return 0;
    const int count = coveringCount(frame);
    if (count == 0) {
        position = 0;
        start = frame;
        return m_sFrameMaxCount + 1 - frame;
    }
    position = count;
    // An occupied frame keeps its key and the block starts one later. With a limit of 10, keys 1,
    // 4, 5 and a request for frame 4, start is 5 and position 2. Six numbers remain from 5 to 10,
    // and key 5 needs one of them after being pushed, so the result is 5.
    start = keys[count - 1]->getFrameIndex() == frame ? frame + 1 : frame;
    const unsigned int after = unsigned(keys.size() - count);
    const unsigned int room = m_sFrameMaxCount + 1 > start ? m_sFrameMaxCount + 1 - start : 0;
    return room > after ? room - after : 0;
}

unsigned int AnimFrames::canAddMultiKeyFrames(unsigned int frame) const
{
    unsigned int start = 0;
    int position = 0;
    return canAddMultiKeyFramesInternal(frame, start, position);
}

// ---- adding ----------------------------------------------------------------------------

bool AnimFrames::addKeyFrame(unsigned int frame, int stack, ilZUZImage* image, bool notify, bool undo)
{
    int layer = -2;
    // Frame 0 means the frame after the current one, or 1 without keys. addKeyFrameInternal
    // resolves it by the same rule, so both must stay in step.
    const unsigned int resolved = frame ? frame : (m_frames.m_keyFrames.empty() ? 1 : m_frames.m_currentFrame + 1);
    if (AnimFrame* covering = getKeyFrame(resolved)) {
        // The current layer is carried over only when the covering key's stack is the one being
        // worked on; a layer index from some other stack would say nothing about this frame.
        if (covering->getLayerStackHandle() == PaintCore.GetCurrentLayerStack())
            layer = PaintCore.GetCurrentLayer(-2);
    }
    // The two flags change places here: this method takes notify before undo, the internal one
    // undo before notify. Both are bool, so the compiler will not catch a mix-up.
    return addKeyFrameInternal(frame, stack, image, undo, notify, layer);
}

// Adds one key and makes its frame current. A stack of -1 requests a new one built from the
// background stack; another handle is used as given. Returns false for a frame past the limit or
// one that already has a key, before anything is changed.
bool AnimFrames::addKeyFrameInternal(unsigned int frame, int stack, ilZUZImage* image, bool undo, bool notify,
                                     int layer)
{
    if (frame == 0)
        frame = m_frames.m_keyFrames.empty() ? 1 : m_frames.m_currentFrame + 1;
    if (frame > m_sFrameMaxCount || isKeyFrame(frame, nullptr))
        return false;
    // The number of keys up to this frame is also the slot that keeps the list sorted.
    const int position = coveringCount(frame);
    // Read before a stack is created, so the undo record names the stack that was current when the
    // edit began.
    const int before = PaintCore.GetCurrentLayerStack();
    if (stack == -1) {
        const int background = getBackgroundLayerStackHandle();
        if (background == -1 || !PaintCore.GetViewerParms(background))
            return false;
        cacheCurrentLayerStackImages(true, true, true);
        stack = createLayerStack(background);
        if (stack == -1)
            return false;
        if (layer != -2)
            PaintCore.SetCurrentLayer(layer, stack, true, false, true);
    }
    Frames saved;
    const bool record = saveFrames(undo, saved);

    qo::Reference<AnimFrame> added(new AnimFrame());
    added->setLayerStackHandle(stack);
    added->setFrameIndex(frame);
    m_frames.m_keyFrames.insert(m_frames.m_keyFrames.begin() + position, added);
    raiseFrameCountTo(frame);
    if (image)
        added->m_image = AnimFrame::copyOf(image);
    const unsigned int oldCurrent = m_frames.m_currentFrame;
    m_frames.m_currentFrame = frame;

    if (record)
        addRecord(new AnimFrameAddUndoOper(this, place(before), place(stack), added.get(), m_frames, saved, {}));
    if (notify) {
        if (oldCurrent != frame)
            m_activeFrameChanged.send(frame);
        emitContentChanged(qo::vector<unsigned int>{frame});
        m_currentLayerChanged.send(stack, 0);
    }
    return true;
}

// Adds a run of key frames, one stack per image set, and returns how many were added. Images
// beyond the available room are dropped: with room for three, only the first three of five are
// used. All stacks are built before the key list is touched, so a failure halfway only has to
// delete stacks and returns 0.
unsigned int AnimFrames::addKeyFrames(unsigned int frame, std::vector<qo::Reference<FrameImages>>& images, bool undo,
                                      bool notify)
{
    if (images.empty())
        return 0;
    unsigned int start = 0;
    int position = 0;
    const unsigned int room = canAddMultiKeyFramesInternal(frame, start, position);
    if (room == 0)
        return 0;
    const int count = int(std::min<size_t>(room, images.size()));
    const int rememberedStack = PaintCore.GetCurrentLayerStack();
    const int rememberedLayer = PaintCore.GetCurrentLayer(-2);
    const int background = getBackgroundLayerStackHandle();
    const ViewerParms* backgroundParms = background != -1 ? PaintCore.GetViewerParms(background) : nullptr;
    if (!backgroundParms)
        return 0;
    // Held by value, so the settings do not depend on a pointer into the paint core while the loop
    // adds stacks.
    const ViewerParms parms = *backgroundParms;
    LayerStackTransform transform;
    if (const LayerStackTransform* kept = PaintCore.GetLayerStackTransform(background))
        transform = *kept;
    cacheCurrentLayerStackImages(true, true, true);
    Frames saved;
    const bool record = saveFrames(undo, saved);

    std::vector<qo::Reference<AnimFrame>> made;
    int lastLayer = -2;
    int lastStack = -1;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        const int stack = createLayerStack(background);
        if (stack == -1) {
            failed = true;
            break;
        }
        lastStack = stack;
        LayerStack* layers = PaintCore.GetLayerStack(stack);
        const FrameImages* source = images[size_t(i)].get();
        int target = -2;
        const int entries = source ? int(source->m_layers.size()) : 0;
        for (int j = 0; j < std::min(entries, 2); ++j) {
            const FrameLayerImage* entry = source->m_layers[size_t(j)].get();
            if (!entry)
                continue;
            // Two entries go to layer indexes 1 and 2, while a single entry goes straight to 2.
            // Further entries are ignored by the loop bound.
            const int index = j + 1 + (entries == 1 ? 1 : 0);
            Layer* layer = layers->GetLayerFromHandle(layers->GetLayerHandle(index, true, nullptr));
            if (!layer)
                break;
            if (entry->m_image)
                layer->SetImage(entry->m_image.get());
            layer->SetOffset(float(entry->m_offsetX), float(entry->m_offsetY));
            target = index;
        }
        PaintCore.SetCurrentLayerStack(stack);
        PaintCore.SetLayerStackTransform(transform, stack);
        PaintCore.SetViewerParms(parms, stack);
        PaintCore.SetDisplayUpdate(stack, false, true);
        // The chosen index may not exceed the number of layers the stack really has.
        if (target != -2)
            target = std::min(target, PaintCore.GetLayerCount(stack, true));
        PaintCore.SetCurrentLayer(target, stack, true, false, true);
        // Must run before the image plane is read below, where it stands in for a missing
        // composite.
        PaintCore.UpdateImagePlaneBits(true, true, stack, true);
        PaintCore.SetDisplayUpdate(stack, true, true);
        lastLayer = PaintCore.GetCurrentLayer(stack);

        qo::Reference<AnimFrame> key(new AnimFrame());
        key->setLayerStackHandle(stack);
        key->setFrameIndex(start + unsigned(i));
        ilImage* composite = source && source->m_composite ? source->m_composite.get()
                                                           : static_cast<ilImage*>(
                                                                 PaintCore.GetLayerStackImagePlane(stack));
        key->m_image = AnimFrame::copyOf(composite);
        made.push_back(key);
    }

    if (failed) {
        // The remembered stack becomes current again before the new ones are deleted, so none of
        // them is current when it goes.
        PaintCore.SetCurrentLayerStack(rememberedStack);
        PaintCore.SetCurrentLayer(rememberedLayer, rememberedStack, true, false, true);
        // Keeps the cleanup out of the undo history. The former state is put back afterwards, so a
        // suspension begun by a caller stays in force.
        const bool was = PaintCore.SuspendUndo(true);
        for (const qo::Reference<AnimFrame>& key : made)
            PaintCore.DeleteLayerStack(key->getLayerStackHandle());
        PaintCore.SuspendUndo(was);
        return 0;
    }

    qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    for (size_t i = 0; i < made.size(); ++i)
        keys.insert(keys.begin() + position + int(i), made[i]);
    const int afterBlock = position + int(made.size());
    int rippled = 0;
    // Same rule as ripple, but counting the moved keys. Adding three images at frame 5 to keys 1,
    // 5, 6, 9 gives new keys 6, 7, 8, then 6 moves to 9 and 9 to 10, so two are counted.
    for (int i = afterBlock; i < keys.size(); ++i) {
        const unsigned int before = keys[i - 1]->getFrameIndex();
        if (keys[i]->getFrameIndex() > before)
            break;
        keys[i]->setFrameIndex(before + 1);
        ++rippled;
    }
    // The list is sorted again at this point, so its last key has the highest number.
    raiseFrameCountTo(keys.back()->getFrameIndex());
    const unsigned int oldCurrent = m_frames.m_currentFrame;
    const unsigned int added = unsigned(made.size());
    m_frames.m_currentFrame = start + added - 1;

    if (record)
        addRecord(new AnimFrameAddUndoOper(this, place(rememberedStack, rememberedLayer), place(lastStack, lastLayer),
                                           made.back().get(), m_frames, saved, made));
    if (notify) {
        if (oldCurrent != m_frames.m_currentFrame)
            m_activeFrameChanged.send(m_frames.m_currentFrame);
        qo::vector<unsigned int> changed;
        // The new block and the keys pushed behind it are contiguous, so one range covers both; in
        // the example above, 6 to 10.
        for (unsigned int n = start; n < start + added + unsigned(rippled); ++n)
            changed.append(n);
        emitContentChanged(changed);
        m_currentLayerChanged.send(lastStack, 0);
    }
    return added;
}

// Makes the timeline one frame longer behind the given frame without adding a key. The covering
// key stays and is held one frame more, while later keys move up: with keys 1, 3, 5 and frame 3,
// only 5 changes, to 6. The unnamed parameter has no effect.
bool AnimFrames::addEmptyFrame(unsigned int frame, int, bool undo, bool notify)
{
    if (frame == 0)
        frame = m_frames.m_keyFrames.empty() ? 1 : m_frames.m_currentFrame + 1;
    if (frame > m_sFrameMaxCount || m_frames.m_frameCount >= m_sFrameMaxCount)
        return false;
    const int before = PaintCore.GetCurrentLayerStack();
    Frames saved;
    const bool record = saveFrames(undo, saved);
    shiftKeyFrames(coveringCount(frame), 1);
    m_frames.m_currentFrame = frame;
    // Raised before gotoFrame, since frame + 1 may be the newly gained last frame.
    ++m_frames.m_frameCount;
    gotoFrame(frame + 1, false, true, true, -1, -2, true, true);
    qo::vector<unsigned int> changed;
    for (unsigned int n = m_frames.m_currentFrame; n <= m_frames.m_frameCount; ++n)
        changed.append(n);
    // Keys only change their numbers here, so the reorder record serves, with no single moved key.
    if (record)
        addRecord(new AnimFrameReorderUndoOper(this, place(before), place(PaintCore.GetCurrentLayerStack()), nullptr,
                                               m_frames, saved, changed));
    if (notify)
        emitContentChanged(changed);
    return true;
}

// ---- deleting ----------------------------------------------------------------------------

bool AnimFrames::deleteFrame(unsigned int frame, bool undo)
{
    // Frame 0 stands for the current frame.
    if (frame == 0)
        frame = m_frames.m_currentFrame;
    if (frame > m_frames.m_frameCount)
        return false;
    int position = -1;
    const bool key = isKeyFrame(frame, &position);
    const int beforeStack = PaintCore.GetCurrentLayerStack();
    const int beforeLayer = PaintCore.GetCurrentLayer(-2);
    Frames saved;
    bool record = false;
    qo::vector<qo::Reference<AnimFrame>> removed;
    // Deleting a key frame removes just the key and keeps the timeline's length; deleting a
    // covered frame pulls later keys back and shortens it. With keys 1, 4 and six frames, deleting
    // 4 leaves key 1 and six frames, whereas deleting 3 gives keys 1, 3 and five frames.
    if (key) {
        cacheCurrentLayerStackImages(true, true, true);
        record = saveFrames(undo, saved);
        // The frame's stack stays in its slot while the record lives.
        removed.append(m_frames.m_keyFrames[position]);
        m_frames.m_keyFrames.erase(m_frames.m_keyFrames.begin() + position);
    } else {
        record = saveFrames(undo, saved);
        // The frame has no key of its own, so the keys that move all lie beyond it and cannot land
        // on an earlier one.
        shiftKeyFrames(coveringCount(frame), -1);
        if (m_frames.m_frameCount > 1)
            --m_frames.m_frameCount;
    }
    // Shortening can leave the current frame past the end, so it is clamped before gotoFrame uses
    // it.
    if (m_frames.m_currentFrame > m_frames.m_frameCount)
        m_frames.m_currentFrame = m_frames.m_frameCount;
    gotoFrame(m_frames.m_currentFrame, false, false, true, -1, -2, true, true);
    qo::vector<unsigned int> changed;
    if (key) {
        changed.append(frame);
    } else {
        for (unsigned int n = frame; n <= m_frames.m_frameCount; ++n)
            changed.append(n);
    }
    if (record)
        addRecord(new AnimFrameDeleteUndoOper(this, place(beforeStack, beforeLayer),
                                              place(PaintCore.GetCurrentLayerStack()), removed, changed, m_frames,
                                              saved));
    emitContentChanged(changed);
    return true;
}

// Empties the key list but leaves the frame count and the current frame alone. Returns false when
// there is nothing to delete.
bool AnimFrames::deleteAllKeyFrames(bool undo, bool notify)
{
    if (m_frames.m_keyFrames.empty())
        return false;
    const int beforeStack = PaintCore.GetCurrentLayerStack();
    const int beforeLayer = PaintCore.GetCurrentLayer(-2);
    cacheCurrentLayerStackImages(true, true, true);
    Frames saved;
    const bool record = saveFrames(undo, saved);
    m_frames.m_keyFrames.clear();
    gotoFrame(m_frames.m_currentFrame, false, false, true, -1, -2, true, true);
    qo::vector<unsigned int> changed;
    if (record) {
        for (const qo::Reference<AnimFrame>& frame : saved.m_keyFrames)
            changed.append(frame->getFrameIndex());
        // The saved key list is passed twice: as the removed frames and as part of the state to
        // return to.
        addRecord(new AnimFrameDeleteUndoOper(this, place(beforeStack, beforeLayer),
                                              place(PaintCore.GetCurrentLayerStack()), saved.m_keyFrames, changed,
                                              m_frames, saved));
    }
    if (notify)
        emitContentChanged(changed);
    return true;
}

// Shortening drops the keys past the new end; lengthening only adds covered frames. An unchanged
// count or one outside 1 to the limit is ignored without a signal.
void AnimFrames::setFrameCount(unsigned int count, bool undo, bool notify)
{
    // A flipbook has at least one frame: 0 would cut off every key frame and
    // leave frame 0 current.
    if (count < 1 || count == m_frames.m_frameCount || count > m_sFrameMaxCount)
        return;
    const int beforeStack = PaintCore.GetCurrentLayerStack();
    cacheCurrentLayerStackImages(true, true, true);
    Frames saved;
    const bool record = saveFrames(undo, saved);
    const unsigned int oldCount = m_frames.m_frameCount;
    const unsigned int oldCurrent = m_frames.m_currentFrame;
    qo::vector<qo::Reference<AnimFrame>> removed;
    if (count < oldCount) {
        qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
        while (!keys.empty() && keys.back()->getFrameIndex() > count) {
            // Keys are taken from the back but put at the front, which keeps the removed list in
            // rising order: cutting keys 1, 5, 8 to four frames yields 5, 8.
            removed.insert(removed.begin(), keys.back());
            keys.eraseBack();
        }
        if (m_frames.m_currentFrame > count)
            m_frames.m_currentFrame = count;
    }
    m_frames.m_frameCount = count;
    if (m_frames.m_currentFrame != oldCurrent)
        gotoFrame(m_frames.m_currentFrame, false, notify, notify, -1, -2, false, true);
    qo::vector<unsigned int> changed;
    // The same range serves both directions: going from 10 to 7 or from 7 to 10 reports 8, 9 and
    // 10.
    for (unsigned int n = std::min(oldCount, count) + 1; n <= std::max(oldCount, count); ++n)
        changed.append(n);
    if (record)
        addRecord(new AnimFrameDeleteUndoOper(this, place(beforeStack), place(PaintCore.GetCurrentLayerStack()),
                                              removed, changed, m_frames, saved));
    if (notify)
        emitContentChanged(changed);
}

// ---- duplicating and moving -----------------------------------------------------------------

void AnimFrames::duplicateFrame(unsigned int frame, bool undo)
{
    // Frame 0 stands for the current frame. Until the new stack exists nothing in the timeline is
    // altered, so the early returns leave it as it was.
    if (frame == 0)
        frame = m_frames.m_currentFrame;
    if (!canDuplicateFrame(frame))
        return;
    const int covering = coveringCount(frame) - 1;
    if (covering < 0)
        return;
    cacheCurrentLayerStackImages(true, true, true);
    const int beforeStack = PaintCore.GetCurrentLayerStack();
    Frames saved;
    const bool record = saveFrames(undo, saved);

    AnimFrame* source = m_frames.m_keyFrames[covering].get();
    const int sourceStack = source->getLayerStackHandle();
    LayerStack* sourceLayers = PaintCore.GetLayerStack(sourceStack);
    const ViewerParms* shown = PaintCore.GetCurrentViewerParms();
    if (!sourceLayers || !shown)
        return;
    const ViewerParms parms = *shown;
    const qo::Reference<Layer> mask(sourceLayers->GetSelectionMaskLayer());
    // Building the copy must not leave undo entries of its own, as the duplicate record added at
    // the end covers the whole edit. Both ways out restore the former state.
    const bool was = PaintCore.SuspendUndo(true);
    const int made = PaintCore.AddLayerStack(parms);
    if (made == -1) {
        PaintCore.SuspendUndo(was);
        return;
    }
    PaintCore.ReplicateLayerStack(made, sourceStack);
    // The copy uses the source's selection mask layer itself, so both stacks share one mask.
    if (LayerStack* copy = PaintCore.GetLayerStack(made); copy && mask)
        copy->SetSharedSelectionMaskLayer(mask.get());
    PaintCore.SuspendUndo(was);
    PaintCore.SetDisplayUpdate(made, true, true);

    qo::Reference<AnimFrame> copy = source->clone(true);
    copy->setLayerStackHandle(made);
    // On the key itself the copy goes to the next frame; on a covered frame it becomes a key right
    // there. With a key at 3, duplicating 3 gives a key at 4, while duplicating 5 gives one at 5.
    const unsigned int number = frame == source->getFrameIndex() ? frame + 1 : frame;
    copy->setFrameIndex(number);
    qo::vector<unsigned int> changed{frame, number};
    qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    const int next = covering + 1;
    if (next < keys.size()) {
        // The next key can at most sit exactly on the copy's number, so one step clears it. This
        // happens before the insertion, so positions still refer to the old list. Duplicating 3 in
        // 3, 4, 5, 9 moves 4 to 5, ripple moves 5 to 6 and stops at 9, and the copy takes 4.
        if (keys[next]->getFrameIndex() <= number) {
            keys[next]->setFrameIndex(keys[next]->getFrameIndex() + 1);
            changed.append(keys[next]->getFrameIndex());
            raiseFrameCountTo(keys[next]->getFrameIndex());
            ripple(next + 1, &changed);
        }
        keys.insert(keys.begin() + next, copy);
    } else {
        keys.append(copy);
        raiseFrameCountTo(number);
    }
    // Someone working on the background stack stays there; otherwise the new copy's stack is
    // shown.
    const int target = beforeStack == getBackgroundLayerStackHandle() && beforeStack != -1 ? beforeStack : made;
    gotoFrame(number, false, true, true, target, -2, false, true);
    if (record)
        addRecord(new AnimFrameDuplicateUndoOper(this, place(beforeStack), place(PaintCore.GetCurrentLayerStack()),
                                                 copy.get(), m_frames, saved, changed));
    emitContentChanged(changed);
}

// Moves a key to another frame in one of three ways: renumber it in its slot, swap it with the key
// at the target, or take it out and insert it again. Returns false if the source has no key, the
// target is 0 or the same frame, or the move does not fit.
bool AnimFrames::reorderKeyFrame(unsigned int from, unsigned int to, bool insert, bool undo)
{
    if (to == 0 || to == from || !canReorderKeyFrame(from, to, insert) || m_frames.m_keyFrames.empty())
        return false;
    int moved = -1;
    if (!isKeyFrame(from, &moved))
        return false;
    qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    const int p = coveringCount(to);
    Frames saved;
    const bool record = saveFrames(undo, saved);
    const int beforeStack = PaintCore.GetCurrentLayerStack();
    const qo::Reference<AnimFrame> frame = keys[moved];

    // True when the key keeps its list position. For key 5 in 1, 5, 9, a move to 7 stays within
    // its own span and a move to 3 falls in the gap behind key 1. A move to 1 does not qualify,
    // since that number is taken.
    const bool staysInPlace =
        p - 1 == moved || (p == moved && (moved == 0 || keys[moved - 1]->getFrameIndex() < to));
    qo::vector<unsigned int> changed{std::min(from, to), std::max(from, to)};
    int atTo = -1;
    const bool keyAtTo = isKeyFrame(to, &atTo);
    if (staysInPlace) {
        frame->setFrameIndex(to);
    } else if (!insert && keyAtTo && p > 0) {
        // Numbers and slots are both exchanged; changing only the numbers would leave the list
        // unsorted.
        keys[atTo]->setFrameIndex(from);
        frame->setFrameIndex(to);
        std::swap(keys[atTo], keys[moved]);
    } else {
        changed.clear();
        keys.erase(keys.begin() + moved);
        // Counted again because the erase may have shifted positions.
        int at = coveringCount(to);
        // The moved key goes in front of one already at the target, so ripple pushes the old one
        // on. Moving 1 to 3 in 1, 2, 3, 6 leaves 2, 3, 6, then 2, 3, 3, 6 and finally 2, 3, 4, 6.
        if (at > 0 && keys[at - 1]->getFrameIndex() == to)
            --at;
        keys.insert(keys.begin() + at, frame);
        frame->setFrameIndex(to);
        // The vacated frame is reported before the others on a move to a later frame and after
        // them on a move back, following timeline order.
        if (to > from)
            changed.append(from);
        changed.append(to);
        ripple(at + 1, &changed);
        if (to < from)
            changed.append(from);
    }
    // ripple raises the count only for keys it pushes, so the target frame itself is covered here.
    raiseFrameCountTo(to);
    gotoFrame(to, false, true, true, -1, -2, true, true);
    if (record)
        addRecord(new AnimFrameReorderUndoOper(this, place(beforeStack), place(PaintCore.GetCurrentLayerStack()),
                                               frame.get(), m_frames, saved, changed));
    emitContentChanged(changed);
    return true;
}
