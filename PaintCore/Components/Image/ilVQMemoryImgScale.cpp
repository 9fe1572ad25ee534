// Scaled reads of the flat memory image: a rectangle scaled by the image's
// factors (no rotation) into a caller's buffer, nearest, bilinear or bicubic,
// then the colour scale-and-offset pass.  Everything is fixed point: 24.8 scale
// maps, 16.16 stepping for nearest sampling, 8-bit weights summing to 256.

#include "ilVQMemoryImg.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "ScaleAndOffset.h"
#include "ilNumeric.h"
#include "ilVQResampleGeometry.h"
#include "ilVQResampleKernels.h"
#include "qoMemAllocator.h"

namespace {

// Above this factor every destination pixel of a read shows the one source
// pixel at the rectangle's origin.
constexpr float kSinglePixelScale = 4096.0f;

struct Rect
{
    float x, y, w, h;
};

// Needed ahead of the sign tests on the scales: a NaN compares false with everything, so sx <= 0
// alone would let it through.
bool finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The rectangle clamped to a width x height image: origin into [0, size - 1],
// extent into [0, size - origin].
Rect clampToImage(Rect r, int width, int height)
{
    // The origin is clamped first because the limit of the extent depends on it: in an image 100
    // wide, x = 95 and w = 10 leave w = 5. The inner std::max keeps each upper bound at 0 or more,
    // since std::clamp is undefined when the upper bound is below the lower.
    r.x = std::clamp(r.x, 0.0f, std::max(float(width - 1), 0.0f));
    r.y = std::clamp(r.y, 0.0f, std::max(float(height - 1), 0.0f));
    r.w = std::clamp(r.w, 0.0f, std::max(float(width) - r.x, 0.0f));
    r.h = std::clamp(r.h, 0.0f, std::max(float(height) - r.y, 0.0f));
    return r;
}

int roundHalfAway(double v)
{
    return ilFloatToInt<int>(std::round(v));
}

// A part of a pixel counts as a whole one, so 0.1 gives 1 and 30.0 gives 30. Zero and negative
// extents become 0 before the conversion to unsigned.
unsigned ceilCount(double v)
{
    return v <= 0.0 ? 0u : ilFloatToInt<unsigned>(std::ceil(v));
}

bool identityColour(uint32_t scale, uint32_t offset)
{
    // An alpha offset alone does not count: it would only be added to alpha.
    return scale == kIdentityScale && (offset & 0x00FFFFFFu) == 0;
}

// The cubic B-spline's outer piece (2 - s)^3, as ((6 - s) s - 12) s + 8.
float outerPiece(float s)
{
    // Horner form, giving six times the weight: 1 at s = 1, falling to 0 at s = 2. The division by
    // 6 is left to weightByte.
    return ((6.0f - s) * s - 12.0f) * s + 8.0f;
}

// Turns six times a weight into 1/256 units, rounded to nearest: 4 gives 170.67, stored as 171.
uint32_t weightByte(float sixfold)
{
    return uint32_t(256.0f * (sixfold * 0.16666667f) + 0.5f);
}

// Each entry packs the four taps for one 8-bit fraction, lowest byte first, from the pixel left of
// the sample's own to the one two to its right. Their distances from the sample are 1 + t, t, 1 -
// t and 2 - t.
void buildBicubicTable(uint32_t* table)
{
    for (int f = 0; f < 256; ++f) {
        // The centre of the fraction's bin.
        const float t = float(2 * f + 1) / 512.0f;
        const float u = 1.0f - t;
        uint32_t w[4] = {
            weightByte(outerPiece(1.0f + t)),
            weightByte(3.0f * t * t * t - 6.0f * t * t + 4.0f),
            weightByte(3.0f * u * u * u - 6.0f * u * u + 4.0f),
            weightByte(outerPiece(2.0f - t)),
        };
        // Rounding may leave the sum off 256: the larger centre tap is exact
        // enough, so the smaller one takes the difference.
        const uint32_t sum = w[0] + w[1] + w[2] + w[3];
        // For f = 128 the taps round to 5, 122, 123 and 5, which sum to 255; the correction is 1
        // and the 122 becomes 123. With a sum of 257 the correction is 255, which modulo 256 takes
        // 1 away. Without this step, flat areas would change brightness slightly.
        if (sum % 256 != 0) {
            const uint32_t correction = (256 - sum % 256) % 256;
            uint32_t& tap = w[1] < w[2] ? w[1] : w[2];
            tap = (tap + correction) % 256;
        }
        table[f] = w[0] | w[1] << 8 | w[2] << 16 | w[3] << 24;
    }
}

// Integer part and 8-bit fraction of each destination coordinate first ..
// first + count - 1 of a 24.8 scale map.
struct MapTaps
{
    // Both vectors are indexed by the offset from the first destination coordinate, not by the
    // coordinate itself.
    std::vector<int> index;
    std::vector<uint32_t> fraction;
};

// The map must have been built; callers test m_map for null first. An entry of 1408 is 5 * 256 +
// 128, so it splits into index 5 and fraction 128, halfway between pixels 5 and 6.
MapTaps mapTaps(const ilVQMemoryImg::ScaleMap& map, int first, unsigned count)
{
    MapTaps taps;
    taps.index.resize(count);
    taps.fraction.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // Rounding may put the last coordinate one past the map.
        const int64_t k = std::clamp<int64_t>(int64_t(first) + i, map.m_firstDest, map.m_lastDest);
        // The map holds only the coordinates from m_firstDest on, so that is subtracted to get the
        // array position.
        const uint32_t entry = map.m_map[k - map.m_firstDest];
        taps.index[i] = int(entry >> 8);
        taps.fraction[i] = entry & 0xFF;
    }
    return taps;
}

// Fills from (dstX, dstY) to the right and bottom ends of the buffer, whatever the size of the
// rectangle asked for. The caller makes sure that dstX is below dstW, as std::fill needs an
// ordered range.
template <class Pixel>
void fillRegion(Pixel* dst, int dstX, int dstY, int dstW, int dstH, Pixel value)
{
    for (int row = dstY; row < dstH; ++row) {
        Pixel* out = dst + int64_t(row) * dstW;
        std::fill(out + dstX, out + dstW, value);
    }
}

} // namespace

// The table is built once, even when several threads ask for it together, and is only read
// afterwards. Both getScaleTile forms call this first, so it is ready before any sampling starts.
const uint32_t* ilVQMemoryImg::bicubicWeights()
{
    static uint32_t table[256];
    static std::once_flag built;
    std::call_once(built, [] { buildBicubicTable(table); });
    return table;
}

// Rebuilds the map from nothing for source pixels start to end; lo and hi bound the source
// positions it may hold. An empty range, an unusable scale or a failed allocation leaves no map,
// so callers must check m_map before use.
void ilVQMemoryImg::ScaleMap::GrowTo_(unsigned start, unsigned end, unsigned lo, unsigned hi)
{
    freeMap();
    if (end <= start || !(m_scale > 0.0f) || !std::isfinite(m_scale))
        return;
    // Destination coordinates beyond 32 bits cannot be mapped (the map stays null).
    if (double(end) * m_scale >= 4294967295.0)
        return;
    const uint32_t first = uint32_t(std::round(double(start) * m_scale));
    const uint32_t last = uint32_t(std::round(double(end) * m_scale));
    // Both ends are included: source 0 to 10 at scale 2 gives coordinates 0 to 20, which is 21
    // entries. Widening before the addition keeps the count from wrapping at 32 bits.
    const size_t entries = size_t(last - first) + 1;
    m_map = static_cast<uint32_t*>(qoMemAllocator::alloc(entries * sizeof(uint32_t)));
    if (!m_map)
        return;
    m_firstDest = first;
    m_lastDest = last;

    // Nearest sampling needs one pixel to the right of a position, the filters two.
    const bool nearest = (m_scale > 1.0f && m_minFilter == kNearest) || (m_scale < 1.0f && m_magFilter == kNearest);
    const double low = lo;
    // For a filtered read of 100 columns the highest position is 98, which leaves a right
    // neighbour at 99. The outer std::max covers images one pixel wide, where the limit would fall
    // below low and break the clamp.
    const double high = std::max(low, double(hi) - (nearest ? 1.0 : 2.0));
    const double inverse = 1.0 / double(m_scale);
    for (uint32_t k = first; k <= last; ++k) {
        // At scale 2, coordinate 5 maps to 2.0 and is stored as 512; coordinate 6 maps to 2.5 and
        // is stored as 640, pixel 2 with fraction 128. Coordinate 0 would give -0.5 and is held at
        // low.
        const double s = std::clamp(double(k) * inverse - 0.5, low, high);
        m_map[k - first] = uint32_t(s * 256.0 + 0.5);
    }
}

// Rounds the transformed box outwards to whole pixels. The size is measured from the floored
// corner, not from the box's own width: a box from 1.8 to 4.2 is 2.4 wide but touches pixels 1 to
// 4, so the offset is 1 and the width 4.
void ilVQMemoryImg::getTargetSizeAndOffset(int x, int y, int w, int h, int& outW, int& outH, int& outX, int& outY)
{
    const ilVQGeometry::Transform transform(m_xScaleMap.m_scale, m_yScaleMap.m_scale, m_pivotX, m_pivotY,
                                            m_rotation);
    const ilVQGeometry::LandedBox box(transform, x, y, w, h);
    const double left = std::floor(box.minX), bottom = std::floor(box.minY);
    outX = ilFloatToInt<int>(left);
    outY = ilFloatToInt<int>(bottom);
    outW = ilFloatToInt<int>(std::ceil(box.maxX) - left);
    outH = ilFloatToInt<int>(std::ceil(box.maxY) - bottom);
}

// Works out which part of the scaled image a read produces and how much of it fits the buffer.
// firstX and firstY are coordinates in the scaled image, as the maps use, not buffer positions.
// With x = 10, w = 20 and scale 1.5, firstX is 15 and count is 30; a buffer 40 wide written from
// column 25 cuts count to 15.
void ilVQMemoryImg::calculateDestRect(float x, float y, float w, float h, int dstX, int dstY, int dstW, int dstH,
                                      int& firstX, int& firstY, unsigned& count, unsigned& rows)
{
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    const Rect r = clampToImage({x, y, w, h}, m_size.x, m_size.y);
    firstX = roundHalfAway(double(r.x) * sx);
    firstY = roundHalfAway(double(r.y) * sy);
    count = ceilCount(double(r.w) * sx);
    rows = ceilCount(double(r.h) * sy);
    // A position before the buffer would write before it.
    if (dstX < 0 || dstY < 0) {
        count = rows = 0;
        return;
    }
    // The comparison comes before the subtraction because a negative difference, cast to unsigned,
    // would become a huge count.
    count = dstX > dstW ? 0u : std::min(count, unsigned(dstW - dstX));
    rows = dstY > dstH ? 0u : std::min(rows, unsigned(dstH - dstY));
}

// This form derives the buffer position from the image's destination origin: the scaled rectangle
// minus m_destOriginX and m_destOriginY. The other form takes the position from its caller.
ilStatus ilVQMemoryImg::getScaleTile(float x, float y, float w, float h, void* dst, int dstW, int dstH)
{
    bicubicWeights();
    uint8_t* pixels = getData();
    // Missing pixels end the read here only when the image also holds an error, which is passed
    // on. With an ilOKAY status the read goes on, and scaledRead deals with the null.
    if (!pixels && m_status != ilOKAY)
        return m_status;
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    if (!finite(x, y, w, h) || !finite(sx, sy, m_destOriginX, m_destOriginY) || sx <= 0.0f || sy <= 0.0f)
        return m_status = ilBAD_INPUT;

    Rect r = clampToImage({x, y, w, h}, m_size.x, m_size.y);
    // A part of the rectangle that would land before the buffer is dropped.
    const float u = r.x * sx - m_destOriginX;
    const float v = r.y * sy - m_destOriginY;
    // The overhang is measured in destination pixels, so it is divided by the scale before it
    // trims the source. At scale 2 with origin 30, x = 10 and w = 20 give u = -10: x moves to 15,
    // w shrinks to 15 and writing starts at column 0.
    if (u < 0.0f) {
        r.x += -u / sx;
        r.w -= -u / sx;
    }
    if (v < 0.0f) {
        r.y += -v / sy;
        r.h -= -v / sy;
    }
    // Trimming can push the origin past the image or make the extent negative when the whole
    // rectangle lies before the buffer. Clamping again turns that into an empty rectangle inside
    // the image.
    r = clampToImage(r, m_size.x, m_size.y);
    const int destX = roundHalfAway(std::max(u, 0.0f));
    const int destY = roundHalfAway(std::max(v, 0.0f));

    return scaledRead(r.x, r.y, r.w, r.h, dst, destX, destY, dstW, dstH, r.x, r.y, r.w, r.h, false);
}

ilStatus ilVQMemoryImg::getScaleTile(float x, float y, float w, float h, void* dst, int dstX, int dstY, int dstW,
                                     int dstH)
{
    bicubicWeights();
    uint8_t* pixels = getData();
    if (!pixels && m_status != ilOKAY)
        return m_status;
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    if (!finite(x, y, w, h) || !std::isfinite(sx) || !std::isfinite(sy) || sx <= 0.0f || sy <= 0.0f)
        return m_status = ilBAD_INPUT;
    // Negative extents count as empty here, not as an error.
    w = std::max(w, 0.0f);
    h = std::max(h, 0.0f);
    if (dst && (dstX < 0 || dstY < 0))
        return m_status = ilBAD_INPUT; // would write before the buffer

    // The resampling paths read only inside the image; the direct copy and the
    // rotated reads deal with the outside themselves.
    const Rect inside = clampToImage({x, y, w, h}, m_size.x, m_size.y);
    return scaledRead(x, y, w, h, dst, dstX, dstY, dstW, dstH, inside.x, inside.y, inside.w, inside.h, true);
}

// Takes two rectangles: x, y, w, h as requested, for the direct copy and the rotated reads, and
// cx, cy, cw, ch clamped to the image, for everything that indexes pixels here. The cases are
// tried in order: single-pixel fill, empty request, direct copy, then resampling followed by the
// colour pass. The first three return before the colour pass is reached.
ilStatus ilVQMemoryImg::scaledRead(float x, float y, float w, float h, void* dst, int dstX, int dstY, int dstW,
                                   int dstH, float cx, float cy, float cw, float ch, bool placed)
{
    if (!dst)
        return m_status = ilBAD_INPUT;
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    const int channels = m_size.c;
    uint8_t* pixels = movablePixels();

    if ((sx > kSinglePixelScale || sy > kSinglePixelScale) && m_rotation == 0.0f) {
        // One source pixel covers the whole buffer from the destination position.
        if (pixels && dstX < dstW && dstY < dstH) {
            // The clamped origin must be used here: it lies in [0, size - 1], so truncating it
            // gives a valid pixel index.
            const int64_t at = int64_t(cy) * m_size.x + int64_t(cx);
            if (channels == 1)
                fillRegion(static_cast<uint8_t*>(dst), dstX, dstY, dstW, dstH, pixels[at]);
            else
                fillRegion(static_cast<uint32_t*>(dst), dstX, dstY, dstW, dstH,
                           reinterpret_cast<const uint32_t*>(pixels)[at]);
        }
        return ilOKAY;
    }
    // The products are formed in wider types because int would overflow: a 70000 x 70000 buffer
    // has 4.9 billion pixels.
    if (double(w) * double(h) <= 0.0 || int64_t(dstW) * dstH <= 0)
        return m_status = ilOKAY;

    // An unscaled, unrotated read with no colour change needs no sampling. The offsets passed are
    // the source coordinates that fall on the buffer's first pixel: source column 100 placed at
    // buffer column 20 gives 80.
    if (sx == 1.0f && sy == 1.0f && m_rotation == 0.0f && m_rgbaScale == kIdentityScale && m_rgbaOffset == 0) {
        const int ix = ilFloatToInt<int>(x), iy = ilFloatToInt<int>(y);
        return m_status = getSubTile3D(ix, iy, 0, ilFloatToInt<int>(w), ilFloatToInt<int>(h), 1, dst, ix - dstX,
                                       iy - dstY, 0, dstW, dstH, 1, nullptr);
    }
    // Tells an image that has data but no movable pixels (ilNOT_ALLOWED) from one with no data at
    // all (ilBAD_INPUT).
    if (!pixels)
        return m_status = getData() ? ilNOT_ALLOWED : ilBAD_INPUT;

    // GrowTo_ chooses its upper limit by the filters stored in the map, so these must be brought
    // up to date before a map is built. A map made for other filters is thrown away.
    for (ScaleMap* map : {&m_xScaleMap, &m_yScaleMap}) {
        if (map->m_minFilter != m_minFilter || map->m_magFilter != m_magFilter) {
            map->freeMap();
            map->m_minFilter = m_minFilter;
            map->m_magFilter = m_magFilter;
        }
    }
    // One filter serves both axes, and enlarging on either is enough to select the magnification
    // filter: scales of 0.5 and 2 use m_magFilter throughout.
    const int mode = (sx > 1.0f || sy > 1.0f) ? m_magFilter : m_minFilter;
    // The placed form reads a 1-channel image bicubically; the other filters it bilinearly.
    const bool byteBicubic = placed && channels == 1 && mode == kBicubic;

    if (m_rotation != 0.0f) {
        if (channels == 4) {
            uint32_t* out = static_cast<uint32_t*>(dst);
            if (mode == kBilinear)
                rotateTileBilinear(x, y, w, h, out, dstX, dstY, dstW, dstH);
            else if (mode == kBicubic)
                rotateTileBicubic(x, y, w, h, out, dstX, dstY, dstW, dstH);
            else
                rotateTilePoint(x, y, w, h, out, dstX, dstY, dstW, dstH);
        } else {
            uint8_t* out = static_cast<uint8_t*>(dst);
            if (byteBicubic)
                rotateTileBicubic(x, y, w, h, out, dstX, dstY, dstW, dstH);
            else if (mode == kBilinear || mode == kBicubic)
                rotateTileBilinear(x, y, w, h, out, dstX, dstY, dstW, dstH);
            else
                rotateTilePoint(x, y, w, h, out, dstX, dstY, dstW, dstH);
        }
    } else {
        // Maps are built only for the reads that use them: bicubic ones, and bilinear ones of
        // 1-channel images. A 1-channel bicubic request that falls back to bilinear is covered by
        // the second test.
        if ((channels == 1 && mode == kBilinear) || mode == kBicubic) {
            // The range is widened to whole source pixels so that the map covers a fractional
            // rectangle: cx = 2.3 and cw = 4 give 2 to 7.
            m_xScaleMap.GrowTo_(unsigned(std::floor(cx)), unsigned(std::ceil(cx + cw)), 0, unsigned(m_size.x));
            m_yScaleMap.GrowTo_(unsigned(std::floor(cy)), unsigned(std::ceil(cy + ch)), 0, unsigned(m_size.y));
            // An empty range has no map by design and must not be reported as an error. For any
            // other range a null map becomes ilOUT_OF_MEMORY, which also covers coordinates too
            // large for 32 bits.
            const bool needed = std::ceil(cx + cw) > std::floor(cx) && std::ceil(cy + ch) > std::floor(cy);
            if (needed && (!m_xScaleMap.m_map || !m_yScaleMap.m_map))
                return m_status = ilOUT_OF_MEMORY;
        }
        if (channels == 4) {
            uint32_t* out = static_cast<uint32_t*>(dst);
            if (mode == kBilinear)
                scaleTileBilinear(cx, cy, cw, ch, out, dstX, dstY, dstW, dstH);
            else if (mode == kBicubic)
                scaleTileBicubic(cx, cy, cw, ch, out, dstX, dstY, dstW, dstH);
            else
                scaleTilePoint(cx, cy, cw, ch, out, dstX, dstY, dstW, dstH);
        } else {
            uint8_t* out = static_cast<uint8_t*>(dst);
            if (byteBicubic)
                scaleTileBicubic(cx, cy, cw, ch, out, dstX, dstY, dstW, dstH);
            else if (mode == kBilinear || mode == kBicubic)
                scaleTileBilinear(cx, cy, cw, ch, out, dstX, dstY, dstW, dstH);
            else
                scaleTilePoint(cx, cy, cw, ch, out, dstX, dstY, dstW, dstH);
        }
    }

    // Runs in place on the finished pixels, so it must come after sampling. For an unrotated read,
    // count and rows match what calculateDestRect gave the sampler; a larger area would recolour
    // pixels that the caller already had in the buffer.
    if (channels == 4 && !identityColour(m_rgbaScale, m_rgbaOffset) && dstX < dstW && dstY < dstH) {
        const bool rotated = m_rotation != 0.0f;
        const int count = int(std::min<int64_t>(ceilCount(double(rotated ? w : cw) * sx), dstW - dstX));
        const int rows = int(std::min<int64_t>(ceilCount(double(rotated ? h : ch) * sy), dstH - dstY));
        uint32_t* out = static_cast<uint32_t*>(dst);
        for (int row = 0; row < rows; ++row)
            ApplyScaleAndOffset(out + int64_t(dstY + row) * dstW + dstX, count, m_rgbaScale, m_rgbaOffset);
    }
    return m_status = ilOKAY;
}

// At scale 2 the step is 32768 and the start for firstX = 0 is also 32768, so the first four
// destination pixels show source columns 0, 1, 1 and 2.
ilStatus ilVQMemoryImg::scaleTilePoint(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                                       int dstW, int dstH)
{
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows)
        return ilOKAY;
    const double sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    const int64_t width = m_size.x;
    const uint32_t* src = reinterpret_cast<const uint32_t*>(m_data);

    // 16.16 positions, half a pixel on so that each picks the nearest pixel.
    const int64_t stepX = int64_t(65536.0 / sx + 0.5), stepY = int64_t(65536.0 / sy + 0.5);
    // The start is computed from firstX directly, not by adding up rounded steps, so a read that
    // begins far into the image does not inherit their error. The 64-bit type matters too: in 32
    // signed bits a 16.16 position overflows at column 32768.
    const int64_t startX = int64_t(firstX * 65536.0 / sx) + 32768;
    const int64_t startY = int64_t(firstY * 65536.0 / sy) + 32768;
    const int64_t maxX = (width - 1) << 16, maxY = int64_t(m_size.y - 1) << 16;

    for (unsigned r = 0; r < rows; ++r) {
        // Rows past the bottom of the image repeat the last one.
        const int64_t yPos = std::min(startY + int64_t(r) * stepY, maxY);
        const uint32_t* line = src + (yPos >> 16) * width;
        uint32_t* out = dst + int64_t(dstY + int(r)) * dstW + dstX;
        // Past the last column a row repeats the last pixel it sampled.
        uint32_t last = line[width - 1];
        int64_t xPos = startX;
        for (unsigned i = 0; i < count; ++i, xPos += stepX) {
            if (xPos <= maxX)
                last = line[xPos >> 16];
            out[i] = last;
        }
    }
    return ilOKAY;
}

// Unlike the 4-channel version this adds no half pixel: at scale 2 from firstX = 0, the first four
// destination pixels show source columns 0, 0, 1 and 1.
ilStatus ilVQMemoryImg::scaleTilePoint(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY,
                                       int dstW, int dstH)
{
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows)
        return ilOKAY;
    const double sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    const int64_t width = m_size.x;
    const uint8_t* src = m_data;

    // 16.16 positions; the sample is the pixel at or left of the position.
    const int64_t stepX = int64_t(65536.0 / sx + 0.5), stepY = int64_t(65536.0 / sy + 0.5);
    const int64_t startX = int64_t(firstX * 65536.0 / sx);
    const int64_t startY = int64_t(firstY * 65536.0 / sy);
    const int64_t maxX = (width - 1) << 16, maxY = int64_t(m_size.y - 1) << 16;

    for (unsigned r = 0; r < rows; ++r) {
        const int64_t yPos = std::min(startY + int64_t(r) * stepY, maxY);
        const uint8_t* line = src + (yPos >> 16) * width;
        uint8_t* out = dst + int64_t(dstY + int(r)) * dstW + dstX;
        int64_t xPos = startX;
        // Clamping the position before the shift makes everything past the right edge repeat the
        // last column.
        for (unsigned i = 0; i < count; ++i, xPos += stepX)
            out[i] = line[std::min(xPos, maxX) >> 16];
    }
    return ilOKAY;
}

// Relies on scaledRead having built both maps for this rectangle. Without them the buffer stays
// untouched and the result is still ilOKAY, so the failure has to be reported by the caller.
ilStatus ilVQMemoryImg::scaleTileBilinear(float x, float y, float w, float h, unsigned char* dst, int dstX,
                                          int dstY, int dstW, int dstH)
{
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows || !m_xScaleMap.m_map || !m_yScaleMap.m_map)
        return ilOKAY;
    const int width = m_size.x, height = m_size.y;
    // Index and fraction depend on one axis only, so they are worked out once per column and once
    // per row, then combined in the loop.
    const MapTaps xs = mapTaps(m_xScaleMap, firstX, count);
    const MapTaps ys = mapTaps(m_yScaleMap, firstY, rows);
    const uint8_t* src = m_data;

    for (unsigned r = 0; r < rows; ++r) {
        // Neighbours beyond the last row or column repeat it.
        const int iy = ys.index[r];
        const uint8_t* top = src + int64_t(iy) * width;
        const uint8_t* bottom = src + int64_t(std::min(iy + 1, height - 1)) * width;
        const uint32_t fy = ys.fraction[r];
        uint8_t* out = dst + int64_t(dstY + int(r)) * dstW + dstX;
        for (unsigned i = 0; i < count; ++i) {
            const int ix = xs.index[i];
            const int right = std::min(ix + 1, width - 1);
            out[i] = ilVQKernels::bilinearByte(top[ix], top[right], bottom[ix], bottom[right], xs.fraction[i], fy);
        }
    }
    return ilOKAY;
}

// Shared by the 1-channel and 4-channel reads. dst already points at the first pixel to write, and
// stride is the buffer's width in pixels, not bytes. The row's weights are looked up once, as they
// do not change along it.
template <class Pixel>
static void bicubicRead(const Pixel* src, int width, int height, const MapTaps& xs, const MapTaps& ys,
                        const uint32_t* weights, Pixel* dst, int64_t stride, unsigned count, unsigned rows)
{
    for (unsigned r = 0; r < rows; ++r) {
        Pixel* out = dst + int64_t(r) * stride;
        const uint32_t wy = weights[ys.fraction[r]];
        for (unsigned i = 0; i < count; ++i)
            out[i] = ilVQKernels::bicubicAt(src, width, height, xs.index[i], ys.index[r], weights[xs.fraction[i]],
                                            wy);
    }
}

// Passes the clipped position and counts on to bicubicRead. As in the bilinear read, the maps must
// already exist.
ilStatus ilVQMemoryImg::scaleTileBicubic(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                                         int dstW, int dstH)
{
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows || !m_xScaleMap.m_map || !m_yScaleMap.m_map)
        return ilOKAY;
    bicubicRead(reinterpret_cast<const uint32_t*>(m_data), m_size.x, m_size.y, mapTaps(m_xScaleMap, firstX, count),
                mapTaps(m_yScaleMap, firstY, rows), bicubicWeights(), dst + int64_t(dstY) * dstW + dstX, dstW, count,
                rows);
    return ilOKAY;
}

// Reached from scaledRead only when the caller placed the rectangle itself; the other form reads
// 1-channel images bilinearly instead.
ilStatus ilVQMemoryImg::scaleTileBicubic(float x, float y, float w, float h, unsigned char* dst, int dstX,
                                         int dstY, int dstW, int dstH)
{
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows || !m_xScaleMap.m_map || !m_yScaleMap.m_map)
        return ilOKAY;
    bicubicRead(static_cast<const uint8_t*>(m_data), m_size.x, m_size.y, mapTaps(m_xScaleMap, firstX, count),
                mapTaps(m_yScaleMap, firstY, rows), bicubicWeights(), dst + int64_t(dstY) * dstW + dstX, dstW, count,
                rows);
    return ilOKAY;
}
