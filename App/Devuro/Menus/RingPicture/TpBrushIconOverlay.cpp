/*
 * Holds a cell's four pictures, state and place, and marks the owner dirty when state, place or
 * disabled flag is set. Setters notify even if the value is unchanged, and without an owner they
 * only store it.
 */
#include "TpBrushIconOverlay.h"

#include "TpIconImage.h"

TpBrushIconOverlay::TpBrushIconOverlay(unsigned int id, int x, int y, ilVQMemoryImg* normal, ilVQMemoryImg* rollOver,
                                       ilVQMemoryImg* pressed, ilVQMemoryImg* disabled, int scale)
    : m_images{qo::Reference<ilVQMemoryImg>(normal), qo::Reference<ilVQMemoryImg>(rollOver),
               qo::Reference<ilVQMemoryImg>(pressed), qo::Reference<ilVQMemoryImg>(disabled)},
      m_x(x), m_y(y), m_id(id), m_scale(scale)
{
}

ilVQMemoryImg* TpBrushIconOverlay::GetImage(OOState state) const
{
    return state >= kNormal && state <= kDisabled ? m_images[state].get() : nullptr;
}

void TpBrushIconOverlay::SetImage(OOState state, ilVQMemoryImg* picture)
{
    // A null picture is accepted and empties the state's slot.
    if (state < kNormal || state > kDisabled || m_images[state].get() == picture)
        return;
    m_images[state] = picture;
}

void TpBrushIconOverlay::SetState(OOState state)
{
    // Leaves the disabled flag alone, so state and flag can differ; SetDisabled sets both
    // together.
    m_state = state;
    tellOwner();
}

void TpBrushIconOverlay::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    tellOwner();
}

void TpBrushIconOverlay::SetDisabled(bool disabled)
{
    m_disabled = disabled;
    m_state = disabled ? kDisabled : kNormal;
    tellOwner();
}

void TpBrushIconOverlay::tellOwner()
{
    if (m_owner)
        m_owner->MarkDirty();
}
