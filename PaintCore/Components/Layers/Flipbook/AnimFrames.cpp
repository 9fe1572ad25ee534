/*
 * Runs a flipbook over the paint manager's layer stacks: each key frame names one stack, and
 * moving to a frame makes the stack of the key that covers it current. A move in gotoFrame finds
 * the key, adds an undo record, caches the images of the stack being left and then lets
 * switchToStack carry the view over to the new one. While playing or scrubbing, just the frame
 * number moves and cached images are shown; the real switch follows at the end. Much of the code
 * acts on the current stack, named by -2, so the order of caching, switching and changing the
 * frame number matters throughout. Undo works on copies of the frame list, which restoreFrames
 * puts back.
 */
#include "AnimFrames.h"

#include <algorithm>

#include "AnimUndoOper.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

// The constructor reads this as the frame count a flipbook starts with; setSettings replaces that
// count for one flipbook.
unsigned int AnimFrames::m_sFrameMaxCount = 1000;

void PaintManager::SetAnimFrameMaxCount(unsigned int count)
{
    AnimFrames::setFrameMaxCount(count);
}

namespace {

// Two empty paint layers, the upper one current and named.
void addTwoLayers(int stack, const qoString::IString& upperName)
{
    for (int i = 0; i < 2; ++i)
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, false, false, false,
                           nullptr, true);
    PaintCore.SetLayerName(upperName, -2, stack);
}

// The flipbook's one selection-mask object goes into a stack it made.
void shareSelectionMask(int from, int into)
{
    LayerStack* source = PaintCore.GetLayerStack(from);
    LayerStack* target = PaintCore.GetLayerStack(into);
    if (source && target && source->GetSelectionMaskLayer())
        target->SetSharedSelectionMaskLayer(source->GetSelectionMaskLayer());
}

} // namespace

// ---- Frames -------------------------------------------------------------------------

AnimFrames::Frames& AnimFrames::Frames::operator=(const Frames& other)
{
    // Without this test a self-assignment would clear the list it is about to copy from.
    if (this == &other)
        return *this;
    m_currentFrame = other.m_currentFrame;
    m_frameCount = other.m_frameCount;
    m_keyFrames.clear();
    m_keyFrames.reserve(other.m_keyFrames.size());
    // The frames are cloned with their ids, so a saved list keeps its own frame numbers and images
    // when the live frames change later, while the same frame can still be known by its id.
    for (const qo::Reference<AnimFrame>& frame : other.m_keyFrames)
        m_keyFrames.append(frame->clone(false));
    return *this;
}

// ---- life -----------------------------------------------------------------------------

AnimFrames::AnimFrames() : m_anchor(new Anchor(this))
{
    m_frames.m_frameCount = m_sFrameMaxCount;
    clearVFBImages();
    m_ghostBefore = false;
    m_ghostAfter = false;
}

AnimFrames::~AnimFrames()
{
    deleteAll();
    m_anchor->release();
    clearVFBImages();
    m_background.reset();
}

void AnimFrames::setSettings(const ilSize& size, unsigned int frameCount, int fps)
{
    m_width = unsigned(size.x);
    m_height = unsigned(size.y);
    m_frames.m_frameCount = frameCount;
    m_fps = unsigned(fps);
}

int AnimFrames::getBackgroundLayerStackHandle() const
{
    return m_background ? m_background->getLayerStackHandle() : -1;
}

// A stack of -1 makes a new stack, which the flipbook then owns and always resets; -2 takes the
// current one, and any other value names an existing stack. With reset, the background gets a
// single named layer and a first key frame is made; without it, the layers stay as they are and no
// key frame is added here.
bool AnimFrames::initialize(const ViewerParms& parms, int stack, const qoString::IString& backgroundLayerName,
                            const qoString::IString& foregroundLayerName, ilZUZImage* backgroundImage, bool reset)
{
    // The earlier undo state is kept and put back on each way out, so a caller that had already
    // suspended undo finds it still suspended.
    const bool was = PaintCore.SuspendUndo(true);
    if (stack == -1) {
        stack = PaintCore.AddLayerStack(parms);
        if (stack == -1) {
            PaintCore.SuspendUndo(was);
            return false;
        }
        // Remembered so that deleteAll also deletes this stack; a stack passed in by the caller is
        // not recorded here.
        m_ownedBackgroundStack = stack;
        reset = true;
    } else {
        if (stack == -2)
            stack = PaintCore.GetCurrentLayerStack();
        PaintCore.SetViewerParms(parms, stack);
        PaintCore.SetCurrentLayerStack(stack);
    }
    PaintCore.SetBackgroundColor(PaintColor(1, 1, 1, 1), true, stack, false);
    if (reset) {
        PaintCore.DeleteAllLayers(stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, false, false, false,
                           nullptr, true);
        PaintCore.SetLayerName(backgroundLayerName, -2, stack);
    }
    // The image plane is brought up to date before it may be copied below as the background's
    // composite. An image passed in takes precedence over the plane.
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    m_background = new AnimFrame();
    m_background->setLayerStackHandle(stack);
    ilImage* source = backgroundImage ? static_cast<ilImage*>(backgroundImage)
                                      : static_cast<ilImage*>(PaintCore.GetLayerStackImagePlane(-2));
    m_background->m_image = AnimFrame::copyOf(source);

    if (reset) {
        // The frame's canvas takes the background's viewer, so that every
        // frame draws into one image plane.
        const ViewerParms* own = PaintCore.GetViewerParms(stack);
        // Copied by value before the next call adds a stack, since the pointer leads into the
        // paint manager's own data.
        const ViewerParms frameParms = own ? *own : parms;
        const int frame = PaintCore.AddLayerStack(frameParms);
        // If no stack can be added, the flipbook is left with its background alone and the result
        // is still true.
        if (frame != -1) {
            shareSelectionMask(stack, frame);
            PaintCore.SetBackgroundColor(PaintColor(0, 0, 0, 0), false, frame, false);
            addTwoLayers(frame, foregroundLayerName);
            PaintCore.UpdateImagePlaneBits(true, true, -2, true);
            PaintCore.ClearDirty(frame);
            addKeyFrameInternal(1, frame, PaintCore.GetLayerStackImagePlane(frame), false, false, -2);
        }
    }
    PaintCore.SuspendUndo(was);
    return true;
}

// Takes an existing stack as the background and leaves its layers alone. No key frame is made and
// the stack is not recorded as owned. Without an image the background has no composite, so it
// counts as stale until one is cached.
bool AnimFrames::initialize(int stack, ilZUZImage* image)
{
    if (stack == -1)
        return false;
    if (stack == -2)
        stack = PaintCore.GetCurrentLayerStack();
    if (!PaintCore.GetLayerStack(stack))
        return false;
    const bool was = PaintCore.SuspendUndo(true);
    PaintCore.SetCurrentLayerStack(stack);
    PaintCore.SetBackgroundColor(PaintColor(0, 0, 0, 0), false, stack, false);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    m_background = new AnimFrame();
    m_background->setLayerStackHandle(stack);
    if (image)
        m_background->m_image = AnimFrame::copyOf(image);
    PaintCore.SuspendUndo(was);
    return true;
}

// The stacks go before the list is cleared, because their handles are held only in the frames. The
// background's stack is deleted only if initialize made it.
void AnimFrames::deleteAll()
{
    const bool was = PaintCore.SuspendUndo(true);
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames)
        PaintCore.DeleteLayerStack(frame->getLayerStackHandle());
    m_frames.m_keyFrames.clear();
    m_frames.m_currentFrame = 1;
    if (m_ownedBackgroundStack != -1)
        PaintCore.DeleteLayerStack(m_ownedBackgroundStack);
    PaintCore.SuspendUndo(was);
}

int AnimFrames::createLayerStack(int stack)
{
    const ViewerParms* found = PaintCore.GetViewerParms(stack);
    if (!found)
        return -1;
    // Parameters and transform are copied before a stack is added, so that nothing below reads
    // through pointers into the paint manager's data after it has changed.
    const ViewerParms parms = *found;
    LayerStackTransform transform;
    if (const LayerStackTransform* kept = PaintCore.GetLayerStackTransform(stack))
        transform = *kept;
    const bool was = PaintCore.SuspendUndo(true);
    const int made = PaintCore.AddLayerStack(parms);
    if (made == -1) {
        PaintCore.SuspendUndo(was);
        return -1;
    }
    shareSelectionMask(stack, made);
    PaintCore.SetBackgroundColor(PaintColor(0, 0, 0, 0), false, made, false);
    addTwoLayers(made, qoString::IString(L"Foreground"));
    PaintCore.SetLayerStackTransform(transform, made);
    PaintCore.SuspendUndo(was);
    // Cleared once the layers, mask and transform are all in place, so that setting up the stack
    // does not leave it marked as changed.
    PaintCore.ClearDirty(made);
    PaintCore.SetDisplayUpdate(made, true, true);
    return made;
}

// The stack copy left in the slot keeps the shared mask object by itself
// (stack copies of flipbook frames do not clone it).
int AnimFrames::makeLayerStackSnapshot(int stack)
{
    // Resolved to a real handle first, because it is compared with the handles of the frames
    // below.
    if (stack == -2)
        stack = PaintCore.GetCurrentLayerStack();
    const int snapshot = PaintCore.MakeLayerStackSnapshot(stack);
    if (snapshot == -1)
        return -1;
    bool ours = stack == getBackgroundLayerStackHandle();
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames)
        ours = ours || frame->getLayerStackHandle() == stack;
    // The mask passes from the snapshot to the stack in the slot, not the other way, and only when
    // the stack belongs to the background or a key frame; for other stacks the snapshot is simply
    // returned.
    if (ours)
        shareSelectionMask(snapshot, stack);
    return snapshot;
}

// Makes every existing stack of the flipbook current in turn to build its composite, and leaves
// the last one current. The caller has to go to the wanted frame afterwards, as postOpen does.
void AnimFrames::generateFrameImages()
{
    const ViewerParms* current = PaintCore.GetCurrentViewerParms();
    if (!current)
        return;
    // Copied before the loop changes the current stack, so that all frames are composited under
    // the view that was showing at the start.
    const ViewerParms parms = *current;
    LayerStackTransform transform;
    if (const LayerStackTransform* kept = PaintCore.GetLayerStackTransform(-2))
        transform = *kept;
    // The stack must be current before the update and the caching that follows, as both work on
    // -2. Display updates are off while the plane is composited.
    const auto show = [&](int stack) {
        PaintCore.SetCurrentLayerStack(stack);
        PaintCore.SetLayerStackTransform(transform, stack);
        PaintCore.SetViewerParms(parms, stack);
        PaintCore.SetDisplayUpdate(stack, false, true);
        PaintCore.UpdateImagePlaneBits(true, true, -2, true);
        PaintCore.SetDisplayUpdate(stack, true, true);
    };
    if (m_background && PaintCore.GetLayerStack(m_background->getLayerStackHandle())) {
        show(m_background->getLayerStackHandle());
        cacheCurrentLayerStackImages(false, true, false);
    }
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames) {
        if (!PaintCore.GetLayerStack(frame->getLayerStackHandle()))
            continue;
        show(frame->getLayerStackHandle());
        // The frame is passed directly, because cacheCurrentLayerStackImages looks only at the key
        // covering the current frame and would pass over the others. No view image is made here,
        // only the composite.
        cacheCurrentLayerStackToFrame(*frame, false, false);
    }
}

void AnimFrames::postOpen()
{
    generateFrameImages();
    // The frame number does not change, but generateFrameImages has usually left another stack
    // current, and that difference is what makes gotoFrame switch.
    gotoFrame(m_frames.m_currentFrame, false, false, false, -1, -2, true, true);
}

void AnimFrames::preSave()
{
    // Takes the brush preview out and brings the images of the stack being edited up to date;
    // stacks that are not current are not cached again here.
    cacheCurrentLayerStackImages(true, true, true);
}

// ---- key frames ------------------------------------------------------------------------

int AnimFrames::coveringCount(unsigned int frame) const
{
    // The keys must be in ascending order of frame number for the binary search. With keys at 1, 5
    // and 9, frame 7 gives 2, frame 5 also gives 2, and frame 0 gives 0. The count minus one is
    // the position of the key that covers the frame, or -1 before the first key.
    const qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    const auto found = std::upper_bound(keys.begin(), keys.end(), frame,
                                        [](unsigned int n, const qo::Reference<AnimFrame>& key) {
                                            return n < key->getFrameIndex();
                                        });
    return int(found - keys.begin());
}

AnimFrame* AnimFrames::getKeyFrame(unsigned int frame) const
{
    const int count = coveringCount(frame);
    return count > 0 ? m_frames.m_keyFrames[count - 1].get() : nullptr;
}

AnimFrame* AnimFrames::getCurrentKeyFrame() const
{
    return getKeyFrame(m_frames.m_currentFrame);
}

// The position is that of the covering key even when the answer is false: with keys at 1, 5 and 9,
// frame 7 stores 1 and returns false. Before the first key it is left untouched.
bool AnimFrames::isKeyFrame(unsigned int frame, int* position) const
{
    const int count = coveringCount(frame);
    if (count == 0)
        return false;
    if (position)
        *position = count - 1;
    return m_frames.m_keyFrames[count - 1]->getFrameIndex() == frame;
}

int AnimFrames::getForegroundLayerStackHandle() const
{
    AnimFrame* key = getCurrentKeyFrame();
    return key ? key->getLayerStackHandle() : -1;
}

void AnimFrames::filterPair(int stack, int& first, int& second)
{
    // A negative stack, -2 included, is not looked up and counts as unscaled.
    const LayerStackTransform* transform = stack >= 0 ? PaintCore.GetLayerStackTransform(stack) : nullptr;
    const float scaleX = transform ? transform->m_scaleX : 1.0f;
    const float scaleY = transform ? transform->m_scaleY : 1.0f;
    if (scaleX == 0 || scaleY == 0 || PaintCore.IsDisplayFilterOverridden()) {
        first = second = 0;
        return;
    }
    // Filter 2 is reported as 1, so a view image cached under one of them also matches the other.
    const auto shown = [](int filter) { return filter == 2 ? 1 : filter; };
    first = shown(PaintCore.GetDisplayMinifyFilter());
    second = shown(PaintCore.GetDisplayMagnifyFilter());
}

// ---- navigation ------------------------------------------------------------------------

void AnimFrames::gotoFrame(unsigned int frame, bool undo, bool notifyFrame, bool notifyLayer, int stack, int layer,
                           bool cacheFirst, bool keepLayer)
{
    // Keys are compared rather than frame numbers. With keys at 1 and 5, going from 2 to 4 only
    // changes the number, while going from 4 to 5 switches stacks.
    const int targetKey = coveringCount(frame) - 1;
    const int currentKey = coveringCount(m_frames.m_currentFrame) - 1;
    const bool stackGiven = stack != -1;
    if (stack == -1) {
        if (targetKey >= 0)
            stack = m_frames.m_keyFrames[targetKey]->getLayerStackHandle();
        else if (m_background)
            stack = m_background->getLayerStackHandle();
        else
            return;
        if (stack == -1)
            return;
    }
    const int current = PaintCore.GetCurrentLayerStack();

    // The record is added before the switch, while the current stack and layer are still those to
    // come back to. A move within one key is recorded too, because the frame number differs.
    if ((frame != m_frames.m_currentFrame || stack != current) && PaintCore.UndoEnable() && undo) {
        // The layer to come back to is the one current now, in the stack
        // current now; -2 keeps whatever layer index that stack then has.
        AnimUndoOper::LayerStackInfo from;
        from.stack = current;
        from.layer = PaintCore.GetLayerCount(current, true) == PaintCore.GetLayerCount(stack, true)
                         ? -2
                         : PaintCore.GetCurrentLayer(current);
        AnimUndoOper::LayerStackInfo to;
        to.stack = stack;
        to.layer = layer;
        addRecord(new AnimFrameSwitchUndoOper(this, from, to, int(m_frames.m_currentFrame), int(frame)));
    }

    // Also true when the key stays the same but another stack is current, for example after the
    // background was being edited or when a stack is passed in.
    if (!(targetKey == currentKey && stack == current)) {
        m_foregroundVFB.clear();
        if (m_inTransientOperation) {
            // Playback and scrubbing show the frames' cached images: the
            // canvas composes them again only when told.
            m_frames.m_currentFrame = frame;
            redrawCanvas();
        } else {
            // This must come before the frame number changes: the caching finds its key frame
            // through m_currentFrame and would otherwise find the new key, whose stack is not
            // current, and cache nothing.
            if (cacheFirst)
                cacheCurrentLayerStackImages(true, true, true);
            m_frames.m_currentFrame = frame;
            // While the background's stack is current, moving through the frames changes the
            // number but keeps the background current, unless the caller named a stack explicitly.
            const bool editingBackground = !stackGiven && m_background &&
                                           current == m_background->getLayerStackHandle() && current != -1;
            if (!editingBackground)
                switchToStack(stack, layer, keepLayer, notifyLayer);
        }
    } else {
        m_frames.m_currentFrame = frame;
    }
    if (notifyFrame)
        m_activeFrameChanged.send(m_frames.m_currentFrame);
}

// Moves the editing view to another stack, carrying over the viewer parameters, the transform and,
// with keepLayer, the layer index. Without keepLayer the layer argument has no effect and the
// target keeps its own current layer.
void AnimFrames::switchToStack(int target, int layer, bool keepLayer, bool notifyLayer)
{
    // The index is read while the old stack is still current; after the switch -2 would mean the
    // target's own layer.
    if (layer == -2 && keepLayer)
        layer = PaintCore.GetCurrentLayer(-2);
    const ViewerParms* current = PaintCore.GetCurrentViewerParms();
    const LayerStackTransform* shown = PaintCore.GetLayerStackTransform(-2);
    if (!PaintCore.GetLayerStack(target))
        return;
    const bool haveParms = current != nullptr;
    // Copied by value, since these pointers belong to the current stack and the next call changes
    // which stack that is.
    const ViewerParms parms = haveParms ? *current : ViewerParms();
    const LayerStackTransform transform = shown ? *shown : LayerStackTransform();
    PaintCore.SetCurrentLayerStack(target);
    if (shown)
        PaintCore.SetLayerStackTransform(transform, target);
    if (haveParms)
        PaintCore.SetViewerParms(parms, target);
    // Display updates stay off until the transform, viewer and layer are all set, so that the
    // plane is composited once in its final state.
    PaintCore.SetDisplayUpdate(target, false, true);
    if (keepLayer) {
        const int count = PaintCore.GetLayerCount(target, true);
        // The index is capped at the target's layer count: layer 5 carried into a stack of 3
        // layers becomes layer 3.
        PaintCore.SetCurrentLayer(std::min(layer, count), target, true, false, true);
    }
    PaintCore.UpdateImagePlaneBits(true, true, target, true);
    PaintCore.SetDisplayUpdate(target, true, true);
    if (notifyLayer)
        m_currentLayerChanged.send(target, PaintCore.GetCurrentLayer(target));
}

// Caches into whichever frame owns the current stack: the background first, then the key covering
// the current frame. If neither owns it, nothing is stored, so a stack outside the flipbook cannot
// end up in a frame's cache. The ghosts are cleared only in the key frame's case.
void AnimFrames::cacheCurrentLayerStackImages(bool clearPreview, bool clearGhosts, bool cacheView)
{
    const int current = PaintCore.GetCurrentLayerStack();
    if (current == -1)
        return;
    if (m_background && current == m_background->getLayerStackHandle()) {
        cacheCurrentLayerStackToFrame(*m_background, clearPreview, cacheView);
        m_backgroundVFB.clear();
        return;
    }
    AnimFrame* key = getCurrentKeyFrame();
    if (key && key->getLayerStackHandle() == current) {
        cacheCurrentLayerStackToFrame(*key, clearPreview, cacheView);
        if (clearGhosts)
            clearGhostVFBImage();
    }
}

void AnimFrames::cacheCurrentLayerStackToFrame(AnimFrame& frame, bool clearPreview, bool cacheView)
{
    LayerStack* current = PaintCore.GetLayerStack(-2);
    if (!current)
        return;
    if (clearPreview) {
        // The brush preview is not part of the layers, so it is taken out before the copy. Updates
        // are held back meanwhile and the earlier setting is put back afterwards.
        const bool deferred = PaintCore.GetDisplayUpdate(-2);
        PaintCore.SetDisplayUpdate(-2, false, PaintCore.GetResetDamagedTile(-2));
        PaintCore.ClearBrushPreview(true, false);
        PaintCore.SetDisplayUpdate(-2, deferred, PaintCore.GetResetDamagedTile(-2));
    }
    // Pending damage is composited first, so that the copy shows what the
    // dirty count it is stored with says.
    ilVQMemoryImg* plane = PaintCore.GetUpdateImage(-2, false);
    if (!plane)
        plane = PaintCore.GetLayerStackImagePlane(-2);
    LayerStack* own = PaintCore.GetLayerStack(frame.m_layerStackHandle);
    // The plane is copied only if the frame has no composite, its stack is gone or the dirty count
    // has moved, so leaving an unedited frame makes no new copy.
    if (plane && (!frame.m_image || !own || frame.m_imageDirtyCount != own->GetDirtyCount())) {
        frame.m_imageDirtyCount = own ? own->GetDirtyCount() : current->GetDirtyCount();
        frame.m_image = AnimFrame::copyOf(plane);
        // These images belong to the composite just replaced and must not outlive it.
        frame.m_noColorImage.reset();
        frame.m_ghostImage.reset();
    }
    if (cacheView) {
        if (ilVQMemoryImg* view = PaintCore.GetUpdateImage(-2, true)) {
            int first = 0, second = 0;
            filterPair(PaintCore.GetCurrentLayerStack(), first, second);
            frame.m_ghostImage.reset();
            // A copy is forced, so that later drawing into the update image cannot change what the
            // frame has stored.
            frame.m_vfbImage.setImage(view, first, second, true);
        }
    }
}

void AnimFrames::setCurrentLayer(int stack, int layer)
{
    const int current = PaintCore.GetCurrentLayerStack();
    if (stack == current && stack != -1) {
        PaintCore.SetCurrentLayer(layer, stack, true, false, true);
    } else {
        // The stack being left is cached while it is still current; afterwards its images could no
        // longer be taken from -2.
        if (stack != current)
            cacheCurrentLayerStackImages(true, true, true);
        // With no current stack at all, the request goes to the background's stack instead of the
        // one asked for.
        if (current == -1 && m_background && m_background->getLayerStackHandle() != -1)
            stack = m_background->getLayerStackHandle();
        if (stack == -1 || stack == PaintCore.GetCurrentLayerStack()) {
            PaintCore.SetCurrentLayer(layer, stack, true, false, true);
        } else if (PaintCore.GetLayerStack(stack)) {
            const ViewerParms* shown = PaintCore.GetCurrentViewerParms();
            const bool haveParms = shown != nullptr;
            const ViewerParms parms = haveParms ? *shown : ViewerParms();
            PaintCore.SetCurrentLayerStack(stack);
            if (haveParms)
                PaintCore.SetViewerParms(parms, -2);
            PaintCore.SetDisplayUpdate(stack, false, true);
            PaintCore.SetCurrentLayer(layer, stack, true, false, true);
            PaintCore.UpdateImagePlaneBits(true, true, -2, true);
            PaintCore.SetDisplayUpdate(stack, true, true);
            // Both cached views show the state before the switch, so they are dropped. The frame
            // number is not changed by choosing a layer.
            m_backgroundVFB.clear();
            m_foregroundVFB.clear();
        }
    }
    // Both signals go out whichever branch ran, also when the layer was set in the stack already
    // current.
    m_currentLayerChanged.send(stack, layer);
    m_updateImageChanged.send(true);
}

// A stack that is shown but not current is drawn from cached images, so those are dropped before
// the flag changes and the canvas is redrawn after it. For the current stack, or one that is
// neither the background's nor the current key's, only the flag is set.
void AnimFrames::setLayerVisibility(int stack, int layer, bool visible)
{
    if (stack == PaintCore.GetCurrentLayerStack()) {
        PaintCore.SetLayerActive(visible, layer, stack, LayerActiveMethod(1));
        return;
    }
    AnimFrame* key = getCurrentKeyFrame();
    if (m_background && stack == m_background->getLayerStackHandle()) {
        m_background->m_image.reset();
        m_background->m_vfbImage.clear();
        m_backgroundVFB.clear();
    } else if (key && stack == key->getLayerStackHandle()) {
        key->m_image.reset();
        key->m_vfbImage.clear();
        m_foregroundVFB.clear();
    } else {
        PaintCore.SetLayerActive(visible, layer, stack, LayerActiveMethod(1));
        return;
    }
    PaintCore.SetLayerActive(visible, layer, stack, LayerActiveMethod(1));
    redrawCanvas();
}

// Damages the whole canvas and updates at once. It is needed where the cached images to show have
// changed while the current stack has not, so that no edit has marked a region for drawing.
void AnimFrames::redrawCanvas()
{
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, -2);
    PaintCore.DamageVFBRegion(ilTile(x, y, 0, width, height, 1), -2);
    PaintCore.ForceUpdate();
}

// ---- playback and scrubbing ------------------------------------------------------------

void AnimFrames::startPlayback()
{
    m_playing = true;
    // Cached before the transient flag is set, so that the frame being left has a current image to
    // show when playback passes over it.
    cacheCurrentLayerStackImages(true, true, true);
    // The starting frame and stack are what endTransientOperation returns to before it makes the
    // real switch. Scrubbing uses the same two fields, so one operation has to end before the
    // other begins.
    m_savedFrame = m_frames.m_currentFrame;
    m_savedStack = PaintCore.GetCurrentLayerStack();
    m_showGhosts = false;
    m_useLiveImage = false;
    m_inTransientOperation = true;
}

void AnimFrames::startScrub()
{
    m_scrubbing = true;
    // As in playback, the stack being edited is cached first and stays current throughout;
    // scrubbing then changes only the frame number.
    cacheCurrentLayerStackImages(true, true, true);
    m_savedFrame = m_frames.m_currentFrame;
    m_savedStack = PaintCore.GetCurrentLayerStack();
    m_showGhosts = false;
    m_useLiveImage = false;
    m_inTransientOperation = true;
}

void AnimFrames::endPlayback()
{
    m_playing = false;
    endTransientOperation();
    // Sent after the switch, so that receivers find the stack of the reached frame current.
    m_stopPlaying.send(true);
}

void AnimFrames::endScrub()
{
    m_scrubbing = false;
    endTransientOperation();
}

// The real switch happens once, with one switch record from the frame where
// the operation began to the frame where it ended.
void AnimFrames::endTransientOperation()
{
    // Cleared before gotoFrame is called, which would otherwise only redraw the canvas instead of
    // switching stacks.
    m_inTransientOperation = false;
    m_showGhosts = true;
    m_useLiveImage = true;
    const unsigned int reached = m_frames.m_currentFrame;
    // Ending where it began needs no switch and no record, only a refresh of the image.
    if (reached == m_savedFrame && m_savedStack == PaintCore.GetCurrentLayerStack()) {
        m_updateImageChanged.send(true);
        return;
    }
    // The starting place is put back so that gotoFrame sees the whole move. Starting at 3 and
    // ending at 12, the number goes back to 3 and gotoFrame(12) records a single step from 3 to
    // 12. The images were cached at the start, so it does not cache first.
    m_frames.m_currentFrame = m_savedFrame;
    PaintCore.SetCurrentLayerStack(m_savedStack);
    gotoFrame(reached, true, true, true, -1, -2, false, true);
}

// ---- restoring saved frames --------------------------------------------------------------

void AnimFrames::restoreFrames(const Frames& frames, int stack, int layer, const qo::vector<unsigned int>& changedFrames,
                               const qo::vector<qo::Reference<AnimFrame>>& restoredFrames)
{
    const unsigned int oldCurrent = m_frames.m_currentFrame;
    const unsigned int oldCount = m_frames.m_frameCount;
    m_frames = frames;
    const unsigned int restored = m_frames.m_currentFrame;
    // The assignment also brought in the saved frame number. The old one is put back so that
    // gotoFrame sees a move from where the user is now to the restored frame.
    m_frames.m_currentFrame = oldCurrent;
    if (!restoredFrames.empty()) {
        // The view may have changed since the frames were removed.
        m_foregroundVFB.clear();
        LayerStackTransform transform;
        const LayerStackTransform* shown = PaintCore.GetLayerStackTransform(-2);
        if (shown)
            transform = *shown;
        for (const qo::Reference<AnimFrame>& frame : restoredFrames) {
            frame->m_vfbImage.clear();
            // Restored frames take the view showing now, not the one in force when they were
            // removed.
            if (shown)
                PaintCore.SetLayerStackTransform(transform, frame->getLayerStackHandle());
        }
    }
    // No undo is asked for, since this call already carries out a restore. The frame signal is
    // sent only if the number really changes, the layer signal in any switch.
    gotoFrame(restored, false, restored != oldCurrent, true, stack, layer, true, true);
    if (!changedFrames.empty() || m_frames.m_frameCount != oldCount)
        m_frameContentChanged.send(m_frames.m_currentFrame, changedFrames);
}

void AnimFrames::restoreFrames(const Frames& frames, AnimFrame* frame, int stack, int layer,
                               const qo::vector<unsigned int>& changedFrames)
{
    qo::vector<qo::Reference<AnimFrame>> list;
    // Without a frame the list stays empty, and the restore leaves view images and transforms
    // alone.
    if (frame)
        list.append(frame);
    restoreFrames(frames, stack, layer, changedFrames, list);
}

// ---- records ---------------------------------------------------------------------------

bool AnimFrames::saveFrames(bool undo, Frames& saved) const
{
    // On false, saved is left untouched and no frames are cloned. To be of use the copy has to be
    // taken before the edit, as it holds the frames as they are now.
    if (!undo || !PaintCore.UndoEnable())
        return false;
    saved = m_frames;
    return true;
}

void AnimFrames::addRecord(qo::Reference<PntUndoOper> record)
{
    // Without an undo list the record is simply dropped.
    if (record && PntUndoDB())
        PntUndoDB()->AddUndoOperation(record);
}
