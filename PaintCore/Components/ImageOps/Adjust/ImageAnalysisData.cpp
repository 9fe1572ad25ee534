#include "ImageAnalysisData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ColorConversions.h"
#include "ilPixel.h"

namespace {

// The analysis visits the image in blocks of this side, which keeps each block
// of results inside one page row of the analysis image.
constexpr unsigned kBlock = 32;

// A 64-bit fingerprint of the pixels: four independent multiply-xor lanes over
// pairs of words, so that the pass runs near memory speed.
uint64_t fingerprintOf(const unsigned* pixels, size_t count)
{
    uint64_t lanes[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
    constexpr uint64_t kPrime = 0x100000001b3ull;
    size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        for (int lane = 0; lane < 4; ++lane) {
            const uint64_t word = uint64_t(pixels[k + 2 * lane]) | uint64_t(pixels[k + 2 * lane + 1]) << 32;
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
            lanes[lane] ^= lanes[lane] >> 29;
        }
    }
    uint64_t h = lanes[0] ^ (lanes[1] << 1) ^ (lanes[2] << 2) ^ (lanes[3] << 3) ^ count;
    for (; k < count; ++k)
        h = (h ^ pixels[k]) * kPrime;
    return h ^ (h >> 31);
}

float clampTo(float v, float hi)
{
    return v < 0 ? 0 : v > hi ? hi : v;
}

} // namespace

ImageAnalysisData::ImageAnalysisData(const unsigned* pixels, unsigned width, unsigned height)
    : m_pixelCount(int(width * height)), m_width(width), m_height(height),
      m_fingerprint(pixels ? fingerprintOf(pixels, size_t(width) * height) : 0)
{
    static const uint8_t zero[4] = {0, 0, 0, 0};
    m_analysis = new ilSmartImage(ilPixel(ilUChar, 4, zero));
    m_analysis->SetBounds_(ilTile(0, 0, 0, int(4 * width), int(height), 1), 0);
    if (!pixels)
        return;
    std::vector<float> band(size_t(4) * width * kBlock);
    for (unsigned by = 0; by < height; by += kBlock) {
        const unsigned rows = std::min(kBlock, height - by);
        for (unsigned bx = 0; bx < width; bx += kBlock) {
            const unsigned columns = std::min(kBlock, width - bx);
            for (unsigned r = 0; r < rows; ++r) {
                for (unsigned c = 0; c < columns; ++c) {
                    const unsigned x = bx + c;
                    const unsigned p = pixels[size_t(by + r) * width + x];
                    const unsigned a = p >> 24;
                    RGB rgb;
                    // A transparent pixel counts as black.
                    if (a > 0) {
                        rgb.red = clampTo(float(p & 0xff) * 255 / float(a), 255);
                        rgb.green = clampTo(float((p >> 8) & 0xff) * 255 / float(a), 255);
                        rgb.blue = clampTo(float((p >> 16) & 0xff) * 255 / float(a), 255);
                    }
                    HSV hsv;
                    RGBtoHSV(&rgb, &hsv);
                    float* out = &band[4 * (size_t(r) * width + x)];
                    out[0] = clampTo(hsv.hue, 360);
                    out[1] = clampTo(hsv.saturation, 1);
                    out[2] = clampTo(hsv.value, 255);
                    out[3] = float(a);
                }
            }
        }
        m_analysis->setSubTile3D(0, int(by), 0, int(4 * width), int(rows), 1, band.data(), 0, int(by), 0,
                                 int(4 * width), int(rows), 1, nullptr);
    }
}

ImageAnalysisData::~ImageAnalysisData() = default;

void ImageAnalysisData::unref()
{
    if (--m_refCount <= 0) {
        m_analysis.reset();
        delete this;
    }
}

bool ImageAnalysisData::describes(const unsigned* pixels, unsigned width, unsigned height) const
{
    return pixels && width == m_width && height == m_height &&
           fingerprintOf(pixels, size_t(width) * height) == m_fingerprint;
}

bool ImageAnalysisData::readRows(unsigned y, unsigned rows, float* out)
{
    if (!m_analysis || rows == 0 || y >= m_height || rows > m_height - y)
        return false;
    return m_analysis->getSubTile3D(0, int(y), 0, int(4 * m_width), int(rows), 1, out, 0, int(y), 0,
                                    int(4 * m_width), int(rows), 1, nullptr) == ilOKAY;
}

ImageAnalysisData* ImageAnalysisData::of(qo::Reference<ImageAnalysisData>& analysis, const unsigned* pixels,
                                         unsigned width, unsigned height)
{
    if (!analysis || !analysis->describes(pixels, width, height))
        analysis = new ImageAnalysisData(pixels, width, height);
    return analysis.get();
}
