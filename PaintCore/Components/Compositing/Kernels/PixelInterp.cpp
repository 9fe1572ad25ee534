/*
 * Blends four samples by two fractions, with one truncation for a byte and two for a pixel.
 */
#include "PixelInterp.h"

#include "PixelLerp.h"

void BeginInterp()
{
}

void EndInterp()
{
}

void BilinearInterp(const unsigned char* top, const unsigned char* bottom, unsigned char fx, unsigned char fy,
                    unsigned char* out)
{
    const unsigned int gx = 256 - fx, gy = 256 - fy;
    const unsigned int upper = top[0] * gx + top[1] * fx;
    const unsigned int lower = bottom[0] * gx + bottom[1] * fx;
    *out = static_cast<unsigned char>((gy * upper + fy * lower) >> 16);
}

void BilinearInterp(unsigned int* top, unsigned int* bottom, unsigned char fx, unsigned char fy, unsigned int* out)
{
    // Truncating each row first can lose a level: at half weights, 1, 2 over 2, 3 gives 1 here but
    // 2 in the byte form.
    const uint32_t upper = PixelLerp::lerp(top[0], top[1], fx);
    const uint32_t lower = PixelLerp::lerp(bottom[0], bottom[1], fx);
    *out = PixelLerp::lerp(upper, lower, fy);
}
