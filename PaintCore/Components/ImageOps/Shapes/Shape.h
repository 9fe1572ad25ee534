#pragma once

#include <memory>

#include "ilTile.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class Layer;

// What a vector shape draws with: for now only whether it is drawn inverted
// (as a mask shape that selects everything outside itself).
class ShapeImageParms
{
public:
    bool IsInverse() const { return m_inverse; }
    void SetInverse(bool inverse) { m_inverse = inverse; }

private:
    bool m_inverse = false;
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
    bool m_parmsDirty = false;
};
