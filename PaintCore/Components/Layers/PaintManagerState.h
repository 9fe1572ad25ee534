#pragma once

#include <vector>

#include "BrushParameters.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "Stamp.h"
#include "StrokeParameters.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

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

    const PaintColor* BackgroundColor(int stack) const override;

    std::vector<Slot> m_slots;
    qo::Reference<LayerStack> m_currentStack;
    BrushParameters m_brushParameters;
    StrokeParameters m_strokeParameters;
    qo::Reference<Stamp> m_stamp;
    qoRTB::SignalArg<bool> m_layerStackChanged;
};
