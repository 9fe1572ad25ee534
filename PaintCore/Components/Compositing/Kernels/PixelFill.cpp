#include "PixelFill.h"

#include <cstring>

void SetBigPix(unsigned int* pixels, unsigned int value, unsigned int count)
{
    // Values whose four bytes agree are a byte fill, the fastest store there is.
    if ((value == 0 || value == 0xFFFFFFFFu) && count >= 8) {
        std::memset(pixels, int(value & 0xFF), size_t(count) * sizeof(unsigned int));
        return;
    }
    for (unsigned int k = 0; k < count; ++k)
        pixels[k] = value;
}

void Set64K(unsigned int* page, unsigned int value)
{
    SetBigPix(page, value, kPageWords);
}
