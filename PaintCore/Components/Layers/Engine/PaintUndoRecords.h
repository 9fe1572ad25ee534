#pragma once

#include <vector>

#include "IdList.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class Layer;
class LayerStack;
class PaintManager;
class PntUndoDatabase;
class ilImage;
class ilSmartImage;

// The engine's undo records.  Every undoable change to a canvas is one record,
// made right before the change and handed to the undo list, which gives its id
// to the application; the application then undoes and redoes it by id.
// Pixels are kept cheaply: a record holds the images as they were and
// installs copy-on-write copies seeded from them, which receive the change.
//
// UndoOper and RedoOper answer whether they changed the canvas.  Given a
// deferred-redraw flag they set it instead of redrawing, so that a batch
// redraws once; with null they redraw themselves.
class PntUndoOper : public qo::ReferenceCount, public IdList
{
public:
    // The two flags have no effect in the engine.
    PntUndoOper(char const* name, bool, bool);
    ~PntUndoOper() override;

    virtual bool UndoOper(bool* deferRedraw) = 0;
    virtual bool RedoOper(bool* deferRedraw) = 0;
    virtual int GetBytesUsed();
    virtual int GetAllocatedBytes();
    // Called when the record leaves the front of the undo list: it must no
    // longer hold up the copy-on-write chains of later records.
    virtual void Archive(PntUndoDatabase* database);
    virtual void Debug();
    // This record when it concerns what other concerns, else null.
    virtual qo::Reference<PntUndoOper> CompareOper(qo::Reference<PntUndoOper> other);
    // Asks other, when it is of this record's kind (its ids hold this
    // record's name), whether it concerns the same as this record.
    qo::Reference<PntUndoOper> CompareOperFromIDList(qo::Reference<PntUndoOper> other);

    // Taken from one process-wide counter: 1 for the first record of a run.
    unsigned int GetID() const { return m_id; }
    bool IsNamed(char const* name) const;

private:
    static unsigned int sm_lastID;
    unsigned int m_id;
};

// A record about one layer stack, named by its slot.
class PntUndoLS : public PntUndoOper
{
public:
    // A stack index of -2 is taken as the current stack.
    PntUndoLS(PaintManager* manager, int stackIndex, LayerStack* stack, char const* name);
    ~PntUndoLS() override;

    int GetBytesUsed() override;
    int GetAllocatedBytes() override;
    qo::Reference<PntUndoOper> CompareOper(qo::Reference<PntUndoOper> other) override;

    int StackIndex() const { return m_stackIndex; }
    LayerStack* Stack() const { return m_stack.get(); }

protected:
    // Draws the record's stack anew, through the paint manager's current
    // stack, unless the caller defers the redraw.
    void redraw(bool* deferRedraw);

    PaintManager* m_manager;
    int m_stackIndex;
    qo::Reference<LayerStack> m_stack;
};

// A record about one layer of a stack.
class PntUndoLayer : public PntUndoLS
{
public:
    // A layer handle of -2 is taken as the stack's current layer.
    PntUndoLayer(PaintManager* manager, int stackIndex, void* layerHandle, LayerStack* stack, Layer* layer,
                 char const* name);
    ~PntUndoLayer() override;

    int GetBytesUsed() override;
    int GetAllocatedBytes() override;
    qo::Reference<PntUndoOper> CompareOper(qo::Reference<PntUndoOper> other) override;

    Layer* GetLayer() const { return m_layer.get(); }
    void* LayerHandle() const { return m_layerHandle; }

protected:
    void* m_layerHandle;
    qo::Reference<Layer> m_layer;
};

// A whole stack.  By copy: the record keeps the stack as it was, and a copy
// made by the record takes its place in the slot and receives the change, so
// callers resolve the slot again after making one.  Over a snapshot: the
// state before lives in a snapshot slot of the paint manager.  Undo and redo
// put the one or the other into the slot, but only while the host shows that
// canvas.
class PntUndoLayerStack : public PntUndoLayer
{
public:
    PntUndoLayerStack(PaintManager* manager, int stackIndex, int layerIndex, LayerStack* stack, Layer* layer,
                      char const* name);
    PntUndoLayerStack(PaintManager* manager, int stackIndex, int layerIndex, LayerStack* stack, Layer* layer,
                      int snapshotSlot, char const* name);
    // Frees the snapshot slot, which only this record uses.
    ~PntUndoLayerStack() override;

    void Init(int stackIndex);
    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;
    int GetBytesUsed() override;
    int GetAllocatedBytes() override;
    void Archive(PntUndoDatabase* database) override;

    LayerStack* BeforeStack() const;
    LayerStack* AfterStack() const { return m_afterStack.get(); }
    int SnapshotSlot() const { return m_snapshotSlot; }
    bool IsUndone() const { return m_undone; }

private:
    bool install(LayerStack* stack, bool* deferRedraw);

    qo::Reference<LayerStack> m_beforeStack;
    qo::Reference<LayerStack> m_afterStack;
    int m_snapshotSlot = -1;
    bool m_undone = false;
};

// One layer's colour and stencil images.
class PntUndoStroke : public PntUndoLayer
{
public:
    PntUndoStroke(PaintManager* manager, int stackIndex, int layerIndex, LayerStack* stack, Layer* layer,
                  ilImage* colour, ilImage* stencil, char const* name);
    ~PntUndoStroke() override;

    void Init(Layer* layer, ilImage* colour, ilImage* stencil);
    // Installs images and an offset in the layer; false, changing nothing,
    // when the record's stack is no longer in its slot.
    bool UpdatePaintCoreToNewData(ilImage* colour, ilImage* stencil, int x, int y, bool notify);
    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;
    int GetBytesUsed() override;
    int GetAllocatedBytes() override;
    void Archive(PntUndoDatabase* database) override;
    // Cuts the copy-on-write chain from colour and stencil to the next stroke
    // record of the same layer in the database (other stands in for this
    // record when given).
    void ArchiveImage(PntUndoDatabase* database, ilSmartImage* colour, ilSmartImage* stencil, PntUndoStroke* other);

    ilImage* BeforeColor() const;
    ilImage* BeforeStencil() const;
    ilSmartImage* AfterColor() const { return m_afterColor.get(); }
    ilSmartImage* AfterStencil() const { return m_afterStencil.get(); }
    bool IsUndone() const { return m_undone; }

private:
    qo::Reference<ilImage> m_beforeColor;
    qo::Reference<ilImage> m_beforeStencil;
    qo::Reference<ilSmartImage> m_afterColor;
    qo::Reference<ilSmartImage> m_afterStencil;
    float m_beforeOffsetX = 0, m_beforeOffsetY = 0;
    float m_afterOffsetX = 0, m_afterOffsetY = 0;
    bool m_undone = false;
};

// The images of several layers of one stack.
class PntUndoLayersImageChange : public PntUndoLS
{
public:
    PntUndoLayersImageChange(PaintManager* manager, int stackIndex, LayerStack* stack, int count,
                             int const* layerIndices, char const* name);
    ~PntUndoLayersImageChange() override;

    void Init(int count, int const* layerIndices);
    bool UndoOper(bool* deferRedraw) override;
    bool RedoOper(bool* deferRedraw) override;
    int GetBytesUsed() override;
    int GetAllocatedBytes() override;

    int EntryCount() const { return int(m_entries.size()); }

private:
    struct Entry
    {
        void* handle = nullptr;  // null: the layer was not found
        qo::Reference<ilImage> beforeColor, beforeStencil;
        float beforeX = 0, beforeY = 0;
        qo::Reference<ilImage> afterColor, afterStencil;
        float afterX = 0, afterY = 0;
    };

    // Installs the before or after side of every entry whose layer is found;
    // false when none is.
    bool install(bool after, bool* deferRedraw);

    std::vector<Entry> m_entries;
    bool m_undone = false;
};

// Up to five records as one; never a combination inside a combination.
class PntUndoCombo : public PntUndoOper
{
public:
    PntUndoCombo(PntUndoOper* a, PntUndoOper* b, PntUndoOper* c, PntUndoOper* d, PntUndoOper* e, bool, bool,
                 char const* name);
    ~PntUndoCombo() override;

    // First to last; true when any part acted.
    bool UndoOper(bool* deferRedraw) override;
    // Last to first; true when any part acted.
    bool RedoOper(bool* deferRedraw) override;
    int GetBytesUsed() override;
    int GetAllocatedBytes() override;
    void Archive(PntUndoDatabase* database) override;
    qo::Reference<PntUndoOper> CompareOper(qo::Reference<PntUndoOper> other) override;
    // The first part of other's kind that concerns what other concerns.
    qo::Reference<PntUndoOper> GetOper(qo::Reference<PntUndoOper> other);

    int PartCount() const { return int(m_parts.size()); }
    PntUndoOper* Part(int i) const { return m_parts[size_t(i)].get(); }

private:
    std::vector<qo::Reference<PntUndoOper>> m_parts;
};
