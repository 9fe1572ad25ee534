#pragma once

// The layers the file benchmarks save and open: painting-like content that
// compresses as painted layers do.

#include <algorithm>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// A painted layer of width x height: a soft gradient, a few strokes and some
// grain, with transparent areas between, premultiplied; different for every
// seed.
inline qo::Reference<ilVQMemoryImg> paintedLayer(int width, int height, int seed)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    unsigned state = unsigned(seed) * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            state = state * 1103515245u + 12345u;
            const int grain = int(state >> 28);
            const int stroke = ((x + 3 * y + seed * 97) % 700 < 40) ? 200 : 0;
            const int inside = ((x / 512 + y / 512 + seed) % 3) != 0;
            const int a = inside ? std::min(255, 120 + stroke / 2 + grain) : 0;
            p[0] = static_cast<unsigned char>(std::min(a, (x / 16 + seed * 20 + grain) & 255));
            p[1] = static_cast<unsigned char>(std::min(a, (y / 16 + stroke) & 255));
            p[2] = static_cast<unsigned char>(std::min(a, ((x + y) / 32) & 255));
            p[3] = static_cast<unsigned char>(a);
        }
    }
    return image;
}
