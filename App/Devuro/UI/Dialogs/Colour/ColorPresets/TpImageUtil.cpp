/*
 * Makes and fills the 8-bit images that show colours and gradients, and combines images through
 * masks and blending. The create functions allocate an image and pass it to a fill function, while
 * the two apply functions blend over the area both images share, measured from their origins.
 * Four-channel pixels are handled as 32-bit words with alpha in the top byte. Gradients are drawn
 * by a shared fill object that is given its parameters for one fill and then released from them.
 */
#include "TpImageUtil.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "FillAlgorithm.h"
#include "FillContext.h"
#include "ImageBlender.h"
#include "TpColorSnap.h"
#include "ilVQMemoryImg.h"

namespace {

qo::Reference<ilVQMemoryImg> newImage(int width, int height, int channels)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
}

// Out of range saturates; not a number is 0.
float unit(float v)
{
    // The order of the test matters: a comparison with NaN is false, so NaN takes the 0 branch
    // instead of reaching std::min.
    return v > 0 ? std::min(v, 1.0f) : 0;
}

// Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint32_t toByte(float v)
{
    return uint32_t(unit(v) * 255 + 0.5f);
}

} // namespace

// A one-channel image is copied as the mask, and a four-channel one gives its alpha. For any other
// channel count the mask is returned without being written.
qo::Reference<ilVQMemoryImg> TpImageUtil::createMask(ilVQMemoryImg* image)
{
    if (!image)
        return nullptr;
    const int w = image->getWidth(), h = image->getHeight();
    qo::Reference<ilVQMemoryImg> mask = newImage(w, h, 1);
    // An empty image still yields a mask object, not null, but no pixels are transferred.
    if (w <= 0 || h <= 0)
        return mask;
    if (image->getNumChans() == 1) {
        mask->copyTileCfg(0, 0, 0, w, h, 1, image, 0, 0, 0, nullptr, 1);
    } else if (image->getNumChans() == 4) {
        // One word receives the four bytes of a pixel, so the buffer needs w * h entries. The cast
        // to size_t comes first to keep the product from overflowing int.
        std::vector<uint32_t> pixels(size_t(w) * h);
        image->getSubTile3D(0, 0, 0, w, h, 1, pixels.data(), 0, 0, 0, w, h, 1, nullptr);
        std::vector<uint8_t> alpha(pixels.size());
        std::transform(pixels.begin(), pixels.end(), alpha.begin(), [](uint32_t p) { return uint8_t(p >> 24); });
        mask->setSubTile3D(0, 0, 0, w, h, 1, alpha.data(), 0, 0, 0, w, h, 1, nullptr);
    }
    return mask;
}

// Takes only the size from the source: the result has four channels, and no pixels are copied or
// filled here.
qo::Reference<ilVQMemoryImg> TpImageUtil::createImageBasedMask(ilVQMemoryImg* image)
{
    if (!image)
        return nullptr;
    return newImage(image->getWidth(), image->getHeight(), 4);
}

void TpImageUtil::applyMaskToImage(ilVQMemoryImg* mask, ilVQMemoryImg* image)
{
    if (!mask || !image)
        return;
    // Only the overlap is blended; pixels of a larger image outside it are not touched.
    const int w = std::min(mask->getWidth(), image->getWidth());
    const int h = std::min(mask->getHeight(), image->getHeight());
    if (w <= 0 || h <= 0)
        return;
    qo::Reference<ImageBlender> blender(new ImageBlender(image));
    blender->SetBlendFunc(ImageBlender::kMaskIn);
    blender->copyTile(0, 0, w, h, mask, 0, 0, nullptr);
}

qo::Reference<ilVQMemoryImg> TpImageUtil::applyBackgroundToImage(ilVQMemoryImg* background, ilVQMemoryImg* image)
{
    if (!background || !image || background->getNumChans() != 4 || image->getNumChans() != 4)
        return nullptr;
    // The blender draws into this replica, so background is not the target. The result keeps the
    // background's size, and a larger image is cut to it.
    qo::Reference<ilVQMemoryImg> result = background->Replicate();
    const int w = std::min(background->getWidth(), image->getWidth());
    const int h = std::min(background->getHeight(), image->getHeight());
    qo::Reference<ImageBlender> blender(new ImageBlender(result.get()));
    blender->SetBlendFunc(ImageBlender::kOver);
    blender->copyTile(0, 0, w, h, image, 0, 0, nullptr);
    return result;
}

void TpImageUtil::fillColorToImage(ilVQMemoryImg* image, const PaintColor& colour)
{
    if (!image)
        return;
    PaintColor c = colour;
    if (PaintColor::IsColorSwizle()) {
        // Blue goes first in memory.
        c = PaintColor(tpSnapColorComponent(c.b), tpSnapColorComponent(c.g), tpSnapColorComponent(c.r),
                       tpSnapColorComponent(c.a));
    }
    // Memory images hold premultiplied colour, so a translucent chip
    // composites as it looks.
    const float a = unit(c.a);
    // Each channel is multiplied by alpha before rounding. Red (1, 0, 0) at alpha 0.5 gives bytes
    // 128, 0, 0, 128, packed as 0x80000080, or as 0x80800000 when red and blue were swapped above.
    const uint32_t pixel = toByte(c.r * a) | toByte(c.g * a) << 8 | toByte(c.b * a) << 16 | toByte(a) << 24;
    image->fillTile3D(0, 0, 0, image->getWidth(), image->getHeight(), 1, &pixel, nullptr, nullptr);
}

qo::Reference<ilVQMemoryImg> TpImageUtil::createFlatColorImage(const Size& size, const PaintColor& colour)
{
    if (size.x <= 0 || size.y <= 0)
        return nullptr;
    qo::Reference<ilVQMemoryImg> image = newImage(size.x, size.y, 4);
    fillColorToImage(image.get(), colour);
    return image;
}

// Sets the colours, bounds and fill type of the context but not its start and end points, which
// the caller must have set before. With fewer than two stops the image is left as it was.
void TpImageUtil::linearFillColorToImage(ilVQMemoryImg* image, FillContext& context, const Stops& stops)
{
    // The renderer needs both ends of a gradient.
    if (!image || stops.size() < 2)
        return;
    context.m_colors = ColorSequence(stops);
    context.generateOpacityColorSequence();
    context.setFillBounds(ilTile(0, 0, 0, image->getWidth(), image->getHeight(), 1));
    context.m_fillType = FillContext::kLinear;
    FillAlgorithm* fill = FillAlgorithm::instance();
    fill->setParameters(&context, image);
    fill->fill();
    // The fill object outlives this call while context and image belong to the caller, so its
    // pointers to them are dropped here.
    fill->setParameters(nullptr, nullptr);
}

// Runs the gradient along the diagonal, from the first column of the last row to the last column
// of row 0. A 32 by 16 image goes from (0, 15) to (31, 0).
qo::Reference<ilVQMemoryImg> TpImageUtil::createGradientColorImage(const Size& size, const Stops& stops)
{
    return createGradientColorImage(size, Point(0, float(size.y - 1)), Point(float(size.x - 1), 0), stops);
}

qo::Reference<ilVQMemoryImg> TpImageUtil::createGradientColorImage(const Size& size, const Point& start,
                                                                   const Point& end, const Stops& stops)
{
    if (size.x <= 0 || size.y <= 0)
        return nullptr;
    qo::Reference<ilVQMemoryImg> image = newImage(size.x, size.y, 4);
    FillContext context;
    context.m_startX = start.x;
    context.m_startY = start.y;
    context.m_endX = end.x;
    context.m_endY = end.y;
    // With fewer than two stops this fills nothing, and the caller still gets the allocated image,
    // not null.
    linearFillColorToImage(image.get(), context, stops);
    return image;
}
