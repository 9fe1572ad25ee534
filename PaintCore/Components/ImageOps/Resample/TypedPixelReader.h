#pragma once

#include "qoTiledPixelReader.h"

namespace qoTiledImage {

// The pixel access of a reader over a tiled image of T pixels (unsigned char
// or unsigned int, four bytes of colour): the address of the pixel in a filled
// tile, the colour of any other tile of the area, the image's fill outside
// the area's tiles.
template <class T>
class TypedPixelReader : public PixelReader {
public:
    TypedPixelReader(Image* image, const Rect& access) : PixelReader(image, access) {}

    // Called once per texel: inline, over the tile addresses the reader took.
    const T* getPixel(int x, int y) const
    {
        return reinterpret_cast<const T*>(addressOf(x, y, int(sizeof(T))));
    }

    // Pixels (x, y) and (x + 1, y).
    void getPair(int x, int y, T out[2]) const { copyPair(x, y, int(sizeof(T)), out); }

    const void* pixelAt(int x, int y) const override { return getPixel(x, y); }
};

} // namespace qoTiledImage
