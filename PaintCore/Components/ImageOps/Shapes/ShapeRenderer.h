#pragma once

#include "ilTile.h"
#include "qoReference.h"

class PaintOps;
class Shape;
class ilSmartImage;

// The base of the shape renderers: it owns the coverage mask a renderer
// makes, an 8-bit one-channel image whose fill is 0.  Callers read the mask
// directly and take a reference before the renderer goes.
class ShapeRenderer
{
public:
    ShapeRenderer();
    virtual ~ShapeRenderer();
    ShapeRenderer(const ShapeRenderer&) = delete;
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // Rebuilds the mask when it is dirty, then draws the shape with the
    // painter; nothing without both.
    virtual void Render(PaintOps* painter, Shape* shape);
    virtual void RenderShapeMask(Shape*) {}
    virtual void RenderShape(PaintOps*, Shape*) {}
    // The box the shape draws into; empty in the base.
    virtual ilTile GetCrvBounds(Shape* shape);

    // Shares the other renderer's flags and mask; null clears both flags and
    // drops the mask.
    void Init(ShapeRenderer* other);
    // A null mask or the one held already changes nothing.
    void SetShapeMask(ilSmartImage* mask);

    // How many renderers exist in the process.
    static int liveCount();

    bool m_renderNeeded = false; // the shape's texture or parameters changed
    bool m_maskDirty = false;    // the mask must be rebuilt
    qo::Reference<ilSmartImage> m_mask;

private:
    static int sm_liveCount;
};
