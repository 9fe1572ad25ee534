/*
 * Implements the undo records, which keep the state before a change and install a copy to receive
 * the change. Stroke and layers-image records do this with images: the old image is kept and a
 * smart image seeded with it goes onto the layer, so undo and redo only swap images and offsets. A
 * stack record does the same with a whole LayerStack in its slot. Records must be made before the
 * change they cover, and undone newest first, since a stroke record acts only while its own stack
 * is in the slot. Archive cuts the seed links between successive strokes when a record leaves the
 * list, and a combo runs several records as one.
 */
#include "PaintUndoRecords.h"

#include <cstdio>
#include <cstring>

#include "Layer.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "PaintUndoList.h"
#include "PntHost.h"
#include "ilSmartImage.h"

namespace {

// The image a record keeps as the state before: the layer's own image when it
// is a smart image, else a smart copy of it, so that the seeded copy that
// receives the change starts from the same pixels.
qo::Reference<ilImage> keptImage(ilImage* image)
{
    // Null stays null, and the after image is then made over a null seed. A smart image is
    // returned itself and not copied; this is what links successive strokes, as the after image of
    // one becomes the before image of the next.
    if (!image || isSmartImage(image))
        return image;
    return LayerImages::sharedCopy(image);
}

// The seed stays reachable through GetSeedImage, which stroke undo and archiving rely on.
qo::Reference<ilSmartImage> seededCopy(ilImage* seed)
{
    return qo::Reference<ilSmartImage>(new ilSmartImage(seed, 0, 0, 0, -1));
}

// Tells which of a layer's two images the painter has to write to: the stencil for the two stencil
// methods, the colour image for the others.
bool paintsStencil(const PaintManager* manager)
{
    const PaintManager::ApplicationMethod method = manager->GetPaintApplication();
    return method == PaintManager::kPaintStencil || method == PaintManager::kPaintStencilErase;
}

} // namespace

// ---- PntUndoOper --------------------------------------------------------------

unsigned int PntUndoOper::sm_lastID = 0;

// The counter is raised before use, so the first record gets id 1. The two flags are ignored.
PntUndoOper::PntUndoOper(char const* name, bool, bool) : IdList(name), m_id(++sm_lastID)
{
    SetID("ZuzOper");
}

PntUndoOper::~PntUndoOper() = default;

// Subclasses repeat this pair with their own sizeof(*this). The figures are built from object
// sizes and do not include image pixels.
int PntUndoOper::GetBytesUsed()
{
    return int(sizeof(PntUndoOper)) + GetAllocatedBytes();
}

int PntUndoOper::GetAllocatedBytes()
{
    return 0;
}

void PntUndoOper::Archive(PntUndoDatabase*)
{
}

void PntUndoOper::Debug()
{
}

// The base matches whatever it is given, even null; subclasses narrow this down by slot, layer and
// part.
qo::Reference<PntUndoOper> PntUndoOper::CompareOper(qo::Reference<PntUndoOper>)
{
    return this;
}

// Looks for this record's name among the ids of the other one, then lets the other decide through
// its CompareOper. What comes back is therefore the other record, or a part of it when it is a
// combo, and not this one.
qo::Reference<PntUndoOper> PntUndoOper::CompareOperFromIDList(qo::Reference<PntUndoOper> other)
{
    if (!other)
        return nullptr;
    for (int i = 0; i < other->IDCount(); ++i) {
        if (std::strcmp(other->ID(i), Name()) != 0)
            continue;
        if (qo::Reference<PntUndoOper> found = other->CompareOper(this))
            return found;
    }
    return nullptr;
}

bool PntUndoOper::IsNamed(char const* name) const
{
    return std::strcmp(Name(), name) == 0;
}

// ---- PntUndoLS ----------------------------------------------------------------

PntUndoLS::PntUndoLS(PaintManager* manager, int stackIndex, LayerStack* stack, char const* name)
    : PntUndoOper(name, false, false), m_manager(manager), m_stackIndex(stackIndex), m_stack(stack)
{
    SetID("ZuzLS");
    // Resolved once here, so that undo and redo return to the same slot after the user has moved
    // to another stack.
    if (m_stackIndex == -2)
        m_stackIndex = m_manager->GetCurrentLayerStack();
}

PntUndoLS::~PntUndoLS() = default;

int PntUndoLS::GetBytesUsed()
{
    return int(sizeof(*this)) + GetAllocatedBytes();
}

int PntUndoLS::GetAllocatedBytes()
{
    return int(sizeof(LayerStack));
}

// Matches by slot and not by stack object, so two records on either side of a stack record still
// match; ArchiveImage compares the stacks itself afterwards. A null argument fails the cast and
// gives null.
qo::Reference<PntUndoOper> PntUndoLS::CompareOper(qo::Reference<PntUndoOper> other)
{
    const PntUndoLS* record = dynamic_cast<PntUndoLS*>(other.get());
    if (!record || record->m_stackIndex != m_stackIndex)
        return nullptr;
    return this;
}

void PntUndoLS::redraw(bool* deferRedraw)
{
    // The flag is only ever raised here, so several records can share one, and the caller draws
    // once after the last of them.
    if (deferRedraw) {
        *deferRedraw = true;
        return;
    }
    // The record's slot is made current just for the drawing, then the previous one is put back.
    const int was = m_manager->GetCurrentLayerStack();
    m_manager->SetCurrentLayerStack(m_stackIndex);
    m_stack->RedrawEntireCanvas(true, true);
    m_manager->SetCurrentLayerStack(was);
}

// ---- PntUndoLayer -------------------------------------------------------------

PntUndoLayer::PntUndoLayer(PaintManager* manager, int stackIndex, void* layerHandle, LayerStack* stack,
                           Layer* layer, char const* name)
    : PntUndoLS(manager, stackIndex, stack, name), m_layerHandle(layerHandle), m_layer(layer)
{
    SetID("ZuzLayer");
    // The base constructor has already replaced -2 in m_stackIndex, so the handle is taken from
    // the real slot.
    if (m_layerHandle == kCurrentLayerHandle)
        m_layerHandle = m_manager->GetLayerHandle(-2, m_stackIndex, true);
}

PntUndoLayer::~PntUndoLayer() = default;

int PntUndoLayer::GetBytesUsed()
{
    return int(sizeof(*this)) + GetAllocatedBytes();
}

int PntUndoLayer::GetAllocatedBytes()
{
    return PntUndoLS::GetAllocatedBytes() + int(sizeof(Layer));
}

qo::Reference<PntUndoOper> PntUndoLayer::CompareOper(qo::Reference<PntUndoOper> other)
{
    if (!PntUndoLS::CompareOper(other))
        return nullptr;
    const PntUndoLayer* record = dynamic_cast<PntUndoLayer*>(other.get());
    // Layers are compared by unique id and not by address. A record without a layer matches
    // nothing.
    if (!record || !record->m_layer || !m_layer || record->m_layer->GetUniqueID() != m_layer->GetUniqueID())
        return nullptr;
    return this;
}

// ---- PntUndoLayerStack --------------------------------------------------------

PntUndoLayerStack::PntUndoLayerStack(PaintManager* manager, int stackIndex, int layerIndex, LayerStack* stack,
                                     Layer* layer, char const* name)
    : PntUndoLayer(manager, stackIndex, stack ? stack->GetLayerHandle(layerIndex, true, nullptr) : kNoLayerHandle,
                   stack, layer, name)
{
    Init(m_stackIndex);
}

// Here the change has already been made to the given stack, and the state before is fetched from
// the snapshot slot. Nothing is copied and no slot is replaced. With a negative snapshot slot
// there is no before stack, and UndoOper returns false.
PntUndoLayerStack::PntUndoLayerStack(PaintManager* manager, int stackIndex, int layerIndex, LayerStack* stack,
                                     Layer* layer, int snapshotSlot, char const* name)
    : PntUndoLayer(manager, stackIndex, stack ? stack->GetLayerHandle(layerIndex, true, nullptr) : kNoLayerHandle,
                   stack, layer, name),
      m_afterStack(stack),
      m_snapshotSlot(snapshotSlot)
{
    SetID("ZuzLayerStack");
    int slot = m_snapshotSlot;
    if (slot >= 0)
        m_beforeStack = m_manager->LayerStackFromHandle(slot);
}

PntUndoLayerStack::~PntUndoLayerStack()
{
    m_afterStack.reset();
    // Once undone, the snapshot's stack also lives in the record's slot; the
    // snapshot slot itself is needed by nobody else either way.
    int slot = m_snapshotSlot;
    // Deleted only while the slot still holds this record's snapshot; by now another stack may sit
    // there. Records made through Init have slot -1 and delete nothing.
    if (slot >= 0 && m_beforeStack && m_manager->LayerStackFromHandle(slot) == m_beforeStack.get())
        m_manager->DeleteLayerStack(slot);
}

// The record keeps the stack as it was, untouched, and a copy takes its place
// in the slot to receive the change.  So records made earlier of the same
// stack (stroke records) find, once this one is undone, the very stack and
// images they were made on; whoever resolved the stack before making the
// record resolves the slot again.
void PntUndoLayerStack::Init(int)
{
    SetID("ZuzLayerStack");
    m_snapshotSlot = -1;
    m_undone = false;
    if (!m_stack)
        return;
    m_beforeStack = m_stack;
    m_afterStack = new LayerStack(m_stack.get());
    int slot = m_stackIndex;
    // If the slot holds some other stack by now, the copy is made but not installed.
    if (m_manager->LayerStackFromHandle(slot) == m_stack.get())
        m_manager->ReplaceLayerStack(m_afterStack.get(), slot);
}

LayerStack* PntUndoLayerStack::BeforeStack() const
{
    return m_beforeStack.get();
}

// Callers check the slot with VerifyLSH first; this replaces its stack without a test.
bool PntUndoLayerStack::install(LayerStack* stack, bool* deferRedraw)
{
    m_manager->ReplaceLayerStack(stack, m_stackIndex);
    if (deferRedraw) {
        *deferRedraw = true;
    } else {
        stack->RedrawEntireCanvas(true, true);
        PntHost::RedrawAll();
    }
    return true;
}

bool PntUndoLayerStack::UndoOper(bool* deferRedraw)
{
    // m_stack was set at construction and is only tested here; the stack that goes back into the
    // slot is m_beforeStack.
    if (!m_stack || !m_beforeStack || !PntHost::VerifyLSH(m_stackIndex))
        return false;
    install(m_beforeStack.get(), deferRedraw);
    m_undone = true;
    return true;
}

bool PntUndoLayerStack::RedoOper(bool* deferRedraw)
{
    if (!m_afterStack || !PntHost::VerifyLSH(m_stackIndex))
        return false;
    install(m_afterStack.get(), deferRedraw);
    m_undone = false;
    return true;
}

int PntUndoLayerStack::GetBytesUsed()
{
    return int(sizeof(*this)) + GetAllocatedBytes();
}

int PntUndoLayerStack::GetAllocatedBytes()
{
    return PntUndoLayer::GetAllocatedBytes() + int(sizeof(LayerStack));
}

void PntUndoLayerStack::Archive(PntUndoDatabase*)
{
    // While the record is undone, both stacks are left as they are; only a change that stands is
    // collapsed.
    if (m_undone)
        return;
    if (m_beforeStack)
        m_beforeStack->CollapseImages();
    if (m_afterStack)
        m_afterStack->CollapseImages();
}

// ---- PntUndoStroke ------------------------------------------------------------

PntUndoStroke::PntUndoStroke(PaintManager* manager, int stackIndex, int layerIndex, LayerStack* stack, Layer* layer,
                             ilImage* colour, ilImage* stencil, char const* name)
    : PntUndoLayer(manager, stackIndex, stack ? stack->GetLayerHandle(layerIndex, true, nullptr) : kNoLayerHandle,
                   stack, layer, name)
{
    SetID("ZuzStroke");
    Init(layer, colour, stencil);
}

PntUndoStroke::~PntUndoStroke() = default;

// Runs before the stroke paints. Once it returns, layer and painter hold the after images, so the
// stroke writes there while the before images keep their pixels. The after offsets start equal to
// the before ones and get their real values in UndoOper.
void PntUndoStroke::Init(Layer* layer, ilImage* colour, ilImage* stencil)
{
    m_beforeColor = keptImage(colour);
    m_afterColor = seededCopy(m_beforeColor.get());
    m_beforeStencil = keptImage(stencil);
    m_afterStencil = seededCopy(m_beforeStencil.get());
    if (layer)
        layer->GetOffset(m_beforeOffsetX, m_beforeOffsetY);
    m_afterOffsetX = m_beforeOffsetX;
    m_afterOffsetY = m_beforeOffsetY;
    UpdatePaintCoreToNewData(m_afterColor.get(), m_afterStencil.get(), int(m_beforeOffsetX), int(m_beforeOffsetY),
                             true);
    m_undone = false;
}

ilImage* PntUndoStroke::BeforeColor() const
{
    return m_beforeColor.get();
}

ilImage* PntUndoStroke::BeforeStencil() const
{
    return m_beforeStencil.get();
}

bool PntUndoStroke::UpdatePaintCoreToNewData(ilImage* colour, ilImage* stencil, int x, int y, bool notify)
{
    int index = m_stackIndex;
    // The slot must still hold the very stack the stroke was made on. Say a stroke is made on
    // stack S and a stack record then puts a copy of S into the slot: undoing the stroke now
    // returns false and changes nothing. Undoing the stack record first brings S back, and the
    // stroke can be undone.
    if (!m_layer || !m_stack || m_manager->LayerStackFromHandle(index) != m_stack.get())
        return false;
    const int current = m_stack->GetCurrentLayer();
    const int layerIndex = m_stack->GetLayerIndex(m_layerHandle, true, nullptr);
    m_layer->SetImage(colour);
    m_layer->SetStencil(stencil);
    // Only the current layer has the painter on it. Without the retarget it would go on writing
    // into the image just taken off the layer.
    if (layerIndex == current) {
        if (PaintOps* painter = m_stack->GetCurrentLayerPainter())
            painter->retarget(paintsStencil(m_manager) ? stencil : colour, notify, true);
    }
    m_layer->SetOffset(float(x), float(y));
    m_manager->StartThumbnailUpdateTimer();
    // notify is true when the record is made, with the stroke still to come, and false for undo
    // and redo, where the new images are already final.
    if (notify)
        m_stack->NotifyLayerImageChanging(m_layer);
    else
        m_stack->NotifyLayerImageChanged(m_layer, true);
    return true;
}

bool PntUndoStroke::UndoOper(bool* deferRedraw)
{
    // Read before the update below overwrites the offset, so that redo can put the layer back
    // where it stood.
    if (m_layer)
        m_layer->GetOffset(m_afterOffsetX, m_afterOffsetY);
    // The before images are reached as the seeds of the after images, the same ones Init passed to
    // seededCopy.
    const bool ok = UpdatePaintCoreToNewData(m_afterColor->GetSeedImage(), m_afterStencil->GetSeedImage(),
                                             int(m_beforeOffsetX), int(m_beforeOffsetY), false);
    if (ok) {
        m_manager->MarkProcessedImageStale();
        redraw(deferRedraw);
    }
    m_undone = true;
    return ok;
}

bool PntUndoStroke::RedoOper(bool* deferRedraw)
{
    const bool ok = UpdatePaintCoreToNewData(m_afterColor.get(), m_afterStencil.get(), int(m_afterOffsetX),
                                             int(m_afterOffsetY), false);
    if (ok) {
        m_manager->MarkProcessedImageStale();
        redraw(deferRedraw);
    }
    m_undone = false;
    return ok;
}

int PntUndoStroke::GetBytesUsed()
{
    return int(sizeof(*this)) + GetAllocatedBytes();
}

int PntUndoStroke::GetAllocatedBytes()
{
    return PntUndoLayer::GetAllocatedBytes();
}

void PntUndoStroke::Archive(PntUndoDatabase* database)
{
    // Once undone, the after images are off the layer, and the chain is left alone.
    if (!m_undone)
        ArchiveImage(database, m_afterColor.get(), m_afterStencil.get(), nullptr);
}

namespace {

// Cuts the chain from one of a record's after images to the next record's
// after image seeded with it.
void cutChain(ilSmartImage* image, ilSmartImage* next, char const* missing, char const* noSeed, char const* broken,
              char const* cannotCollapse)
{
    if (!image || !next) {
        std::puts(missing);
        return;
    }
    // A missing or plain seed is only reported; the cut still goes on.
    ilImage* seed = image->GetSeedImage();
    if (!seed || !isSmartImage(seed))
        std::puts(noSeed);
    // In an unbroken chain the first stroke keeps A0 and paints into A1; the second keeps A1
    // itself, being a smart image, and paints into A2. Here image is A1 and next is A2, whose seed
    // is A1, so A2 collapses its seed. If the layer's image was replaced in between, the seeds
    // differ, and A1 takes over its own seed's pages instead.
    if (next->GetSeedImage() != image) {
        std::puts(broken);
        image->ReferenceSeedPages(nullptr, true);
    } else if (!next->CollapseSeed()) {
        std::puts(cannotCollapse);
    }
}

} // namespace

void PntUndoStroke::ArchiveImage(PntUndoDatabase* database, ilSmartImage* colour, ilSmartImage* stencil,
                                 PntUndoStroke* other)
{
    // Another record can stand in for the comparison, while the search position below still comes
    // from this one.
    PntUndoStroke* self = other ? other : this;
    // The next record is looked for after this one: when the whole list is
    // archived, the records before it have left the chain already, and this
    // record would match itself.
    int from = 1;
    // With three records and this one at position 1, the search starts at 2. A stroke held in a
    // combo is not in the list itself, so from stays 1, just after the oldest record.
    for (int i = 0; database && i < database->GetRecordCount(); ++i) {
        if (database->GetRecord(i) == this)
            from = i + 1;
    }
    PntUndoStroke* next = nullptr;
    for (int i = from; database && i < database->GetRecordCount() && !next; ++i) {
        // A match is the record itself or the matching part of a combo; the cast drops anything
        // that is not a stroke.
        PntUndoOper* record = database->GetRecord(i);
        if (record != this)
            next = dynamic_cast<PntUndoStroke*>(self->CompareOperFromIDList(record).get());
    }
    // No later stroke on this layer was found, so there is no link to cut.
    if (!next)
        return;
    // A stack record made between the two left the next record on the copy
    // it put into the slot, whose layers hold copies of the images: the chain
    // ends at this record, and its after images take their seeds' pages.
    if (next->Stack() != self->Stack()) {
        for (ilSmartImage* image : {colour, stencil}) {
            if (image)
                image->ReferenceSeedPages(nullptr, true);
        }
        return;
    }
    cutChain(colour, next->AfterColor(), "PaintCore:Undo:Invalid ilImage (1)", "Invalid ilImage (missing seed image)",
             "PaintCore:Undo:Broken ilImage Chain", "PaintCore:Undo:Can't collapse seed image!");
    cutChain(stencil, next->AfterStencil(), "Invalid ilImage (stencil)", "PaintCore:Undo: Invalid ilImage",
             "Broken ilImage Chain", "PaintCore:Undo:Can't collapse seed image");
}

// ---- PntUndoLayersImageChange -------------------------------------------------

PntUndoLayersImageChange::PntUndoLayersImageChange(PaintManager* manager, int stackIndex, LayerStack* stack,
                                                   int count, int const* layerIndices, char const* name)
    : PntUndoLS(manager, stackIndex, stack, name)
{
    Init(count, layerIndices);
}

PntUndoLayersImageChange::~PntUndoLayersImageChange() = default;

// The after stencil is installed with the after colour, so that the change
// writes into the copies and the kept images stay as they were.
void PntUndoLayersImageChange::Init(int count, int const* layerIndices)
{
    SetID("ZuzLayerTrans");
    m_undone = false;
    // One entry per listed index, in the same order; a negative count or a null list gives none.
    m_entries.assign(size_t(count > 0 && layerIndices ? count : 0), Entry());
    if (!m_stack)
        return;
    void* currentHandle = m_stack->GetLayerHandle(m_stack->GetCurrentLayer(), true, nullptr);
    int index = m_stackIndex;
    const bool inSlot = m_manager->LayerStackFromHandle(index) == m_stack.get();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Handles are kept instead of indices, because a layer's index can change before the
        // record is undone.
        void* handle = m_stack->GetLayerHandle(layerIndices[i], true, nullptr);
        Layer* layer = m_stack->GetLayerFromHandle(handle);
        // The entry stays without a handle, and install passes over it.
        if (!layer)
            continue;
        Entry& entry = m_entries[i];
        entry.handle = handle;
        entry.beforeColor = keptImage(layer->GetImage());
        entry.afterColor = seededCopy(entry.beforeColor.get());
        entry.beforeStencil = keptImage(layer->GetStencil());
        entry.afterStencil = seededCopy(entry.beforeStencil.get());
        layer->GetOffset(entry.beforeX, entry.beforeY);
        entry.afterX = entry.beforeX;
        entry.afterY = entry.beforeY;
        layer->SetImage(entry.afterColor.get());
        layer->SetStencil(entry.afterStencil.get());
        // The painter may still point at the image just kept; without the retarget the transform
        // or a later stroke could write into the state before. It is moved only while this stack
        // is the one in the slot.
        if (handle == currentHandle && inSlot) {
            if (PaintOps* painter = m_stack->GetCurrentLayerPainter())
                painter->retarget(paintsStencil(m_manager) ? entry.afterStencil.get() : entry.afterColor.get(),
                                  false, true);
        }
    }
}

bool PntUndoLayersImageChange::install(bool after, bool* deferRedraw)
{
    if (!m_stack)
        return false;
    // Undo first notes where each layer stands, before the loop below moves it. A layer recorded
    // at x 10 and moved to 25 by the transform has 10 in both fields until then; undo stores 25 in
    // afterX and sets 10, and redo sets 25 again.
    if (!after) {
        for (Entry& entry : m_entries) {
            if (Layer* layer = entry.handle ? m_stack->GetLayerFromHandle(entry.handle) : nullptr)
                layer->GetOffset(entry.afterX, entry.afterY);
        }
    }
    void* currentHandle = m_stack->GetLayerHandle(m_stack->GetCurrentLayer(), true, nullptr);
    int index = m_stackIndex;
    const bool inSlot = m_manager->LayerStackFromHandle(index) == m_stack.get();
    bool acted = false;
    for (Entry& entry : m_entries) {
        Layer* layer = entry.handle ? m_stack->GetLayerFromHandle(entry.handle) : nullptr;
        // A layer deleted since then no longer resolves and is skipped, while the rest are still
        // restored.
        if (!layer)
            continue;
        ilImage* colour = after ? entry.afterColor.get() : entry.beforeColor.get();
        ilImage* stencil = after ? entry.afterStencil.get() : entry.beforeStencil.get();
        layer->SetImage(colour);
        layer->SetStencil(stencil);
        layer->SetOffset(after ? entry.afterX : entry.beforeX, after ? entry.afterY : entry.beforeY);
        // The thumbnail and the mipmaps were made from the image just replaced, so both have to be
        // renewed; groups skip the mipmaps.
        layer->SetThumbnailDirty();
        if (!layer->IsGroup())
            layer->BuildMipmapImages(true);
        if (entry.handle == currentHandle && inSlot) {
            if (PaintOps* painter = m_stack->GetCurrentLayerPainter())
                painter->retarget(paintsStencil(m_manager) ? stencil : colour, false, true);
        }
        m_stack->NotifyLayerImageChanged(layer, false);
        acted = true;
    }
    // With no layer left to restore, nothing is redrawn and the caller learns that the canvas did
    // not change.
    if (!acted)
        return false;
    m_manager->MarkProcessedImageStale();
    m_manager->StartThumbnailUpdateTimer();
    redraw(deferRedraw);
    return true;
}

bool PntUndoLayersImageChange::UndoOper(bool* deferRedraw)
{
    const bool acted = install(false, deferRedraw);
    m_undone = true;
    return acted;
}

bool PntUndoLayersImageChange::RedoOper(bool* deferRedraw)
{
    const bool acted = install(true, deferRedraw);
    m_undone = false;
    return acted;
}

int PntUndoLayersImageChange::GetBytesUsed()
{
    return int(sizeof(*this)) + GetAllocatedBytes();
}

int PntUndoLayersImageChange::GetAllocatedBytes()
{
    return PntUndoLS::GetAllocatedBytes();
}

// ---- PntUndoCombo -------------------------------------------------------------

PntUndoCombo::PntUndoCombo(PntUndoOper* a, PntUndoOper* b, PntUndoOper* c, PntUndoOper* d, PntUndoOper* e,
                           bool first, bool second, char const* name)
    : PntUndoOper(name, first, second)
{
    SetID("ZuzCombo");
    // Null parts are allowed, so a combo can hold fewer than five. Parts named as combos are left
    // out, which keeps the nesting flat. Each part kept gets a counted reference here.
    for (PntUndoOper* part : {a, b, c, d, e}) {
        if (!part || part->IsNamed("ZuzCombo"))
            continue;
        // The combo takes on its parts' names as ids, so CompareOperFromIDList can find it when it
        // looks for one of them.
        SetID(part->Name());
        m_parts.emplace_back(part);
    }
}

PntUndoCombo::~PntUndoCombo() = default;

bool PntUndoCombo::UndoOper(bool* deferRedraw)
{
    bool acted = false;
    // Parts are undone in the order given and redone in reverse, so the newest change has to be
    // passed first: a, b, c is undone as a, b, c and redone as c, b, a.
    for (const qo::Reference<PntUndoOper>& part : m_parts)
        acted = part->UndoOper(deferRedraw) || acted;
    return acted;
}

bool PntUndoCombo::RedoOper(bool* deferRedraw)
{
    bool acted = false;
    for (auto part = m_parts.rbegin(); part != m_parts.rend(); ++part)
        acted = (*part)->RedoOper(deferRedraw) || acted;
    return acted;
}

int PntUndoCombo::GetBytesUsed()
{
    return int(sizeof(*this)) + GetAllocatedBytes();
}

int PntUndoCombo::GetAllocatedBytes()
{
    int bytes = 0;
    // Adds each part's full GetBytesUsed, so the part objects themselves are counted too.
    for (const qo::Reference<PntUndoOper>& part : m_parts)
        bytes += part->GetBytesUsed();
    return bytes;
}

void PntUndoCombo::Archive(PntUndoDatabase* database)
{
    for (const qo::Reference<PntUndoOper>& part : m_parts)
        part->Archive(database);
}

qo::Reference<PntUndoOper> PntUndoCombo::CompareOper(qo::Reference<PntUndoOper> other)
{
    qo::Reference<PntUndoOper> part = GetOper(other);
    // GetOper finds the part that answers to the other record, and that part then makes the final
    // comparison.
    return part ? part->CompareOper(other) : nullptr;
}

qo::Reference<PntUndoOper> PntUndoCombo::GetOper(qo::Reference<PntUndoOper> other)
{
    if (!other)
        return nullptr;
    for (const qo::Reference<PntUndoOper>& part : m_parts) {
        if (part->IsNamed("ZuzCombo"))
            continue;
        // The other record searches the part's ids, so what is found comes from the part's side.
        // The first match wins, in the order the parts were given.
        if (qo::Reference<PntUndoOper> found = other->CompareOperFromIDList(part))
            return found;
    }
    return nullptr;
}
