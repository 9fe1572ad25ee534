/*
 * Copies a square patch of the current layer from around a screen point, as a paint object or as a
 * plain image. Both pickups reject non-finite input, then go through pickup(), which maps the
 * point into layer coordinates and sizes the box, and _UnrotateUnsquish, which copies the pixels
 * and undoes first the turn, then the squish. A null result means that nothing was picked up, be
 * it for bad input, a layer image that is absent or not 4-channel, an invalid size or a failed
 * allocation.
 */
#include "LayerStack.h"

#include <cmath>

#include "ImagePaintObj.h"
#include "PaintManager.h"
#include "ilSize.h"
#include "ilVQMemoryImg.h"

namespace {

bool finite(float a, float b, float c, float d, float e)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e);
}

// The nearest multiple of 3 degrees, halves away from zero, negated: the
// turn that takes the footprint's content back upright.
float snappedRotation(float rotation)
{
    if (!std::isfinite(rotation))
        return 0.0f;
    // Adding half a step before trunc rounds away from zero on both sides: 7 gives trunc(2.83) = 2
    // and a turn of -6, while -4.5 gives trunc(-2) = -2 and a turn of 6.
    const float steps = rotation >= 0 ? std::trunc(rotation / 3 + 0.5f) : std::trunc(rotation / 3 - 0.5f);
    return steps == 0 ? 0.0f : -3 * steps;
}

// A whole pixel in the int range, or false.
bool wholePixel(double value, int& out)
{
    const double whole = std::trunc(value);
    // Written as a negated less-than so that NaN fails too; the cast to int below is undefined for
    // values out of range.
    if (!(std::fabs(whole) < 2147483647.0))
        return false;
    out = int(whole);
    return true;
}

// The n x n box of the current layer whose corner lies half pixels back from
// the screen point, in layer coordinates, unturned and unsquished.
qo::Reference<ilVQMemoryImg> pickup(LayerStack& stack, float x, float y, double n, double half, float rotation,
                                    float squish)
{
    Layer* layer = stack.GetCurrentLayerObject();
    ilImage* image = layer ? layer->GetImage() : nullptr;
    if (!image || image->getNumChans() != 4)
        return nullptr;
    stack.ScreenToLayerStackCoords(x, y);
    int layerX = 0, layerY = 0;
    layer->GetOffset(layerX, layerY);
    int side = 0, cornerX = 0, cornerY = 0;
    // With a radius of 10, n is 20.5 and the side 20; a stack x of 100 on a layer offset by 30
    // gives 100 - 30 - 10 + 0.5 = 60.5, so the corner is 60.
    if (!wholePixel(n, side) || !wholePixel(double(x) - layerX - half + 0.5, cornerX) ||
        !wholePixel(double(y) - layerY - half + 0.5, cornerY) || !PaintCore.isValidSize(side, side))
        return nullptr;
    return LayerStack::_UnrotateUnsquish(image, cornerX, cornerY, ilSize(side, side, 1, 4), rotation, squish);
}

} // namespace

qo::Reference<ilVQMemoryImg> LayerStack::_UnrotateUnsquish(ilImage* source, int x, int y, const ilSize& size,
                                                           float rotation, float squish)
{
    const int width = size.x, height = size.y;
    if (!source || !PaintCore.isValidSize(width, height))
        return nullptr;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    if (!image->getData())
        return nullptr;
    image->copyTile3D(0, 0, 0, width, height, 1, source, x, y, 0, nullptr, 1);

    const float turn = snappedRotation(rotation);
    if (turn != 0) {
        image->SetScaleAndRotation(1, 1, turn, 0, 0);
        int turnedWidth = 0, turnedHeight = 0, turnedX = 0, turnedY = 0;
        image->getTargetSizeAndOffset(0, 0, width, height, turnedWidth, turnedHeight, turnedX, turnedY);
        if (!PaintCore.isValidSize(turnedWidth, turnedHeight))
            return nullptr;
        qo::Reference<ilVQMemoryImg> turned(
            new ilVQMemoryImg(ilSize(turnedWidth, turnedHeight, 1, 4), ilUChar, ilInterleaved));
        if (!turned->getData())
            return nullptr;
        image->getScaleTile(0, 0, float(width), float(height), turned->getData(), turnedWidth, turnedHeight);
        // The turn is done: the squish below must not turn again.
        image->SetScaleAndRotation(1, 1, 0, 0, 0);
        // Cuts the middle out of the turned image, which keeps the box centred: 20 wide turned
        // into 28 starts at column 4.
        image->copyTile3D(0, 0, 0, width, height, 1, turned.get(), int((turnedWidth - width) * 0.5),
                          int((turnedHeight - height) * 0.5), 0, nullptr, 1);
    }

    // A squish of 0 would stretch without end.
    if (!std::isfinite(squish))
        squish = 1;
    squish = std::fmax(squish, kMinSquish);
    if (squish != 1) {
        image->SetScaleAndRotation(1, 1 / squish, 0, 0, 0);
        // Shifts by half of the added height so that the stretch keeps the centre: height 20 at
        // squish 0.5 becomes 40, and the origin is 0.5 * 20 * 0.5 / 0.5 = 10.
        image->SetDestOrigin(0, (1 - squish) * float(height) * 0.5f / squish);
        // The stretch needs a second image, since getScaleTile reads from the first. Scale and
        // origin are reset before the copy back, so the returned image carries neither.
        qo::Reference<ilVQMemoryImg> stretched(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
        if (!stretched->getData())
            return nullptr;
        image->getScaleTile(0, 0, float(width), float(height), stretched->getData(), width, height);
        image->SetScaleAndRotation(1, 1, 0, 0, 0);
        image->SetDestOrigin(0, 0);
        image->copyTile3D(0, 0, 0, width, height, 1, stretched.get(), 0, 0, 0, nullptr, 1);
    }
    return image;
}

qo::Reference<ImagePaintObj> LayerStack::PickupTexture(float x, float y, float radius, float rotation, float squish)
{
    if (!finite(x, y, radius, rotation, squish))
        return nullptr;
    const qo::Reference<ilVQMemoryImg> image =
        pickup(*this, x, y, double(radius) * 2 + 0.5, double(radius), rotation, squish);
    if (!image)
        return nullptr;
    return qo::Reference<ImagePaintObj>(new ImagePaintObj(image.get(), true));
}

// The last two parameters are ignored: the box is taken with rotation 0 and squish 1.
qo::Reference<ilVQMemoryImg> LayerStack::PickupImage(float x, float y, float size, float, float)
{
    if (!finite(x, y, size, 0, 1))
        return nullptr;
    return pickup(*this, x, y, double(size), double(size) / 2, 0, 1);
}
