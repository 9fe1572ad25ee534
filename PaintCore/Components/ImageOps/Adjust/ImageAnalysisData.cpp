#include "ImageAnalysisData.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ColorAdjustPixel.h"
#include "ColorAdjustRows.h"
#include "ColorConversions.h"
#include "ThreadPool.h"
#include "ilPixel.h"

namespace {

// The analysis visits the image in blocks of this side: band of kBlock rows
// after band, each block of kBlock columns row after row.  A grey takes the
// hue of the last colour before it in that walk.
constexpr unsigned kBlock = 32;
// The results go into the analysis image in boxes of whole pages (128 x 128
// floats, 32 pixels of four), so that each page is written once, whole, and
// its fresh memory needs no clearing first: kStripe rows by kBoxPixels
// pixels, each task kBoxesPerTask boxes side by side.
constexpr unsigned kStripe = 128, kBoxPixels = 128, kBoxesPerTask = 4;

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

// One block of the walk: columns left .. left + kBlock - 1 of rows
// top .. top + kBlock - 1, cut at the image's edges.
struct Block
{
    const unsigned* pixels;
    unsigned width, left, top, columns, rows;

    Block(const unsigned* image, unsigned w, unsigned h, unsigned x, unsigned y)
        : pixels(image), width(w), left(x), top(y), columns(std::min(kBlock, w - x)), rows(std::min(kBlock, h - y))
    {
    }

    unsigned pixel(unsigned r, unsigned c) const { return pixels[size_t(top + r) * width + left + c]; }

    // The last pixel of the block with a hue; false when every one is grey.
    bool lastColour(unsigned& found) const
    {
        for (unsigned r = rows; r-- > 0;)
            for (unsigned c = columns; c-- > 0;)
                if (!isGrey(ColorAdjustPixel::analysedColour(pixel(r, c)))) {
                    found = pixel(r, c);
                    return true;
                }
        return false;
    }

    // Hue, saturation, value and alpha of the block into out (4 floats a
    // pixel, rows stride floats apart), greys before its first colour taking
    // hue.
    void analyse(float hue, float* out, size_t stride) const
    {
        const ColorAdjustRowsKernels& kernels = colorAdjustRowsKernels();
        for (unsigned r = 0; r < rows; ++r)
            kernels.analyse(out + r * stride, pixels + size_t(top + r) * width + left, columns, hue);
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
    // Each block first finds its last colour (from its end, mostly at once),
    // which gives every block the hue its greys start with; then boxes of
    // blocks are analysed on the worker pool.
    const unsigned across = (width + kBlock - 1) / kBlock, down = (height + kBlock - 1) / kBlock;
    std::vector<unsigned> lastColour(size_t(across) * down);
    std::vector<char> coloured(lastColour.size(), 0);
    forEachBand(down, [&](unsigned by) {
        for (unsigned bx = 0; bx < across; ++bx) {
            const size_t k = size_t(by) * across + bx;
            coloured[k] = Block(pixels, width, height, bx * kBlock, by * kBlock).lastColour(lastColour[k]);
        }
    });

    float hue = rememberedHue();
    std::vector<float> startHue(lastColour.size());
    size_t last = lastColour.size();
    for (size_t k = 0; k < lastColour.size(); ++k) {
        startHue[k] = hue;
        if (coloured[k]) {
            HSV hsv;
            ColorAdjustPixel::analysedHSV(lastColour[k], hsv, hue);
            hue = hsv.hue;
            last = k;
        }
    }

    constexpr unsigned kTaskPixels = kBoxPixels * kBoxesPerTask;
    const unsigned tasksAcross = (width + kTaskPixels - 1) / kTaskPixels;
    const unsigned stripes = (height + kStripe - 1) / kStripe;
    forEachBand(stripes * tasksAcross, [&](unsigned task) {
        const unsigned top = task / tasksAcross * kStripe, rows = std::min(kStripe, height - top);
        const unsigned taskLeft = task % tasksAcross * kTaskPixels;
        const unsigned taskRight = std::min(width, taskLeft + kTaskPixels);
        const size_t stride = size_t(4) * kBoxPixels;
        // Every float of the box is written before the box goes out.
        std::unique_ptr<float[]> box(new float[stride * kStripe]);
        for (unsigned left = taskLeft; left < taskRight; left += kBoxPixels) {
            const unsigned columns = std::min(kBoxPixels, width - left), boxStride = 4 * columns;
            for (unsigned y = top; y < top + rows; y += kBlock)
                for (unsigned x = left; x < left + columns; x += kBlock) {
                    const size_t k = size_t(y / kBlock) * across + x / kBlock;
                    Block(pixels, width, height, x, y)
                        .analyse(startHue[k], box.get() + size_t(y - top) * boxStride + 4 * (x - left), boxStride);
                }
            m_analysis->setSubTile3D(int(4 * left), int(top), 0, int(boxStride), int(rows), 1, box.get(),
                                     int(4 * left), int(top), 0, int(boxStride), int(rows), 1, nullptr);
        }
    });
    // The conversion remembers what the walk in order would have left.
    if (last < lastColour.size()) {
        const RGB colour = ColorAdjustPixel::analysedColour(lastColour[last]);
        HSV hsv;
        RGBtoHSV(&colour, &hsv);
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
