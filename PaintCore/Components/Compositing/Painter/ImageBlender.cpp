/*
 * Turns a compositing rule into a pair of blend factors for a private painter and forwards box
 * copies and fills to it, so the last rule set governs each later draw.
 */
#include "ImageBlender.h"

#include "PaintOps.h"

ImageBlender::ImageBlender(ilImage* target) : m_painter(new PaintOps(target, 1))
{
}

ImageBlender::~ImageBlender() = default;

void ImageBlender::SetBlendFunc(BlendFunc rule)
{
    struct Pair
    {
        BlendFactor src, dst;
    };
    static constexpr Pair kPairs[] = {
        {kBlendOne, kBlendZero},
        {kBlendOne, kBlendOneMinusSrcAlpha},
        {kBlendOneMinusDstAlpha, kBlendOne},
        {kBlendZero, kBlendSrcAlpha},
        {kBlendZero, kBlendOneMinusSrcAlpha},
    };
    // The rule is the index into kPairs, so the table must keep the enum's order: kErase (4) picks
    // the fifth pair, while -1 or 5 picks kCopy's.
    const Pair& pair = rule >= kCopy && rule <= kErase ? kPairs[rule] : kPairs[kCopy];
    m_painter->blend_func(pair.src, pair.dst);
}

int ImageBlender::copyTile(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config)
{
    return m_painter->rect_copy(x, y, nx, ny, src, sx, sy, config, 1, 1);
}

int ImageBlender::fillTile(int x, int y, int nx, int ny, unsigned int* colour)
{
    return m_painter->rect_fill(x, y, nx, ny, colour, nullptr);
}

ilImage* ImageBlender::target() const
{
    return m_painter->target_img();
}
