/*
 * Builds palette icons by drawing a texture or shape into a four-channel image as large as a stock
 * background, cutting it with a mask and laying the background beneath. The constructor loads a
 * normal and a double-resolution set, and the plural generate methods choose between them. Both
 * kinds of icon use scaleCopyShapeTextureImage, which centres the picture at a size measured from
 * the mask. That measurement is made once and kept in a static shared by all generators.
 */
#include "TpTextureIconGenerator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "PaintOps.h"
#include "TpColor.h"
#include "qoResourceManager.h"

// A negative value means not measured yet.
float TpTextureIconGenerator::s_shapeFraction = -1.0f;

namespace {

const wchar_t* const kBackground = L"palette_customTexture_background.png";
const wchar_t* const kBackgroundHighRes = L"palette_customTexture_background@2x.png";
const wchar_t* const kMask = L"palette_customTexture_mask.png";
const wchar_t* const kMaskHighRes = L"palette_customTexture_mask@2x.png";

qo::Reference<ilVQMemoryImg> loadExact(const wchar_t* name)
{
    return qoResourceManager::makeMeTheOne()->loadImage(qoString::IString(name), true);
}

// Interleaved bytes keep the channels of a pixel side by side, which the loops stepping by four
// rely on.
qo::Reference<ilVQMemoryImg> newImage(int width, int height, int channels)
{
    return qo::Reference<ilVQMemoryImg>(
        new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
}

// A one-channel copy of a one-channel image, or the alpha of a four-channel one.
qo::Reference<ilVQMemoryImg> maskFrom(ilVQMemoryImg* resource)
{
    if (!resource)
        return nullptr;
    const int width = resource->getWidth(), height = resource->getHeight();
    const int channels = resource->getNumChans();
    qo::Reference<ilVQMemoryImg> mask = newImage(width, height, 1);
    const std::uint8_t* from = resource->getData();
    std::uint8_t* to = mask->getData();
    // Widened before multiplying, so a large image cannot overflow int.
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // With four channels alpha is byte 3 of each pixel, so pixel 2 takes its value from byte 11.
    if (channels == 1)
        std::memcpy(to, from, pixels);
    else if (channels == 4)
        for (std::size_t i = 0; i < pixels; ++i)
            to[i] = from[i * 4 + 3];
    return mask;
}

qo::Reference<PaintOps> painterOn(ilVQMemoryImg* image)
{
    return qo::Reference<PaintOps>(new PaintOps(image, 1));
}

// Copies image over the whole of the painter's target at scale 1 with the factors given.
void copyOver(PaintOps& painter, ilVQMemoryImg* target, ilVQMemoryImg* image, BlendFactor source,
              BlendFactor destination)
{
    // A missing image skips its step, so an icon without a mask is simply not cut.
    if (!image)
        return;
    // The factors are state of the painter and must be set before the copy that uses them.
    painter.blend_func(source, destination);
    painter.rect_copy(0, 0, target->getWidth(), target->getHeight(), image, 0, 0, nullptr, 1, 1);
}

void fillWith(ilVQMemoryImg* image, std::uint32_t pixel)
{
    image->fillTile3D(0, 0, 0, image->getWidth(), image->getHeight(), 1, &pixel, nullptr, nullptr);
}

} // namespace

TpTextureIconGenerator::TpTextureIconGenerator()
    : m_background(loadExact(kBackground)), m_backgroundHighRes(loadExact(kBackgroundHighRes))
{
    initializeMaskIcon();
}

void TpTextureIconGenerator::initializeMaskIcon()
{
    // The loaded image is a temporary that lives until the end of this statement, long enough for
    // maskFrom to copy from it.
    m_mask = maskFrom(loadExact(kMask).get());
    m_maskHighRes = maskFrom(loadExact(kMaskHighRes).get());
}

qo::Reference<ilVQMemoryImg> TpTextureIconGenerator::generateTextureIcons(ilVQMemoryImg* texture,
                                                                          bool highResolution)
{
    // There is no fallback between resolutions: without the background of the requested one the
    // result is null.
    ilVQMemoryImg* background = highResolution ? m_backgroundHighRes.get() : m_background.get();
    if (!background)
        return nullptr;
    return generateTextureIcon(texture, background, highResolution ? m_maskHighRes.get() : m_mask.get());
}

qo::Reference<ilVQMemoryImg> TpTextureIconGenerator::generateShapeIcons(ilVQMemoryImg* shape,
                                                                        const PaintColor& colour,
                                                                        bool highResolution)
{
    ilVQMemoryImg* background = highResolution ? m_backgroundHighRes.get() : m_background.get();
    if (!background || !shape)
        return nullptr;
    return generateShapeIcon(shape, background, highResolution ? m_maskHighRes.get() : m_mask.get(),
                             TpColor::GetPacked(colour));
}

qo::Reference<ilVQMemoryImg> TpTextureIconGenerator::generateTextureIcon(ilVQMemoryImg* texture,
                                                                         ilVQMemoryImg* background,
                                                                         ilVQMemoryImg* mask)
{
    if (!background)
        return nullptr;
    qo::Reference<ilVQMemoryImg> icon = newImage(background->getWidth(), background->getHeight(), 4);
    // Without a texture the icon starts as solid black, which is then cut and backed like any
    // picture.
    if (texture)
        scaleCopyShapeTextureImage(icon.get(), texture, mask);
    else
        fillWith(icon.get(), 0xff000000u);
    qo::Reference<PaintOps> painter = painterOn(icon.get());
    // Zero times the mask plus the icon times the mask's alpha: the mask adds no colour and only
    // scales what is there, so 128 of 255 leaves about half.
    copyOver(*painter, icon.get(), mask, kBlendZero, kBlendSrcAlpha);
    // The background enters only where the icon is not opaque; at an icon alpha of 0.25 it adds
    // three quarters of itself. It has to come after the mask, which would otherwise cut it as
    // well.
    copyOver(*painter, icon.get(), background, kBlendOneMinusDstAlpha, kBlendOne);
    return icon;
}

qo::Reference<ilVQMemoryImg> TpTextureIconGenerator::generateShapeIcon(ilVQMemoryImg* shape,
                                                                       ilVQMemoryImg* background,
                                                                       ilVQMemoryImg* mask,
                                                                       unsigned int packedColour)
{
    if (!shape || !background)
        return nullptr;
    const int width = background->getWidth(), height = background->getHeight();
    qo::Reference<ilVQMemoryImg> work = newImage(width, height, 4);
    scaleCopyShapeTextureImage(work.get(), shape, mask);

    // Shapes are grey levels: red is their coverage.
    qo::Reference<ilVQMemoryImg> coverage = newImage(width, height, 1);
    // Takes the first of every four bytes as the coverage of that pixel.
    const std::uint8_t* from = work->getData();
    std::uint8_t* to = coverage->getData();
    for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i)
        to[i] = from[i * 4];

    qo::Reference<ilVQMemoryImg> icon = newImage(width, height, 4);
    // The colour first fills the whole icon. Coverage 255 then keeps it, 0 clears it, and the mask
    // trims the rest before the background goes underneath.
    fillWith(icon.get(), packedColour);
    qo::Reference<PaintOps> painter = painterOn(icon.get());
    copyOver(*painter, icon.get(), coverage.get(), kBlendZero, kBlendSrcAlpha);
    copyOver(*painter, icon.get(), mask, kBlendZero, kBlendSrcAlpha);
    copyOver(*painter, icon.get(), background, kBlendOneMinusDstAlpha, kBlendOne);
    return icon;
}

void TpTextureIconGenerator::scaleCopyShapeTextureImage(ilVQMemoryImg* target, ilVQMemoryImg* source,
                                                        ilVQMemoryImg* mask) const
{
    // The mask is required even though it is not drawn here, because the size of the picture comes
    // from it.
    if (!target || !source || !mask)
        return;
    const float fraction = shapeFraction(mask);
    const int W = target->getWidth(), H = target->getHeight();
    const int w = source->getWidth(), h = source->getHeight();
    if (w <= 0 || h <= 0)
        return;
    // Half of the leftover space, rounded, goes before the picture. With a width of 64 and a
    // fraction of 0.75 the offset is 8 and the box 48, leaving 8 on the far side.
    const int x = int(float(W) * (1.0f - fraction) / 2.0f + 0.5f);
    const int y = int(float(H) * (1.0f - fraction) / 2.0f + 0.5f);
    const int boxWidth = int(float(W) * fraction), boxHeight = int(float(H) * fraction);
    qo::Reference<PaintOps> painter = painterOn(target);
    // Each axis has its own scale, so a picture that is not square is stretched to the box. A
    // source 128 wide gives 64 / 128 * 0.75 = 0.375, and 128 * 0.375 is the 48 of the box.
    painter->rect_copy(x, y, boxWidth, boxHeight, source, 0, 0, nullptr, float(W) / float(w) * fraction,
                       float(H) / float(h) * fraction);
}

void TpTextureIconGenerator::resetShapeFractionForTests()
{
    s_shapeFraction = -1.0f;
}

// The first mask measured decides for all later calls, whichever mask they pass. Being a ratio,
// the value suits both resolutions as long as their masks have the same proportions.
float TpTextureIconGenerator::shapeFraction(ilVQMemoryImg* mask)
{
    if (s_shapeFraction >= 0.0f)
        return s_shapeFraction;
    // Stored before measuring, so an empty mask or one with several channels settles on full size.
    s_shapeFraction = 1.0f;
    const int width = mask->getWidth(), height = mask->getHeight();
    if (width > 0 && height > 0 && mask->getNumChans() == 1) {
        // Only the middle row is looked at, and one channel means that a row is width bytes long.
        const std::uint8_t* row = mask->getData() + std::size_t(height / 2) * std::size_t(width);
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (row[x] != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        // Counts from the first to the last nonzero pixel, gaps included: columns 4 to 35 of 40
        // give 32 / 40 = 0.8. A row of zeros counts as one pixel, so the fraction never becomes
        // zero.
        const int opaque = first < 0 ? 1 : last - first + 1;
        s_shapeFraction = std::min(1.0f, float(opaque) / float(width));
    }
    return s_shapeFraction;
}
