#pragma once

#include "Layer.h"
#include "Shape.h"
#include "ShapeOwner.h"
#include "ShapeType.h"
#include "qoReference.h"

class ilZUZImage;

// A layer whose pixels are generated: drawn from an optional geometry image
// and from its vector shapes (which only ever arrive by copying, so a shape
// layer's list stays empty).  Paint, mask, stencil and warp shape layers have
// no offset of their own and ignore moves; their bounds can be taken from
// the shapes.  Masks and stencils are never put on a shape layer.
class ShapeLayer : public Layer, public ShapeOwner
{
public:
    // The geometry image is taken only when it is an image-store image; it
    // lies at the offset inside the layer image.
    ShapeLayer(ilImage* colour, ilImage* stencil, ilImage* geometry, bool isMask, bool isStencil, ShapeType type,
               int offsetX, int offsetY);
    // A copy sharing source's geometry image and owning copies of its shapes.
    explicit ShapeLayer(Layer* source);
    ~ShapeLayer() override;

    // The layer as a shape layer, by its class; null for others and for null.
    static ShapeLayer* As_ShapeLayer(Layer* layer);

    qo::Reference<Layer> Clone() override;
    void debug() override;
    void GetOffset(int& x, int& y) override;
    void GetOffset(float& x, float& y) override;
    void SetOffset(float x, float y) override;
    // Only shrinks: the pixels stay where the shapes put them.
    void ShrinkAndNormalizeLayerImages() override;
    // Exact: the shapes' bounds; otherwise the image's.
    ilTile getLayerBounds(bool exact) override;
    // Mask shape layers: every active shape is drawn inverted from now on.
    void InvertMask() override;
    void RenderLayer(bool force, bool second) override { RenderShapes(force, second); }

    // What the shapes draw with and are clipped to.
    PaintOps* GetShapePainter() override { return GetPainter(); }
    ilTile GetShapeStackBounds() override;

    // Redraws the image from the geometry image and the active shapes when a
    // shape changed, or always with force; with clipToStack the shapes are
    // clipped to the layer stack.
    void RenderShapes(bool force, bool clipToStack);
    // The union of the geometry image's box and the active shapes' bounds.
    ilTile GetShapesBound();
    // Compositing has shown the pixels drawn last.
    void ClearGeometryImgIsChanged() { m_geometryImageChanged = false; }
    bool IsGeometryImgChanged() const { return m_geometryImageChanged; }

    int GetShapeCount() const { return m_numShape; }
    Shape* GetBottomShape() const { return m_bottomShape.get(); }
    Shape* GetTopShape() const { return m_topShape.get(); }
    ilZUZImage* GetGeometryImage() const { return m_geometryImage.get(); }
    void GetGeometryImageOffset(int& x, int& y) const { x = m_geometryOffsetX; y = m_geometryOffsetY; }

private:
    int m_numShape = 0;
    qo::Reference<Shape> m_topShape;
    qo::Reference<Shape> m_bottomShape;
    bool m_geometryImageChanged = false;
    qo::Reference<ilZUZImage> m_geometryImage;
    int m_geometryOffsetX = 0, m_geometryOffsetY = 0;
};
