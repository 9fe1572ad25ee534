#pragma once

#include "ShapeRenderer.h"

// The stroke of a shape: the shape brush stamped along every span of the
// stroke curve into a coverage mask, through the host's span stroking, and
// the stroke texture laid over the layer through it.
class ShapeStrokeRenderer : public ShapeRenderer
{
public:
    // A dirty mask is rebuilt from the stroke curve: stamped when the stroke
    // is enabled (clipped to the image bound when the parameters use it),
    // else empty.
    void RenderShapeMask(Shape* shape) override;
    // Lays the stroke texture over the painter's target through the mask.
    void RenderShape(PaintOps* painter, Shape* shape) override;
    // The stroke curve's box widened by the stamp radius and a margin.
    ilTile GetCrvBounds(Shape* shape) override;
};
