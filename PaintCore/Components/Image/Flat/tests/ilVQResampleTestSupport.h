#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// Opens the resampling internals of the flat memory image to the tests.
class ResampleProbe : public ilVQMemoryImg {
public:
    using ilVQMemoryImg::ilVQMemoryImg;
    using ilVQMemoryImg::bicubicWeights;
    using ilVQMemoryImg::calculateDestRect;
    using ilVQMemoryImg::m_destOriginX;
    using ilVQMemoryImg::m_xScaleMap;
    using ilVQMemoryImg::m_yScaleMap;

    uint32_t* words() { return reinterpret_cast<uint32_t*>(getData()); }
    uint32_t word(int x, int y) { return words()[y * getWidth() + x]; }
    uint8_t byte(int x, int y) { return getData()[y * getWidth() + x]; }
};

using ByteOf = std::function<uint8_t(int x, int y, int channel)>;

// A width x height image of 1 or 4 channels whose bytes come from byteOf.
inline qo::Reference<ResampleProbe> makeImage(int width, int height, int channels, const ByteOf& byteOf)
{
    qo::Reference<ResampleProbe> image(new ResampleProbe(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
    uint8_t* p = image->getData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                p[(y * width + x) * channels + c] = byteOf(x, y, c);
    return image;
}

// A distinct, premultiplied-valid pixel for every position (alpha 255).
inline uint8_t patternByte(int x, int y, int channel)
{
    return channel == 3 ? 255 : uint8_t(1 + x * 7 + y * 31 + channel * 61);
}

inline uint8_t uniformByte(int, int, int channel)
{
    return uint8_t(40 + 50 * channel);
}

constexpr uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return r | g << 8 | b << 16 | a << 24;
}

inline uint32_t channelOf(uint32_t pixel, int channel)
{
    return (pixel >> (8 * channel)) & 0xFF;
}

// Sets the image's fill pixel to value (its first byte for 1 channel).
inline void setFillWord(ilVQMemoryImg& image, uint32_t value)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    image.setFill(ilPixel(ilUChar, image.getNumChans(), bytes));
}
