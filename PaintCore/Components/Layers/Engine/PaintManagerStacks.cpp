/*
 * Keeps the canvases in a table of slots made on first use, and turns indices and layer handles
 * into LayerStack objects. An index of -2 stands for the current canvas and -1 for none. The
 * current stack is held twice, by its slot and by m_currentStack, and code that swaps one updates
 * the other. Undo records, snapshots and replacements can put another object into a slot, so a
 * LayerStack pointer is fetched again by index after such a call.
 */
#include <algorithm>
#include <cmath>

#include "PaintManagerState.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "PntHost.h"
#include "Smooth2D.h"
#include "Symmetry.h"
#include "ViewerParms.h"

// Makes the state on first use; madeState only returns what exists, so lookups and shutdown use it
// to avoid creating a table just to find it empty.
PaintManagerState& PaintManager::state() const
{
    if (!m_state)
        m_state = new PaintManagerState(m_slotCount);
    return *madeState();
}

PaintManagerState* PaintManager::madeState() const
{
    return static_cast<PaintManagerState*>(m_state);
}

void PaintManager::ShutdownPaintManager()
{
    // The shared objects go before the canvases, and the canvases from the last slot to the first.
    // The state object itself stays, with an empty table, so stackAt then returns null for every
    // index.
    if (PaintManagerState* made = madeState()) {
        made->m_pendingUndoRecord.reset();
        made->m_pointSmoother.reset();
        made->m_strokeParameters.guideCurve.reset();
        made->m_activeStrokeRenderer.reset();
        made->m_strokeRenderer.reset();
        made->m_stampRenderer.reset();
        made->m_stamp.reset();
        made->m_currentStack.reset();
        made->m_symmetry.reset();
        for (auto slot = made->m_slots.rbegin(); slot != made->m_slots.rend(); ++slot)
            slot->m_stack.reset();
        made->m_slots.clear();
    }
    m_stackCount = 0;
    m_slotCount = 0;
}

void PaintManager::ResetForTests()
{
    StopTimers();
    ResetStrokeCounters();
    ShutdownPaintManager();
    delete madeState();
    // The assignment below replaces the members, so the host's callback table is carried across
    // it. The state is deleted before that, while its pointer is still known.
    const PntCallBackTable host = m_hostCallBacks;
    *this = PaintManager();
    m_hostCallBacks = host;
}

// Returns a borrowed pointer, or null for an empty slot, an index outside the table, or -2 when no
// canvas is current (m_currentStackIndex is then -1).
LayerStack* PaintManager::stackAt(int index) const
{
    if (index == -2)
        index = m_currentStackIndex;
    PaintManagerState* made = madeState();
    if (!made || index < 0 || index >= int(made->m_slots.size()))
        return nullptr;
    return made->m_slots[size_t(index)].m_stack.get();
}

LayerStack* PaintManager::GetLayerStack(int index)
{
    return stackAt(index);
}

// Unlike stackAt, this writes the resolved index back: with canvas 3 current, a caller's -2
// becomes 3 and can be passed on to code that indexes the table.
LayerStack* PaintManager::LayerStackFromHandle(int& index) const
{
    if (index == -2)
        index = m_currentStackIndex;
    return stackAt(index);
}

qoRTB::SignalArg<bool>& PaintManager::LayerStackChangedSignal()
{
    return state().m_layerStackChanged;
}

const BrushParameters& PaintManager::GetBrushParameters() const
{
    return state().m_brushParameters;
}

const StrokeParameters& PaintManager::GetStrokeParameters() const
{
    return state().m_strokeParameters;
}

// The first empty slot is reused before the table grows. Growing may move the slots in memory, so
// callers take the index first and only then a reference to a slot.
int PaintManager::findNewLayerStackIndex()
{
    std::vector<PaintManagerState::Slot>& slots = state().m_slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].m_stack)
            return int(i);
    }
    // The table grows by half, computed in single precision (512, 768, 1152...).
    const int length = m_slotCount;
    // With 512 full slots the count becomes 768 and the result is 512, the first of the new slots.
    m_slotCount = static_cast<int>(static_cast<float>(length) * 1.5f);
    slots.resize(size_t(m_slotCount));
    return length;
}

void PaintManager::SetCurrentLayerStack(int index)
{
    // Negative indices are refused here, -2 included: stackAt would resolve it, but -2 would then
    // be stored as the current index.
    LayerStack* stack = index >= 0 ? stackAt(index) : nullptr;
    if (!stack)
        return;
    PaintManagerState& made = state();
    if (index == m_currentStackIndex && made.m_currentStack == stack)
        return;
    // Suspending drops the processed image of the old canvas, so it comes before the index
    // changes; resuming after it works on the new canvas.
    const BlurSharpenState was = SuspendBlurSharpen();
    m_currentStackIndex = index;
    made.m_currentStack = stack;
    stack->Notify(true);
    ResumeBlurSharpen(was);
    PntHost::RedrawAll();
}

int PaintManager::AddLayerStack(const ViewerParms& parms)
{
    const int slot = findNewLayerStackIndex();
    // Rounding down can keep the table from growing: from 1 slot, 1.5 becomes 1, and the returned
    // index 1 lies past the end.
    if (slot >= m_slotCount)
        return -1;
    const BlurSharpenState was = SuspendBlurSharpen();
    PaintManagerState& made = state();
    m_currentStackIndex = slot;
    made.m_slots[size_t(slot)] = {qo::Reference<LayerStack>(new LayerStack(parms, slot)), false};
    made.m_currentStack = made.m_slots[size_t(slot)].m_stack;
    ++m_stackCount;
    ResumeBlurSharpen(was);
    return slot;
}

void PaintManager::DeleteLayerStack(int index)
{
    PaintManagerState* made = madeState();
    if (!made)
        return;
    // Deleting the current canvas can be undone and leaves no canvas current. Any other canvas is
    // dropped below without a record or a notification.
    if (index == -2 || index == m_currentStackIndex) {
        const BlurSharpenState was = SuspendBlurSharpen();
        if (LayerStack* current = stackAt(m_currentStackIndex); current && made->m_currentStack) {
            // The record puts a copy of the stack into the slot: the stack
            // shown is the slot's again.
            if (UndoEnable())
                AddUndoLayerStack(m_currentStackIndex, true);
            stackAt(m_currentStackIndex)->Notify(true);
            made->m_slots[size_t(m_currentStackIndex)] = {};
            m_currentStackIndex = -1;
            made->m_currentStack.reset();
            --m_stackCount;
        }
        ResumeBlurSharpen(was);
        return;
    }
    if (stackAt(index)) {
        // A snapshot was never counted as a stack of its own.
        if (!made->m_slots[size_t(index)].m_snapshot)
            --m_stackCount;
        made->m_slots[size_t(index)] = {};
    }
}

// Returns the record even when it is not added to the undo list, so a caller passing false for add
// can keep it. The result is null only when the slot holds no stack.
qo::Reference<PntUndoLayerStack> PaintManager::AddUndoLayerStack(int index, bool add)
{
    if (index == -2)
        index = m_currentStackIndex;
    LayerStack* stack = stackAt(index);
    if (!stack)
        return nullptr;
    // The copy the record keeps ends a running proxy: a previewed transform
    // is committed first, as its own step, so that it is not lost.
    if (stack->InProxy() && commitProxyTransform(index))
        stack = stackAt(index);
    qo::Reference<PntUndoLayerStack> record(new PntUndoLayerStack(
        this, index, stack->GetCurrentLayer(), stack, stack->GetCurrentLayerObject(), "ZuzLayerStack"));
    if (add && UndoEnable() && PntUndoDB())
        PntUndoDB()->AddUndoOperation(record);
    return record;
}

// Copies into the object already in the destination slot, so pointers to it stay valid, whereas
// ReplaceLayerStack puts in another object.
void PaintManager::ReplicateLayerStack(int destination, int source)
{
    LayerStack* to = stackAt(destination);
    LayerStack* from = stackAt(source);
    if (to && from)
        to->Replicate(from);
}

void PaintManager::ReplaceLayerStack(LayerStack* stack, int index)
{
    // An index of -2 is not resolved here but refused, so callers resolve it first.
    if (!stack || index < 0 || index >= m_slotCount)
        return;
    PaintManagerState& made = state();
    // Holds the incoming stack through the swap, whoever else lets go of it meanwhile.
    const qo::Reference<LayerStack> keep(stack);
    const BlurSharpenState was = SuspendBlurSharpen();
    PaintManagerState::Slot& slot = made.m_slots[size_t(index)];
    // The incoming stack takes over the viewer parameters and transform of the one it displaces,
    // so restoring older content leaves the present view alone. When the slot already holds this
    // very object there is nothing to take over.
    if (slot.m_stack && slot.m_stack != keep) {
        if (const ViewerParms* parms = slot.m_stack->GetViewerParms()) {
            const ViewerParms taken = *parms;
            stack->SetViewerParms(taken);
        }
        const LayerStackTransform transform = *slot.m_stack->GetTransform();
        stack->SetTransform(transform);
        slot.m_stack.reset();
    }
    if (slot.m_stack != keep)
        slot.m_stack = keep;
    // SetCurrentLayerStack compares m_currentStack with the slot, so the two must name the same
    // object.
    if (index == m_currentStackIndex)
        made.m_currentStack = keep;
    stack->Notify(true);
    ResumeBlurSharpen(was);
}

// The original object moves to the snapshot slot and a copy becomes the live canvas. With canvas 0
// and slot 1 free, slot 1 gets the original, slot 0 the copy, and 1 is returned. Pointers taken
// before the call now lead to the snapshot. m_stackCount stays as it was.
int PaintManager::MakeLayerStackSnapshot(int index)
{
    if (index == -2)
        index = m_currentStackIndex;
    const qo::Reference<LayerStack> original(stackAt(index));
    if (!original)
        return -1;
    const int snapshot = findNewLayerStackIndex();
    if (snapshot >= m_slotCount)
        return -1;
    PaintManagerState& made = state();
    made.m_slots[size_t(snapshot)] = {original, true};
    made.m_slots[size_t(index)].m_stack = new LayerStack(original.get());
    // The slot already holds the copy, so this call only updates m_currentStack, notifies and
    // renews the blur or sharpen state.
    ReplaceLayerStack(made.m_slots[size_t(index)].m_stack.get(), index);
    return snapshot;
}

bool PaintManager::RestoreLayerStackSnapshot(int snapshot, int index)
{
    if (index == -2)
        index = m_currentStackIndex;
    PaintManagerState* made = madeState();
    if (!made || snapshot < 0 || snapshot >= m_slotCount || !made->m_slots[size_t(snapshot)].m_snapshot ||
        !stackAt(index))
        return false;
    // This reference keeps the original alive while its slot is emptied. A snapshot can be
    // restored once: its flag is cleared with the slot, and a second call returns false.
    const qo::Reference<LayerStack> original = made->m_slots[size_t(snapshot)].m_stack;
    made->m_slots[size_t(snapshot)] = {};
    ReplaceLayerStack(original.get(), index);
    return true;
}

// ---- layers by index and handle ---------------------------------------------

int PaintManager::GetCurrentLayer(int stack) const
{
    const LayerStack* found = stackAt(stack);
    return found ? found->GetCurrentLayer() : -1;
}

void* PaintManager::GetLayerHandle(int layer, int stack, bool withChildren) const
{
    const LayerStack* found = stackAt(stack);
    return found ? found->GetLayerHandle(layer, withChildren, nullptr) : kNoLayerHandle;
}

// A handle names one layer, but a stack copy holds the same handles as its
// source: the current stack is asked first, snapshots never, so that a handle
// always reaches the live canvas.
LayerStack* PaintManager::stackOfHandle(void* handle, int& stack, int& layer) const
{
    stack = -1;
    layer = -1;
    // The current-layer handle is looked up in the current canvas alone; other canvases are not
    // searched for it.
    if (handle == kCurrentLayerHandle) {
        LayerStack* current = stackAt(m_currentStackIndex);
        const int index = current ? current->GetLayerIndex(kCurrentLayerHandle, true, nullptr) : -1;
        if (index == -1)
            return nullptr;
        stack = m_currentStackIndex;
        layer = index;
        return current;
    }
    PaintManagerState* made = madeState();
    if (!made)
        return nullptr;
    const auto search = [&](int i) -> LayerStack* {
        const PaintManagerState::Slot& slot = made->m_slots[size_t(i)];
        if (!slot.m_stack || slot.m_snapshot)
            return nullptr;
        const int index = slot.m_stack->GetLayerIndex(handle, true, nullptr);
        if (index == -1)
            return nullptr;
        stack = i;
        layer = index;
        return slot.m_stack.get();
    };
    const int slots = int(made->m_slots.size());
    if (m_currentStackIndex >= 0 && m_currentStackIndex < slots) {
        if (LayerStack* found = search(m_currentStackIndex))
            return found;
    }
    for (int i = 0; i < slots; ++i) {
        if (i == m_currentStackIndex)
            continue;
        if (LayerStack* found = search(i))
            return found;
    }
    return nullptr;
}

void PaintManager::GetLayerFromHandle(void* handle, int& layer, int& stack) const
{
    stackOfHandle(handle, stack, layer);
}

// ---- canvas limits ------------------------------------------------------------

bool PaintManager::isValidPoint(float x, float y) const
{
    // Beyond the int range no canvas side can reach, and the truncation of
    // such a value (or of one that is no number) is undefined.
    const float limit = 2147483648.0f;
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused too.
    if (!(std::fabs(x) < limit) || !(std::fabs(y) < limit))
        return false;
    long long width = 0, height = 0;
    if (LayerStack* current = stackAt(m_currentStackIndex)) {
        const ilTile* bounds = current->GetCanvasBounds();
        width = bounds->nx;
        height = bounds->ny;
    }
    const long long px = static_cast<long long>(x);
    const long long py = static_cast<long long>(y);
    // The canvas is stretched to take in the point. At a width of 1000, x = 1500 gives 1500 and x
    // = -200 gives 1200. The sums are 64-bit, as two values near the int limit would overflow an
    // int.
    width = px >= 0 ? std::max(width, px) : width - px;
    height = py >= 0 ? std::max(height, py) : height - py;
    return isValidExtent(width, height);
}
