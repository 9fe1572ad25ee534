// Whole-image reductions of the flat memory image: integer block averaging and
// a bilinearly scaled copy of any image.

#include "ilVQMemoryImg.h"

#include <cmath>

namespace {

// Block side and the shift that divides a block's sum by its pixel count.
struct Block
{
    int side;
    // Twice the base-2 log of side: 8 x 8 is 64 pixels, hence 6.
    int shift;
};

bool blockFor(float factor, Block& block)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(factor > 0.00001f) || factor > 0.5f)
        return false;
    if (factor <= 0.0625f)
        block = {16, 8};
    else if (factor <= 0.125f)
        block = {8, 6};
    else if (factor <= 0.25f)
        block = {4, 4};
    else
        block = {2, 2};
    return true;
}

} // namespace

// Only whole blocks are averaged: with side 16 a width of 100 gives 6 pixels, and the last 4
// columns are dropped.
qo::Reference<ilVQMemoryImg> ilVQMemoryImg::BoxFilter(float factor)
{
    Block block;
    const uint8_t* pixels = movablePixels();
    if (!blockFor(factor, block) || !pixels || m_size.c != 4)
        return nullptr;
    const int n = block.side;
    const int width = m_size.x / n, height = m_size.y / n;
    qo::Reference<ilVQMemoryImg> result(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    uint32_t* out = reinterpret_cast<uint32_t*>(result->getData());
    // An image smaller than one block gives an empty result, not null.
    if (!out)
        return width > 0 && height > 0 ? nullptr : result;

    // Two channels per word: a block of 16 x 16 sums to at most 256 * 255 per
    // 16-bit lane, so the lanes never carry.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(pixels);
    const int64_t stride = m_size.x;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            uint32_t low = 0, high = 0;
            for (int row = 0; row < n; ++row) {
                const uint32_t* p = src + (int64_t(j) * n + row) * stride + int64_t(i) * n;
                for (int col = 0; col < n; ++col) {
                    low += p[col] & 0x00FF00FFu;
                    high += (p[col] >> 8) & 0x00FF00FFu;
                }
            }
            // The shift pushes low bits of the upper lane into the lower one, so the mask must
            // follow it. Averages round down: 1 + 1 + 1 + 0 over four pixels gives 0.
            out[int64_t(j) * width + i] =
                ((low >> block.shift) & 0x00FF00FFu) | (((high >> block.shift) & 0x00FF00FFu) << 8);
        }
    }
    return result;
}

// Filters and scale are set on a private copy, so the caller's image keeps its own settings.
qo::Reference<ilVQMemoryImg> ScaleImageBilinear(ilImage* image, float xScale, float yScale)
{
    if (!image || !(xScale > 0.0f) || !(yScale > 0.0f) || !std::isfinite(xScale) || !std::isfinite(yScale))
        return nullptr;
    const ilSize size = image->getSize();
    const ilSize flat(size.x, size.y, 1, size.c);
    qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(flat, ilUChar, ilInterleaved));
    if (!copy->getData())
        return nullptr;
    copy->copyTile3D(0, 0, 0, size.x, size.y, 1, image, 0, 0, 0, nullptr, 1);
    copy->SetFilterModes(ilVQMemoryImg::kBilinear, ilVQMemoryImg::kBilinear);
    // Must precede getTargetSizeAndOffset, which sizes the result from the copy's scale.
    copy->SetScale(xScale, yScale);

    int width, height, x, y;
    copy->getTargetSizeAndOffset(0, 0, size.x, size.y, width, height, x, y);
    qo::Reference<ilVQMemoryImg> result(new ilVQMemoryImg(ilSize(width, height, 1, size.c), ilUChar, ilInterleaved));
    void* pixels = result->getData();
    if (!pixels)
        return nullptr;
    copy->getScaleTile(0, 0, float(size.x), float(size.y), pixels, width, height);
    return result;
}
