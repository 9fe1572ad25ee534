#include "ImageAnalysisData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ColorAdjustPixel.h"
#include "ColorConversions.h"
#include "ThreadPool.h"
#include "ilPixel.h"

namespace {

// The analysis visits the image in blocks of this side, which keeps each block
// of results inside one page row of the analysis image.
constexpr unsigned kBlock = 32;

bool isGrey(const RGB& c)
{
    return c.red == c.green && c.green == c.blue;
}

// The hue the shared conversion remembers now: the one a grey takes.
float rememberedHue()
{
    const RGB grey;
    HSV hsv;
    RGBtoHSV(&grey, &hsv);
    return hsv.hue;
}

// The rows top .. top + kBlock - 1 of the image, walked block by block of
// kBlock columns, each block row after row.
struct Walk
{
    const unsigned* pixels;
    unsigned width, height, top;

    template <class Visit>
    void forward(Visit visit) const
    {
        const unsigned rows = std::min(kBlock, height - top);
        for (unsigned bx = 0; bx < width; bx += kBlock) {
            const unsigned columns = std::min(kBlock, width - bx);
            for (unsigned r = 0; r < rows; ++r)
                for (unsigned c = 0; c < columns; ++c)
                    visit(r, bx + c);
        }
    }

    unsigned pixel(unsigned r, unsigned x) const { return pixels[size_t(top + r) * width + x]; }

    // The last colour with a hue in the walk; false when every one is grey.
    bool lastColour(RGB& colour) const
    {
        const unsigned rows = std::min(kBlock, height - top);
        for (unsigned bx = (width - 1) / kBlock * kBlock + kBlock; bx >= kBlock; bx -= kBlock) {
            const unsigned first = bx - kBlock, columns = std::min(kBlock, width - first);
            for (unsigned r = rows; r-- > 0;)
                for (unsigned c = columns; c-- > 0;) {
                    const RGB rgb = ColorAdjustPixel::analysedColour(pixel(r, first + c));
                    if (!isGrey(rgb)) {
                        colour = rgb;
                        return true;
                    }
                }
        }
        return false;
    }

    // Hue, saturation, value and alpha of the rows into out (4 floats a pixel,
    // row after row), greys before the walk's first colour taking hue.
    void analyse(float hue, float* out) const
    {
        forward([&](unsigned r, unsigned x) {
            const unsigned p = pixel(r, x);
            HSV hsv;
            if (ColorAdjustPixel::analysedHSV(p, hsv, hue))
                hue = hsv.hue;
            float* to = out + 4 * (size_t(r) * width + x);
            to[0] = hsv.hue;
            to[1] = hsv.saturation;
            to[2] = hsv.value;
            to[3] = float(p >> 24);
        });
    }
};

// Runs band(k) for k = 0 .. bands - 1 on the worker pool, or here for one.
template <class Band>
void forEachBand(unsigned bands, Band band)
{
    if (bands == 1) {
        band(0);
        return;
    }
    npc::ThreadPool& pool = npc::ThreadPool::inst();
    std::vector<npc::TaskFuture> futures;
    for (unsigned k = 0; k < bands; ++k)
        futures.push_back(pool.addTask([&band, k] { band(k); }, npc::kPriorityNormal));
    for (npc::TaskFuture& f : futures)
        f.wait();
}

// A 64-bit fingerprint of a piece of the pixels: four independent multiply-xor
// lanes over pairs of words, so that the pass runs near memory speed.
uint64_t pieceFingerprint(const unsigned* pixels, size_t count)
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

// Pixels per piece of the fingerprint: the pieces are fingerprinted on the
// worker pool and their fingerprints combined in order, the same on any
// number of threads.
constexpr size_t kFingerprintPiece = size_t(1) << 20;

uint64_t fingerprintOf(const unsigned* pixels, size_t count)
{
    if (count <= kFingerprintPiece)
        return pieceFingerprint(pixels, count);
    std::vector<uint64_t> pieces((count + kFingerprintPiece - 1) / kFingerprintPiece);
    forEachBand(unsigned(pieces.size()), [&](unsigned k) {
        const size_t first = size_t(k) * kFingerprintPiece;
        pieces[k] = pieceFingerprint(pixels + first, std::min(kFingerprintPiece, count - first));
    });
    uint64_t h = count;
    for (uint64_t piece : pieces) {
        h = (h ^ piece) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

} // namespace

ImageAnalysisData::ImageAnalysisData(const unsigned* pixels, unsigned width, unsigned height)
    : m_pixelCount(int(width * height)), m_width(width), m_height(height),
      m_fingerprint(pixels ? fingerprintOf(pixels, size_t(width) * height) : 0)
{
    static const uint8_t zero[4] = {0, 0, 0, 0};
    m_analysis = new ilSmartImage(ilPixel(ilUChar, 4, zero));
    m_analysis->SetBounds_(ilTile(0, 0, 0, int(4 * width), int(height), 1), 0);
    if (!pixels || !width || !height)
        return;
    // A grey takes the hue of the last colour before it in the walk, as the
    // conversion remembers it.  So each band first finds its last colour (from
    // its end, mostly at once), which gives every band the hue it starts with;
    // then the bands are analysed on the worker pool.
    const unsigned bands = (height + kBlock - 1) / kBlock;
    std::vector<Walk> walks(bands, Walk{pixels, width, height, 0});
    for (unsigned k = 0; k < bands; ++k)
        walks[k].top = k * kBlock;
    std::vector<RGB> lastColour(bands);
    std::vector<char> coloured(bands, 0);
    forEachBand(bands, [&](unsigned k) { coloured[k] = walks[k].lastColour(lastColour[k]); });

    float hue = rememberedHue();
    std::vector<float> startHue(bands);
    int last = -1;
    for (unsigned k = 0; k < bands; ++k) {
        startHue[k] = hue;
        if (coloured[k]) {
            HSV hsv;
            RGBtoHSVWithGreyHue(&lastColour[k], &hsv, hue);
            hue = hsv.hue;
            last = int(k);
        }
    }
    forEachBand(bands, [&](unsigned k) {
        const unsigned rows = std::min(kBlock, height - walks[k].top);
        std::vector<float> band(size_t(4) * width * rows);
        walks[k].analyse(startHue[k], band.data());
        m_analysis->setSubTile3D(0, int(walks[k].top), 0, int(4 * width), int(rows), 1, band.data(), 0,
                                 int(walks[k].top), 0, int(4 * width), int(rows), 1, nullptr);
    });
    // The conversion remembers what the walk in order would have left.
    if (last >= 0) {
        HSV hsv;
        RGBtoHSV(&lastColour[size_t(last)], &hsv);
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
    return readBox(0, y, m_width, rows, out);
}

bool ImageAnalysisData::readBox(unsigned x, unsigned y, unsigned columns, unsigned rows, float* out)
{
    if (!m_analysis || rows == 0 || columns == 0 || y >= m_height || rows > m_height - y || x >= m_width ||
        columns > m_width - x)
        return false;
    const int left = int(4 * x), top = int(y), wide = int(4 * columns), high = int(rows);
    return m_analysis->getSubTile3D(left, top, 0, wide, high, 1, out, left, top, 0, wide, high, 1, nullptr) == ilOKAY;
}

ImageAnalysisData* ImageAnalysisData::of(qo::Reference<ImageAnalysisData>& analysis, const unsigned* pixels,
                                         unsigned width, unsigned height)
{
    if (!analysis || !analysis->describes(pixels, width, height))
        analysis = new ImageAnalysisData(pixels, width, height);
    return analysis.get();
}
