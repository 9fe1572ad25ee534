#pragma once

#include "Layer.h"
#include "ShapeType.h"
#include "qoReference.h"

class ilZUZImage;

// A layer whose pixels are generated: drawn from an optional geometry image
// (and from vector shapes, which only ever arrive by copying, so a shape
// layer's list stays empty).  Paint, mask, stencil and warp shape layers have
// no offset of their own and ignore moves.  Masks and stencils are never put
// on a shape layer.
class ShapeLayer : public Layer
{
public:
    // The geometry image is taken only when it is an image-store image; it
    // lies at the offset inside the layer image.
    ShapeLayer(ilImage* colour, ilImage* stencil, ilImage* geometry, bool isMask, bool isStencil, ShapeType type,
               int offsetX, int offsetY);
    // A copy sharing source's geometry image.
    explicit ShapeLayer(Layer* source);

    // The layer as a shape layer, by its class; null for others and for null.
    static ShapeLayer* As_ShapeLayer(Layer* layer);

    qo::Reference<Layer> Clone() override;
    void GetOffset(int& x, int& y) override;
    void GetOffset(float& x, float& y) override;
    void SetOffset(float x, float y) override;

    ilZUZImage* GetGeometryImage() const { return m_geometryImage.get(); }
    void GetGeometryImageOffset(int& x, int& y) const { x = m_geometryOffsetX; y = m_geometryOffsetY; }

private:
    bool m_geometryImageChanged = false;
    qo::Reference<ilZUZImage> m_geometryImage;
    int m_geometryOffsetX = 0, m_geometryOffsetY = 0;
};
