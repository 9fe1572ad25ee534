/*
 * Computes each byte from the pixel index and the seed, with colours taken modulo alpha plus one
 * so that none exceeds its alpha.
 */
#include "LayerPattern.h"

qo::Reference<ilVQMemoryImg> layerPattern(int width, int height, int seed)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < width * height; ++i) {
        const unsigned char a = static_cast<unsigned char>(128 + (i * 7 + seed) % 128);
        // With seed 7, pixel 0 has alpha 135 and stores 7 % 136 = 7 here.
        p[4 * i] = static_cast<unsigned char>((i + seed) % (a + 1));
        p[4 * i + 1] = static_cast<unsigned char>((i * 3) % (a + 1));
        p[4 * i + 2] = static_cast<unsigned char>((seed * 5) % (a + 1));
        p[4 * i + 3] = a;
    }
    return image;
}
