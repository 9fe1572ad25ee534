/*
 * Flattens a premultiplied image onto white and turns its rows top first, after checking
 * everything that could make it refuse, so out is untouched on failure.
 */
#include "qoAnimationFramePixels.h"

#include <algorithm>

#include "ilVQMemoryImg.h"

bool framePixelsOverWhite(ilVQMemoryImg* image, int width, int height, std::vector<uint8_t>& out)
{
    if (!image || !image->getData() || image->getNumChans() != 4)
        return false;
    const int imageWidth = image->getWidth(), imageHeight = image->getHeight();
    if (imageWidth <= 0 || imageHeight <= 0 || imageWidth > width || imageHeight > height)
        return false;
    // Sets alpha to 255 as well as the white margin, so the loop writes only three channels.
    out.assign(size_t(width) * size_t(height) * 4, 255);
    const uint8_t* data = image->getData();
    for (int y = 0; y < imageHeight; ++y) {
        // Rows are stored bottom-up.
        const uint8_t* in = data + size_t(imageHeight - 1 - y) * size_t(imageWidth) * 4;
        uint8_t* to = out.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < imageWidth; ++x, in += 4, to += 4) {
            // Premultiplied over white: colour + (1 - alpha) × white.
            const int clear = 255 - in[3];
            // A channel of 100 with alpha 128 gives 100 + 127 = 227. The limit stops a channel
            // larger than its alpha from wrapping round.
            to[0] = uint8_t(std::min(255, in[0] + clear));
            to[1] = uint8_t(std::min(255, in[1] + clear));
            to[2] = uint8_t(std::min(255, in[2] + clear));
        }
    }
    return true;
}
