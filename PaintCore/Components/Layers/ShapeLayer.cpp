#include "ShapeLayer.h"

#include <cstdio>

#include "ilZUZImage.h"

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
    std::snprintf(text, sizeof text, "%s-%d", kind, static_cast<int>(LayerNameCounter - 2));
    SetLayerName(qoString::IString(text, qoString::UTF8));
}

ShapeLayer::ShapeLayer(Layer* source) : Layer(source)
{
    if (ShapeLayer* shapes = As_ShapeLayer(source)) {
        m_geometryImage = shapes->m_geometryImage;
        m_geometryOffsetX = shapes->m_geometryOffsetX;
        m_geometryOffsetY = shapes->m_geometryOffsetY;
        m_geometryImageChanged = shapes->m_geometryImageChanged;
    }
    SetLayerFlag(LayerFlag::kShape, true);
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
