#pragma once

#include <memory>
#include <vector>

#include "BrushParameters.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "Stamp.h"
#include "StrokeParameters.h"
#include "ilPageTileManager.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class PntUndoStroke;
class Smooth2D;
class Symmetry;

namespace npc {
class StampRenderer;
class StrokeRenderer;
}

// The part of PaintCore that the layer model makes on first use: the slot
// table of the canvases and the objects that all canvases share.
class PaintManagerState : public PaintManagerQueries
{
public:
    struct Slot
    {
        qo::Reference<LayerStack> m_stack;
        // Holds the state before a change (MakeLayerStackSnapshot): it keeps
        // the handles of the live stack and is never searched by handle.
        bool m_snapshot = false;
    };

    explicit PaintManagerState(int slotCount);
    ~PaintManagerState() override;

    const PaintColor* BackgroundColor(int stack) const override;
    bool Use16BitBrush() const override;
    void ScreenToCurrentLayerCoords(float& x, float& y, int layer, int stack) const override;
    void LayerStackBoundsInLayer(void* handle, int& x, int& y, int& width, int& height) const override;
    GenericFunction* BrushFalloff() const override;

    std::vector<Slot> m_slots;
    qo::Reference<LayerStack> m_currentStack;
    BrushParameters m_brushParameters;
    StrokeParameters m_strokeParameters;
    qo::Reference<Stamp> m_stamp;
    qoRTB::SignalArg<bool> m_layerStackChanged;

    // ---- strokes -------------------------------------------------------------
    // The stroke renderer shares the stamp renderer; the active renderer is the
    // stroke renderer, or a symmetry renderer made around it, during a stroke.
    std::shared_ptr<npc::StampRenderer> m_stampRenderer;
    std::shared_ptr<npc::StrokeRenderer> m_strokeRenderer;
    std::shared_ptr<npc::StrokeRenderer> m_activeStrokeRenderer;
    qo::Reference<Symmetry> m_symmetry;
    // The tiles, in layer coordinates, that the stroke in progress changed.
    ilPageTileManager m_strokeTiles;
    // The record of the stroke in progress, until the undo list takes it.
    qo::Reference<PntUndoStroke> m_pendingUndoRecord;
    // The lasso and selection tools' smoother; null until they reset it.
    qo::Reference<Smooth2D> m_pointSmoother;
};
