/*
 * Builds the objects that the canvases share and answers background colour queries through
 * PaintCore, with null for a missing canvas.
 */
#include "PaintManagerState.h"

#include "PaintUndoRecords.h"
#include "Smooth2D.h"
#include "StampRenderer.h"
#include "StrokeRenderer.h"
#include "Symmetry.h"

PaintManagerState::PaintManagerState(int slotCount)
    : m_slots(size_t(slotCount)), m_stamp(new Stamp),
      m_stampRenderer(std::make_shared<npc::StampRenderer>(nullptr, nullptr)),
      m_strokeRenderer(std::make_shared<npc::StrokeRenderer>(m_stampRenderer)), m_symmetry(new Symmetry)
{
}

// Defined here because the header only forward-declares Symmetry, Smooth2D and PntUndoStroke,
// which are complete types in this file.
PaintManagerState::~PaintManagerState() = default;

const PaintColor* PaintManagerState::BackgroundColor(int stack) const
{
    const LayerStack* found = PaintCore.stackAt(stack);
    return found ? found->GetBackgroundColor() : nullptr;
}
