/*
 * Generates a layer's pixels from a geometry image and a linked list of shapes that runs from
 * bottom to top. RenderShapes clears the layer image, lays the geometry image down at its offset
 * and then has the active shapes render over it, so the order of these steps decides what ends up
 * on top. Copies share the geometry image but own their shapes. Bounds can be worked out from the
 * same two sources without looking at a pixel.
 */
#include "ShapeLayer.h"

#include <cstdio>

#include "LayerImages.h"
#include "PaintManager.h"
#include "PntHost.h"
#include "ilZUZImage.h"

// The cast gives null for an image of another class, and the layer then has no geometry image. In
// the name, mask wins over stencil and stencil over warp.
ShapeLayer::ShapeLayer(ilImage* colour, ilImage* stencil, ilImage* geometry, bool isMask, bool isStencil,
                       ShapeType type, int offsetX, int offsetY)
    : Layer(colour, stencil, isMask, isStencil, 0, 0, 0),
      m_geometryImage(dynamic_cast<ilZUZImage*>(geometry)),
      m_geometryOffsetX(offsetX),
      m_geometryOffsetY(offsetY)
{
    SetLayerFlags(LayerFlag::kShape);
    // The number the Layer constructor has just used for its own name.
    const char* kind = isMask ? "MaskShapeLayer"
                       : isStencil ? "StencilShapeLayer"
                       : type == kShapeWarp ? "WarpShapeLayer"
                                            : "PaintShapeLayer";
    char text[64];
    // With the counter at 7 a paint shape layer is named PaintShapeLayer-5. The longest kind has
    // 17 characters, so the text fits the buffer with any int.
    std::snprintf(text, sizeof text, "%s-%d", kind, static_cast<int>(LayerNameCounter - 2));
    SetLayerName(qoString::IString(text, qoString::UTF8));
}

ShapeLayer::ShapeLayer(Layer* source) : Layer(source)
{
    // A source of another class leaves the members at their defaults: no geometry image and no
    // shapes.
    if (ShapeLayer* shapes = As_ShapeLayer(source)) {
        m_geometryImage = shapes->m_geometryImage;
        m_geometryOffsetX = shapes->m_geometryOffsetX;
        m_geometryOffsetY = shapes->m_geometryOffsetY;
        m_geometryImageChanged = shapes->m_geometryImageChanged;
        m_numShape = shapes->m_numShape;
        if (m_numShape > 0) {
            Shape* previous = nullptr;
            for (Shape* shape = shapes->m_bottomShape.get(); shape; shape = shape->GetNext()) {
                qo::Reference<Shape> copy(new Shape(shape));
                copy->SetOwner(this);
                copy->SetPrevious(previous);
                // The first copy is held by m_bottomShape and each later one by the link from the
                // shape below it, so previous stays valid after the local reference is gone.
                if (previous)
                    previous->SetNext(copy.get());
                else
                    m_bottomShape = copy;
                previous = copy.get();
            }
            m_topShape = previous;
        }
    }
    SetLayerFlag(LayerFlag::kShape, true);
}

ShapeLayer::~ShapeLayer()
{
    m_geometryImage.reset();
    // The top reference goes first; it would give the last shape a second holder and stop the loop
    // below before that shape.
    m_topShape.reset();
    // The list is let go one shape at a time, so a long one does not recurse.
    qo::Reference<Shape> shape = std::move(m_bottomShape);
    while (shape && shape->ref_count() == 1) {
        // The next shape is held before the link is cut, otherwise cutting it could free the rest
        // of the list. A shape that someone else still holds ends the loop and keeps its
        // followers.
        qo::Reference<Shape> next(shape->GetNext());
        shape->SetNext(nullptr);
        shape = std::move(next);
    }
}

// By class, not by the shape flag: the flag word can be rewritten from outside
// (and a replicated shape layer is a plain layer that keeps the flag).
ShapeLayer* ShapeLayer::As_ShapeLayer(Layer* layer)
{
    return dynamic_cast<ShapeLayer*>(layer);
}

qo::Reference<Layer> ShapeLayer::Clone()
{
    return qo::Reference<Layer>(new ShapeLayer(this));
}

void ShapeLayer::debug()
{
    if (PntHost::CellDebug() != PntHost::kCellDebugCode)
        return;
    Layer::debug();
    std::printf("\t ShapeLayer-> numShape[%d] topShape[%p] bottomShape[%p]\n", m_numShape,
                static_cast<void*>(m_topShape.get()), static_cast<void*>(m_bottomShape.get()));
    for (Shape* shape = m_bottomShape.get(); shape; shape = shape->GetNext())
        shape->debug();
    std::printf("\n");
}

void ShapeLayer::GetOffset(int& x, int& y)
{
    x = y = 0;
}

void ShapeLayer::GetOffset(float& x, float& y)
{
    x = y = 0;
}

void ShapeLayer::SetOffset(float, float)
{
}

void ShapeLayer::ShrinkAndNormalizeLayerImages()
{
    ShrinkBounds(false, false);
}

ilTile ShapeLayer::getLayerBounds(bool exact)
{
    return exact ? GetShapesBound() : Layer::getLayerBounds(false);
}

void ShapeLayer::InvertMask()
{
    if (!IsMaskLayer())
        return;
    for (Shape* shape = m_bottomShape.get(); shape; shape = shape->GetNext()) {
        if (ShapeImageParms* parms = shape->IsActive() ? shape->GetShapeParms() : nullptr)
            parms->SetInverse(!parms->IsInverse());
    }
    // No pixel is inverted directly. Since force is false, the redraw depends on the switched
    // parameters being reported as dirty, and with no active shape nothing is drawn.
    RenderShapes(false, true);
    ShrinkBounds(false, false);
}

ilTile ShapeLayer::GetShapeStackBounds()
{
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetLayerStackBoundsInLayer(GetHandle(), x, y, width, height);
    return width > 0 && height > 0 ? ilTile(x, y, 0, width, height, 1) : ilTile(0, 0, 0, 0, 0, 0);
}

void ShapeLayer::RenderShapes(bool force, bool clipToStack)
{
    // Only active shapes count here, so a change to an inactive one does not cause a redraw.
    if (!force) {
        bool dirty = false;
        for (Shape* shape = m_bottomShape.get(); shape && !dirty; shape = shape->GetNext())
            dirty = shape->IsActive() && shape->IsParmsDirty();
        if (!dirty)
            return;
    }
    if (ilImage* image = GetImage()) {
        const ilTile box = LayerImages::bounds(image);
        image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, nullptr, nullptr, nullptr);
        if (m_geometryImage) {
            // Geometry bounds starting at (5, 0) with an offset of (10, 20) are copied to (15,
            // 20), the same place GetShapesBound reports.
            const ilTile geometry = m_geometryImage->getBounds();
            image->copyTile3D(geometry.x + m_geometryOffsetX, geometry.y + m_geometryOffsetY, 0, geometry.nx,
                              geometry.ny, 1, m_geometryImage.get(), geometry.x, geometry.y, 0, nullptr, 1);
        }
    }
    for (Shape* shape = m_bottomShape.get(); shape; shape = shape->GetNext()) {
        if (shape->IsActive())
            shape->Render(force, clipToStack);
    }
    // The mark stays set until ClearGeometryImgIsChanged is called, so several redraws in between
    // count as one change.
    m_geometryImageChanged = true;
    ShrinkBounds(false, false);
    SetStencilCompositeDirty(true);
}

// A geometry box of 50 x 50 at (0, 0) with offset (10, 20) covers (10, 20) to (60, 70). An active
// shape of 30 x 30 at (40, 0) extends this to a box at (10, 0) of 60 x 70. A shape whose
// GetShapeBound returns false adds nothing.
ilTile ShapeLayer::GetShapesBound()
{
    ilTile bounds;
    if (m_geometryImage) {
        bounds = m_geometryImage->getBounds();
        bounds.x += m_geometryOffsetX;
        bounds.y += m_geometryOffsetY;
    }
    for (Shape* shape = m_bottomShape.get(); shape; shape = shape->GetNext()) {
        ilTile box;
        if (shape->IsActive() && shape->GetShapeBound(box))
            bounds = ilTileUnion(bounds, box);
    }
    return bounds;
}
