#pragma once

#include <memory>
#include <utility>

#include "ilTile.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class Layer;
struct ag_curve;

// What a vector shape draws with: whether it is drawn inverted (as a mask
// shape that selects everything outside itself) and, for a warp shape, the
// fineness of its lattice and whether a reference grid is drawn.
class ShapeImageParms
{
public:
    bool IsInverse() const { return m_inverse; }
    void SetInverse(bool inverse) { m_inverse = inverse; }
    // The warp lattice's spacing is this x 0.0025 x the larger canvas side.
    float GetWarpDetail() const { return m_warpDetail; }
    void SetWarpDetail(float detail) { m_warpDetail = detail; }
    bool IsShowWarpGrid() const { return m_showWarpGrid; }
    void SetShowWarpGrid(bool show) { m_showWarpGrid = show; }

private:
    bool m_inverse = false;
    float m_warpDetail = 40.0f;
    bool m_showWarpGrid = false;
};

// A vector shape held in a shape layer's list, which runs from the bottom
// shape up through the next-shape references.  No operation makes a shape
// yet: lists only ever arrive by copying, so they stay empty, and a shape has
// neither parameters, nor bounds, nor pixels of its own.
class Shape : public qo::ReferenceCount
{
public:
    Shape() = default;
    // A copy with its own parameters, unlinked and without an owner: the
    // layer that takes it relinks it.
    explicit Shape(Shape* source);
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    // Draws the shape through its owner layer's painter.
    void Render(bool force, bool second);
    // False when the shape has no bounds.
    bool GetShapeBound(ilTile& bounds) const;
    // Null when the shape has no parameters.
    ShapeImageParms* GetShapeParms() const { return m_parms.get(); }
    void SetShapeParms(std::unique_ptr<ShapeImageParms> parms) { m_parms = std::move(parms); }
    // A warp shape moves the image from its stroke curve onto its warp curve.
    // Null until shapes carry curves.
    ag_curve* GetStrokeCurve() const { return m_strokeCurve; }
    ag_curve* GetWarpCurve() const { return m_warpCurve; }
    // The parameters changed since the last render; false without any.
    bool IsParmsDirty() const { return m_parms && m_parmsDirty; }
    void debug() const;

    Shape* GetNext() const { return m_next.get(); }
    void SetNext(Shape* next) { m_next = next; }
    Shape* GetPrevious() const { return m_previous; }
    void SetPrevious(Shape* previous) { m_previous = previous; }
    Layer* GetOwner() const { return m_owner; }
    void SetOwner(Layer* owner) { m_owner = owner; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

private:
    qo::Reference<Shape> m_next;
    Shape* m_previous = nullptr;
    Layer* m_owner = nullptr;
    bool m_active = true;
    std::unique_ptr<ShapeImageParms> m_parms;
    ag_curve* m_strokeCurve = nullptr;
    ag_curve* m_warpCurve = nullptr;
    bool m_parmsDirty = false;
};
