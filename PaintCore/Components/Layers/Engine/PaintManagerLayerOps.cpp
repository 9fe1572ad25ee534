/*
 * Carries out layer edits and queries by resolving a stack number to a LayerStack and passing the
 * work on to it. Structural edits suspend blur and sharpen, take a whole-stack undo record, look
 * the slot up again, make the change, then keep or drop the record and resume. Pixel edits take a
 * stroke record of one layer instead, before its pixels are touched. Queries and plain property
 * setters go straight to the stack and make no undo record. The bracket helpers share
 * m_savedBlurSharpen, so a begin must be matched by its end before the next begin.
 */
#include <cstdint>
#include <deque>
#include <set>

#include "Layer.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "ShapeLayer.h"
#include "ilVQMemoryImg.h"
#include "ilZUZImage.h"
#include "qoIString.h"
#include "qoVector.h"

namespace {

// Offsets 0, scales 1, angle 0, its matrix made.
LayerStackTransform identityTransform()
{
    LayerStackTransform transform;
    transform.RegenMatrix();
    return transform;
}

// Callers may say "no group" with kNoLayerHandle, while the stack methods below are given null for
// it. Null itself and real handles pass through unchanged.
void* asGroup(void* handle)
{
    return handle == kNoLayerHandle ? nullptr : handle;
}

} // namespace

// ---- the bracket of an edit ---------------------------------------------------

void PaintManager::endCurrentProxy()
{
    // The proxy transform is committed if it can be; only when commitProxyTransform returns false
    // is the proxy ended here. This works on stack -2, whichever stack the caller is about to
    // edit.
    if (LayerStack* current = stackAt(-2); current && current->InProxy() && !commitProxyTransform(-2)) {
        current->GetCurrentLayerPainter();
        current->EndProxy();
    }
}

int PaintManager::layerIndexIn(const LayerStack* layers, void* handle) const
{
    // A null stack gives -1, the same answer the callers test for an unknown handle, so the
    // handle-based getters and setters below need one check on the index and never reach through a
    // null stack.
    return layers ? layers->GetLayerIndex(handle, true, nullptr) : -1;
}

// A stack record puts a copy of the stack into the slot, which receives the
// change: the callers resolve the slot again after beginning.
qo::Reference<PntUndoLayerStack> PaintManager::beginStackEdit(int stack)
{
    // The suspended state goes into a single member, so these brackets must not nest: a second
    // begin before endStackEdit would overwrite the state the first one has to restore. With undo
    // off the result is null and the edit is made directly on the stack in the slot.
    m_savedBlurSharpen = SuspendBlurSharpen();
    return UndoEnable() ? AddUndoLayerStack(stack, false) : nullptr;
}

void PaintManager::keepStackRecord(const qo::Reference<PntUndoLayerStack>& record, bool changed)
{
    // No record means that undo was off, or not asked for, when the edit began. The slot then
    // still holds the stack it held before, and there is nothing to keep or put back.
    if (!record)
        return;
    if (changed && UndoEnable() && PntUndoDB()) {
        PntUndoDB()->AddUndoOperation(record);
        return;
    }
    // Nothing changed: the stack the record kept goes back into its slot, so
    // that earlier records still find the stack they were made on.
    if (LayerStack* before = record->BeforeStack())
        ReplaceLayerStack(before, record->StackIndex());
}

void PaintManager::endStackEdit(qo::Reference<PntUndoLayerStack> record, bool changed)
{
    // The record is settled first because that may swap the stack in the slot; blur and sharpen
    // resume only once the final stack is in place. The member is then reset so that no old state
    // is left for a later bracket.
    keepStackRecord(record, changed);
    ResumeBlurSharpen(m_savedBlurSharpen);
    m_savedBlurSharpen = BlurSharpenState();
    StartThumbnailUpdateTimer();
}

// A group's or shape layer's image is generated: the stack changes no pixels
// of theirs, and no record is made.
void PaintManager::addStrokeRecord(int stack, LayerStack* layers, Layer* layer)
{
    // Has to be called before the pixels change, since the record is built from the layer's image
    // and stencil as they stand. The callers here do so ahead of clearing, copying or replacing.
    // Null layers are accepted and ignored, so the result of GetCurrentLayerObject can be passed
    // unchecked.
    if (!layer || layer->IsGroup() || ShapeLayer::As_ShapeLayer(layer) || !UndoEnable() || !PntUndoDB())
        return;
    qo::Reference<PntUndoOper> record(new PntUndoStroke(this, stack, layers->GetIndexFromLayer(layer, true), layers,
                                                        layer, layer->GetImage(), layer->GetStencil(), "ZuzStroke"));
    PntUndoDB()->AddUndoOperation(record);
}

void PaintManager::PrevChangeLayerStack(int stack)
{
    // Only the opening half of a bracket: blur and sharpen stay suspended on return, with their
    // state in m_savedBlurSharpen, so a later step has to resume them. A beginStackEdit in between
    // would overwrite that state.
    m_savedBlurSharpen = SuspendBlurSharpen();
    if (UndoEnable())
        AddUndoLayerStack(stack, true);
}

bool PaintManager::AddLayerStackUndo(int stack)
{
    // The record takes its layer and stack from the current stack, and names the target only by
    // its number. Both stacks must exist, and true is returned only when the record has reached
    // the undo list.
    LayerStack* target = stackAt(stack);
    LayerStack* current = stackAt(m_currentStackIndex);
    if (!target || !current || !UndoEnable() || !PntUndoDB())
        return false;
    qo::Reference<PntUndoOper> record(new PntUndoLayerStack(
        this, -2, current->GetCurrentLayer(), current, current->GetCurrentLayerObject(), stack, "ZuzLayerStack"));
    PntUndoDB()->AddUndoOperation(record);
    return true;
}

// ---- adding layers --------------------------------------------------------------

void* PaintManager::AddLayer(ilImage* colour, ilImage* stencil, bool isMask, bool noEffect, bool recordUndo,
                             int stack, bool shapeLayer, int x, int y, int layer, bool makeComposites,
                             bool isStencil, bool forceAlphaValid, void* group, bool includeChildren)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return kNoLayerHandle;
    // The state is held in a local, not in m_savedBlurSharpen, so adding a layer does not disturb
    // a bracket that is already open.
    const BlurSharpenState was = SuspendBlurSharpen();
    const qo::Reference<PntUndoLayerStack> record =
        recordUndo && UndoEnable() ? AddUndoLayerStack(slot, false) : nullptr;
    layers = stackAt(slot);
    const int added = layers->AddLayer(colour, stencil, isMask, isStencil, noEffect, shapeLayer, ShapeType(0), layer,
                                       makeComposites, 0, 0, forceAlphaValid, asGroup(group), includeChildren);
    // The offset is set before the record is settled, so that one undo step covers both the new
    // layer and its position. At 0, 0 the call is skipped; an offset of 5, 0 still makes it, as
    // one nonzero coordinate is enough.
    if (added != -1 && (x != 0 || y != 0))
        layers->SetCurrentLayerOffset(identityTransform(), x, y, added, true, true);
    // A refused layer leaves no undo step.
    keepStackRecord(record, added != -1);
    // Needed a second time: for a refused layer keepStackRecord may have put the earlier stack
    // back, and the pointer from before would then name the dropped copy.
    layers = stackAt(slot);
    ResumeBlurSharpen(was);
    StartThumbnailUpdateTimer();
    return added == -1 ? kNoLayerHandle : layers->GetLayerHandle(added, true, nullptr);
}

void* PaintManager::AddLayer(void* group, ilImage* colour, ilImage* stencil, bool isMask, bool noEffect,
                             bool recordUndo, int stack, bool shapeLayer, int x, int y, int layer,
                             bool makeComposites, bool isStencil, bool forceAlphaValid, bool includeChildren)
{
    // Same operation with the group given first; only the order of the arguments differs. Most
    // neighbouring parameters are bools or ints that convert silently, so a change to either
    // signature has to be matched here by position.
    return AddLayer(colour, stencil, isMask, noEffect, recordUndo, stack, shapeLayer, x, y, layer, makeComposites,
                    isStencil, forceAlphaValid, group, includeChildren);
}

void* PaintManager::AddLayerGroup(const qoString::IString& name, bool recordUndo, int stack, void* group, int layer,
                                  bool includeChildren)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return nullptr;
    const BlurSharpenState was = SuspendBlurSharpen();
    // The record is not held for keepStackRecord here, so it is not taken back if the stack makes
    // no group. A missing stack returns null, unlike AddLayer, which returns kNoLayerHandle.
    if (recordUndo && UndoEnable())
        AddUndoLayerStack(slot, true);
    layers = stackAt(slot);
    void* handle = layers->AddLayerGroup(name, asGroup(group), layer, includeChildren);
    ResumeBlurSharpen(was);
    return handle;
}

// The text settings go to the layer made, in the stack it was made in.
void* PaintManager::AddChildLayer(void* group, ilImage* image, bool recordUndo, int stack, int layer,
                                  LayerTextObj* text, int x, int y, bool makeComposites)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return kNoLayerHandle;
    group = asGroup(group);
    if (group) {
        // A handle that is not a group is refused before AddLayer runs, so neither an undo record
        // nor a layer is made.
        if (!layers->IsLayerGroup(group))
            return kNoLayerHandle;
        // -1 asks for the end of the list. The position is then the number of layers already
        // there, nested ones included: a group counting 3 gives 3, and without a group a stack
        // counting 5 gives 5. Composites are switched off for both of these cases, whatever the
        // caller passed; an explicit position keeps the caller's choice.
        if (layer == -1) {
            layer = layers->GetLayerGroupChildCount(group, true);
            makeComposites = false;
        }
    } else if (layer == -1) {
        layer = layers->GetLayerCount(true);
        makeComposites = false;
    }
    void* handle = AddLayer(image, nullptr, false, true, recordUndo, slot, false, x, y, layer, makeComposites, false,
                            true, group, true);
    layers = stackAt(slot);
    // Both null and kNoLayerHandle count as failure. Without a text object the layer stays a plain
    // image layer and gets no flags here.
    if (text && handle && handle != kNoLayerHandle && layers) {
        const int index = layerIndexIn(layers, handle);
        layers->setLayerFlags(0x0A5, index);
        layers->SetLayerTextObject(text, index);
        // Comes after the flags and the text object are set, so that a freshly made layer starts
        // out as not edited whatever those two steps did.
        layers->SetLayerEdited(index, false);
    }
    return handle;
}

void* PaintManager::AddTextLayer(LayerTextObj* text, int x, int y, int)
{
    // One transparent pixel; the text object draws the layer's pixels later.
    std::uint32_t transparent = 0;
    const qo::Reference<ilVQMemoryImg> pixel(new ilVQMemoryImg(&transparent, ilSize(1, 1, 1, 4), ilUChar,
                                                               ilInterleaved));
    // The offset is passed as 0, 0 on purpose: the position is set further down by a separate call
    // whose last argument is false, where AddLayer would pass true.
    void* handle =
        AddLayer(pixel.get(), nullptr, false, true, true, -2, false, 0, 0, -2, true, false, true, nullptr, true);
    LayerStack* layers = stackAt(-2);
    if (handle == kNoLayerHandle || !layers)
        return kNoLayerHandle;
    const int index = layerIndexIn(layers, handle);
    if (x != 0 || y != 0)
        layers->SetCurrentLayerOffset(identityTransform(), x, y, index, true, false);
    // Goes through the manager's own setter, which also refreshes the flags of stack -2;
    // AddChildLayer sets the same value directly on the stack and skips that refresh.
    SetLayerFlags(0x0A5, handle, -2);
    layers->SetLayerTextObject(text, index);
    layers->SetLayerEdited(index, false);
    return handle;
}

// ---- removing, clearing, duplicating -------------------------------------------

void PaintManager::DeleteCurrentLayer(int stack)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return;
    const BlurSharpenState was = SuspendBlurSharpen();
    // The last layer is cleared instead of deleted, so this path never empties the stack: with a
    // count of 2 the current layer goes, with a count of 1 it stays and loses its content.
    // ClearCurrentLayer makes its own stroke record, which is why no stack record is taken in this
    // branch. It also suspends and resumes by itself, inside the outer pair.
    if (layers->GetLayerCount(true) == 1) {
        ClearCurrentLayer(slot);
    } else if (layers->GetCurrentLayerObject()) {
        if (UndoEnable())
            AddUndoLayerStack(slot, true);
        stackAt(slot)->DeleteCurrentLayer(kCurrentLayerHandle, true);
    }
    ResumeBlurSharpen(was);
}

void PaintManager::DeleteAllLayers(int stack)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return;
    SuspendBlurSharpen();
    // No undo record is made for this, so a caller that needs a way back has to take one first.
    // The stack offset returns to 0, 0 so that the emptied stack does not keep its old shift.
    layers->DeleteAllLayers();
    layers->SetLayerStackOffset(0, 0);
    StartThumbnailUpdateTimer();
}

bool PaintManager::DeleteLayers(const qo::vector<int>& indices, int stack, bool checkOnly, bool refresh)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return false;
    // A check is answered by the stack already in the slot, before any record is made, so asking
    // the question neither swaps the stack nor touches blur and sharpen.
    if (checkOnly)
        return layers->DeleteLayers(indices, true, true);
    // Read before the record is made and compared afterwards on the stack then in the slot, which
    // relies on a copy starting with the same count. The deletion counts only if the stack reports
    // success and the number moved: 7 before and 7 after gives false, and the earlier stack goes
    // back into the slot.
    const int dirty = layers->GetDirtyCount();
    qo::Reference<PntUndoLayerStack> record = beginStackEdit(slot);
    layers = stackAt(slot);
    const bool deleted = layers->DeleteLayers(indices, false, refresh) && layers->GetDirtyCount() != dirty;
    endStackEdit(record, deleted);
    return deleted;
}

bool PaintManager::DeleteInvisibleLayers(bool checkOnly, int stack, bool refresh)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return false;
    if (checkOnly)
        return layers->DeleteInvisibleLayers(true, true);
    qo::Reference<PntUndoLayerStack> record = beginStackEdit(slot);
    layers = stackAt(slot);
    // Here the stack's own answer alone decides whether the undo step is kept; the dirty count is
    // not compared as it is in DeleteLayers.
    const bool deleted = layers->DeleteInvisibleLayers(false, refresh);
    endStackEdit(record, deleted);
    return deleted;
}

void PaintManager::ClearCurrentLayer(int stack)
{
    // A pending proxy transform is settled first, so that the stroke record and the clearing both
    // work on the layer as it is after the transform.
    endCurrentProxy();
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return;
    const BlurSharpenState was = SuspendBlurSharpen();
    // A stroke record covers one layer and leaves the stack in its slot, so the pointer found
    // above stays good and no second lookup is needed, unlike after a stack record.
    addStrokeRecord(slot, layers, layers->GetCurrentLayerObject());
    layers->ClearCurrentLayer(true);
    ResumeBlurSharpen(was);
    StartThumbnailUpdateTimer();
}

void PaintManager::ClearCurrentLayerImage(int stack)
{
    endCurrentProxy();
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return;
    const BlurSharpenState was = SuspendBlurSharpen();
    // Makes no undo record and does not start the thumbnail timer, so this is not interchangeable
    // with ClearCurrentLayer for an edit the user should be able to undo.
    layers->ClearCurrentLayerImage();
    ResumeBlurSharpen(was);
}

void PaintManager::DuplicateCurrentLayer(bool flag, int stack)
{
    endCurrentProxy();
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return;
    const BlurSharpenState was = SuspendBlurSharpen();
    const qo::Reference<PntUndoLayerStack> record = UndoEnable() ? AddUndoLayerStack(slot, false) : nullptr;
    layers = stackAt(slot);
    // Whether a copy was made is judged by the current layer becoming another object. The pointer
    // must be read after the slot is resolved again: one taken from the stack before the record
    // could differ even though nothing was duplicated, and an empty undo step would be kept.
    const Layer* before = layers->GetCurrentLayerObject();
    layers->DuplicateCurrentLayer(flag);
    keepStackRecord(record, layers->GetCurrentLayerObject() != before);
    ResumeBlurSharpen(was);
    StartThumbnailUpdateTimer();
}

void PaintManager::DuplicateLayers(const qo::vector<int>& indices, qo::vector<int>& copies, int stack)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return;
    qo::Reference<PntUndoLayerStack> record = beginStackEdit(slot);
    layers = stackAt(slot);
    // The caller's list may already hold entries, so growth is tested and not emptiness: 2 entries
    // before and 5 after keeps the record, 2 before and 2 after drops it.
    const int before = copies.size();
    layers->DuplicateLayers(indices, copies);
    endStackEdit(record, copies.size() != before);
}

void PaintManager::PurgeLayers(const qo::vector<int>& indices, qo::vector<int>& purged, int stack)
{
    // Passed on without a record or a pause of blur and sharpen. If the stack is missing, the
    // purged list stays as the caller left it.
    if (LayerStack* layers = stackAt(stack))
        layers->PurgeLayers(indices, purged);
}

// ---- tree edits ------------------------------------------------------------------

// A check only answers (the group's state is not read then); a move makes one
// whole-stack edit.
template <class Names>
bool PaintManager::moveLayers(const qo::vector<Names>& names, int target, int stack, void* group, bool checkOnly,
                              bool makeFirstCurrent, bool inheritGroupState)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return false;
    group = asGroup(group);
    // makeFirstCurrent is replaced by false here, so a check does not ask for a change of the
    // current layer.
    if (checkOnly)
        return layers->MoveLayers(names, target, group, true, false, inheritGroupState);
    // A single layer has nowhere to go, so the move counts as done and no undo step is made. The
    // checkOnly test comes earlier, so a check still gets the stack's real answer.
    if (layers->GetLayerCount(true) == 1)
        return true;
    qo::Reference<PntUndoLayerStack> record = beginStackEdit(slot);
    layers = stackAt(slot);
    const bool moved = layers->MoveLayers(names, target, group, false, makeFirstCurrent, inheritGroupState);
    endStackEdit(record, moved);
    return moved;
}

bool PaintManager::MoveLayers(const qo::vector<int>& indices, int target, int stack, void* group, bool checkOnly,
                              bool makeFirstCurrent, bool inheritGroupState)
{
    return moveLayers(indices, target, stack, group, checkOnly, makeFirstCurrent, inheritGroupState);
}

bool PaintManager::MoveLayers(const qo::vector<void*>& handles, int target, int stack, void* group, bool checkOnly,
                              bool makeFirstCurrent, bool inheritGroupState)
{
    // Handles stay usable across the stack record made in moveLayers, because a copy of a stack
    // holds the same handles.
    return moveLayers(handles, target, stack, group, checkOnly, makeFirstCurrent, inheritGroupState);
}

void* PaintManager::GroupLayers(const qo::vector<int>& indices, int stack, bool makeCurrent)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return kNoLayerHandle;
    qo::Reference<PntUndoLayerStack> record = beginStackEdit(slot);
    layers = stackAt(slot);
    // The result doubles as the success sign: kNoLayerHandle means that nothing was grouped, and
    // the record is then dropped and the earlier stack restored.
    void* made = layers->GroupLayers(indices, makeCurrent);
    endStackEdit(record, made != kNoLayerHandle);
    return made;
}

bool PaintManager::UngroupLayers(const qo::vector<int>& indices, int stack, bool makeCurrent)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return false;
    qo::Reference<PntUndoLayerStack> record = beginStackEdit(slot);
    layers = stackAt(slot);
    const bool done = layers->UngroupLayers(indices, makeCurrent);
    endStackEdit(record, done);
    return done;
}

bool PaintManager::UngroupLayers(const qo::vector<void*>& handles, int stack, bool makeCurrent)
{
    int slot = stack;
    LayerStack* layers = LayerStackFromHandle(slot);
    if (!layers)
        return false;
    qo::Reference<PntUndoLayerStack> record = beginStackEdit(slot);
    layers = stackAt(slot);
    const bool done = layers->UngroupLayers(handles, makeCurrent);
    endStackEdit(record, done);
    return done;
}

void PaintManager::BuildLayerHierarchy(const qo::vector<void*>& handles, const qo::vector<int>& parents, int stack)
{
    // Entry i names the parent of handles[i] as a position counted from 1; 0 or less leaves the
    // layer where it is. Parents 0, 1, 1 therefore put the second and third handles into the
    // first. Numbers past the end and parents that are not groups are skipped, as are surplus
    // entries of the longer list.
    for (int i = 0; i < parents.size() && i < handles.size(); ++i) {
        const int p = parents[i];
        if (p <= 0 || p > handles.size())
            continue;
        // Looked up on every turn because each MoveLayers call is a stack edit of its own and may
        // leave another stack object in the slot. For the same reason, with undo on, a hierarchy
        // of several moves can leave several undo steps.
        LayerStack* layers = stackAt(stack);
        void* group = handles[p - 1];
        if (!layers || !layers->IsLayerGroup(group))
            continue;
        qo::vector<void*> moved;
        moved.append(handles[i]);
        // The target is the group's current number of direct children, so layers are appended in
        // list order: into an empty group the first goes to 0 and the next to 1.
        MoveLayers(moved, layers->GetLayerGroupChildCount(group, false), stack, group, false, false, false);
    }
}

// Breadth first through each group; a set of the indices taken keeps a layer
// named twice (itself and through its group) from being listed twice.
int PaintManager::GetLeafLayers(const qo::vector<int>& indices, qo::vector<int>& leaves, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    if (indices.empty() || !layers)
        return 0;
    std::set<int> taken;
    // The list is read from its end, and the leaves come out in that order. For indices 2 and 5,
    // where 5 is a group holding leaves 3 and 4, the result is 3, 4, 2. A group's own index is not
    // put into the set; if it is named twice it is walked twice, but its leaves are still listed
    // once.
    for (int i = indices.size() - 1; i >= 0; --i) {
        const int index = indices[i];
        if (taken.count(index))
            continue;
        void* handle = layers->GetLayerHandle(index, true, nullptr);
        if (!layers->IsLayerGroup(handle)) {
            taken.insert(index);
            leaves.append(index);
            continue;
        }
        std::deque<void*> walk{handle};
        while (!walk.empty()) {
            void* group = walk.front();
            walk.pop_front();
            const int count = layers->GetLayerGroupChildCount(group, false);
            for (int c = 1; c <= count; ++c) {
                void* child = layers->GetLayerGroupChildAt(c, group, false);
                if (layers->IsLayerGroup(child)) {
                    // Nested groups wait at the back of the queue, so the leaves directly in a
                    // group are listed before those deeper down, even when the nested group comes
                    // first among the children.
                    walk.push_back(child);
                    continue;
                }
                // Asked for without a group and with children counted, so that the number is
                // comparable with the caller's indices. An index counted within the parent group
                // would collide with unrelated entries in the set.
                const int leaf = layers->GetLayerIndexInGroup(child, nullptr, true);
                if (taken.insert(leaf).second)
                    leaves.append(leaf);
            }
        }
    }
    // Counts the whole list, including entries the caller had in it before; the set guards only
    // against repeats within this call. The early return gives 0 without looking at the list.
    return leaves.size();
}

// ---- tree queries -----------------------------------------------------------------

bool PaintManager::IsLayerGroup(void* handle, int stack) const
{
    // The tree queries in this section answer a missing stack with a neutral value: false, 0, -1
    // or kNoLayerHandle. A 0 for a count or depth therefore does not prove that the stack exists.
    const LayerStack* layers = stackAt(stack);
    return layers && layers->IsLayerGroup(handle);
}

void* PaintManager::GetGroup(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetLayerGroup(handle) : kNoLayerHandle;
}

int PaintManager::GetLayerGroupChildCount(void* handle, int stack, bool includeChildren) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetLayerGroupChildCount(handle, includeChildren) : 0;
}

void* PaintManager::GetLayerGroupChildAt(int index, void* handle, int stack, bool includeChildren) const
{
    // Children are counted from 1, as the walk in GetLeafLayers shows: it runs from 1 up to and
    // including the child count.
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetLayerGroupChildAt(index, handle, includeChildren) : kNoLayerHandle;
}

int PaintManager::GetLayerIndexInGroup(void* handle, int stack, void* group, bool withChildren) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetLayerIndexInGroup(handle, asGroup(group), withChildren) : -1;
}

bool PaintManager::IsGroupCollapsed(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->IsGroupCollapsed(handle);
}

void PaintManager::SetGroupCollapsed(void* handle, bool collapsed, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetGroupCollapsed(handle, collapsed);
}

int PaintManager::GetLayerDepth(int layer, int stack, bool includeChildren) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetLayerDepth(layer, includeChildren) : 0;
}

int PaintManager::GetChildLayerGroupMaxDepth(int layer, int stack, bool withChildren) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetChildLayerGroupMaxDepth(layer, withChildren) : 0;
}

bool PaintManager::hasLockedChildLayer(int layer, int stack, bool includeChildren)
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->hasLockedChildLayer(layer, includeChildren);
}

bool PaintManager::hasInvisibleChildLayer(int layer, int stack, bool includeChildren)
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->hasInvisibleChildLayer(layer, includeChildren);
}

int PaintManager::GetLayerCount(int stack, bool includeChildren) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetLayerCount(includeChildren) : 0;
}

void* PaintManager::GetSelectionMaskHandle(int stack) const
{
    const LayerStack* layers = stackAt(stack);
    const Layer* mask = layers ? layers->GetSelectionMaskLayer() : nullptr;
    return mask ? mask->GetHandle() : kNoLayerHandle;
}

bool PaintManager::IsTempLayer(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->IsTempLayer(layer);
}

int PaintManager::GetTempLayerIndex(int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetTempLayerIndex() : -1;
}

bool PaintManager::IsLayerNameUsed(const qoString::IString& name, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->IsLayerNameUsed(name);
}

// ---- layer images and the current layer --------------------------------------------

void PaintManager::SetCurrentLayer(int layer, int stack, bool redraw, bool force, bool withChildren)
{
    LayerStack* layers = stackAt(stack);
    if (!layers)
        return;
    // Changing the current layer is not an undoable step here; it is only shielded from blur and
    // sharpen while it happens.
    const BlurSharpenState was = SuspendBlurSharpen();
    layers->SetCurrentLayer(layer, redraw, force, withChildren);
    ResumeBlurSharpen(was);
}

void PaintManager::CopyImageToLayer(ilZUZImage* image)
{
    int slot = -2;
    LayerStack* layers = LayerStackFromHandle(slot);
    Layer* layer = layers ? layers->GetCurrentLayerObject() : nullptr;
    // Everything that could stop the copy is tested before the stroke record is made, so a refused
    // call leaves no undo step behind.
    if (!image || !layer || layer->IsGroup() || ShapeLayer::As_ShapeLayer(layer) || !layer->GetImage())
        return;
    addStrokeRecord(slot, layers, layer);
    const ilTile box = LayerImages::bounds(image);
    // The image is fetched from the layer again after the record, which may have installed a new
    // one. Source and target use the same coordinates, so the incoming image must already be
    // placed in the layer's own space; only the area within its bounds is copied.
    layer->GetImage()->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
    int x = 0, y = 0;
    layers->GetCurrentLayerOffset(x, y, -2);
    // Damage is given with the layer's offset added, since the box is in layer coordinates. A box
    // at 10, 20 of size 30 by 40 on a layer offset by 5, -5 damages 30 by 40 at 15, 15.
    layers->DamageRegion(ilTile(box.x + x, box.y + y, 0, box.nx, box.ny, 1));
    layers->ForceUpdate();
    StartThumbnailUpdateTimer();
}

int PaintManager::ReplaceLayerImage(ilZUZImage* image, void* handle, int, bool recordUndo, bool update)
{
    // The stack and the index both come from the handle. The method returns 0 whether or not a
    // layer was found, so the result says nothing about success.
    int slot = -1, index = -1;
    LayerStack* layers = stackOfHandle(handle, slot, index);
    Layer* layer = layers ? layers->GetLayerFromIndex(index, true) : nullptr;
    if (!layer)
        return 0;
    if (recordUndo)
        addStrokeRecord(slot, layers, layer);
    layers->ReplaceLayerImage(image, layer->GetHandle(), update, false);
    StartThumbnailUpdateTimer();
    return 0;
}

void PaintManager::ReplaceLayerAuxImage(ilZUZImage* image, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    // Sets the auxiliary image alone: no undo record, damage or thumbnail update follows, and an
    // unknown handle is ignored.
    if (Layer* layer = layers ? layers->GetLayerFromHandle(handle) : nullptr)
        layer->SetAuxImage(image);
}

ilImage* PaintManager::GetLayerAuxImage(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    const Layer* layer = layers ? layers->GetLayerFromHandle(handle) : nullptr;
    return layer ? layer->GetAuxImage() : nullptr;
}

ilImage* PaintManager::GetCurrentLayerImage(int stack) const
{
    const LayerStack* layers = stackAt(stack);
    Layer* layer = layers ? layers->GetCurrentLayerObject() : nullptr;
    return layer ? layer->GetImage() : nullptr;
}

// ---- layer properties ---------------------------------------------------------------

qoString::IString PaintManager::GetLayerName(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->GetLayerName(layer) : qoString::IString();
}

void PaintManager::SetLayerName(const qoString::IString& name, int layer, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetLayerName(name, layer);
}

void PaintManager::SetLayerName(const qoString::IString& name, void* handle, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetLayerName(name, handle);
}

float PaintManager::GetLayerOpacity(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    // -1 marks a missing stack or layer, because 0 can be a real opacity. The layer is looked up
    // first so that the stack is not asked for the opacity of one it does not have.
    return layers && layers->GetLayerFromIndex(layer, true) ? layers->GetLayerOpacity(layer) : -1.0f;
}

void PaintManager::SetLayerOpacity(float opacity, int layer, int stack)
{
    // The value comes first in this class and the layer first in LayerStack. The two types convert
    // into each other silently, so a swapped call would still compile; the active, locked, edited
    // and channel lock setters below turn the order round in the same way.
    if (LayerStack* layers = stackAt(stack))
        layers->SetLayerOpacity(layer, opacity);
}

LayerColorLabel PaintManager::GetLayerColorLabel(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers ? layers->getLayerColorLabel(layer) : 0;
}

void PaintManager::SetLayerColorLabel(LayerColorLabel label, int layer, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->setLayerColorLabel(label, layer);
}

bool PaintManager::isLayerActive(int layer, int stack, bool* ancestorsVisible) const
{
    const LayerStack* layers = stackAt(stack);
    // If the stack is missing, the call is skipped and ancestorsVisible is not written, so the
    // caller should give it a value beforehand.
    return layers && layers->isLayerActive(layer, ancestorsVisible);
}

void PaintManager::SetLayerActive(bool active, int layer, int stack, LayerActiveMethod method)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetLayerActive(layer, active, method);
}

bool PaintManager::isLayerLocked(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->isLayerLocked(layer);
}

bool PaintManager::isLayerLocked(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->isLayerLocked(handle);
}

void PaintManager::SetLayerLocked(bool locked, int layer, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetLayerLocked(layer, locked);
}

bool PaintManager::isLayerEdited(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->isLayerEdited(layer);
}

void PaintManager::SetLayerEdited(bool edited, int layer, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetLayerEdited(layer, edited);
}

bool PaintManager::isLayerDirty(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    return layers && layers->isLayerDirty(handle);
}

void PaintManager::SetLayerDirty(bool dirty, void* handle, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetLayerDirty(handle, dirty);
}

std::uint32_t PaintManager::GetChannelLock(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    // 0 is also the answer for a missing stack, so it cannot be told apart from a lock value of 0.
    return layers ? layers->GetChannelLock(layer) : 0;
}

void PaintManager::SetChannelLock(std::uint32_t lock, int layer, int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->SetChannelLock(layer, lock);
}

LayerTextObj* PaintManager::GetLayerTextObject(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    return index == -1 ? nullptr : layers->GetLayerTextObject(index);
}

void PaintManager::SetLayerTextObject(LayerTextObj* text, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    if (index != -1)
        layers->SetLayerTextObject(text, index);
}

bool PaintManager::isTextLayer(int layer, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    if (!layers)
        return false;
    // The text flag decides, not the presence of a text object. An index without a layer ends up
    // as flags 0 in GetLayerFlags, and so as false.
    return (GetLayerFlags(layers->GetLayerHandle(layer, true, nullptr), stack) & LayerFlag::kText) != 0;
}

bool PaintManager::GetLayerProperties(int layer, bool& isGroup, bool& isText, bool& active, bool& locked,
                                      bool& channelLocked, PSDBlendMode& blendMode, int stack,
                                      bool includeChildren) const
{
    const LayerStack* layers = stackAt(stack);
    // The output arguments are meaningful only when true is returned; for a missing stack none of
    // them is written.
    return layers &&
           layers->GetLayerProperties(layer, isGroup, isText, active, locked, channelLocked, blendMode,
                                      includeChildren);
}

// The handle is looked up in the stack named: a copy of a stack holds the
// same handles, and an index found in another stack would name another layer
// here.
std::uint32_t PaintManager::GetLayerFlags(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    return index == -1 ? 0 : layers->getLayerFlags(index);
}

void PaintManager::SetLayerFlags(std::uint32_t flags, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    if (index == -1)
        return;
    // The refresh that follows goes to stack -2, which need not be the stack whose layer was
    // changed. An unknown handle returns earlier and causes no refresh.
    layers->setLayerFlags(flags, index);
    if (LayerStack* current = stackAt(-2))
        current->updateLayerFlags();
}

PSDBlendMode PaintManager::GetLayerBlendMode(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    // For an unknown handle the result is the mode with value 0, so callers that must know whether
    // the layer exists have to check that separately.
    return index == -1 ? PSDBlendMode(0) : layers->getLayerBlendMode(index);
}

void PaintManager::SetLayerBlendMode(PSDBlendMode mode, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    if (index != -1)
        layers->setLayerBlendMode(mode, index);
}

const char* PaintManager::GetLayerMetadata(void* handle, int stack) const
{
    const LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    return index == -1 ? nullptr : layers->getLayerMetadataStr(index);
}

void PaintManager::SetLayerMetadata(const char* text, void* handle, int stack)
{
    LayerStack* layers = stackAt(stack);
    const int index = layerIndexIn(layers, handle);
    if (index != -1)
        layers->setLayerMetadataStr(text, index);
}

void PaintManager::updateLayerFlags(int stack)
{
    if (LayerStack* layers = stackAt(stack))
        layers->updateLayerFlags();
}
