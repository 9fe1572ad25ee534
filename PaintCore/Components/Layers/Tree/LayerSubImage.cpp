/*
 * Holds the stroke in progress as a colour image and a mask image beside the layer's pixels, and
 * blends it in on demand. subImageBlender sets up one blender from that state; getSubMergedImage
 * runs it on a view for display, and mergeSubImage runs it on the layer's image to make the stroke
 * permanent. The stroke's placement is kept in the layer's coordinates, so each caller has to
 * bring tiles and origins into one system.
 */
#include "Layer.h"

#include "BlenderFactory.h"
#include "ilPageTileManager.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// The stroke's blender.  A mode without one (a number from a file, or a brush
// mode no layer blender exists for) merges as Normal, so that the stroke is
// never lost.
std::shared_ptr<npc::GenericBlender> strokeBlender(npc::BlendMode mode)
{
    std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(mode);
    return blender ? blender : npc::createGenericBlender(npc::eBlendNormal);
}

} // namespace

void Layer::setSubColorImage(ilZUZImage* image, int x, int y)
{
    m_subColorImage = image;
    m_subColorX = x;
    m_subColorY = y;
}

void Layer::setSubMaskImage(ilZUZImage* image, int x, int y)
{
    m_subMaskImage = image;
    m_subMaskX = x;
    m_subMaskY = y;
}

std::shared_ptr<npc::GenericBlender> Layer::subImageBlender(ilImage* output, int x, int y, int outX, int outY)
{
    std::shared_ptr<npc::GenericBlender> blender = strokeBlender(m_subImageBlendMode);
    // The caller's shift is added to the stroke's own placement, for colour and mask alike, so the
    // two stay aligned.
    blender->setInputImage(qo::Reference<ilImage>(m_subColorImage.get()), m_subColorX + x, m_subColorY + y, false);
    blender->setMaskImage(qo::Reference<ilImage>(m_subMaskImage.get()), m_subMaskX + x, m_subMaskY + y, false);
    blender->setOutputImage(qo::Reference<ilImage>(output), outX, outY);
    blender->setOpacity(m_subImageOpacity);
    blender->useAlphaLock(m_channelLock != 0);
    return blender;
}

qo::Reference<ilSmartImage> Layer::getSubMergedImage(ilTile tile)
{
    qo::Reference<ilSmartImage> view(new ilSmartImage(GetImage(), 0, 0, 0, -1));
    if (m_subColorImage) {
        int offsetX = 0, offsetY = 0;
        GetOffset(offsetX, offsetY);
        // The tile itself moves into the layer's coordinates, so the blender gets no shift.
        tile.x -= offsetX;
        tile.y -= offsetY;
        subImageBlender(view.get(), 0, 0, 0, 0)->blend(tile);
    }
    return view;
}

qo::Reference<ilSmartImage> Layer::getSubMergedImage(const ilPageTileManager& tiles)
{
    qo::Reference<ilSmartImage> view(new ilSmartImage(GetImage(), 0, 0, 0, -1));
    if (m_subColorImage) {
        int offsetX = 0, offsetY = 0;
        GetOffset(offsetX, offsetY);
        // These tiles stay in stack coordinates; the offset goes to the inputs and the output
        // instead.
        subImageBlender(view.get(), offsetX, offsetY, offsetX, offsetY)->blend(tiles);
    }
    return view;
}

// The tiles are taken in the layer's coordinates here, as no offset is passed. The stroke images
// stay set afterwards.
void Layer::mergeSubImage(const ilPageTileManager& tiles)
{
    if (m_subColorImage && m_image)
        subImageBlender(m_image.get(), 0, 0, 0, 0)->blend(tiles);
}

void Layer::copyPixelState(const Layer& source)
{
    // The stroke images are shared with the source, whereas the thumbnail is replicated below, so
    // that redrawing one layer's does not alter the other's.
    m_subColorImage = source.m_subColorImage;
    m_subMaskImage = source.m_subMaskImage;
    m_subColorX = source.m_subColorX;
    m_subColorY = source.m_subColorY;
    m_subMaskX = source.m_subMaskX;
    m_subMaskY = source.m_subMaskY;
    m_subImageBlendMode = source.m_subImageBlendMode;
    m_subImageOpacity = source.m_subImageOpacity;
    m_thumbnailWidth = source.m_thumbnailWidth;
    m_thumbnailHeight = source.m_thumbnailHeight;
    if (source.m_thumbnail) {
        m_thumbnail = source.m_thumbnail->Replicate();
        m_thumbnailKeyTile = source.m_thumbnailKeyTile;
        m_thumbnailKeyX = source.m_thumbnailKeyX;
        m_thumbnailKeyY = source.m_thumbnailKeyY;
    } else {
        m_thumbnail.reset();
        // Without a thumbnail the key becomes an empty tile, so no key of an earlier thumbnail
        // remains.
        m_thumbnailKeyTile = ilTile(0, 0, 0, 0, 0, 1);
    }
}
