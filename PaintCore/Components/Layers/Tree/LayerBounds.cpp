/*
 * Tightens the boxes of a layer's images, moves its colour content to the origin and keeps its
 * thumbnail. Thumbnail requests enter through GetThumbnailImage, which has the stored thumbnail
 * rebuilt when its key or the dirty flag says it is stale, then hands it out as it is or rescaled.
 * The rebuild and the move to the origin both call ShrinkBounds first, because they take the
 * content's size from the image bounds, and a loose box would give a wrong offset or too small a
 * picture.
 */
#include "Layer.h"

#include <algorithm>

#include "LayerImages.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"
#include "ilVQMemoryImg.h"

// force matters to the shrink attempt alone; with exact set it is ignored.
void Layer::ShrinkBounds(bool exact, bool force)
{
    // The cast gives the braced list the single element type it needs, as m_stencilComposite holds
    // another pointer type.
    for (ilImage* image : {m_image.get(), m_stencil.get(), static_cast<ilImage*>(m_stencilComposite.get())}) {
        if (ilSmartImage* smart = isSmartImage(image)) {
            if (exact)
                smart->ShrinkBounds_();
            else
                smart->ForceShrinkAttempt(force);
        }
    }
}

// A stroke in progress counts with its own box, not moved by its position.
ilTile Layer::getLayerBounds(bool)
{
    if (!m_image)
        return ilTile();
    const ilTile bounds = LayerImages::bounds(m_image.get());
    if (m_subColorImage)
        return ilTileUnion(bounds, LayerImages::bounds(m_subColorImage.get()));
    return ilTileUnion(bounds, ilTile(0, 0, 0, 0, 0, 1));
}

void Layer::CollapseImages()
{
    for (ilImage* image : {m_image.get(), m_stencil.get(), static_cast<ilImage*>(m_stencilComposite.get())}) {
        // The cast yields null for an absent image as well as for one of another class, so both
        // are passed over.
        if (ilZUZImage* stored = dynamic_cast<ilZUZImage*>(image))
            stored->CollapseSeed();
    }
}

// Only the colour image moves; the stencil stays where it is.
void Layer::ShrinkAndNormalizeLayerImages()
{
    ShrinkBounds(false, false);
    if (!m_image)
        return;
    const ilTile box = LayerImages::bounds(m_image.get());
    if (box.x == 0 && box.y == 0)
        return;
    const ilTile moved(0, 0, box.z, box.nx, box.ny, box.nz);
    // Read from a copy: the moved box may overlap the one it comes from.
    const qo::Reference<ilImage> content = LayerImages::sharedCopy(m_image.get());
    m_image->copyTile3D(0, 0, 0, box.nx, box.ny, 1, content.get(), box.x, box.y, 0, nullptr, 1);
    const ilTile around = ilTileUnion(box, moved);
    // Clears what the old box left behind but spares the moved content. For a 100 x 50 box at (30,
    // -5), around is 130 x 55 from (0, -5); the layer offsets then grow by 30 and -5, so the
    // content keeps its place.
    m_image->fillTile3D(around.x, around.y, 0, around.nx, around.ny, 1, m_image->getFill().getData(), nullptr,
                        &moved);
    ShrinkBounds(false, false);
    m_offsetX += static_cast<float>(box.x);
    m_offsetY += static_cast<float>(box.y);
}

bool Layer::IsThumbnailReady(const ilTile& tile, int x, int y) const
{
    return !m_thumbnailDirty && m_thumbnailKeyTile == tile && m_thumbnailKeyX == x && m_thumbnailKeyY == y &&
           m_thumbnail;
}

void Layer::RebuildThumbnailImage(const ilTile& tile, int x, int y)
{
    // While a temporary layer rides on this one, the thumbnail waits for it.
    if (m_next && (m_next->m_layerFlags & LayerFlag::kTemporary) && m_thumbnail)
        return;
    // A key tile narrower than 16 never matches a canvas tile again, so such
    // thumbnails are rebuilt on every request.
    m_thumbnailKeyTile = tile;
    m_thumbnailKeyTile.nx = std::max(m_thumbnailKeyTile.nx, 16);
    m_thumbnailKeyTile.ny = std::max(m_thumbnailKeyTile.ny, 16);
    m_thumbnailKeyX = x;
    m_thumbnailKeyY = y;
    // Cleared before the allocation below. If that fails, m_thumbnail stays null and
    // IsThumbnailReady still answers false, so the next request tries again.
    m_thumbnailDirty = false;

    if (!m_thumbnail) {
        qo::Reference<ilVQMemoryImg> made(
            new ilVQMemoryImg(ilSize(m_thumbnailWidth, m_thumbnailHeight, 1, 4), ilUChar, ilInterleaved));
        if (!made->getData())
            return;
        m_thumbnail = made;
        m_thumbnail->fillTile3D(0, 0, 0, m_thumbnailWidth, m_thumbnailHeight, 1, nullptr, nullptr, nullptr);
    }
    // A one-channel layer (a mask) keeps an empty thumbnail.
    if (!m_image || m_image->getNumChans() == 1)
        return;

    ShrinkBounds(false, false);
    ilTile box = LayerImages::bounds(m_image.get());
    // An empty layer gets a 1 x 1 box, which keeps the ratios below from dividing by zero.
    if (box.nx < 1 || box.ny < 1)
        box = ilTile(0, 0, 0, 1, 1, 1);
    // The smaller ratio fits both sides: 1000 x 500 content in a 100 x 100 thumbnail gives 0.1 and
    // a 100 x 50 picture. At 1 or more the content already fits and is copied at its own size, not
    // enlarged.
    const float scale = std::min(float(m_thumbnailWidth) / float(box.nx), float(m_thumbnailHeight) / float(box.ny));
    ilImage* source = m_image.get();
    ilTile sourceBox = box;
    qo::Reference<ilVQMemoryImg> small;
    if (scale < 1) {
        // A thin side could round to nothing: 3 pixels at 0.05 give int(0.65), which is 0, so one
        // pixel is the least.
        const int width = std::max(1, int(float(box.nx) * scale + 0.5f));
        const int height = std::max(1, int(float(box.ny) * scale + 0.5f));
        small = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
        if (!small->getData())
            return;
        small->fillTile3D(0, 0, 0, width, height, 1, nullptr, nullptr, nullptr);
        BuildMipmapImages(false);
        qo::Reference<ilSmartImage> level;
        if (m_blendMode != kPSDBlendPassThrough && IsOpacityOpaque(GetCompositeOpacity())) {
            float levelScale = 1;
            level = m_mipmaps.GetNearImage(std::max(float(width) / float(std::max(1, box.nx)),
                                                    float(height) / float(std::max(1, box.ny))),
                                           levelScale);
        }
        // The reduction reads its source from the origin: the content is moved
        // there first.  A level's box may hold a rounded-off row of nothing.
        if (level)
            level->ForceShrinkAttempt(false);
        ilImage* content = level ? static_cast<ilImage*>(level.get()) : m_image.get();
        const ilTile contentBox = level ? level->getBounds() : box;
        qo::Reference<ilSmartImage> atOrigin(new ilSmartImage(ilPixel(ilUChar, 4)));
        atOrigin->copyTile3D(0, 0, 0, contentBox.nx, contentBox.ny, 1, content, contentBox.x, contentBox.y, 0,
                             nullptr, 1);
        atOrigin->SetBounds_(ilTile(0, 0, 0, contentBox.nx, contentBox.ny, 1), 0);
        ilSmartImageScale::CalculateThumbnail(*atOrigin, small.get());
        source = small.get();
        sourceBox = ilTile(0, 0, 0, width, height, 1);
    }
    // The whole thumbnail is cleared first, or the margins would still show an earlier, larger
    // picture. The new one is centred: 100 x 50 in 100 x 100 starts at row 25.
    m_thumbnail->fillTile3D(0, 0, 0, m_thumbnailWidth, m_thumbnailHeight, 1, nullptr, nullptr, nullptr);
    m_thumbnail->copyTile3D((m_thumbnailWidth - sourceBox.nx) / 2, (m_thumbnailHeight - sourceBox.ny) / 2, 0,
                            sourceBox.nx, sourceBox.ny, 1, source, sourceBox.x, sourceBox.y, 0, nullptr, 1);
}

qo::Reference<ilVQMemoryImg> Layer::GetThumbnailImage(const ilTile& tile, int x, int y, float scale)
{
    if (!IsThumbnailReady(tile, x, y))
        RebuildThumbnailImage(tile, x, y);
    if (!m_thumbnail)
        return nullptr;
    // The thumbnail is stored at the size for scale 2, and that request gets the cached image
    // itself, so writing to the result would change the cache. Other scales get a new image: 3
    // gives a factor of 1.5 and bilinear filtering, 1 gives 0.5 and nearest.
    if (scale == 2.0f)
        return m_thumbnail;
    const float factor = scale * 0.5f;
    const int mode = factor > 1 ? ilVQMemoryImg::kBilinear : ilVQMemoryImg::kNearest;
    // These settings stay on the cached thumbnail and steer the size query and the resampling
    // below, so they must come before both.
    m_thumbnail->SetScaleAndRotation(factor, factor, 0, 0, 0);
    m_thumbnail->SetFilterModes(mode, mode);
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    m_thumbnail->getTargetSizeAndOffset(0, 0, m_thumbnailWidth, m_thumbnailHeight, width, height, offsetX, offsetY);
    const int channels = m_thumbnail->getNumChans();
    qo::Reference<ilVQMemoryImg> scaled(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
    // Having no data counts as a failure only when the target size has pixels to hold.
    if (!scaled->getData() && width > 0 && height > 0)
        return nullptr;
    const ilPixel fill = m_thumbnail->getFill();
    scaled->setFill(fill);
    scaled->fillTile3D(0, 0, 0, width, height, 1, fill.getData(), nullptr, nullptr);
    m_thumbnail->getScaleTile(0, 0, float(m_thumbnailWidth), float(m_thumbnailHeight), scaled->getData(), width,
                              height);
    return scaled;
}
