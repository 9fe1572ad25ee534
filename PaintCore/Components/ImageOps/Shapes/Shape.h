#pragma once

#include <memory>

#include "Resource.h"
#include "ShapeImageParms.h"
#include "ilTile.h"
#include "qoReference.h"

class PaintOps;
class ShapeFillRenderer;
class ShapeOwner;
class ShapeStrokeRenderer;
struct ag_curve;

// A vector shape held in a shape layer's list, which runs from the bottom
// shape up through the next-shape references.  It carries up to three curves
// of the geometry library, owned and deleted through the host: the outline,
// filled into a coverage mask; the stroke curve, a chain of spline spans
// stamped with the shape brush into a second mask; and, for a warp shape,
// the warp curve onto which the stroke curve is deformed.  Each mask lays a
// texture of the shape's parameters over its layer.
class Shape : public Resource
{
public:
    static constexpr int kNameLength = 72;

    // A shape of a type with fresh parameters, taking the curves (any may
    // be null).
    Shape(unsigned shapeType, ag_curve* outline, ag_curve* strokeCurve, ag_curve* warpCurve);
    // A copy: the same links, owner, handle, state and name, copies of the
    // curves and the parameters, and renderers that share other's masks
    // until they rebuild them.
    explicit Shape(Shape* other);
    ~Shape() override;
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    // Draws an active shape with painter: the masks are rebuilt when the
    // parameters say so or forceMask is set, and with clipToStack the shape
    // is clipped to the layer stack's bounds.  The stroke is drawn below the
    // fill when the parameters say so, else above it.
    void Render(PaintOps* painter, bool forceMask, bool clipToStack);
    // The same with the owner layer's painter.
    void Render(bool forceMask, bool clipToStack);
    // False when neither fill nor stroke is enabled.
    bool GetShapeBound(ilTile& bound);
    // The parameters are dirty; false without any.
    bool IsParmsDirty() const;
    // One line about the shape on the host's diagnostic code.
    void debug() const;

    ShapeImageParms* GetShapeParms() const { return m_parms.get(); }
    // Null leaves the shape without parameters: it then draws nothing.
    void SetShapeParms(ShapeImageParms* parms) { m_parms = parms; }
    ag_curve* GetOutlineCurve() const { return m_outline; }
    ag_curve* GetStrokeCurve() const { return m_strokeCurve; }
    ag_curve* GetWarpCurve() const { return m_warpCurve; }
    ShapeFillRenderer* GetFillRenderer() const { return m_fillRenderer.get(); }
    ShapeStrokeRenderer* GetStrokeRenderer() const { return m_strokeRenderer.get(); }
    // The layer stack's bounds in the owner layer's pixels; all zeros
    // without an owner.
    ilTile GetStackBounds() const;

    Shape* GetNext() const { return m_next.get(); }
    void SetNext(Shape* next) { m_next = next; }
    Shape* GetPrevious() const { return m_previous; }
    void SetPrevious(Shape* previous) { m_previous = previous; }
    ShapeOwner* GetOwner() const { return m_owner; }
    void SetOwner(ShapeOwner* owner) { m_owner = owner; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    void* GetHandle() const { return m_handle; }
    void SetHandle(void* handle) { m_handle = handle; }
    const char* GetName() const { return m_name; }
    // Cut to kNameLength - 1 bytes.
    void SetName(const char* name);

private:
    // The one place where a warp shape reaches its renderer.
    void RenderWarp(PaintOps* painter);
    ilTile GetWarpBound();

    qo::Reference<Shape> m_next;
    Shape* m_previous = nullptr;
    void* m_handle = nullptr;
    ag_curve* m_outline = nullptr;
    ag_curve* m_strokeCurve = nullptr;
    ag_curve* m_warpCurve = nullptr;
    qo::Reference<ShapeImageParms> m_parms;
    bool m_active = true;
    ShapeOwner* m_owner = nullptr;
    std::unique_ptr<ShapeFillRenderer> m_fillRenderer;
    std::unique_ptr<ShapeStrokeRenderer> m_strokeRenderer;
    char m_name[kNameLength] = {};
};
