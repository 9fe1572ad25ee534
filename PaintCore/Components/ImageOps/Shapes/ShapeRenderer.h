#pragma once

#include "ilTile.h"
#include "qoReference.h"

class PaintOps;
class Shape;
class ilSmartImage;
class ilVQMemoryImg;
class ilZUZImage;

// The base of the shape renderers: it owns the coverage mask a renderer
// makes, an 8-bit one-channel image whose fill is 0.  Callers read the mask
// directly and take a reference before the renderer goes.
//
// A shape's renderer rebuilds its mask from the shape's curve while the mask
// is dirty, then lays the shape's texture over the layer through the mask.
class ShapeRenderer
{
public:
    ShapeRenderer();
    virtual ~ShapeRenderer();
    ShapeRenderer(const ShapeRenderer&) = delete;
    ShapeRenderer& operator=(const ShapeRenderer&) = delete;

    // Rebuilds a dirty mask (cropped to the image bound when the shape's
    // parameters use it), then draws the shape with painter.
    virtual void Render(PaintOps* painter, Shape* shape);
    virtual void RenderShapeMask(Shape* /*shape*/) {}
    virtual void RenderShape(PaintOps* /*painter*/, Shape* /*shape*/) {}
    // The box the renderer's curve covers in the layer's pixels; all zeros
    // without one.
    virtual ilTile GetCrvBounds(Shape* shape);

    // Shares the other renderer's flags and mask; null clears both flags and
    // drops the mask.
    void Init(ShapeRenderer* other);
    // A null mask or the one held already changes nothing.
    void SetShapeMask(ilSmartImage* mask);
    // Every mask pixel outside the bound takes the mask's fill value.
    void CropMaskToBound(ilTile bound);

    // A one-channel copy of a four-channel image holding each pixel's
    // luminance, its fill the fill's luminance (0 when the fill is not four
    // channels); null for null.
    static qo::Reference<ilVQMemoryImg> ConvertRGBToLuminance(ilVQMemoryImg* image);
    // Lays the texture, its origin at the corner of the mask's bounds and
    // weighted by the mask, over the painter's target (source over), inside
    // the clip box when there is one.  The luminance of a colour texture goes
    // to a one-channel target.
    static void ApplyMaskToImage(ilSmartImage* mask, ilZUZImage* texture, PaintOps* painter,
                                 const ilTile* clip = nullptr);

    // How many renderers exist in the process.
    static int liveCount();

    bool m_renderNeeded = false; // the shape's texture or parameters changed
    bool m_maskDirty = false;    // the mask must be rebuilt
    qo::Reference<ilSmartImage> m_mask;

private:
    static int sm_liveCount;
};
