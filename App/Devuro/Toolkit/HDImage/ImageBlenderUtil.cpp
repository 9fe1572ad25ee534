/*
 * Blends and fades images by giving a painter a pair of blend factors and drawing once. The
 * painter changes its image in place, so both operations hand it a replica and leave their
 * arguments untouched.
 */
#include "ImageBlenderUtil.h"

#include <cstdint>

#include "PaintOps.h"

namespace {

// Painter blend factors: zero, one, the source's alpha, one minus it.
constexpr int kZero = 0, kOne = 1, kSourceAlpha = 6, kOneMinusSourceAlpha = 7;

qo::Reference<PaintOps> painterOver(ilVQMemoryImg* image, int source, int destination)
{
    qo::Reference<PaintOps> painter(new PaintOps(image, 1));
    painter->SetPSDBlendMode(PSDBlendMode(0));
    painter->blend_func(BlendFactor(source), BlendFactor(destination));
    return painter;
}

} // namespace

qo::Reference<ilVQMemoryImg> ImageBlenderUtil::blendWith(ilVQMemoryImg* top, ilVQMemoryImg* bottom)
{
    if (!top || !bottom)
        return nullptr;
    qo::Reference<ilVQMemoryImg> result = bottom->Replicate();
    // Top + bottom * (1 - top's alpha), which expects colours premultiplied by alpha. A channel of
    // 128 at half alpha over 1 stays about 128.
    qo::Reference<PaintOps> painter = painterOver(result.get(), kOne, kOneMinusSourceAlpha);
    painter->rect_copy(0, 0, top->getWidth(), top->getHeight(), top, 0, 0, nullptr, 1, 1);
    return result;
}

qo::Reference<ilVQMemoryImg> ImageBlenderUtil::setOpacityTo(ilVQMemoryImg* image, const float& opacity)
{
    if (!image)
        return nullptr;
    qo::Reference<ilVQMemoryImg> result = image->Replicate();
    // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    const std::uint8_t byte = std::uint8_t(int(opacity * 255.0f + 0.5f) & 0xff);
    std::uint8_t pixel[4] = {byte, byte, byte, byte};
    // The fill's own colour counts for nothing; what is there is multiplied by the fill's alpha,
    // so alpha fades together with the colours.
    qo::Reference<PaintOps> painter = painterOver(result.get(), kZero, kSourceAlpha);
    painter->rect_fill(0, 0, result->getWidth(), result->getHeight(), pixel, nullptr);
    return result;
}
