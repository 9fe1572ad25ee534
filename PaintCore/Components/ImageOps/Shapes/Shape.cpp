/*
 * Draws a shape by turning the change flags of its parameters into dirty marks on a fill and a
 * stroke renderer, then running the two in stacking order. A warp shape skips both and goes to a
 * temporary warp renderer instead. The owner supplies the default painter and the stack bounds
 * used for clipping and for inverse fills. The curves belong to the shape, so copying duplicates
 * them and destruction deletes them through the host.
 */
#include "Shape.h"

#include <cstdio>
#include <cstring>

#include "PntHostGeometry.h"
#include "ShapeFillRenderer.h"
#include "ShapeOwner.h"
#include "ShapeStrokeRenderer.h"
#include "ShapeType.h"
#include "ShapeWarpRenderer.h"
#include "agCurve.h"

namespace {

// The host's debug code that lists the shapes.
const int kShapeDebugCode = 8214;

void deleteCurve(ag_curve*& curve)
{
    ag_ob* object = curve;
    PntHost::AgDelete(object);
    curve = nullptr;
}

} // namespace

Shape::Shape(unsigned shapeType, ag_curve* outline, ag_curve* strokeCurve, ag_curve* warpCurve)
    : m_outline(outline),
      m_strokeCurve(strokeCurve),
      m_warpCurve(warpCurve),
      m_parms(new ShapeImageParms(shapeType)),
      m_fillRenderer(new ShapeFillRenderer),
      m_strokeRenderer(new ShapeStrokeRenderer)
{
}

// The copy points at other's neighbours, but they do not point back at it; linking it into a list
// is left to the caller. other must not be null.
Shape::Shape(Shape* other)
    : m_next(other->m_next),
      m_previous(other->m_previous),
      m_handle(other->m_handle),
      m_outline(PntHost::AgCurveCopy(other->m_outline)),
      m_strokeCurve(PntHost::AgCurveCopy(other->m_strokeCurve)),
      m_warpCurve(PntHost::AgCurveCopy(other->m_warpCurve)),
      m_active(other->m_active),
      m_owner(other->m_owner),
      m_fillRenderer(new ShapeFillRenderer(other->m_fillRenderer.get())),
      m_strokeRenderer(new ShapeStrokeRenderer)
{
    // CopyTo puts a new object into the reference; a source without parameters gives a copy
    // without them.
    if (other->m_parms)
        other->m_parms->CopyTo(&m_parms);
    m_strokeRenderer->Init(other->m_strokeRenderer.get());
    std::memcpy(m_name, other->m_name, sizeof m_name);
}

Shape::~Shape()
{
    deleteCurve(m_outline);
    deleteCurve(m_strokeCurve);
    deleteCurve(m_warpCurve);
}

void Shape::SetName(const char* name)
{
    // snprintf cuts and terminates in one step, and null gives an empty name.
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
}

bool Shape::IsParmsDirty() const
{
    return m_parms && m_parms->IsParmsDirty();
}

ilTile Shape::GetStackBounds() const
{
    return m_owner ? m_owner->GetShapeStackBounds() : ilTile(0, 0, 0, 0, 0, 0);
}

void Shape::Render(bool forceMask, bool clipToStack)
{
    Render(m_owner ? m_owner->GetShapePainter() : nullptr, forceMask, clipToStack);
}

void Shape::Render(PaintOps* painter, bool forceMask, bool clipToStack)
{
    // An inactive shape leaves before the flags are cleared, so its changes are still pending when
    // it becomes active.
    if (!m_active || !m_parms)
        return;
    // The bound first, so that a changed stack rebuilds the masks now rather
    // than having its change cleared unseen below.
    if (clipToStack) {
        m_parms->SetUseImageBnd(true);
        m_parms->SetImageBnd(GetStackBounds());
    } else {
        m_parms->SetUseImageBnd(false);
    }
    // The marks are only raised here; one left by an earlier failed rebuild stays until the
    // renderer drops it.
    if (m_parms->IsMaskChanged() || forceMask)
        m_fillRenderer->m_maskDirty = m_strokeRenderer->m_maskDirty = true;
    // A changed texture alone needs a redraw but no new mask.
    if (m_parms->IsParmsDirty())
        m_fillRenderer->m_renderNeeded = m_strokeRenderer->m_renderNeeded = true;

    if (m_parms->GetShapeType() == unsigned(kShapeWarp)) {
        RenderWarp(painter);
    } else if (m_parms->IsStrokeBelowFill()) {
        m_strokeRenderer->Render(painter, this);
        m_fillRenderer->Render(painter, this);
    } else {
        m_fillRenderer->Render(painter, this);
        m_strokeRenderer->Render(painter, this);
    }
    // Last, because the tests above read these flags.
    m_parms->ClearChangeFlags();
}

bool Shape::GetShapeBound(ilTile& bound)
{
    if (!m_parms)
        return false;
    if (m_parms->GetShapeType() == unsigned(kShapeWarp)) {
        bound = GetWarpBound();
        return true;
    }
    const bool fill = m_parms->IsFillEnabled(), stroke = m_parms->IsStrokeEnabled();
    // bound is left untouched in this case.
    if (!fill && !stroke)
        return false;
    if (fill && stroke)
        bound = ilTileUnion(m_fillRenderer->GetCrvBounds(this), m_strokeRenderer->GetCrvBounds(this));
    else if (fill)
        bound = m_fillRenderer->GetCrvBounds(this);
    else
        bound = m_strokeRenderer->GetCrvBounds(this);
    // An inverse fill covers the stack outside the outline, so the bound must take in the stack as
    // well.
    if (fill && m_parms->IsInverse())
        bound = ilTileUnion(bound, GetStackBounds());
    return true;
}

// Warp shapes are drawn by a warp renderer made for each call, over the
// canvas the layer's stack gives.
void Shape::RenderWarp(PaintOps* painter)
{
    ShapeWarpRenderer(GetStackBounds()).Render(painter, this);
}

ilTile Shape::GetWarpBound()
{
    return ShapeWarpRenderer(GetStackBounds()).GetCrvBounds(this);
}

void Shape::debug() const
{
    if (PntHost::CellDebug() != kShapeDebugCode)
        return;
    std::printf("\tShape[%p][%s] handle[%p] active[%d] next[%p] prev[%p]\n", static_cast<const void*>(this), m_name,
                m_handle, m_active ? 1 : 0, static_cast<void*>(m_next.get()), static_cast<void*>(m_previous));
}
