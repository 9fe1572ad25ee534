#pragma once

#include "ilTile.h"

class PaintOps;

// What a shape asks of the shape layer that holds it: the painter of the
// layer's image, and the layer stack's bounds in the layer's pixels.  The
// layer model implements it, so that the shapes, which it links, never call
// up into it.
class ShapeOwner
{
public:
    // The layer's painter, retargeted to its present image; null without one.
    virtual PaintOps* GetShapePainter() = 0;
    // All zeros when the layer is in no stack.
    virtual ilTile GetShapeStackBounds() = 0;

protected:
    ~ShapeOwner() = default;
};
