#include "LayerGroup.h"

#include "GenericBlender.h"
#include "LayerBlenders.h"
#include "LayerImages.h"
#include "PaintOps.h"
#include "ShapeLayer.h"
#include "ilConfig.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

const int kChannel0List[4] = {0, 0, 0, 0};

std::uint32_t packedColour(const PaintColor& colour)
{
    const auto byte = [](float c) { return static_cast<std::uint32_t>(static_cast<int>(c * 255.0f + 0.5f)) & 0xffu; };
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(colour.a) << 24;
}

bool showsInComposite(Layer* child, std::uint32_t mask)
{
    return (child->GetLayerFlags() & mask) && child->isCompositeActive() && !IsOpacityHidden(child->GetOpacity()) &&
           !child->IsMaskLayer() && !child->IsStencilLayer();
}

// Whether an image holds anything to blend: stored content, or a fill that
// shows everywhere.
bool hasContent(ilImage* image, const ilTile& bounds)
{
    if (!image)
        return false;
    if (!bounds.isEmpty())
        return true;
    const ilPixel& fill = image->getFill();
    for (int c = 0; c < fill.getNumChans(); ++c) {
        if (fill.getData()[c])
            return true;
    }
    return false;
}

void refreshThumbnail(Layer* child, const LayerGroupCompositeContext& context)
{
    if (context.generateMiscImages)
        child->GetThumbnailImage(context.tile, context.stackOffsetX, context.stackOffsetY, context.thumbnailScale);
}

void clearTile(ilImage* image, const ilTile& box)
{
    const std::uint32_t zero = 0;
    image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, const_cast<std::uint32_t*>(&zero), nullptr, nullptr);
}

} // namespace

qo::Reference<ilImage> LayerGroup::CompositeAll(const LayerGroupCompositeContext& context)
{
    m_dirtyTiles.forceSyncPagsAndTiles();
    LayerGroupCompositeContext work = context;
    qo::Reference<ilImage> destination;
    const bool passThrough = IsPassThrough();

    if (passThrough) {
        if (!context.targetImage)
            return nullptr;
        destination = context.targetImage;
        if (context.updateTiles) {
            if (context.targetHasStackOffset)
                m_dirtyTiles = *context.updateTiles;
            else
                m_dirtyTiles.appendTiles(*context.updateTiles);
        }
    } else {
        if (!m_image) {
            m_image = new ilSmartImage(nullptr, 0, 0, 0, -1);
            m_fullRecomposite = true;
            m_lastLayerFlagMask = context.layerFlagMask;
        }
        destination = m_image;
        // A composite made over another canvas (a copy of a stack of another
        // size, a canvas grown) lacks the children's pixels beyond it.  A
        // context without a canvas tile composites over the children's
        // content and leaves the canvas as it was.
        if (!context.tile.isEmpty() && context.tile != m_compositeTile) {
            m_fullRecomposite = true;
            m_compositeTile = context.tile;
        }
        // A stroke in progress changes its layer without marking the group:
        // then the update tiles are composited afresh.
        const bool strokeShown = context.strokeLayer && context.updateTiles;
        if (context.layerFlagMask == m_lastLayerFlagMask && !m_fullRecomposite && m_dirtyTiles.isEmpty() &&
            !strokeShown)
            return destination;
        // Another mask means other children: all of the composite changes.
        if (context.layerFlagMask != m_lastLayerFlagMask)
            m_fullRecomposite = true;
        m_lastLayerFlagMask = context.layerFlagMask;
        // Every tile blended below is cleared first, the update tiles among
        // them, or the children would land twice over what they left there.
        if (context.updateTiles)
            m_dirtyTiles.appendTiles(*context.updateTiles);
        if (m_fullRecomposite) {
            const ilTile all = LayerImages::bounds(m_image.get());
            if (!all.isEmpty())
                clearTile(m_image.get(), all);
            // Everything is composited afresh over the canvas tile.
            if (!context.tile.isEmpty())
                m_dirtyTiles.appendTile(context.tile);
            m_dirtyTiles.forceSyncPagsAndTiles();
        } else {
            m_dirtyTiles.forceSyncPagsAndTiles();
            for (const ilTile& box : m_dirtyTiles.getTiles())
                clearTile(m_image.get(), box);
        }
        work.targetHasStackOffset = false;
    }
    m_dirtyTiles.forceSyncPagsAndTiles();
    // Shrinking a child to its content walks every page it has: a full
    // recomposite does it, an update of a few dirty tiles takes the bounds
    // as they stand (a child with nothing over the tiles blends nothing).
    const bool shrinkChildren = m_fullRecomposite;

    for (Layer* child = m_firstChild.get(); child; child = child->GetNext()) {
        if (!showsInComposite(child, work.layerFlagMask))
            continue;
        LayerGroup* group = As_LayerGroup(child);
        ilImage* source = nullptr;
        ilTile bounds;
        if (group) {
            LayerGroupCompositeContext inner = work;
            if (group->IsPassThrough()) {
                inner.targetImage = destination;
                inner.updateTiles = &m_dirtyTiles;
                group->CompositeAll(inner);
                refreshThumbnail(child, work);
                continue;
            }
            inner.targetImage.reset();
            inner.targetHasStackOffset = false;
            source = group->CompositeAll(inner).get();
            bounds = LayerImages::bounds(source);
        } else if (child == work.strokeLayer && work.strokePainter && work.updateTiles && work.strokeScratchPainter) {
            compositeStrokeLayer(child, destination.get(), work);
            refreshThumbnail(child, work);
            continue;
        } else {
            if (shrinkChildren)
                child->ShrinkBounds(true, false);
            bounds = child->getLayerBounds(true);
            source = child->GetImage();
        }
        refreshThumbnail(child, work);

        if (!hasContent(source, bounds) || child->GetLayerBlendMode() == kPSDBlendPassThrough)
            continue;
        std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(child->GetLayerBlendMode());
        if (work.targetHasStackOffset)
            blender->setOutputImage(destination, -work.stackOffsetX, -work.stackOffsetY);
        else
            blender->setOutputImage(destination, 0, 0);
        int ox = 0, oy = 0;
        child->GetOffset(ox, oy);
        bool opacityApplied = false;
        blender->setInputImage(child->GetCompositeSource(m_dirtyTiles, opacityApplied), ox, oy, false);
        blender->setOpacity(opacityApplied ? 1.0f : passThrough ? child->GetCompositeOpacity() : child->GetOpacity());
        blender->blend(m_dirtyTiles);
        if (ShapeLayer* shape = ShapeLayer::As_ShapeLayer(child))
            shape->ClearGeometryImgIsChanged();
    }

    m_dirtyTiles.reset();
    m_fullRecomposite = false;
    return destination;
}

// While a stroke is drawn its layer shows what the stroke painter's target
// will hold once the painting mask is applied, stencilled as the layer is.
void LayerGroup::compositeStrokeLayer(Layer* child, ilImage* destination, const LayerGroupCompositeContext& context)
{
    std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(child->GetLayerBlendMode());
    blender->setOutputImage(destination, 0, 0);
    const ilTile update = context.updateTiles->getUnionTile();
    int ox = 0, oy = 0;
    child->GetOffset(ox, oy);
    ilTile local(update.x - ox, update.y - oy, 0, update.nx, update.ny, 1);
    context.strokeScratchPainter->blend_func(kBlendOne, kBlendZero);
    ilImage* masked = context.strokePainter->GetMaskedTargetImg(local);
    if (!masked)
        return;

    if (context.targetStencilMode) {
        blender->setInputImage(child->getSubMergedImage(local), ox, oy, false);
        blender->blend(update);
        return;
    }
    qo::Reference<ilImage> colour = masked;
    if (masked->getNumChans() == 1) {
        qo::Reference<ilSmartImage> tinted(new ilSmartImage(ilPixel(ilUChar, 4)));
        qo::Reference<PaintOps> painter(new PaintOps(tinted.get(), 1));
        painter->blend_func(kBlendOne, kBlendZero);
        std::uint32_t tint = packedColour(child->GetMaskDisplayColor());
        painter->rect_fill(local.x, local.y, local.nx, local.ny, &tint, nullptr);
        painter->blend_func(kBlendZero, kBlendSrcAlpha);
        const ilConfig channel0(ilUChar, ilInterleaved, 4, kChannel0List, 0, ilSpaceOfImage, ilModelSameAsImage);
        painter->rect_copy(local.x, local.y, local.nx, local.ny, masked, local.x, local.y, &channel0, 1.0f, 1.0f);
        colour = tinted;
    }
    ilImage* input = colour.get();
    if (!child->DoStencilLeavesPixels(local, true)) {
        PaintOps* scratch = context.strokeScratchPainter;
        scratch->rect_copy(local.x, local.y, local.nx, local.ny, colour.get(), local.x, local.y, nullptr, 1.0f, 1.0f);
        child->DoStencil(&local, scratch, true);
        input = scratch->target_img();
    }
    const int dx = update.x + (context.targetHasStackOffset ? context.stackOffsetX : 0);
    const int dy = update.y + (context.targetHasStackOffset ? context.stackOffsetY : 0);
    blender->setInputImage(qo::Reference<ilImage>(input), dx - local.x, dy - local.y, false);
    blender->blend(ilTile(dx, dy, 0, update.nx, update.ny, 1));
}
