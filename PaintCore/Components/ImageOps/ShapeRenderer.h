#pragma once

#include "qoReference.h"

class ilSmartImage;

// The base of the shape renderers: it owns the coverage mask a renderer
// makes, an 8-bit one-channel image whose fill is 0.  Callers read the mask
// directly and take a reference before the renderer goes.
class ShapeRenderer
{
public:
    ShapeRenderer() = default;
    virtual ~ShapeRenderer();
    ShapeRenderer(const ShapeRenderer&) = delete;
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // A null mask or the one held already changes nothing.
    void SetShapeMask(ilSmartImage* mask);

    qo::Reference<ilSmartImage> m_mask;
};
