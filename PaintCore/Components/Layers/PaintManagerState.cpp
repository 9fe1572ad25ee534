/*
 * Sets up the slot table and the shared stamp, and answers a stack's background colour, or null
 * without a stack.
 */
#include "PaintManagerState.h"

PaintManagerState::PaintManagerState(int slotCount) : m_slots(size_t(slotCount)), m_stamp(new Stamp)
{
}

const PaintColor* PaintManagerState::BackgroundColor(int stack) const
{
    const LayerStack* found = PaintCore.stackAt(stack);
    return found ? found->GetBackgroundColor() : nullptr;
}
