/*
 * Turns a picture file into a brush icon in three steps: load it, scale it to the picture side,
 * then centre it on the icon canvas and mask it. loadIconImage runs the steps in that order and
 * gives null at the first that fails. No state is kept between calls.
 */
#include "TpQBrushIconAssist.h"

#include <algorithm>
#include <cstring>

#include "TpBrushTextureImage.h"
#include "TpImageUtil.h"
#include "qoResourceManager.h"

qo::Reference<ilVQMemoryImg> TpQBrushIconAssist::loadImageWithErrorMessage(const qoString::IString& path)
{
    return TpBrushTextureImage::load(path);
}

// The reference is both input and result: it is replaced only once scaling has worked, so on false
// the caller still holds its old picture.
bool TpQBrushIconAssist::uniformImageSize(int minSide, int maxSide, qo::Reference<ilVQMemoryImg>& image)
{
    if (!image)
        return false;
    const int w = image->getWidth(), h = image->getHeight(), longer = std::max(w, h);
    if (w == h && w >= minSide && w <= maxSide)
        return true;
    // One factor serves both axes, which keeps the proportions: with both limits at 68, a 200 by
    // 100 picture gets 0.34 and ends near 68 by 34.
    float factor = 1;
    if (longer > maxSide)
        factor = float(maxSide) / float(longer);
    else if (longer < minSide)
        factor = float(minSide) / float(longer);
    else
        return true;
    qo::Reference<ilVQMemoryImg> scaled = ScaleImageBilinear(image.get(), factor, factor);
    if (!scaled)
        return false;
    image = scaled;
    return true;
}

qo::Reference<ilVQMemoryImg> TpQBrushIconAssist::makeIcon(ilVQMemoryImg* image)
{
    if (!image)
        return nullptr;
    qo::Reference<ilVQMemoryImg> icon = image;
    const int w = image->getWidth(), h = image->getHeight();
    // At exactly icon size no canvas is made, so icon stays the caller's own image and the mask
    // below is applied to that.
    if (w != kIconSide || h != kIconSide) {
        icon = new ilVQMemoryImg(ilSize(kIconSide, kIconSide, 1, 4), ilUChar, ilInterleaved);
        uint8_t* to = icon->getData();
        const uint8_t* from = image->getData();
        // A larger picture would give negative offsets and a copy outside the canvas.
        if (!to || !from || w > kIconSide || h > kIconSide)
            return nullptr;
        // A 68 by 34 picture gets left 6 and bottom 23, so its first row starts at byte 4 * (23 *
        // 80 + 6) = 7384. Source rows are taken as four bytes a pixel without padding.
        const int left = (kIconSide - w) / 2, bottom = (kIconSide - h) / 2;
        for (int row = 0; row < h; ++row)
            std::memcpy(to + 4 * (size_t(row + bottom) * kIconSide + left), from + 4 * size_t(row) * w,
                        4 * size_t(w));
    }
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const qo::Reference<ilVQMemoryImg> mask =
        resources ? resources->loadImage(qoString::IString(kMaskName), true) : qo::Reference<ilVQMemoryImg>();
    if (mask && mask->getWidth() == kIconSide && mask->getHeight() == kIconSide)
        TpImageUtil::applyMaskToImage(TpImageUtil::createMask(mask.get()).get(), icon.get());
    return icon;
}

qo::Reference<ilVQMemoryImg> TpQBrushIconAssist::loadIconImage(const qoString::IString& path)
{
    qo::Reference<ilVQMemoryImg> image = loadImageWithErrorMessage(path);
    if (!image || !uniformImageSize(kPictureSide, kPictureSide, image))
        return nullptr;
    return makeIcon(image.get());
}
