#include "qoUIImageUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ImageBlender.h"
#include "ilSize.h"
#include "ilTypes.h"

using qoUI::Color;
using qoUI::Image;
using qoUI::Rectangle;

namespace qoUIImageUtil {

namespace {

// A box of whole pixels.  64 bits, so that clipping a far-off box cannot
// overflow.
struct Box
{
    int64_t x, y, w, h;
};

// Values are held to a billion pixels, beyond any image, so that the
// conversions stay defined.
double held(double v)
{
    constexpr double kFar = 1e9;
    return !(v > -kFar) ? -kFar : v > kFar ? kFar : v;
}

// A part's coordinate, truncated to a whole pixel.
int64_t truncated(double v)
{
    return static_cast<int64_t>(held(v));
}

// A coordinate's pixel: plus one half, rounded down, so that a rectangle
// reaching below or left of the image keeps its place and size there too.
int64_t pixelOf(double v)
{
    return static_cast<int64_t>(std::floor(held(v) + 0.5));
}

Box pixelBox(const Rectangle& r)
{
    return {pixelOf(r.x()), pixelOf(r.y()), pixelOf(r.width()), pixelOf(r.height())};
}

Box truncatedBox(const Rectangle& r)
{
    return {truncated(r.x()), truncated(r.y()), truncated(r.width()), truncated(r.height())};
}

// Cuts box b to an image of w x h pixels, moving the box's counterpart on the
// other image, at (sx, sy), along; false when nothing is left.
bool clipTo(int64_t w, int64_t h, Box& b, int64_t& sx, int64_t& sy)
{
    if (b.x < 0) {
        b.w += b.x;
        sx -= b.x;
        b.x = 0;
    }
    if (b.y < 0) {
        b.h += b.y;
        sy -= b.y;
        b.y = 0;
    }
    b.w = std::min(b.w, w - b.x);
    b.h = std::min(b.h, h - b.y);
    return b.w > 0 && b.h > 0;
}

ImageBlender::BlendFunc modeOf(bool replace)
{
    return replace ? ImageBlender::kCopy : ImageBlender::kOver;
}

qo::Reference<ImageBlender> blenderFor(ilVQMemoryImg* target, bool replace)
{
    qo::Reference<ImageBlender> blender(new ImageBlender(target));
    blender->SetBlendFunc(modeOf(replace));
    return blender;
}

// The box of the source at (sx, sy) into the target at b, cut first to the
// target, then to the source.
void copyClipped(ImageBlender* blender, ilImage* target, ilImage* source, Box b, int64_t sx, int64_t sy)
{
    if (!clipTo(target->getWidth(), target->getHeight(), b, sx, sy))
        return;
    Box s{sx, sy, b.w, b.h};
    int64_t tx = b.x, ty = b.y;
    if (!clipTo(source->getWidth(), source->getHeight(), s, tx, ty))
        return;
    blender->copyTile(int(tx), int(ty), int(s.w), int(s.h), source, int(s.x), int(s.y), nullptr);
}

uint8_t toByte(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

bool hasPixels(ilVQMemoryImg* image)
{
    return image && image->getWidth() > 0 && image->getHeight() > 0;
}

} // namespace

qo::Reference<Image> create(int w, int h, void* pixels)
{
    if (w < 0 || h < 0)
        return nullptr;
    const ilSize size(w, h, 1, 4);
    qo::Reference<ilVQMemoryImg> memImg(pixels ? new ilVQMemoryImg(pixels, size, ilUChar, ilInterleaved)
                                               : new ilVQMemoryImg(size, ilUChar, ilInterleaved));
    return qo::Reference<Image>(new Image(memImg.get(), 1.0f));
}

bool fillColor(Image* image, Color* color, const Rectangle& rect, bool replace)
{
    if (!image || !image->memImg())
        return false;
    qo::Reference<ImageBlender> blender = blenderFor(image->memImg(), replace);
    return fillColor(blender.get(), color, rect);
}

bool fillColor(ImageBlender* blender, Color* color, const Rectangle& rect)
{
    ilImage* target = blender ? blender->target() : nullptr;
    if (!target || !color)
        return false;
    Box b = pixelBox(rect);
    int64_t unusedX = 0, unusedY = 0;
    if (!clipTo(target->getWidth(), target->getHeight(), b, unusedX, unusedY))
        return true;
    // Integer colours hold 0 to 255; any other kind of array holds 0 to 1.
    const bool bytes = dynamic_cast<const qoUI::IntValueArray*>(&color->values()) != nullptr;
    int c[4] = {0, 0, 0, 0};
    color->values().toInts(c, bytes ? 1.0 : 255.0);
    // Memory bytes R, G, B, A: red in the lowest byte of the word.
    unsigned int pixel = unsigned(toByte(c[0])) | unsigned(toByte(c[1])) << 8 | unsigned(toByte(c[2])) << 16 |
                         unsigned(toByte(c[3])) << 24;
    blender->fillTile(int(b.x), int(b.y), int(b.w), int(b.h), &pixel);
    return true;
}

bool fillColor(Image* image, Color* color, bool replace)
{
    if (!image)
        return false;
    return fillColor(image, color, Rectangle(0, 0, image->width(), image->height()), replace);
}

bool drawImage(Image* target, Image* source, int x, int y)
{
    if (!target || !target->memImg())
        return false;
    if (!source || !source->memImg())
        return true;
    qo::Reference<ImageBlender> blender = blenderFor(target->memImg(), false);
    return drawImage(blender.get(), source->memImg(), x, y);
}

bool drawImage(ImageBlender* blender, ilVQMemoryImg* source, int x, int y)
{
    ilImage* target = blender ? blender->target() : nullptr;
    if (!target)
        return false;
    if (hasPixels(source))
        copyClipped(blender, target, source, {x, y, source->getWidth(), source->getHeight()}, 0, 0);
    return true;
}

bool drawImage(ImageBlender* blender, ilVQMemoryImg* source, int x, int y, const Rectangle& part)
{
    ilImage* target = blender ? blender->target() : nullptr;
    if (!target)
        return false;
    if (!hasPixels(source))
        return true;
    const Box p = truncatedBox(part);
    copyClipped(blender, target, source, {x + p.x, y + p.y, p.w, p.h}, p.x, p.y);
    return true;
}

bool fillImage(Image* target, Image* source, const Rectangle& rect, int srcX, int srcY, bool replace)
{
    if (!target || !target->memImg())
        return false;
    if (!source || !source->memImg())
        return true;
    return fillImage(target->memImg(), source->memImg(), rect, srcX, srcY, replace);
}

bool fillImage(ImageBlender* blender, const Rectangle& rect, ilVQMemoryImg* source, int srcX, int srcY)
{
    ilImage* target = blender ? blender->target() : nullptr;
    if (!target)
        return false;
    if (!hasPixels(source))
        return true;
    const Box r = pixelBox(rect);
    if (r.w <= 0 || r.h <= 0)
        return true;
    const int64_t iw = source->getWidth(), ih = source->getHeight();
    const int64_t tw = target->getWidth(), th = target->getHeight();
    const int64_t columns = (r.w + iw - 1) / iw, rows = (r.h + ih - 1) / ih;
    // Only the cells that can reach the target are visited, so a rectangle far
    // past the image costs nothing.
    const int64_t firstColumn = r.x < 0 ? -r.x / iw : 0, firstRow = r.y < 0 ? -r.y / ih : 0;
    const int64_t endColumn = std::min(columns, tw - r.x > 0 ? (tw - r.x + iw - 1) / iw : 0);
    const int64_t endRow = std::min(rows, th - r.y > 0 ? (th - r.y + ih - 1) / ih : 0);
    for (int64_t j = firstRow; j < endRow; ++j) {
        const int64_t cellH = j == rows - 1 && r.h % ih != 0 ? r.h % ih : ih;
        for (int64_t i = firstColumn; i < endColumn; ++i) {
            const int64_t cellW = i == columns - 1 && r.w % iw != 0 ? r.w % iw : iw;
            copyClipped(blender, target, source, {r.x + i * iw, r.y + j * ih, cellW, cellH}, srcX, srcY);
        }
    }
    return true;
}

bool fillImage(ilVQMemoryImg* target, ilVQMemoryImg* source, const Rectangle& rect, int srcX, int srcY,
               bool replace)
{
    if (!target)
        return false;
    qo::Reference<ImageBlender> blender = blenderFor(target, replace);
    return fillImage(blender.get(), rect, source, srcX, srcY);
}

bool fillImage(ilVQMemoryImg* target, ilVQMemoryImg* source, const Rectangle& area, const Rectangle& part,
               bool replace)
{
    if (!target)
        return false;
    if (!hasPixels(source))
        return true;
    const Box p = truncatedBox(part);
    if (p.w <= 0 || p.h <= 0)
        return true;
    qo::Reference<ilVQMemoryImg> tile(new ilVQMemoryImg(ilSize(int(p.w), int(p.h), 1, 4), ilUChar, ilInterleaved));
    if (!tile->getData())
        return false; // no memory for a part that large
    {
        qo::Reference<ImageBlender> copier = blenderFor(tile.get(), true);
        copyClipped(copier.get(), tile.get(), source, {0, 0, p.w, p.h}, p.x, p.y);
    }
    return fillImage(target, tile.get(), area, 0, 0, replace);
}

} // namespace qoUIImageUtil
