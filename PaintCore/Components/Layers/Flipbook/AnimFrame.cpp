/*
 * Holds the cached images of one flipbook frame and decides when they still match the layer stack
 * they were made from. The composite is stored with the dirty count its stack had at that moment,
 * and a later difference between the two counts marks it stale. The view image depends on that
 * same test plus its filter pair, and the thumbnail is made from the composite on request.
 * AnimFrames, a friend, fills in the composite and view image; the code here copies, compares and
 * scales them.
 */
#include "AnimFrame.h"

#include <algorithm>

#include "LayerImages.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"
#include "ilVQMemoryImg.h"

unsigned int AnimFrame::s_frameMaxId = 0;

qo::Reference<ilSmartImage> AnimFrame::copyOf(ilImage* image)
{
    if (!image)
        return nullptr;
    qo::Reference<ilSmartImage> copy(new ilSmartImage(ilPixel(ilUChar, 4)));
    const ilTile box = LayerImages::bounds(image);
    // An image with empty bounds gives an empty smart image, not null, so null from here means
    // that no image was passed.
    if (!box.isEmpty())
        copy->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
    return copy;
}

// ---- VFBImage -------------------------------------------------------------------

void AnimFrame::VFBImage::setImage(ilZUZImage* image)
{
    if (!image) {
        m_image.reset();
        return;
    }
    if (ilSmartImage* smart = isSmartImage(image))
        m_image = smart;
    else
        m_image = copyOf(image).get();
}

void AnimFrame::VFBImage::setImage(ilZUZImage* image, int first, int second, bool forceCopy)
{
    // The pair is stored even when image is null, so matching filters alone do not prove that
    // there is a view image; isVFBImageValid tests for the image as well.
    m_image.reset();
    m_first = first;
    m_second = second;
    if (!image)
        return;
    ilSmartImage* smart = isSmartImage(image);
    if (smart && !forceCopy)
        m_image = smart;
    else
        m_image = copyOf(image).get();
}

// ---- AnimFrame ------------------------------------------------------------------

AnimFrame::AnimFrame() : m_frameId(++s_frameMaxId)
{
}

AnimFrame::~AnimFrame()
{
    m_thumbnail.reset();
    m_ghostImage.reset();
    m_vfbImage.clear();
    m_noColorImage.reset();
    m_image.reset();
}

// A frame's composite and thumbnail are never written once made (a new
// image replaces them), so a copy shares the very images: undo records keep
// whole frame lists, and a copy-on-write image per frame per record would
// cost a page table for every frame of every record.
AnimFrame& AnimFrame::operator=(AnimFrame& source)
{
    m_frameId = source.m_frameId;
    m_layerStackHandle = source.m_layerStackHandle;
    m_frameIndex = source.m_frameIndex;
    m_image.reset();
    m_noColorImage.reset();
    if (source.m_image) {
        m_image = source.m_image;
        m_imageDirtyCount = source.m_imageDirtyCount;
    }
    // The view image is dropped and the thumbnail size is not taken. A fresh clone still has size
    // 0 x 0, which no valid request matches, so its first getThumbnail call makes a new thumbnail.
    m_vfbImage.clear();
    m_thumbnail.reset();
    if (source.m_thumbnail) {
        m_thumbnail = source.m_thumbnail;
        m_thumbnailDirtyCount = source.m_thumbnailDirtyCount;
    }
    return *this;
}

qo::Reference<AnimFrame> AnimFrame::clone(bool keepNewId)
{
    // The constructor draws a new id even when the assignment then overwrites it, so ids can have
    // gaps.
    qo::Reference<AnimFrame> copy(new AnimFrame());
    const unsigned int newId = copy->m_frameId;
    *copy = *this;
    if (keepNewId)
        copy->m_frameId = newId;
    return copy;
}

qo::Reference<ilSmartImage> AnimFrame::getImage() const
{
    return m_image;
}

int AnimFrame::getFrameDirtyCount() const
{
    LayerStack* stack = PaintCore.GetLayerStack(m_layerStackHandle);
    return stack ? stack->GetDirtyCount() : 0;
}

int AnimFrame::getLayerCount() const
{
    return PaintCore.GetLayerCount(m_layerStackHandle, true);
}

bool AnimFrame::isCompositeStale() const
{
    LayerStack* stack = PaintCore.GetLayerStack(m_layerStackHandle);
    // The counts are compared for equality, not order: any difference makes the composite stale.
    return !m_image || !stack || m_imageDirtyCount != stack->GetDirtyCount();
}

bool AnimFrame::isVFBImageValid(int first, int second) const
{
    return m_vfbImage.m_image && m_vfbImage.matches(first, second) && !isCompositeStale();
}

qo::Reference<ilImage> AnimFrame::getThumbnail(int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    if (m_thumbnail && m_thumbnailSize.x == width && m_thumbnailSize.y == height &&
        m_thumbnailDirtyCount == getFrameDirtyCount())
        return m_thumbnail.get();

    ilTile box = m_image ? LayerImages::bounds(m_image.get()) : ilTile();
    // A missing or empty composite counts as 1 x 1, which keeps the divisions below from dividing
    // by zero.
    if (box.nx <= 0 || box.ny <= 0)
        box = ilTile(0, 0, 0, 1, 1, 1);
    // The smaller ratio makes both sides fit: 100 x 80 into 50 x 50 gives min(0.5, 0.625) = 0.5,
    // so 50 x 40, placed at (0, 5).
    const float scale = std::min(float(width) / float(box.nx), float(height) / float(box.ny));

    qo::Reference<ilSmartImage> thumbnail(new ilSmartImage(ilPixel(ilUChar, 4)));
    if (m_image) {
        if (scale < 1) {
            // Sizes are rounded to nearest but kept at 1 or more: 1000 x 1 into 50 x 50 has scale
            // 0.05, and the height would otherwise round to 0.
            const int reducedWidth = std::max(1, int(float(box.nx) * scale + 0.5f));
            const int reducedHeight = std::max(1, int(float(box.ny) * scale + 0.5f));
            // The composite may start anywhere, so its pixels are first moved to the origin, where
            // the reduction starts.
            qo::Reference<ilSmartImage> atOrigin(new ilSmartImage(ilPixel(ilUChar, 4)));
            atOrigin->copyTile3D(0, 0, 0, box.nx, box.ny, 1, m_image.get(), box.x, box.y, 0, nullptr, 1);
            qo::Reference<ilVQMemoryImg> reduced(
                new ilVQMemoryImg(ilSize(reducedWidth, reducedHeight, 1, 4), ilUChar, ilInterleaved));
            ilSmartImageScale::CalculateThumbnail(*atOrigin, reduced.get());
            thumbnail->copyTile3D((width - reducedWidth) / 2, (height - reducedHeight) / 2, 0, reducedWidth,
                                  reducedHeight, 1, reduced.get(), 0, 0, 0, nullptr, 1);
        } else {
            // At scale 1 or above the pixels are copied one to one: 20 x 10 in 50 x 50 lands at
            // (15, 20).
            thumbnail->copyTile3D((width - box.nx) / 2, (height - box.ny) / 2, 0, box.nx, box.ny, 1, m_image.get(),
                                  box.x, box.y, 0, nullptr, 1);
        }
    }
    m_thumbnail = thumbnail;
    // The count stored is the composite's, not the stack's present one. If the composite was made
    // at 5 and the stack is now at 7, the thumbnail is stored with 5 and the next call makes it
    // again instead of taking it for current.
    m_thumbnailDirtyCount = m_imageDirtyCount;
    m_thumbnailSize = ilSize(width, height, 1, 4);
    return m_thumbnail.get();
}
