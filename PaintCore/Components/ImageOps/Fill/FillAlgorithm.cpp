/*
 * Renders a solid colour or a linear or radial gradient into a four-channel image. setParameters
 * must come before fill, which picks the path by fill type and dithering. Each gradient path has
 * frame check the target and work out the geometry, builds a colour table from the context, and
 * then turns each pixel's position into a place t along the gradient that selects a table entry.
 * Dithered paths use a 16-bit table and add noise from a generator whose state is static.
 */
#include "FillAlgorithm.h"

#include <algorithm>
#include <cmath>

#include "FillContext.h"
#include "ilVQMemoryImg.h"

namespace {

// Start and end closer than this (squared, in pixels) make no direction: the
// whole box takes the first colour.
constexpr float kMinLength2 = 1e-6f;

uint32_t packed8(const PaintColor& c)
{
    // Rounds to the nearest level, so 0.5 gives 128. Red goes in the lowest byte, which puts it
    // first in memory on a little-endian machine.
    auto byte = [](float v) { return uint32_t(int(v * 255 + 0.5f)) & 0xffu; };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// The map entry of t: 0 before the start (and for t that is not a number),
// the last one from the end on.
int mapIndex(float t)
{
    if (!(t > 0))
        return 0;
    // Tested before the conversion below, since a huge or infinite t does not fit an int.
    if (t >= 1)
        return FillAlgorithm::kMapSize - 1;
    return std::min(int(float(FillAlgorithm::kMapSize) * t), FillAlgorithm::kMapSize - 1);
}

} // namespace

// nextNoise carries this state on from pixel to pixel and from fill to fill, so repeating a
// dithered fill does not repeat its noise.
uint32_t FillAlgorithm::sm_z = 4660;
uint32_t FillAlgorithm::sm_w = 43981;

struct FillAlgorithm::Frame
{
    // Points into the target's own memory, so a Frame is good only while the target is held.
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    float sx = 0, sy = 0, dx = 0, dy = 0, length2 = 0;
};

FillAlgorithm* FillAlgorithm::instance()
{
    // All callers share this object with its context, target and tables, so one setParameters and
    // fill sequence must end before the next begins.
    static FillAlgorithm theOne;
    return &theOne;
}

FillAlgorithm::FillAlgorithm() = default;

FillAlgorithm::~FillAlgorithm() = default;

void FillAlgorithm::setParameters(FillContext* context, qo::Reference<ilVQMemoryImg> target)
{
    m_context = context;
    m_target = std::move(target);
}

void FillAlgorithm::fill()
{
    if (!m_context || !m_target)
        return;
    switch (m_context->m_fillType) {
    case FillContext::kSolid:
        // The box is the mask's, but never beyond the target, which has the
        // size of the fill box.
        fillTarget(m_context->m_solidColor, m_context->m_maskBounds.nx, m_context->m_maskBounds.ny);
        break;
    case FillContext::kLinear:
        if (m_context->m_dither)
            doLinearFillWithDither();
        else
            doLinearFillNoDither();
        break;
    case FillContext::kRadial:
        if (m_context->m_dither)
            doRadianFillWithDither();
        else
            doRadianFillNoDither();
        break;
    default: break;
    }
}

bool FillAlgorithm::frame(Frame& f)
{
    // Pixels are written as whole 32-bit values, which needs exactly four channels.
    if (!m_context || !m_target || m_target->getNumChans() != 4)
        return false;
    f.pixels = reinterpret_cast<uint32_t*>(m_target->getData());
    f.width = m_target->getWidth();
    f.height = m_target->getHeight();
    if (!f.pixels || f.width <= 0 || f.height <= 0)
        return false;
    f.sx = m_context->m_startX;
    f.sy = m_context->m_startY;
    f.dx = m_context->m_endX - f.sx;
    f.dy = m_context->m_endY - f.sy;
    f.length2 = f.dx * f.dx + f.dy * f.dy;
    return true;
}

void FillAlgorithm::fillTarget(uint32_t color, int width, int height)
{
    // Checked here as well because the solid fill comes straight here without calling frame.
    if (!m_target || m_target->getNumChans() != 4)
        return;
    uint32_t* pixels = reinterpret_cast<uint32_t*>(m_target->getData());
    if (!pixels)
        return;
    const int stride = m_target->getWidth();
    // A negative size becomes 0, and a box larger than the target is cut to it.
    width = std::clamp(width, 0, stride);
    height = std::clamp(height, 0, m_target->getHeight());
    for (int y = 0; y < height; ++y)
        std::fill(pixels + size_t(y) * size_t(stride), pixels + size_t(y) * size_t(stride) + size_t(width), color);
}

uint32_t FillAlgorithm::nextNoise()
{
    // Without the added 1, a state of 0 would stay 0 for good.
    sm_z = sm_z + 1;
    sm_z = 36969u * (sm_z & 65535u) + (sm_z >> 16);
    sm_w = sm_w + 1;
    sm_w = 18000u * (sm_w & 65535u) + (sm_w >> 16);
    return (sm_z << 16) + sm_w;
}

void FillAlgorithm::generateColorMap8BitsPerChannel()
{
    if (!m_colorMap8)
        m_colorMap8.reset(new uint32_t[kMapSize]);
    PaintColor c;
    for (int i = 0; i < kMapSize; ++i) {
        // The samples stop one step short of t = 1, so the exact end colours are fetched
        // separately after the loop.
        m_context->getColor(float(i) / float(kMapSize), c);
        m_colorMap8[i] = packed8(c);
    }
    m_context->getColor(0, c);
    m_firstColor = packed8(c);
    m_context->getColor(1, c);
    m_lastColor = packed8(c);
}

void FillAlgorithm::generateColorMap16BitsPerchannel()
{
    if (!m_colorMap16)
        m_colorMap16.reset(new uint16_t[size_t(kMapSize) * kMapChannels]);
    PaintColor c;
    // Colours are kept finer than the 8-bit output so that dithering has a fraction to work on.
    // The entries store alpha first, unlike the packed pixels.
    auto word = [](float v) { return uint16_t(std::clamp(int(v * 65535), 0, 65535)); };
    for (int i = 0; i < kMapSize; ++i) {
        m_context->getColor(float(i) / float(kMapSize), c);
        uint16_t* entry = m_colorMap16.get() + size_t(i) * kMapChannels;
        entry[0] = word(c.a);
        entry[1] = word(c.r);
        entry[2] = word(c.g);
        entry[3] = word(c.b);
    }
    m_context->getColor(0, c);
    m_firstColor = packed8(c);
    m_context->getColor(1, c);
    m_lastColor = packed8(c);
}

void FillAlgorithm::getColorWithDither(float t, unsigned int& out, unsigned int noise) const
{
    const int index = mapIndex(t);
    // The first and last table entries stand for everything at or beyond the ends, which therefore
    // stays flat and free of noise.
    if (index < 1) {
        out = m_firstColor;
        return;
    }
    if (index >= kMapSize - 1) {
        out = m_lastColor;
        return;
    }
    const uint16_t* entry = m_colorMap16.get() + size_t(index) * kMapChannels;
    // Alpha is only rounded, never given noise.
    const unsigned alpha = std::min((unsigned(entry[0]) + 127u) >> 8, 255u);
    auto dithered = [](unsigned k, unsigned n) {
        const unsigned v = std::min(k + 127u, 65535u);
        // A channel value of 1000 gives v = 1127: noise 0 to 103 yields 4 and 104 to 255 yields 3,
        // so an area averages out between the two levels. The comparison keeps the unsigned
        // subtraction from wrapping.
        return n < v ? (v - n) >> 8 : 0u;
    };
    // Each channel takes a different byte of the one noise value.
    const unsigned r = dithered(entry[1], (noise >> 16) & 255u);
    const unsigned g = dithered(entry[2], (noise >> 8) & 255u);
    const unsigned b = dithered(entry[3], noise & 255u);
    out = r | g << 8 | b << 16 | alpha << 24;
}

void FillAlgorithm::doLinearFillNoDither()
{
    Frame f;
    if (!frame(f))
        return;
    // Must precede the test below, because it also sets m_firstColor.
    generateColorMap8BitsPerChannel();
    if (f.length2 < kMinLength2) {
        fillTarget(m_firstColor, f.width, f.height);
        return;
    }
    // t from each pixel's own position: stepping it along a row would drift
    // over wide boxes.
    const float ax = f.dx / f.length2, ay = f.dy / f.length2;
    for (int row = 0; row < f.height; ++row) {
        // t is the pixel's projection onto the line from start to end. From (0, 0) to (10, 0), ax
        // is 10 / 100 = 0.1, so x = 5 gives t = 0.5. The row's share is the same for all its
        // pixels and is worked out once.
        const float ty = ay * (float(m_context->m_fillY0 + row) - f.sy);
        uint32_t* out = f.pixels + size_t(row) * size_t(f.width);
        for (int i = 0; i < f.width; ++i)
            out[i] = m_colorMap8[mapIndex(ax * (float(m_context->m_fillX0 + i) - f.sx) + ty)];
    }
}

void FillAlgorithm::doLinearFillWithDither()
{
    Frame f;
    if (!frame(f))
        return;
    generateColorMap16BitsPerchannel();
    // Also keeps the divisions by length2 below away from 0.
    if (f.length2 < kMinLength2) {
        fillTarget(m_firstColor, f.width, f.height);
        return;
    }
    const float ax = f.dx / f.length2, ay = f.dy / f.length2;
    for (int row = 0; row < f.height; ++row) {
        const float ty = ay * (float(m_context->m_fillY0 + row) - f.sy);
        uint32_t* out = f.pixels + size_t(row) * size_t(f.width);
        for (int i = 0; i < f.width; ++i) {
            const float t = ax * (float(m_context->m_fillX0 + i) - f.sx) + ty;
            unsigned int pixel;
            getColorWithDither(t, pixel, nextNoise());
            out[i] = pixel;
        }
    }
}

void FillAlgorithm::doRadianFillNoDither()
{
    Frame f;
    if (!frame(f))
        return;
    generateColorMap8BitsPerChannel();
    if (f.length2 < kMinLength2) {
        fillTarget(m_firstColor, f.width, f.height);
        return;
    }
    for (int row = 0; row < f.height; ++row) {
        const float ry = float(m_context->m_fillY0 + row) - f.sy;
        uint32_t* out = f.pixels + size_t(row) * size_t(f.width);
        for (int i = 0; i < f.width; ++i) {
            const float rx = float(m_context->m_fillX0 + i) - f.sx;
            // t is the distance from the start over the length from start to end. With the end 3
            // across and 4 down, length2 is 25, so a pixel 3 to the right gives the root of 9 / 25
            // = 0.6. Beyond that circle the last entry is used.
            out[i] = m_colorMap8[mapIndex(std::sqrt((rx * rx + ry * ry) / f.length2))];
        }
    }
}

void FillAlgorithm::doRadianFillWithDither()
{
    Frame f;
    if (!frame(f))
        return;
    generateColorMap16BitsPerchannel();
    if (f.length2 < kMinLength2) {
        fillTarget(m_firstColor, f.width, f.height);
        return;
    }
    for (int row = 0; row < f.height; ++row) {
        const float ry = float(m_context->m_fillY0 + row) - f.sy;
        uint32_t* out = f.pixels + size_t(row) * size_t(f.width);
        for (int i = 0; i < f.width; ++i) {
            const float rx = float(m_context->m_fillX0 + i) - f.sx;
            unsigned int pixel;
            // Same radius as without dithering, with fresh noise drawn for each pixel, even where
            // an end colour ignores it.
            getColorWithDither(std::sqrt((rx * rx + ry * ry) / f.length2), pixel, nextNoise());
            out[i] = pixel;
        }
    }
}
