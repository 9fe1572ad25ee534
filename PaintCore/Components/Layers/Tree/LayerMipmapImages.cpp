#include "LayerMipmapImages.h"

#include "Layer.h"
#include "LayerGroup.h"

#include <algorithm>

#include "PntHost.h"
#include "ilPageTileManager.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"

LayerMipmapImages::LayerMipmapImages() = default;

LayerMipmapImages::~LayerMipmapImages()
{
    Clear();
}

// Each level lets go of any page it still borrows from the image it was made
// from, so that no level keeps an older source alive.
void LayerMipmapImages::dropLevels()
{
    for (const std::unique_ptr<LayerMipmapItem>& level : m_levels) {
        if (level->image)
            level->image->CollapseSeed();
    }
    m_levels.clear();
}

void LayerMipmapImages::Clear()
{
    dropLevels();
    m_sourceBounds = ilTile(0, 0, 0, 0, 0, 1);
    m_sourceChangeCount = 0;
}

bool LayerMipmapImages::NeedRebuild(ilSmartImage* image, unsigned long long changeCount) const
{
    if (!image)
        return false;
    return m_sourceChangeCount < changeCount || m_levels.empty() || image->getBounds() != m_sourceBounds;
}

bool LayerMipmapImages::Build(ilSmartImage* image, unsigned long long changeCount, bool force)
{
    if (!image || (!force && !NeedRebuild(image, changeCount)))
        return false;
    dropLevels();
    const ilTile bounds = image->getBounds();
    m_sourceBounds = bounds;
    m_sourceChangeCount = changeCount;
    m_levels.push_back(std::unique_ptr<LayerMipmapItem>(new LayerMipmapItem));

    std::int64_t pixels = bounds.volume();
    if (pixels <= kSmallestLevelPixels)
        return true;
    int displayWidth = 0, displayHeight = 0;
    PntHost::GetDisplaySize(displayWidth, displayHeight);
    float scale = 0.5f;
    // Without a display to measure, the first level is the half.
    if (displayWidth > 0 && displayHeight > 0)
        scale = std::min({0.5f, float(displayWidth) / float(bounds.nx), float(displayHeight) / float(bounds.ny)});
    ilSmartImage* previous = image;
    while (pixels > kSmallestLevelPixels) {
        qo::Reference<ilSmartImage> level = GenerateScaledImage(previous, previous == image ? scale : 0.5f);
        if (previous != image)
            scale *= 0.5f;
        const std::int64_t levelPixels = level ? level->getBounds().volume() : 0;
        // A level that did not shrink would never end the chain.
        if (!level || levelPixels >= pixels)
            break;
        std::unique_ptr<LayerMipmapItem> item(new LayerMipmapItem);
        item->image = level;
        item->scale = scale;
        previous = item->image.get();
        m_levels.push_back(std::move(item));
        pixels = levelPixels;
    }
    return true;
}

qo::Reference<ilSmartImage> LayerMipmapImages::GetNearImage(float scale, float& levelScale) const
{
    if (m_levels.empty())
        return nullptr;
    size_t chosen = scale < 1 ? m_levels.size() - 1 : 0;
    for (size_t i = 1; i < m_levels.size(); ++i) {
        const float upper = m_levels[i - 1]->scale, lower = m_levels[i]->scale;
        if (upper < scale)
            continue;
        if (lower <= scale && scale <= upper) {
            chosen = 2 * (scale - lower) <= upper - scale ? i : i - 1;
            break;
        }
    }
    levelScale = m_levels[chosen]->scale;
    return m_levels[chosen]->image;
}

// The resampler draws the scaled box from the origin of its target; the level
// is then moved to where the scale puts the source's box, so that a level's
// coordinates are the source's times its scale.
qo::Reference<ilSmartImage> LayerMipmapImages::GenerateScaledImage(ilSmartImage* source, float scale)
{
    if (!source)
        return nullptr;
    source->SetMinifyScaleMode(0);
    source->SetMagnifyScaleMode(0);
    source->SetScaleAndRotation(scale, scale, 0, 0, 0);
    const ilTile bounds = source->getBounds();
    int width = 0, height = 0, x = 0, y = 0;
    source->getTargetSizeAndOffset(bounds.x, bounds.y, bounds.nx, bounds.ny, width, height, x, y);
    ilPixel fill;
    fill.convert(source->getFill(), ilUChar, 4);
    qo::Reference<ilSmartImage> scaled(new ilSmartImage(fill));
    scaled->fillTile3D(0, 0, 0, width, height, 1, fill.getData(), nullptr, nullptr);
    ilSmartImageScale::getScaleImage(*source, float(bounds.x), float(bounds.y), float(bounds.nx), float(bounds.ny),
                                     scaled.get(), width, height, nullptr, ilSmartImageScale::Points(), 1, false);
    const ilTile exact(x, y, 0, width, height, 1);
    if (x == 0 && y == 0 && scaled->getBounds() == exact)
        return scaled;
    // Also trims what the resampler wrote a little outside the box.
    qo::Reference<ilSmartImage> placed(new ilSmartImage(fill));
    placed->fillTile3D(x, y, 0, width, height, 1, fill.getData(), nullptr, nullptr);
    placed->copyTile3D(x, y, 0, width, height, 1, scaled.get(), 0, 0, 0, nullptr, 1);
    return placed;
}

// The display source: the stencilled image the display keeps, made when
// there is none, else the colour image; only a smart image has mipmaps.  The
// colour image itself is never kept as the stencilled image, so that a
// replaced colour image is not shown from the cache.
void Layer::BuildMipmapImages(bool force)
{
    qo::Reference<ilImage> stencilled;
    if (!m_stencilledImageCache) {
        stencilled = GetStencilledImage(nullptr, false, false, true);
        if (stencilled.get() != m_image.get())
            m_stencilledImageCache = isSmartImage(stencilled.get());
    }
    ilSmartImage* source = m_stencilledImageCache ? m_stencilledImageCache.get() : isSmartImage(m_image.get());
    m_mipmaps.Build(source, m_changeCount, force);
}

namespace {

// Where a group's children hold content, in layer-stack coordinates.
ilTile childContent(const LayerGroup& group)
{
    ilTile box(0, 0, 0, 0, 0, 1);
    for (Layer* child = group.GetFirstChild(); child; child = child->GetNext()) {
        ilTile content;
        if (const LayerGroup* inner = LayerGroup::As_LayerGroup(child)) {
            content = childContent(*inner);
        } else {
            content = child->getLayerBounds(true);
            int x = 0, y = 0;
            child->GetOffset(x, y);
            content.x += x;
            content.y += y;
        }
        if (!content.isEmpty())
            box = box.isEmpty() ? content : ilTileUnion(box, content);
    }
    return box;
}

} // namespace

// The composite is brought up to date first: it is the group's display
// source.  A composite to be made afresh covers what the children hold,
// since no canvas tile is at hand here.
void LayerGroup::BuildMipmapImages(bool force)
{
    if (IsPassThrough())
        return;
    m_dirtyTiles.forceSyncPagsAndTiles();
    if (m_fullRecomposite || !m_dirtyTiles.isEmpty()) {
        // CompositeAll empties the dirty tiles while it reads its update
        // tiles: it is handed a copy.
        ilPageTileManager dirty(m_dirtyTiles);
        const ilTile content = m_fullRecomposite ? childContent(*this) : ilTile();
        if (!content.isEmpty())
            dirty.appendTile(content);
        dirty.forceSyncPagsAndTiles();
        LayerGroupCompositeContext context;
        // A group never composited yet shows all its children.
        context.layerFlagMask = m_lastLayerFlagMask ? m_lastLayerFlagMask : 0xffffffffu;
        context.updateTiles = &dirty;
        CompositeAll(context);
    }
    Layer::BuildMipmapImages(force);
}

void Layer::ClearMipmapImages()
{
    m_mipmaps.Clear();
    m_stencilledImageCache.reset();
}
