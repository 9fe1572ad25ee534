/*
 * Resamples a layer's pixels, either for a scale, turn and move or onto a free quadrilateral, and
 * writes them back into the layer's existing image. An edit shrinks the images and collapses the
 * stencil, draws into a separate image, stores the new offset and then lets postForm replace the
 * old pixels. Offset and pixel coordinates form a pair: a step that moves pixels to the origin
 * adds the distance to the offset. GetXformImage returns the drawing instead of writing it back,
 * and the group functions apply one transform to copies of a whole child list.
 */
#include "Layer.h"

#include <algorithm>
#include <cmath>

#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerTransformSteps.h"
#include "PaintManager.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"

namespace {

// A scale that is too small is raised to the limit with its sign kept, so a mirrored layer stays
// mirrored. signbit also tells -0.0 from 0.0, which a comparison with zero would not.
float awayFromZero(float scale)
{
    if (std::fabs(scale) >= Layer::kMinTransformScale)
        return scale;
    return std::signbit(scale) ? -Layer::kMinTransformScale : Layer::kMinTransformScale;
}

bool isIdentity(const LayerStackTransform& t)
{
    const float e = 0.0001f;
    return !(std::fabs(t.m_angle) > e || std::fabs(t.m_scaleX - 1) > e || std::fabs(t.m_scaleY - 1) > e ||
             std::fabs(t.m_offsetX) > e || std::fabs(t.m_offsetY) > e);
}

} // namespace

// A refusal comes before anything is changed. Otherwise the caller's own transform may be altered,
// so the matrix is rebuilt from the corrected scales.
bool Layer::SaneTransform(LayerStackTransform& transform)
{
    for (float v : {transform.m_offsetX, transform.m_offsetY, transform.m_scaleX, transform.m_scaleY,
                    transform.m_centreX, transform.m_centreY, transform.m_angle}) {
        if (!std::isfinite(v))
            return false;
    }
    transform.m_scaleX = awayFromZero(transform.m_scaleX);
    transform.m_scaleY = awayFromZero(transform.m_scaleY);
    transform.RegenMatrix();
    return true;
}

// An empty size counts as within the limits. Both sides are compared with INT32_MAX before the
// casts, which could otherwise turn a huge size into a small one.
bool Layer::WithinCanvasLimits(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return true;
    return width <= INT32_MAX && height <= INT32_MAX && PaintCore.isValidSize(int(width), int(height));
}

void Layer::shrinkImages()
{
    for (ilImage* image : {m_image.get(), m_stencil.get()}) {
        if (ilSmartImage* smart = isSmartImage(image))
            smart->ForceShrinkAttempt(true);
    }
}

void Layer::markTransformed()
{
    SetThumbnailDirty();
    for (Layer* layer = this; layer; layer = layer->GetParent())
        layer->DropStencilledImageCache();
}

// The source's box, widened by margin on each side, goes to the origin of a new image, and offset
// takes up the distance. With content at x 10, margin 2 and offset 5, the box starts at 8: the
// pixel from 10 lands on 2 and the offset becomes 13, so the pixel still lies at 15.
qo::Reference<ilSmartImage> Layer::_getSmartImage(ilSmartImage* source, int margin, FloatPoint& offset)
{
    if (!source)
        return nullptr;
    ilTile b = source->getBounds();
    b = ilTile(b.x - margin, b.y - margin, 0, b.nx + 2 * margin, b.ny + 2 * margin, 1);
    qo::Reference<ilSmartImage> copy(new ilSmartImage(source->getFill()));
    if (!b.isEmpty())
        copy->copyTile3D(0, 0, 0, b.nx, b.ny, 1, source, b.x, b.y, 0, nullptr, 1);
    offset.x += float(b.x);
    offset.y += float(b.y);
    return copy;
}

// On success the layer's offset already describes the copy at the origin, while the pixels in
// m_image are still in their old place. The caller has to store a new image and offset, or put the
// offset back.
qo::Reference<ilSmartImage> Layer::getSmartImage(int margin)
{
    if (m_inProxy) {
        EndProxy(true);
        if (m_inProxy)
            return nullptr;
    }
    // Shrinking first makes the copied bounds tight. The stencil is collapsed before the copy
    // because the transform works on the colour image alone.
    shrinkImages();
    CollapseStencil();
    GetPivot();
    ilSmartImage* colour = isSmartImage(m_image.get());
    if (!colour)
        return nullptr;
    FloatPoint offset(m_offsetX, m_offsetY);
    qo::Reference<ilSmartImage> copy = _getSmartImage(colour, margin, offset);
    m_offsetX = offset.x;
    m_offsetY = offset.y;
    return copy;
}

qo::Reference<ilSmartImage> Layer::_getXformedImage(ilSmartImage* source, int margin,
                                                    const LayerStackTransform& given, FilterMethod minify,
                                                    FilterMethod magnify, FloatPoint& offset, IntPoint& targetOffset,
                                                    const LayerPivot& pivot, ilSmartImage* prescaled)
{
    LayerStackTransform transform = given;
    if (!source || !SaneTransform(transform) || !std::isfinite(pivot.x) || !std::isfinite(pivot.y))
        return nullptr;
    const float ox = float(int(offset.x) - margin), oy = float(int(offset.y) - margin);
    const float sx = transform.m_scaleX, sy = transform.m_scaleY;
    source->SetMinifyScaleMode(unsigned(minify));
    source->SetMagnifyScaleMode(unsigned(magnify));
    // Taking the source's truncated offset from the pivot turns a position in the layer's space
    // into one in the source image.
    source->SetScaleAndRotation(sx, sy, transform.m_angle, pivot.x - ox, pivot.y - oy);
    const ilTile b = source->getBounds();
    float fw = 0, fh = 0, fx = 0, fy = 0;
    // A size that is not a number is refused too, as the comparisons below are false for it and
    // then negated. One is added to the truncated size to cover its fraction: 99.5 is checked as
    // 100.
    source->getTargetSizeAndOffset(b.x, b.y, b.nx, b.ny, fw, fh, fx, fy);
    // Measured in floats first: a huge scale must be refused before any int
    // holds its size.
    if (!(fw < 1.0e9f && fh < 1.0e9f && std::fabs(fx) < 1.0e9f && std::fabs(fy) < 1.0e9f) ||
        !WithinCanvasLimits((long long)fw + 1, (long long)fh + 1))
        return nullptr;
    int w = 0, h = 0;
    source->getTargetSizeAndOffset(b.x, b.y, b.nx, b.ny, w, h, targetOffset.x, targetOffset.y);
    const ilPixel fill = source->getFill();
    qo::Reference<ilSmartImage> result(new ilSmartImage(fill));
    result->fillTile3D(0, 0, 0, w, h, 1, fill.getData(), nullptr, nullptr);
    ilSmartImageScale::getScaleImage(*source, float(b.x), float(b.y), float(b.nx), float(b.ny), result.get(), w, h,
                                     prescaled, ilSmartImageScale::Points(), 1, false);
    // The source's corner is scaled about the pivot and then moved. With scale 2, pivot 100,
    // source at 40, target offset 0 and a move of 10.7, this gives 0 + 100 - 2 * 60 + 10 = -10.
    // The move is truncated on its own and the sum once more, so the offset stays a whole number.
    offset.x = float(int(targetOffset.x + pivot.x - sx * (pivot.x - ox) + float(int(transform.m_offsetX))));
    offset.y = float(int(targetOffset.y + pivot.y - sy * (pivot.y - oy) + float(int(transform.m_offsetY))));
    return result;
}

// The corner of image's bounds lands on the origin of m_image, so the layer's offset must already
// be the position of that corner. The first argument is not used.
void Layer::postForm(ilSmartImage*, ilSmartImage* image)
{
    if (!m_image || !image)
        return;
    // The old content is cleared over its full bounds, because a smaller result would leave old
    // pixels standing around it.
    const ilTile old = LayerImages::bounds(m_image.get());
    if (!old.isEmpty())
        m_image->fillTile3D(old.x, old.y, 0, old.nx, old.ny, 1, m_image->getFill().getData(), nullptr, nullptr);
    const ilTile b = image->getBounds();
    if (!b.isEmpty())
        m_image->copyTile3D(0, 0, 0, b.nx, b.ny, 1, image, b.x, b.y, 0, nullptr, 1);
    shrinkImages();
    SetStencilCompositeDirty(true);
    DropStencilledImageCache();
}

void Layer::XForm(LayerStackTransform transform, FilterMethod minify, FilterMethod magnify)
{
    if (!SaneTransform(transform))
        return;
    const float wasX = m_offsetX, wasY = m_offsetY;
    qo::Reference<ilSmartImage> copy = getSmartImage(0);
    if (!copy)
        return;
    FloatPoint offset(m_offsetX, m_offsetY);
    IntPoint target;
    const qo::Reference<ilSmartImage> result =
        _getXformedImage(copy.get(), 0, transform, minify, magnify, offset, target, m_pivot, nullptr);
    if (!result) {
        // Refused: the copy's move to the origin never reached the image.
        m_offsetX = wasX;
        m_offsetY = wasY;
        return;
    }
    m_offsetX = offset.x;
    m_offsetY = offset.y;
    markTransformed();
    postForm(copy.get(), result.get());
    ClearMipmapImages();
}

// This one draws straight from the layer's image, without a copy at the origin, so the offset is
// written only once a result exists and a refusal has nothing to restore. Size and position still
// come from the colour image, not from prescaled.
void Layer::XForm(const LayerStackTransform& transform, ilSmartImage* prescaled, FilterMethod minify,
                  FilterMethod magnify)
{
    shrinkImages();
    CollapseStencil();
    ilSmartImage* colour = isSmartImage(m_image.get());
    if (!colour)
        return;
    const LayerPivot pivot = GetPivot();
    FloatPoint offset(m_offsetX, m_offsetY);
    IntPoint target;
    const qo::Reference<ilSmartImage> result =
        _getXformedImage(colour, 0, transform, minify, magnify, offset, target, pivot, prescaled);
    if (!result)
        return;
    m_offsetX = offset.x;
    m_offsetY = offset.y;
    markTransformed();
    postForm(colour, result.get());
    ClearMipmapImages();
}

// During a proxy the saved image and offset are taken instead of the current ones. The stencil is
// not collapsed here, and x and y are written only when there is a result.
qo::Reference<ilImage> Layer::GetXformImage(const LayerStackTransform& transform, FilterMethod minify,
                                            FilterMethod magnify, int* x, int* y) const
{
    ilSmartImage* source = isSmartImage(m_inProxy ? m_proxySavedImage.get() : m_image.get());
    if (!source)
        return nullptr;
    FloatPoint offset = m_inProxy ? FloatPoint(m_proxySavedOffsetX, m_proxySavedOffsetY)
                                  : FloatPoint(m_offsetX, m_offsetY);
    const LayerPivot pivot = const_cast<Layer*>(this)->GetPivot();
    qo::Reference<ilSmartImage> copy = _getSmartImage(source, 0, offset);
    IntPoint target;
    qo::Reference<ilImage> result(
        _getXformedImage(copy.get(), 0, transform, minify, magnify, offset, target, pivot, nullptr).get());
    if (result && x)
        *x = int(offset.x);
    if (result && y)
        *y = int(offset.y);
    return result;
}

// Besides returning the image, this sets the layer's offset to the corner of the quadrilateral's
// box. Corners from 10.5 to 20.2 give a box from 10 to 21, so the offset is 10 and the width 11. A
// refusal leaves the offset alone.
qo::Reference<ilSmartImage> Layer::getDeformedImage(ilSmartImage* source, const Rect8f& quad, FilterMethod method,
                                                    int, double xFactor, double yFactor)
{
    if (!source || !LayerTransformSteps::saneQuad(quad))
        return nullptr;
    const ilTile tile = LayerTransformSteps::quadTile(quad);
    m_offsetX = float(tile.x);
    m_offsetY = float(tile.y);
    source->SetMinifyScaleMode(unsigned(method));
    source->SetMagnifyScaleMode(unsigned(method));
    source->SetScaleFactors(float(xFactor), float(yFactor));
    const ilPixel fill = source->getFill();
    qo::Reference<ilSmartImage> result(new ilSmartImage(fill));
    result->fillTile3D(0, 0, 0, tile.nx, tile.ny, 1, fill.getData(), nullptr, nullptr);
    LayerTransformSteps::deformInto(source, quad, tile, result.get());
    // The result spans the quadrilateral's whole box, edge pixels included.
    result->SetBounds_(ilTile(0, 0, 0, tile.nx, tile.ny, 1), 1);
    markTransformed();
    return result;
}

// The quadrilateral is checked before getSmartImage moves the offset, so a bad one leaves the
// layer as it was. getDeformedImage then replaces that offset, since the corners are positions in
// the layer's space and not distances.
void Layer::Deform(const Rect8f& quad, FilterMethod method, int unused, double xFactor, double yFactor)
{
    if (!LayerTransformSteps::saneQuad(quad))
        return;
    qo::Reference<ilSmartImage> copy = getSmartImage(0);
    if (!copy)
        return;
    const qo::Reference<ilSmartImage> result = getDeformedImage(copy.get(), quad, method, unused, xFactor, yFactor);
    postForm(copy.get(), result.get());
    ClearMipmapImages();
}

bool Layer::XFormCopy(Layer* source, const LayerPivot& pivot, const LayerStackTransform& transform,
                      const IntPoint& offset, bool useMipmaps)
{
    if (!source)
        return false;
    m_pivot = pivot;
    const float sx = transform.m_scaleX, sy = transform.m_scaleY;
    ilSmartImage* sourceColour = isSmartImage(source->m_image.get());
    ilSmartImage* mipmapSource =
        source->m_stencilledImageCache ? source->m_stencilledImageCache.get() : sourceColour;
    if (useMipmaps && sx <= 0.5f && sy <= 0.5f && IsOpacityOpaque(source->GetOpacity()) && sourceColour &&
        !source->m_mipmaps.NeedRebuild(mipmapSource, source->m_changeCount)) {
        float levelScale = 1;
        // The larger scale chooses the level, so the less reduced side does not lack detail: 0.25
        // by 0.4 asks for 0.4.
        const qo::Reference<ilSmartImage> level = source->m_mipmaps.GetNearImage(std::max(sx, sy), levelScale);
        if (level) {
            XForm(transform, level.get(), 0, 1);
            // XForm stores an offset of its own, so the extra shift can only be added afterwards.
            m_offsetX += float(offset.x);
            m_offsetY += float(offset.y);
            return true;
        }
    }
    if (!isIdentity(transform))
        XForm(transform, 0, 1);
    else
        ShrinkAndNormalizeLayerImages();
    m_offsetX += float(offset.x);
    m_offsetY += float(offset.y);
    return true;
}

// ---- groups -------------------------------------------------------------------------

bool LayerGroup::XFormCopy(Layer* source, const LayerPivot& pivot, const LayerStackTransform& transform,
                           const IntPoint& offset, bool useMipmaps)
{
    LayerGroup* group = As_LayerGroup(source);
    if (!group)
        return false;
    m_fullRecomposite = true;
    if (!group->GetFirstChild())
        return true;
    return XFormCopy(group->GetFirstChild(), pivot, transform, offset, m_firstChild, m_lastChild, useMipmaps, this);
}

// Copies the siblings from first onwards into a new list in the same order, with its ends in
// firstRef and lastRef. When a child cannot be copied, the result is false and the copies made so
// far stay linked there.
bool LayerGroup::XFormCopy(Layer* first, const LayerPivot& pivot, const LayerStackTransform& transform,
                           const IntPoint& offset, qo::Reference<Layer>& firstRef, qo::Reference<Layer>& lastRef,
                           bool useMipmaps, LayerGroup* parent)
{
    if (!first)
        return false;
    firstRef.reset();
    lastRef.reset();
    for (Layer* layer = first; layer; layer = layer->GetNext()) {
        qo::Reference<Layer> copy = layer->Replicate();
        if (!copy || !copy->XFormCopy(layer, pivot, transform, offset, useMipmaps))
            return false;
        copy->m_parent = parent;
        copy->m_next.reset();
        if (!firstRef) {
            copy->m_previous = nullptr;
            firstRef = copy;
        } else {
            copy->m_previous = lastRef.get();
            lastRef->m_next = copy;
        }
        lastRef = copy;
    }
    return true;
}
