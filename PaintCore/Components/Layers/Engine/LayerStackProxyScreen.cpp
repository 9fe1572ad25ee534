/*
 * Draws the screen while a transform proxy runs, sparing the layers around the proxied ones from
 * being blended one by one at each step. GenerateScreenAboveAndBelowImages turns composites of the
 * layers under and over them into two screen images, and drawProxyScreen paints background, below
 * image, the layers between and above image into the frame buffer. The two share
 * m_proxyScreenLayer, the first layer to draw on top of the below image, and the flag and view the
 * images were made for. The finished frame is cached for draws that follow without a new step.
 */
#include <algorithm>
#include <cstdint>
#include <memory>

#include "BlenderFactory.h"
#include "GenericBlender.h"
#include "Layer.h"
#include "LayerBlenders.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

LayerStackTransform identity()
{
    LayerStackTransform transform;
    transform.RegenMatrix();
    return transform;
}

bool hasArea(ilZUZImage* image)
{
    if (!image)
        return false;
    const ilTile b = image->getBounds();
    return b.nx > 0 && b.ny > 0;
}

// The bounds of a screen image as a flat image; null without area.
qo::Reference<ilVQMemoryImg> flatCopy(ilSmartImage* image)
{
    if (!hasArea(image))
        return nullptr;
    const ilTile b = image->getBounds();
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(b.nx, b.ny, 1, 4), ilUChar, ilInterleaved));
    if (!flat->getData())
        return nullptr;
    // The bounds' corner lands on pixel (0, 0), so the copy no longer knows its place. That is why
    // blendScreenImage reads the bounds from the original image even when it draws the copy.
    flat->copyTile3D(0, 0, 0, b.nx, b.ny, 1, image, b.x, b.y, 0, nullptr, 1);
    return flat;
}

// A screen image placed with its pixel (0, 0) at (x, y), blended whole or by
// the visible cells; from its flat copy when there is one.
void blendScreenImage(ilVQMemoryImg* frameBuffer, ilSmartImage* image, ilVQMemoryImg* pixels, float x, float y,
                      std::shared_ptr<npc::GenericBlender> blender, const LayerDisplayContext& context)
{
    if (!hasArea(image) || !blender)
        return;
    const ilTile b = image->getBounds();
    blender->setOutputImage(frameBuffer, 0, 0);
    LayerGroup::BlendProxyImage(blender, Layer::IntPoint(context.frameBufferTile.nx, context.frameBufferTile.ny),
                                Layer::IntPoint(int(x + float(b.x)), int(y + float(b.y))),
                                pixels ? static_cast<ilZUZImage*>(pixels) : image, &context.tileVisibilities);
}

} // namespace

// Collects the view state for one draw. The output d, the frame buffer's origin plus the view
// offset, is what has to be subtracted from a position to make it relative to the frame buffer.
LayerDisplayContext LayerStack::proxyDisplayContext(bool unitScale, Layer::FloatPoint& d)
{
    LayerDisplayContext context;
    GetLayerStackOffset(context.stackOffset.x, context.stackOffset.y);
    context.viewTransform = m_transform;
    Layer::FloatPoint origin;
    context.visibleTile = GetVisibleTile(origin);
    context.visibleOffset = origin;
    context.frameBufferTile = ilTile(m_frameBufferOrigin.x, m_frameBufferOrigin.y, 0, frameBufferImageSize().x,
                                     frameBufferImageSize().y, 1);
    d = Layer::FloatPoint(float(m_frameBufferOrigin.x) + m_transform.m_offsetX,
                          float(m_frameBufferOrigin.y) + m_transform.m_offsetY);
    context.viewOrigin = d;
    qo::vector<Layer::FloatPoint> polygon;
    GetLayerStackClippingBoundary(polygon);
    // Cell visibility uses the polygon as it was returned, while the context's clipping boundary
    // is moved by d: with an origin of 10 and a view offset of 200, a point at x = 5 goes in as
    // 215.
    GetProxyImageTileVisibilities(polygon, context.tileVisibilities);
    for (Layer::FloatPoint& p : polygon)
        context.clippingBoundary.append(Layer::FloatPoint(p.x + d.x, p.y + d.y));
    context.unitResampleScale = unitScale;
    return context;
}

qo::Reference<ilSmartImage> LayerStack::screenImageOf(ilSmartImage* composite, const LayerDisplayContext& context,
                                                      const Layer::FloatPoint& d, float& x, float& y)
{
    Layer::FloatPoint position;
    const Layer::FloatPoint zero(0, 0);
    const Layer::FloatPoint stackOffset{float(m_stackOffsetX), float(m_stackOffsetY)};
    qo::Reference<ilSmartImage> image = Layer::GetLayerXformUpdateImage(composite, context, identity(), zero, zero,
                                                                         zero, stackOffset, nullptr, position);
    // Made relative to the frame buffer here, so blendScreenImage can use x and y as they are.
    x = position.x - d.x;
    y = position.y - d.y;
    return image;
}

void LayerStack::GenerateScreenAboveAndBelowImages()
{
    // Cleared ahead of the early returns, so that drawProxyScreen finds no stale images and draws
    // from the first layer instead.
    m_proxyBelowImage.reset();
    m_proxyAboveImage.reset();
    m_proxyBelowPixels.reset();
    m_proxyAbovePixels.reset();
    m_proxyScreenLayer.reset();
    Layer* current = m_currentLayer.get();
    if (m_proxiedIndices.empty() || !m_inProxy || m_proxyScope != ProxyParameters::kScopeTransform || !current)
        return;
    // The walks below follow the stack's own list, so a current layer with a root is represented
    // by that root.
    Layer* item = current->GetRoot() ? current->GetRoot() : current;

    const int c = GetIndexFromLayer(current, true);
    int lowest = 0;
    bool allAtOrAbove = true, noneAbove = true;
    for (size_t k = 0; k < m_proxiedIndices.size(); ++k) {
        // An index of -2 stands for the current layer. With c = 3, indices 3 and 5 give lowest 3
        // and allAtOrAbove, so the below composite serves as base; 1 and 3 give lowest 1 and
        // noneAbove, so the above composite is usable but the base has to come from the blend
        // cache.
        const int index = m_proxiedIndices[k] == -2 ? c : m_proxiedIndices[k];
        lowest = k == 0 ? index : std::min(lowest, index);
        allAtOrAbove = allAtOrAbove && index >= c;
        noneAbove = noneAbove && index <= c;
    }
    if (!m_belowComposite)
        MakeBelow();

    qo::Reference<ilSmartImage> base;
    bool missed = false;
    if (allAtOrAbove && lowest == c) {
        base = m_belowComposite;
        m_proxyScreenLayer = item;
    } else if (Layer* lowestLayer = resolve(lowest, true)) {
        Layer* top = lowestLayer->GetRoot() ? lowestLayer->GetRoot() : lowestLayer;
        qo::vector<unsigned int> ids;
        for (Layer* layer = m_firstLayer.get(); layer && layer != top; layer = layer->GetNext())
            ids.append(static_cast<unsigned int>(layer->ResourceID()));
        qo::Reference<ilSmartImage> prefix(new ilSmartImage(ilPixel(ilUChar, 4)));
        unsigned int lastId = 0;
        m_blendCache.SetCanvas(m_canvasTile, backgroundFill());
        // The cached run may end before the last id asked for; lastId tells where, and live
        // drawing resumes with the layer after it.
        if (!ids.empty() && m_blendCache.GetCacheImage(ids, lastId, prefix.get())) {
            Layer* last = m_firstLayer.get();
            while (last && static_cast<unsigned int>(last->ResourceID()) != lastId)
                last = last->GetNext();
            m_proxyScreenLayer = last ? last->GetNext() : nullptr;
            // A cached run that ends under the current layer covers no more than the below
            // composite, which is preferred as long as no proxied layer lies beneath the current
            // one.
            if (last && allAtOrAbove && GetIndexFromLayer(last, true) < c) {
                base = m_belowComposite;
                m_proxyScreenLayer = item;
            } else {
                base = prefix;
            }
        } else {
            // No cached run, or no layer underneath: without a base, drawing starts from the first
            // layer.
            missed = true;
        }
    }
    // The above composite is usable only if no proxied layer lies over the current one, since such
    // a layer has to be drawn live.
    if (noneAbove && !m_aboveComposite)
        MakeAbove(m_aboveComposite, true, nullptr);
    if (!base && !noneAbove && !(missed && allAtOrAbove))
        return;
    if (!base && noneAbove && !m_aboveComposite)
        return;

    m_proxyScreenFlag = !PaintCore.IsViewInteraction();
    // Remembered together with the flag, so that drawProxyScreen can tell when the images no
    // longer match the view.
    m_proxyScreenView = m_transform;
    Layer::FloatPoint d;
    const LayerDisplayContext context = proxyDisplayContext(true, d);
    if (base)
        m_proxyBelowImage = screenImageOf(base.get(), context, d, m_proxyBelowX, m_proxyBelowY);
    if (noneAbove && m_aboveComposite)
        m_proxyAboveImage = screenImageOf(m_aboveComposite.get(), context, d, m_proxyAboveX, m_proxyAboveY);
    m_proxyBelowPixels = flatCopy(m_proxyBelowImage.get());
    m_proxyAbovePixels = flatCopy(m_proxyAboveImage.get());
}

void LayerStack::drawProxyScreen(ilVQMemoryImg* frameBuffer)
{
    const ilTile bounds = frameBuffer->getBounds();
    const int flag = !PaintCore.IsViewInteraction();
    const bool cacheFits = m_proxyScreenCache && m_proxyScreenCache->getWidth() == bounds.nx &&
                           m_proxyScreenCache->getHeight() == bounds.ny;
    // No step since the last draw, so the cached frame is copied back whole.
    if (!m_transformChanged && cacheFits && m_proxyScreenFlag == flag) {
        frameBuffer->copyTile3D(bounds.x, bounds.y, 0, bounds.nx, bounds.ny, 1, m_proxyScreenCache.get(), 0, 0, 0,
                                nullptr, 1);
        return;
    }
    // Screen images made for another view would show the layers around the
    // proxied ones displaced.
    if (m_proxyScreenFlag != flag || (!m_proxyBelowImage && !m_proxyAboveImage) ||
        !SameDefiningNumbers(m_proxyScreenView, m_transform))
        GenerateScreenAboveAndBelowImages();

    Layer::FloatPoint d;
    const LayerDisplayContext context = proxyDisplayContext(false, d);
    const std::uint32_t background = backgroundFill();
    frameBuffer->fillTile3D(bounds.x, bounds.y, 0, bounds.nx, bounds.ny, 1, &background, nullptr, nullptr);

    // Without a below image the walk starts at the bottom; with one, the layers under
    // m_proxyScreenLayer are already in it.
    Layer* start = m_firstLayer.get();
    if (hasArea(m_proxyBelowImage.get())) {
        blendScreenImage(frameBuffer, m_proxyBelowImage.get(), m_proxyBelowPixels.get(), m_proxyBelowX, m_proxyBelowY,
                         npc::createGenericBlender(npc::eBlendNormal), context);
        start = m_proxyScreenLayer.get();
    }
    Layer* item = currentItem();
    bool passedCurrent = false;
    for (Layer* layer = start; layer; layer = layer->GetNext()) {
        // The above image replaces all remaining layers, hence the break. It is blended with the
        // mode of the first layer over the current item, and not at all if there is no such layer.
        if (passedCurrent && m_proxyAboveImage) {
            blendScreenImage(frameBuffer, m_proxyAboveImage.get(), m_proxyAbovePixels.get(), m_proxyAboveX,
                             m_proxyAboveY,
                             CreateLayerBlender(layer->GetLayerBlendMode()), context);
            break;
        }
        if (takesPart(layer) && !layer->IsMaskLayer() && !layer->IsStencilLayer()) {
            layer->SetLayerStackOffset(m_stackOffsetX, m_stackOffsetY);
            Layer::FloatPoint p;
            // Called for a pass-through group as well, with the frame buffer handed over, though
            // the image returned for such a group is not blended here.
            const qo::Reference<ilZUZImage> image = layer->GetProxyUpdateImage(context, p, frameBuffer);
            const LayerGroup* group = LayerGroup::As_LayerGroup(layer);
            if (image && !(group && group->IsPassThrough()) && hasArea(image.get())) {
                const ilTile b = image->getBounds();
                p.x += float(b.x);
                p.y += float(b.y);
                // A group's position is used as it comes; that of any other layer still includes
                // d.
                if (!group) {
                    p.x -= d.x;
                    p.y -= d.y;
                }
                std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(layer->GetLayerBlendMode());
                blender->setOutputImage(frameBuffer, 0, 0);
                LayerGroup::BlendProxyImage(blender, Layer::IntPoint(context.frameBufferTile.nx,
                                                                     context.frameBufferTile.ny),
                                            Layer::IntPoint(int(p.x), int(p.y)), image.get(),
                                            &context.tileVisibilities);
            }
        }
        // Kept outside the test above, so that a current item which is itself skipped still lets
        // the above image be drawn.
        passedCurrent = passedCurrent || layer == item;
    }
    // Lets the next draw reuse the cached frame; BeginProxy and ProxyXFormLayers set the flag
    // again.
    m_transformChanged = false;
    // A flat copy, made once per frame-buffer size: the next step overwrites it.
    if (!cacheFits)
        m_proxyScreenCache = new ilVQMemoryImg(ilSize(bounds.nx, bounds.ny, 1, 4), ilUChar, ilInterleaved);
    // If the pixels could not be allocated, the cache is dropped, so cacheFits is false next time
    // and the frame is drawn anew.
    if (m_proxyScreenCache->getData())
        m_proxyScreenCache->copyTile3D(0, 0, 0, bounds.nx, bounds.ny, 1, frameBuffer, bounds.x, bounds.y, 0, nullptr,
                                       1);
    else
        m_proxyScreenCache.reset();
}
