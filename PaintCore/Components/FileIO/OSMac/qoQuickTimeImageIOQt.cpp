/*
 * Converts between engine memory images and QImage by copying pixels, so neither result shares
 * storage with its source. The conversions to Qt with flags run through convert, which rearranges
 * the memory image in place, copies it and, if asked, undoes the rearrangement. Without restore
 * the caller's image therefore stays changed, and a second conversion starts from the changed
 * bytes.
 */
#include "qoQuickTimeImageIOQt.h"

#include <cstring>

namespace {

// The byte reorders and the flip of the conversions, and their undoing.
void arrange(ilVQMemoryImg* image, bool systemOrder, bool toARGB, bool flip)
{
    if (!systemOrder) {
        // With toARGB, bytes 1 2 3 4 become 1 4 3 2 and then, reversed, 2 3 4 1.
        if (toARGB)
            image->SwapABGRToARGB();
        image->SwapABGRToRGBA();
    }
    if (flip)
        image->VerticalFlip();
}

void restoreArrangement(ilVQMemoryImg* image, bool systemOrder, bool toARGB, bool flip)
{
    if (flip)
        image->VerticalFlip();
    if (!systemOrder) {
        // Each step is its own inverse, so undoing means running them backwards: 2 3 4 1 becomes 1
        // 4 3 2, then 1 2 3 4. Exchanging first would give 3 4 1 2.
        image->SwapABGRToRGBA();
        if (toARGB)
            image->SwapABGRToARGB();
    }
}

QImage copyOf(ilVQMemoryImg* image)
{
    const int width = image->getWidth(), height = image->getHeight();
    if (!image->getData() || image->getNumChans() != 4 || width <= 0 || height <= 0)
        return QImage();
    QImage out(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return out;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.scanLine(y), image->getData() + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    return out;
}

QImage convert(ilVQMemoryImg* image, qreal ratio, bool systemOrder, bool restore, bool toARGB, bool flip)
{
    // Checked before arrange, so an image that can't be converted isn't reordered either.
    if (!image || !image->getData() || image->getNumChans() != 4)
        return QImage();
    arrange(image, systemOrder, toARGB, flip);
    QImage out = copyOf(image);
    out.setDevicePixelRatio(ratio);
    // The copy owns its pixels, so changing the memory image back doesn't reach it.
    if (restore)
        restoreArrangement(image, systemOrder, toARGB, flip);
    return out;
}

} // namespace

QImage qoQuickTimeImageIOQt::fromIlVQMemoryImg(ilVQMemoryImg* image, bool systemOrder, bool restore, bool toARGB,
                                               bool flip)
{
    return convert(image, 1, systemOrder, restore, toARGB, flip);
}

QImage qoQuickTimeImageIOQt::fromIlVQMemoryImg(ilVQMemoryImg* image, float scale, bool systemOrder, bool restore,
                                               bool toARGB, bool flip)
{
    // Zero, negative and NaN scales all fail the comparison and become 1.
    return convert(image, scale > 0 ? scale : 1, systemOrder, restore, toARGB, flip);
}

QImage qoQuickTimeImageIOQt::fromIlVQMemoryImgHD(ilVQMemoryImg* image, ilVQMemoryImg* highResolution,
                                                 bool systemOrder, bool restore, bool toARGB, bool flip)
{
    // Converted even when the second image wins, so without restore both images stay changed.
    QImage first = convert(image, 1, systemOrder, restore, toARGB, flip);
    if (!highResolution)
        return first;
    QImage high = convert(highResolution, 2, systemOrder, restore, toARGB, flip);
    return high.isNull() ? first : high;
}

qo::Reference<ilVQMemoryImg> qoQuickTimeImageIOQt::toIlVQMemoryImg(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int width = rgba.width(), height = rgba.height();
    qo::Reference<ilVQMemoryImg> out(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    if (!out->getData())
        return nullptr;
    // Row 0 goes last: with height 3, rows 0, 1, 2 land in 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(out->getData() + size_t(height - 1 - y) * size_t(width) * 4, rgba.constScanLine(y),
                    size_t(width) * 4);
    return out;
}

QImage qoQuickTimeImageIOQt::ilVQMemoryImgToQImage(ilVQMemoryImg* image)
{
    return image ? copyOf(image) : QImage();
}
