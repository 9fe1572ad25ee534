/*
 * Makes the images that layers and groups show while a proxy transform is drawn into the frame
 * buffer, and keeps the last one with the parameters it was made for. A layer takes its source
 * from displaySource, brings its mipmaps up to date and resamples through
 * GetLayerXformUpdateImage. A group either does the same as one whole, or asks its children in
 * turn and blends their images with BlendProxyImage. Reuse of a kept image needs both equal
 * parameters and a mipmap chain that needs no rebuild, so a change of pixels has to reach the
 * change count to be seen.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "GenericBlender.h"
#include "Layer.h"
#include "LayerBlenders.h"
#include "LayerDisplayContext.h"
#include "LayerGroup.h"
#include "PaintOps.h"
#include "SoftPaintOps.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"

namespace {

// Must agree with the cell size behind LayerDisplayContext::tileVisibilities, since
// BlendProxyImage turns pixel positions into flag indices with it.
constexpr int kCell = 128;

// Unequal when either is no number.
bool same(float a, float b)
{
    return a == b;
}

} // namespace

bool SameDefiningNumbers(const LayerStackTransform& a, const LayerStackTransform& b)
{
    return same(a.m_offsetX, b.m_offsetX) && same(a.m_offsetY, b.m_offsetY) && same(a.m_scaleX, b.m_scaleX) &&
           same(a.m_scaleY, b.m_scaleY) && same(a.m_centreX, b.m_centreX) && same(a.m_centreY, b.m_centreY) &&
           same(a.m_angle, b.m_angle);
}

namespace {

// Fills in the parameters alone. The caller adds displayImage and displayOffset once the drawing
// is done.
LayerDisplayImageInfo infoOf(const LayerDisplayContext& context, const LayerStackTransform& proxy)
{
    LayerDisplayImageInfo info;
    info.viewTransform = context.viewTransform;
    info.proxyTransform = proxy;
    info.visibleTile = context.visibleTile;
    info.frameBufferTile = context.frameBufferTile;
    info.visibleOffset = context.visibleOffset;
    info.clippingBoundary = context.clippingBoundary;
    return info;
}

// The last display image, emptied but keeping its pages, when only the caller
// holds it and it draws as a new one would: a new image allocates, faults in
// and fills fresh pages every frame.  bounds receives what it held.
qo::Reference<ilSmartImage> emptiedForReuse(qo::Reference<ilSmartImage> previous, ilSmartImage& source,
                                            ilTile& bounds)
{
    // A count of 1 means that this parameter is the sole holder, which works because callers move
    // the reference in; a copy left behind would raise the count and rule out reuse. If the last
    // receiver still keeps the image, it must not change under them, so a new one is made.
    if (!previous || previous->getRefCount() != 1 || previous->getNumChans() != source.getNumChans() ||
        previous->getType() != source.getType() || !(previous->getFill() == source.getFill()))
        return nullptr;
    // The old box is read before it is emptied, because cutToDrawing needs it to know where stale
    // pixels may lie.
    bounds = previous->getBounds();
    previous->SetBounds_(ilTile(0, 0, 0, 0, 0, 1), 1);
    return previous;
}

// A reused image's pixels outside the new drawing go back to the fill, as the
// store leaves them when bounds are cut, so that it holds what a new one would.
void cutToDrawing(ilSmartImage* image, const ilTile& held)
{
    const ilTile drawn = image->getBounds();
    // Nothing stale can show if the image held nothing or the new drawing covers all it held.
    if (held.isEmpty() || (!drawn.isEmpty() && drawn.contains(held)))
        return;
    ilTile both = held;
    if (!drawn.isEmpty()) {
        const int x0 = std::min(held.x, drawn.x), y0 = std::min(held.y, drawn.y);
        const int x1 = std::max(held.x + held.nx, drawn.x + drawn.nx);
        const int y1 = std::max(held.y + held.ny, drawn.y + drawn.ny);
        both = ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
    }
    // The box is first widened to take in the old pixels, then cut to the drawing, and the cut is
    // what puts them back to the fill. With 200 x 200 held at (0, 0) and 100 x 100 drawn at (50,
    // 50), the frame around the drawing is cleared.
    image->SetBounds_(both, 1);
    image->SetBounds_(drawn.isEmpty() ? ilTile(0, 0, 0, 0, 0, 1) : drawn, 0);
}

// Number of cells of size d needed to cover v pixels: 300 over 128 gives 427 / 128, which is 3.
// Zero and negative lengths need none.
int ceilDiv(int v, int d)
{
    return v <= 0 ? 0 : (v + d - 1) / d;
}

} // namespace

LayerDisplayContext::LayerDisplayContext()
{
    // Brings the derived matrix in line with the default numbers, so that a fresh context can be
    // used as it stands.
    viewTransform.RegenMatrix();
}

LayerDisplayImageInfo::LayerDisplayImageInfo()
{
    viewTransform.RegenMatrix();
    proxyTransform.RegenMatrix();
}

bool LayerDisplayImageInfo::operator==(const LayerDisplayImageInfo& o) const
{
    // displayImage and displayOffset are left out: they are the result of the drawing, not
    // parameters of it.
    if (!SameDefiningNumbers(viewTransform, o.viewTransform) || !SameDefiningNumbers(proxyTransform, o.proxyTransform) ||
        visibleTile != o.visibleTile || frameBufferTile != o.frameBufferTile ||
        !same(visibleOffset.x, o.visibleOffset.x) || !same(visibleOffset.y, o.visibleOffset.y) ||
        clippingBoundary.size() != o.clippingBoundary.size())
        return false;
    for (int i = 0; i < clippingBoundary.size(); ++i) {
        if (!same(clippingBoundary[i].x, o.clippingBoundary[i].x) ||
            !same(clippingBoundary[i].y, o.clippingBoundary[i].y))
            return false;
    }
    return true;
}

// The stencilled image if there is one, else the layer's own. The cache is filled only when
// stencilling gives a different image, so a layer without a stencil effect asks again on each
// call. The pointer returned is not owned by the caller; the layer's references keep the image
// alive.
ilSmartImage* Layer::displaySource()
{
    if (!m_stencilledImageCache) {
        qo::Reference<ilImage> stencilled = GetStencilledImage(nullptr, false, false, true);
        if (stencilled.get() != m_image.get())
            m_stencilledImageCache = isSmartImage(stencilled.get());
    }
    return m_stencilledImageCache ? m_stencilledImageCache.get() : isSmartImage(m_image.get());
}

qo::Reference<ilZUZImage> Layer::GetProxyUpdateImage(const LayerDisplayContext& context, FloatPoint& position,
                                                     ilZUZImage*)
{
    LayerDisplayImageInfo info = infoOf(context, m_layerProxyXform);
    ilSmartImage* source = displaySource();
    if (!source)
        return nullptr;
    // While the chain still shows the saved pixels, its own count is compared instead of the
    // layer's, so a change count that moved on does not by itself force a rebuild.
    const unsigned long long count = mipmapsShowSavedPixels(source) ? m_mipmaps.GetSourceChangeCount() : m_changeCount;
    // The image is shown again only if neither the pixels nor the parameters have changed. A null
    // image, left by a failed drawing, never matches.
    if (!m_mipmaps.NeedRebuild(source, count) && m_displayImageInfo.displayImage && info == m_displayImageInfo) {
        position = m_displayImageInfo.displayOffset;
        return qo::Reference<ilZUZImage>(m_displayImageInfo.displayImage.get());
    }
    if (count == m_changeCount)
        BuildMipmapImages(false);
    else
        m_mipmaps.Build(source, count, false);
    // Asked for again, in case building the chain changed which image is shown. The note must
    // follow the build, as it records the state of the finished chain.
    source = displaySource();
    noteMipmapSource(source);
    const LayerStackTransform& view = context.viewTransform;
    float levelScale = 1;
    // The larger of the two combined scales picks the level, so that the more enlarged axis
    // decides how much detail is read.
    const qo::Reference<ilSmartImage> level = m_mipmaps.GetNearImage(
        std::max(view.m_scaleX * m_layerProxyXform.m_scaleX, view.m_scaleY * m_layerProxyXform.m_scaleY),
        levelScale);
    LayerStackTransform proxy = m_layerProxyXform;
    // Offsets are cut to whole pixels towards zero, 12.7 to 12 and -3.4 to -3. The cached
    // parameters keep the uncut values.
    proxy.m_offsetX = float(int(proxy.m_offsetX));
    proxy.m_offsetY = float(int(proxy.m_offsetY));
    const LayerPivot pivot = GetPivot();
    const FloatPoint saved{float(int(m_proxySavedOffsetX)), float(int(m_proxySavedOffsetY))};
    const FloatPoint offset{float(int(m_offsetX)), float(int(m_offsetY))};
    const FloatPoint stackOffset{float(m_layerStackOffsetX), float(m_layerStackOffsetY)};
    // Moved out, not copied, so that emptiedForReuse finds a single holder.
    qo::Reference<ilSmartImage> previous = std::move(m_displayImageInfo.displayImage);
    info.displayImage = GetLayerXformUpdateImage(source, context, proxy, FloatPoint(pivot.x, pivot.y), saved, offset,
                                                 stackOffset, level.get(), position, std::move(previous));
    info.displayOffset = position;
    m_displayImageInfo = info;
    return qo::Reference<ilZUZImage>(m_displayImageInfo.displayImage.get());
}

namespace {

// Stands for the identity of the chain in the two methods below; 0 means it has no level.
std::int32_t smallestLevelSerial(const LayerMipmapImages& chain)
{
    const int levels = chain.GetLevelCount();
    const ilSmartImage* level = levels > 0 ? chain.GetLevel(levels - 1).image.get() : nullptr;
    return level ? level->serial() : 0;
}

} // namespace

// True while what noteMipmapSource recorded still holds: the same saved image with the same
// changed region and fill, the layer still showing its pixels, and the same chain. One difference
// is enough to send the caller back to the layer's own change count.
bool Layer::mipmapsShowSavedPixels(ilSmartImage* source)
{
    ilSmartImage* saved = isSmartImage(m_proxySavedImage.get());
    return m_mipmapsSavedSerial != 0 && saved && source == m_image.get() && ShowsSavedPixels() &&
           m_mipmapsSavedSerial == saved->serial() && m_mipmapsSavedChanges == saved->changedRegion() &&
           m_mipmapsSavedFill == saved->getFill() && m_mipmapsChainCount == m_mipmaps.GetSourceChangeCount() &&
           m_mipmapsChainSerial == smallestLevelSerial(m_mipmaps);
}

void Layer::noteMipmapSource(ilSmartImage* source)
{
    ilSmartImage* saved = isSmartImage(m_proxySavedImage.get());
    const bool fromSaved = saved && source == m_image.get() && ShowsSavedPixels();
    // A serial of 0 marks that the chain was not built from saved pixels, and
    // mipmapsShowSavedPixels then answers false at once.
    m_mipmapsSavedSerial = fromSaved ? saved->serial() : 0;
    m_mipmapsSavedChanges = fromSaved ? saved->changedRegion() : ilTile(0, 0, 0, 0, 0, 1);
    m_mipmapsSavedFill = fromSaved ? saved->getFill() : ilPixel();
    m_mipmapsChainCount = m_mipmaps.GetSourceChangeCount();
    m_mipmapsChainSerial = smallestLevelSerial(m_mipmaps);
}

qo::Reference<ilSmartImage> Layer::GetLayerXformUpdateImage(ilSmartImage* source, const LayerDisplayContext& context,
                                                            const LayerStackTransform& given,
                                                            const FloatPoint& pivot, const FloatPoint& savedOffset,
                                                            const FloatPoint& offset, const FloatPoint& stackOffset,
                                                            ilSmartImage* level, FloatPoint& position,
                                                            qo::Reference<ilSmartImage> previous)
{
    LayerStackTransform proxy = given;
    // On this exit position is left as the caller set it.
    if (!source || !SaneTransform(proxy))
        return nullptr;
    const LayerStackTransform& view = context.viewTransform;
    const float scaleX = view.m_scaleX * proxy.m_scaleX, scaleY = view.m_scaleY * proxy.m_scaleY;
    ilTile held(0, 0, 0, 0, 0, 1);
    qo::Reference<ilSmartImage> result = emptiedForReuse(std::move(previous), *source, held);
    if (!result)
        result = new ilSmartImage(source->getFill());
    source->SetMinifyScaleMode(0);
    source->SetMagnifyScaleMode(0);
    // The source itself carries the combined scale and the angle into getResampleImage, which is
    // not passed them. The pivot is shifted by the saved offset and the stack offset first.
    source->SetScaleAndRotation(scaleX, scaleY, proxy.m_angle, pivot.x - savedOffset.x + stackOffset.x,
                                pivot.y - savedOffset.y + stackOffset.y);
    // Proxy transform first, view scale second: offset 10, proxy scale 2, proxy offset 5 and view
    // scale 0.5 give (20 + 5) * 0.5 = 12.5.
    position.x = (offset.x * proxy.m_scaleX + proxy.m_offsetX) * view.m_scaleX;
    position.y = (offset.y * proxy.m_scaleY + proxy.m_offsetY) * view.m_scaleY;
    // Resampling works at a whole-pixel place, while position keeps its fraction until the snap at
    // the end.
    const FloatPoint at(float(int(context.visibleOffset.x + position.x)),
                        float(int(context.visibleOffset.y + position.y)));
    ilSmartImageScale::Points boundary;
    // The outline comes in view coordinates and is made relative to the image: a point at 100 with
    // position 12.5 becomes 87.5.
    for (const FloatPoint& p : context.clippingBoundary)
        boundary.append(FloatPoint(p.x - position.x, p.y - position.y));
    const float h = context.unitResampleScale ? 1.0f : view.m_scaleX;
    ilXYobj<ilXYstruct<int>, int> placed;
    ilSmartImageScale::getResampleImage(*source, result.get(), context.frameBufferTile, stackOffset, at, placed,
                                        level, h, boundary, false);
    cutToDrawing(result.get(), held);
    position.x += float(placed.x);
    position.y += float(placed.y);
    // Up to scale 1 this rounds to a whole pixel, 12.3 to 12. Above it, positions fall on steps of
    // h set back by half a step: with h = 4, 13 gives (3 - 0.5) * 4 + 0.5, cut to 10, and 14 gives
    // 14.
    const auto snap = [h](float c) {
        if (h <= 1)
            return float(int(c + 0.5f));
        return float(int((float(int(c / h + 0.5f)) - 0.5f) * h + 0.5f));
    };
    position.x = snap(position.x);
    position.y = snap(position.y);
    return result;
}

qo::Reference<ilZUZImage> LayerGroup::GetProxyUpdateImage(const LayerDisplayContext& context, FloatPoint& position,
                                                          ilZUZImage* target)
{
    LayerDisplayImageInfo info = infoOf(context, m_layerProxyXform);
    ilSmartImage* source = displaySource();
    if (!source)
        return nullptr;
    // A pass-through group has no picture of its own to show again, since its children draw into
    // the target, so it runs through them every time.
    if (!IsPassThrough() && !m_mipmaps.NeedRebuild(source, m_changeCount) && m_displayImageInfo.displayImage &&
        info == m_displayImageInfo) {
        position = m_displayImageInfo.displayOffset;
        return qo::Reference<ilZUZImage>(m_displayImageInfo.displayImage.get());
    }
    position = FloatPoint(0, 0);
    m_groupDisplayImage = new ilSmartImage(source->getFill());
    const int sx = context.stackOffset.x, sy = context.stackOffset.y;
    const FloatPoint stackOffset{float(sx), float(sy)};
    if (m_wholeGroupProxy) {
        BuildMipmapImages(false);
        source = displaySource();
        float levelScale = 1;
        const LayerStackTransform& view = context.viewTransform;
        const qo::Reference<ilSmartImage> level = m_mipmaps.GetNearImage(
            std::max(view.m_scaleX * m_layerProxyXform.m_scaleX, view.m_scaleY * m_layerProxyXform.m_scaleY),
            levelScale);
        const LayerPivot pivot = GetPivot();
        m_groupDisplayImage = GetLayerXformUpdateImage(source, context, m_layerProxyXform,
                                                       FloatPoint(pivot.x, pivot.y), FloatPoint(0, 0),
                                                       FloatPoint(0, 0), stackOffset, level.get(), position);
        // The parent's loop takes the view origin off for children that are not groups, so a group
        // resampled as a whole does it here. In the other branch the children are already placed
        // in the region and position stays 0.
        position.x -= context.viewOrigin.x;
        position.y -= context.viewOrigin.y;
    } else {
        const ilTile& region = context.frameBufferTile;
        // A pass-through group blends its children straight into the caller's image, so they mix
        // with what lies below; without such an image it can draw nothing.
        ilZUZImage* destination = IsPassThrough() ? target : m_groupDisplayImage.get();
        if (!destination)
            return nullptr;
        if (!IsPassThrough()) {
            const ilPixel clear(ilUChar, 4);
            m_groupDisplayImage->setFill(clear);
            destination->fillTile3D(0, 0, 0, region.nx, region.ny, 1, clear.getData(), nullptr, nullptr);
        }
        for (Layer* child = GetFirstChild(); child; child = child->GetNext()) {
            if (!child->isCompositeActive() || IsOpacityHidden(child->GetOpacity()) || child->IsMaskLayer() ||
                child->IsStencilLayer())
                continue;
            // Must precede the child's GetProxyUpdateImage, which reads this offset when it
            // resamples.
            child->SetLayerStackOffset(sx, sy);
            FloatPoint p(0, 0);
            const qo::Reference<ilZUZImage> image = child->GetProxyUpdateImage(context, p, destination);
            // A pass-through child has already drawn its own children into destination during the
            // call, so nothing is left to blend.
            if (!image || child->GetLayerBlendMode() == kPSDBlendPassThrough)
                continue;
            const ilTile b = image->getBounds();
            if (b.nx <= 0 || b.ny <= 0)
                continue;
            // From here p is where the first pixel of the image's box lands, not its origin: p.x =
            // 12 with a box starting at -4 gives 8. BlendProxyImage expects it so.
            p.x += float(b.x);
            p.y += float(b.y);
            if (!child->IsGroup()) {
                p.x -= context.viewOrigin.x;
                p.y -= context.viewOrigin.y;
            }
            std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(child->GetLayerBlendMode());
            blender->setOutputImage(destination, 0, 0);
            if (!IsOpacityOpaque(child->GetCompositeOpacity()))
                blender->setOpacity(child->GetCompositeOpacity());
            BlendProxyImage(blender, IntPoint(region.nx, region.ny), IntPoint(int(p.x), int(p.y)), image.get(),
                            &context.tileVisibilities);
        }
        if (!IsPassThrough()) {
            // The stencil result goes to a second image, so that the merged children are only read
            // while it is written.
            qo::Reference<ilSmartImage> shown(new ilSmartImage(ilPixel(ilUChar, 4)));
            qo::Reference<PaintOps> painter(new PaintOps(shown.get(), 1));
            const float display = IsMaskLayer() || IsStencilLayer() ? GetMaskDisplayOpacity() : 1.0f;
            ApplyStencil(nullptr, painter.get(), m_groupDisplayImage.get(), nullptr, GetCompositeOpacity(),
                         IsMaskLayer(), IsStencilLayer(), GetMaskDisplayColor(), display);
            m_groupDisplayImage = shown;
        }
    }
    info.displayImage = m_groupDisplayImage;
    info.displayOffset = position;
    m_displayImageInfo = info;
    return qo::Reference<ilZUZImage>(m_groupDisplayImage.get());
}

void LayerGroup::BlendProxyImage(std::shared_ptr<npc::GenericBlender> blender, const IntPoint& regionSize,
                                 const IntPoint& position, ilZUZImage* image,
                                 const qo::vector<bool>* tileVisibilities)
{
    if (!blender || !image)
        return;
    ilTile b = image->getBounds();
    // Without flags the whole box goes in one call.
    if (!tileVisibilities || tileVisibilities->empty()) {
        blender->setInputImage(image, position.x - b.x, position.y - b.y, false);
        blender->blend(ilTile(position.x, position.y, 0, b.nx, b.ny, 1));
        return;
    }
    // Kept from before the clipping, because columnEnd below starts from the unclipped position.
    const int fullWidth = b.nx;
    // Cuts off what lies left of the region: at -20, a 100 wide box starting at 0 becomes 80 wide
    // starting at 20. The input offset x0 - b.x is still -20, so the pixels do not shift.
    if (position.x < 0) {
        b.nx += position.x;
        b.x -= position.x;
    }
    if (position.y < 0) {
        b.ny += position.y;
        b.y -= position.y;
    }
    if (b.nx <= 0 || b.ny <= 0)
        return;
    const int x0 = std::max(position.x, 0), y0 = std::max(position.y, 0);
    const int perRow = ceilDiv(regionSize.x, kCell);
    const int rowEnd = ceilDiv(y0 + b.ny, kCell), columnEnd = ceilDiv(position.x + fullWidth, kCell);
    blender->setInputImage(image, x0 - b.x, y0 - b.y, false);
    // Each blend call has a fixed cost on the worker pool: the visible cells
    // go as runs along a row, and rows of the same runs as one box.
    std::vector<ilTile> pending, runs;
    const auto flush = [&] {
        for (const ilTile& box : pending)
            blender->blend(box);
        pending.clear();
    };
    for (int row = y0 / kCell; row < rowEnd; ++row) {
        runs.clear();
        const int py = std::max(y0, row * kCell);
        const int h = std::min((row + 1) * kCell - py, y0 + b.ny - py);
        for (int column = x0 / kCell; column < columnEnd && h > 0; ++column) {
            const int flag = row * perRow + column;
            // A column past the region's last would index a flag of the next row, so it is refused
            // first. A cell without a flag counts as not visible.
            if (column >= perRow || flag >= tileVisibilities->size() || !(*tileVisibilities)[flag])
                continue;
            // The cell is cut to the image: with x0 = 100 and 200 pixels, the columns give 28, 128
            // and 44.
            const int px = std::max(x0, column * kCell);
            const int w = std::min((column + 1) * kCell - px, x0 + b.nx - px);
            if (w <= 0)
                continue;
            if (!runs.empty() && runs.back().x + runs.back().nx == px)
                runs.back().nx += w;
            else
                runs.push_back(ilTile(px, py, 0, w, h, 1));
        }
        // Rows merge when their runs match in place and width and lie directly below the pending
        // boxes. Two full rows with the same two visible cells become one 256 x 256 box instead of
        // two calls.
        const bool sameRuns = runs.size() == pending.size() &&
                              std::equal(runs.begin(), runs.end(), pending.begin(), [](const ilTile& a, const ilTile& p) {
                                  return a.x == p.x && a.nx == p.nx && a.y == p.y + p.ny;
                              });
        if (sameRuns) {
            for (size_t k = 0; k < runs.size(); ++k)
                pending[k].ny += runs[k].ny;
        } else {
            // The finished boxes are drawn before this row's runs take their place; the swap
            // leaves runs empty for the next row.
            flush();
            pending.swap(runs);
        }
    }
    // The last boxes are still pending when the loop ends; without this call the bottom rows would
    // be missing.
    flush();
}
