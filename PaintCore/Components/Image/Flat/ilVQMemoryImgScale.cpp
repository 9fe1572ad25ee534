// Scaled reads of the flat memory image: a rectangle scaled by the image's
// factors (no rotation) into a caller's buffer, nearest, bilinear or bicubic,
// then the colour scale-and-offset pass.  Everything is fixed point: 24.8 scale
// maps, 16.16 stepping for nearest sampling, 8-bit weights summing to 256.

#include "ilVQMemoryImg.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <mutex>
#include <vector>

#include "ScaleAndOffset.h"
#include "ilNumeric.h"
#include "ilVQBicubicRows.h"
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

bool finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The rectangle clamped to a width x height image: origin into [0, size - 1],
// extent into [0, size - origin].
Rect clampToImage(Rect r, int width, int height)
{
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

unsigned ceilCount(double v)
{
    return v <= 0.0 ? 0u : ilFloatToInt<unsigned>(std::ceil(v));
}

// Scaled extents are products of floats in single precision, like the
// factors themselves: 125 pixels at 0.4f cover 50, where a double product
// (50.0000007) would claim a 51st.
unsigned scaledCount(float extent, float scale)
{
    return ceilCount(extent * scale);
}

bool identityColour(uint32_t scale, uint32_t offset)
{
    // An alpha offset alone does not count: it would only be added to alpha.
    return scale == kIdentityScale && (offset & 0x00FFFFFFu) == 0;
}

// The cubic B-spline's outer piece (2 - s)^3, as ((6 - s) s - 12) s + 8.
float outerPiece(float s)
{
    return ((6.0f - s) * s - 12.0f) * s + 8.0f;
}

uint32_t weightByte(float sixfold)
{
    return uint32_t(256.0f * (sixfold * 0.16666667f) + 0.5f);
}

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
    std::vector<int> index;
    std::vector<uint32_t> fraction;
};

MapTaps mapTaps(const ilVQMemoryImg::ScaleMap& map, int first, unsigned count)
{
    MapTaps taps;
    taps.index.resize(count);
    taps.fraction.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // Rounding may put the last coordinate one past the map.
        const int64_t k = std::clamp<int64_t>(int64_t(first) + i, map.m_firstDest, map.m_lastDest);
        const uint32_t entry = map.m_map[k - map.m_firstDest];
        taps.index[i] = int(entry >> 8);
        taps.fraction[i] = entry & 0xFF;
    }
    return taps;
}

// 16.16 source positions of nearest sampling for the destination pixels from
// (firstX, firstY) on, each shifted by offset; maxX and maxY are the last
// column and row of a width x height image.
struct NearestSteps
{
    NearestSteps(double sx, double sy, int firstX, int firstY, int width, int height, int64_t offset)
        : stepX(int64_t(65536.0 / sx + 0.5)), stepY(int64_t(65536.0 / sy + 0.5)),
          startX(int64_t(firstX * 65536.0 / sx) + offset), startY(int64_t(firstY * 65536.0 / sy) + offset),
          maxX((int64_t(width) - 1) << 16), maxY(int64_t(height - 1) << 16)
    {
    }

    // The position of destination row r, held at the last row.
    int64_t rowPosition(unsigned r) const { return std::min(startY + int64_t(r) * stepY, maxY); }

    int64_t stepX, stepY, startX, startY, maxX, maxY;
};

// The nearest-sampling rules of the two pixel types.  A colour pixel is the one
// nearest the position (half a pixel on), and past the last column a row
// repeats the last pixel it sampled; a mask pixel is the one at or left of the
// position, and past the last column it is the last column's.
template <class Pixel>
struct NearestRule;

template <>
struct NearestRule<unsigned int>
{
    static constexpr int64_t kOffset = 32768;
    static constexpr bool kRepeatsLastSample = true;
};

template <>
struct NearestRule<unsigned char>
{
    static constexpr int64_t kOffset = 0;
    static constexpr bool kRepeatsLastSample = false;
};

// The bicubic kernels of each pixel size.
void filterColumns(const ilVQBicubicRowsKernels& kernels, uint32_t* out, const uint32_t* row, const int32_t* first,
                   const uint32_t* weights, unsigned count)
{
    kernels.filterColumns32(out, row, first, weights, count);
}

void filterColumns(const ilVQBicubicRowsKernels& kernels, uint8_t* out, const uint8_t* row, const int32_t* first,
                   const uint32_t* weights, unsigned count)
{
    kernels.filterColumns8(out, row, first, weights, count);
}

void filterRows(const ilVQBicubicRowsKernels& kernels, uint32_t* out, const uint32_t* const rows[4],
                uint32_t weights, unsigned count)
{
    kernels.filterRows32(out, rows[0], rows[1], rows[2], rows[3], weights, count);
}

void filterRows(const ilVQBicubicRowsKernels& kernels, uint8_t* out, const uint8_t* const rows[4], uint32_t weights,
                unsigned count)
{
    kernels.filterRows8(out, rows[0], rows[1], rows[2], rows[3], weights, count);
}

// Source rows filtered along the row for the destination columns, four kept at
// a time: a destination row needs four, and the next one shares most of them.
template <class Pixel>
class FilteredRows
{
public:
    explicit FilteredRows(unsigned count) : m_values(4 * size_t(count)), m_count(count) {}

    // Points four at the filtered rows needed, filtering with filter(row, out)
    // those not kept into a slot that holds none of them.
    template <class Filter>
    void fetch(const int needed[4], const Pixel* four[4], const Filter& filter)
    {
        for (int k = 0; k < 4; ++k) {
            int slot = slotOf(needed[k]);
            if (slot < 0) {
                slot = 0;
                while (std::find(needed, needed + 4, m_row[slot]) != needed + 4)
                    ++slot;
                filter(needed[k], values(slot));
                m_row[slot] = needed[k];
            }
            four[k] = values(slot);
        }
    }

private:
    int slotOf(int row) const
    {
        for (int slot = 0; slot < 4; ++slot)
            if (m_row[slot] == row)
                return slot;
        return -1;
    }
    Pixel* values(int slot) { return m_values.data() + size_t(slot) * m_count; }

    std::vector<Pixel> m_values;
    unsigned m_count;
    int m_row[4] = {-1, -1, -1, -1};
};

template <class Pixel>
void fillRegion(Pixel* dst, int dstX, int dstY, int dstW, unsigned count, unsigned rows, Pixel value)
{
    for (unsigned row = 0; row < rows; ++row) {
        Pixel* out = dst + (int64_t(dstY) + row) * dstW + dstX;
        std::fill(out, out + count, value);
    }
}

} // namespace

const uint32_t* ilVQMemoryImg::bicubicWeights()
{
    static uint32_t table[256];
    static std::once_flag built;
    std::call_once(built, [] { buildBicubicTable(table); });
    return table;
}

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
    const size_t entries = size_t(last - first) + 1;
    m_map = static_cast<uint32_t*>(qoMemAllocator::alloc(entries * sizeof(uint32_t)));
    if (!m_map)
        return;
    m_firstDest = first;
    m_lastDest = last;

    // Nearest sampling needs one pixel to the right of a position, the filters two.
    const bool nearest = (m_scale > 1.0f && m_minFilter == kNearest) || (m_scale < 1.0f && m_magFilter == kNearest);
    const double low = lo;
    const double high = std::max(low, double(hi) - (nearest ? 1.0 : 2.0));
    const double inverse = 1.0 / double(m_scale);
    for (uint32_t k = first; k <= last; ++k) {
        const double s = std::clamp(double(k) * inverse - 0.5, low, high);
        m_map[k - first] = uint32_t(s * 256.0 + 0.5);
    }
}

void ilVQMemoryImg::getTargetSizeAndOffset(int x, int y, int w, int h, int& outW, int& outH, int& outX, int& outY)
{
    const ilVQGeometry::Transform transform(m_xScaleMap.m_scale, m_yScaleMap.m_scale, m_pivotX, m_pivotY,
                                            m_rotation);
    const ilVQGeometry::LandedBox box(transform, float(x), float(y), float(w), float(h));
    const double left = std::floor(box.minX), bottom = std::floor(box.minY);
    outX = ilFloatToInt<int>(left);
    outY = ilFloatToInt<int>(bottom);
    outW = ilFloatToInt<int>(std::ceil(box.maxX) - left);
    outH = ilFloatToInt<int>(std::ceil(box.maxY) - bottom);
}

void ilVQMemoryImg::calculateDestRect(float x, float y, float w, float h, int dstX, int dstY, int dstW, int dstH,
                                      int& firstX, int& firstY, unsigned& count, unsigned& rows)
{
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    const Rect r = clampToImage({x, y, w, h}, m_size.x, m_size.y);
    firstX = roundHalfAway(r.x * sx);
    firstY = roundHalfAway(r.y * sy);
    count = scaledCount(r.w, sx);
    rows = scaledCount(r.h, sy);
    // A position before the buffer would write before it.
    if (dstX < 0 || dstY < 0) {
        count = rows = 0;
        return;
    }
    count = dstX > dstW ? 0u : std::min(count, unsigned(dstW - dstX));
    rows = dstY > dstH ? 0u : std::min(rows, unsigned(dstH - dstY));
}

ilStatus ilVQMemoryImg::getScaleTile(float x, float y, float w, float h, void* dst, int dstW, int dstH)
{
    bicubicWeights();
    const ilStatus own = resetCheck();
    if (own != ilOKAY)
        return own;
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    if (!finite(x, y, w, h) || !finite(sx, sy, m_destOriginX, m_destOriginY) || sx <= 0.0f || sy <= 0.0f)
        return ilBAD_INPUT;

    Rect r = clampToImage({x, y, w, h}, m_size.x, m_size.y);
    // A part of the rectangle that would land before the buffer is dropped.
    const float u = r.x * sx - m_destOriginX;
    const float v = r.y * sy - m_destOriginY;
    if (u < 0.0f) {
        r.x += -u / sx;
        r.w -= -u / sx;
    }
    if (v < 0.0f) {
        r.y += -v / sy;
        r.h -= -v / sy;
    }
    r = clampToImage(r, m_size.x, m_size.y);
    const int destX = roundHalfAway(std::max(u, 0.0f));
    const int destY = roundHalfAway(std::max(v, 0.0f));

    return scaledRead(r.x, r.y, r.w, r.h, dst, destX, destY, dstW, dstH, r.x, r.y, r.w, r.h, false);
}

ilStatus ilVQMemoryImg::getScaleTile(float x, float y, float w, float h, void* dst, int dstX, int dstY, int dstW,
                                     int dstH)
{
    bicubicWeights();
    const ilStatus own = resetCheck();
    if (own != ilOKAY)
        return own;
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    if (!finite(x, y, w, h) || !std::isfinite(sx) || !std::isfinite(sy) || sx <= 0.0f || sy <= 0.0f)
        return ilBAD_INPUT;
    w = std::max(w, 0.0f);
    h = std::max(h, 0.0f);
    if (dst && (dstX < 0 || dstY < 0))
        return ilBAD_INPUT; // would write before the buffer

    // The resampling paths read only inside the image; the direct copy and the
    // rotated reads deal with the outside themselves.
    const Rect inside = clampToImage({x, y, w, h}, m_size.x, m_size.y);
    return scaledRead(x, y, w, h, dst, dstX, dstY, dstW, dstH, inside.x, inside.y, inside.w, inside.h, true);
}

ilStatus ilVQMemoryImg::scaledRead(float x, float y, float w, float h, void* dst, int dstX, int dstY, int dstW,
                                   int dstH, float cx, float cy, float cw, float ch, bool placed)
{
    if (!dst)
        return ilBAD_INPUT;
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    const int channels = m_size.c;
    uint8_t* pixels = movablePixels();

    if ((sx > kSinglePixelScale || sy > kSinglePixelScale) && m_rotation == 0.0f) {
        // One source pixel covers all that the scaled rectangle covers, which is
        // the buffer from the destination position on unless the rectangle is
        // empty or one factor is small.
        int firstX, firstY;
        unsigned count, rows;
        calculateDestRect(cx, cy, cw, ch, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
        if (pixels && count && rows) {
            const int64_t at = int64_t(cy) * m_size.x + int64_t(cx);
            if (channels == 1)
                fillRegion(static_cast<uint8_t*>(dst), dstX, dstY, dstW, count, rows, pixels[at]);
            else
                fillRegion(static_cast<uint32_t*>(dst), dstX, dstY, dstW, count, rows,
                           reinterpret_cast<const uint32_t*>(pixels)[at]);
        }
        return ilOKAY;
    }
    if (double(w) * double(h) <= 0.0 || int64_t(dstW) * dstH <= 0)
        return ilOKAY;

    if (sx == 1.0f && sy == 1.0f && m_rotation == 0.0f && m_rgbaScale == kIdentityScale && m_rgbaOffset == 0) {
        const int ix = ilFloatToInt<int>(x), iy = ilFloatToInt<int>(y);
        return getSubTile3D(ix, iy, 0, ilFloatToInt<int>(w), ilFloatToInt<int>(h), 1, dst, ix - dstX, iy - dstY, 0,
                            dstW, dstH, 1, nullptr);
    }
    if (!pixels)
        return getData() ? ilNOT_ALLOWED : ilBAD_INPUT; // a layout the samplers cannot read, or no pixels

    for (ScaleMap* map : {&m_xScaleMap, &m_yScaleMap}) {
        if (map->m_minFilter != m_minFilter || map->m_magFilter != m_magFilter) {
            map->freeMap();
            map->m_minFilter = m_minFilter;
            map->m_magFilter = m_magFilter;
        }
    }
    const int mode = (sx > 1.0f || sy > 1.0f) ? m_magFilter : m_minFilter;
    // Mode 2 is bicubic, except that the seven-argument form filters a
    // 1-channel image bilinearly.
    Sampler sampler = kPointSampler;
    if (mode == kBilinear || (mode == kBicubic && channels == 1 && !placed))
        sampler = kBilinearSampler;
    else if (mode == kBicubic)
        sampler = kBicubicSampler;

    const bool rotated = m_rotation != 0.0f;
    unsigned count = 0, rows = 0; // what the sampler writes, for the colour pass
    if (rotated) {
        float corners[8];
        int boxX, boxY;
        calculateDestRect(x, y, w, h, 0, 0, 0, 0, corners[0], corners[1], corners[2], corners[3], corners[4],
                          corners[5], corners[6], corners[7], boxX, boxY, count, rows);
        count = unsigned(std::min<int64_t>(count, std::max(dstW - dstX, 0)));
        rows = unsigned(std::min<int64_t>(rows, std::max(dstH - dstY, 0)));
    } else {
        int firstX, firstY;
        calculateDestRect(cx, cy, cw, ch, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
        if ((channels == 1 && sampler == kBilinearSampler) || mode == kBicubic) {
            m_xScaleMap.GrowTo_(unsigned(std::floor(cx)), unsigned(std::ceil(cx + cw)), 0, unsigned(m_size.x));
            m_yScaleMap.GrowTo_(unsigned(std::floor(cy)), unsigned(std::ceil(cy + ch)), 0, unsigned(m_size.y));
            if (count && rows && (!m_xScaleMap.m_map || !m_yScaleMap.m_map))
                return ilOUT_OF_MEMORY;
        }
    }
    if (channels == 4)
        sample(sampler, rotated, x, y, w, h, cx, cy, cw, ch, static_cast<unsigned int*>(dst), dstX, dstY, dstW, dstH);
    else
        sample(sampler, rotated, x, y, w, h, cx, cy, cw, ch, static_cast<unsigned char*>(dst), dstX, dstY, dstW,
               dstH);

    if (channels == 4 && !identityColour(m_rgbaScale, m_rgbaOffset)) {
        uint32_t* out = static_cast<uint32_t*>(dst);
        for (unsigned row = 0; row < rows; ++row)
            ApplyScaleAndOffset(out + (int64_t(dstY) + row) * dstW + dstX, int(count), m_rgbaScale, m_rgbaOffset);
    }
    return ilOKAY;
}

template <class Pixel>
void ilVQMemoryImg::sample(Sampler sampler, bool rotated, float x, float y, float w, float h, float cx, float cy,
                           float cw, float ch, Pixel* dst, int dstX, int dstY, int dstW, int dstH)
{
    if (rotated) {
        switch (sampler) {
        case kPointSampler:
            return rotateTilePoint(x, y, w, h, dst, dstX, dstY, dstW, dstH);
        case kBilinearSampler:
            return rotateTileBilinear(x, y, w, h, dst, dstX, dstY, dstW, dstH);
        case kBicubicSampler:
            return rotateTileBicubic(x, y, w, h, dst, dstX, dstY, dstW, dstH);
        }
        return;
    }
    switch (sampler) {
    case kPointSampler:
        scaleTilePoint(cx, cy, cw, ch, dst, dstX, dstY, dstW, dstH);
        break;
    case kBilinearSampler:
        scaleTileBilinear(cx, cy, cw, ch, dst, dstX, dstY, dstW, dstH);
        break;
    case kBicubicSampler:
        scaleTileBicubic(cx, cy, cw, ch, dst, dstX, dstY, dstW, dstH);
        break;
    }
}

template <class Pixel>
ilStatus ilVQMemoryImg::scaleTilePoint(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW,
                                       int dstH)
{
    using Rule = NearestRule<Pixel>;
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows)
        return ilOKAY;
    const int64_t width = m_size.x;
    const Pixel* src = reinterpret_cast<const Pixel*>(m_data);
    const NearestSteps steps(m_xScaleMap.m_scale, m_yScaleMap.m_scale, firstX, firstY, m_size.x, m_size.y,
                             Rule::kOffset);

    const Pixel* previous = nullptr; // the source row of the row before
    for (unsigned r = 0; r < rows; ++r) {
        const Pixel* line = src + (steps.rowPosition(r) >> 16) * width;
        Pixel* out = dst + int64_t(dstY + int(r)) * dstW + dstX;
        // An enlargement samples most source rows more than once: a row of the
        // same source row as the one before is a copy of it.
        if (line == previous) {
            std::memmove(out, out - dstW, count * sizeof(Pixel));
            continue;
        }
        previous = line;
        Pixel last = line[width - 1];
        int64_t xPos = steps.startX;
        for (unsigned i = 0; i < count; ++i, xPos += steps.stepX) {
            if (xPos <= steps.maxX)
                last = line[xPos >> 16];
            else if (!Rule::kRepeatsLastSample)
                last = line[steps.maxX >> 16];
            out[i] = last;
        }
    }
    return ilOKAY;
}

ilStatus ilVQMemoryImg::scaleTileBilinear(float x, float y, float w, float h, unsigned char* dst, int dstX,
                                          int dstY, int dstW, int dstH)
{
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows || !m_xScaleMap.m_map || !m_yScaleMap.m_map)
        return ilOKAY;
    const int width = m_size.x, height = m_size.y;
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

template <class Pixel>
ilStatus ilVQMemoryImg::scaledBicubic(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW,
                                      int dstH)
{
    int firstX, firstY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, dstX, dstY, dstW, dstH, firstX, firstY, count, rows);
    if (!count || !rows || !m_xScaleMap.m_map || !m_yScaleMap.m_map)
        return ilOKAY;
    const int width = m_size.x, height = m_size.y;
    const MapTaps xs = mapTaps(m_xScaleMap, firstX, count);
    const MapTaps ys = mapTaps(m_yScaleMap, firstY, rows);
    const uint32_t* weights = bicubicWeights();
    const ilVQBicubicRowsKernels& kernels = ilVQBicubicRowsChosenKernels();
    const Pixel* src = reinterpret_cast<const Pixel*>(m_data);

    // Per destination column the first of its four taps and its weights.  The
    // columns whose taps all lie inside the image form one run for the kernels;
    // the few before and after it clamp their taps.
    std::vector<int32_t> firstTap(count);
    std::vector<uint32_t> wx(count);
    for (unsigned i = 0; i < count; ++i) {
        firstTap[i] = xs.index[i] - 1;
        wx[i] = weights[xs.fraction[i]];
    }
    unsigned begin = 0;
    while (begin < count && xs.index[begin] < 1)
        ++begin;
    unsigned end = begin;
    while (end < count && xs.index[end] + 2 < width)
        ++end;
    const auto filterRow = [&](int row, Pixel* out) {
        const Pixel* line = src + int64_t(row) * width;
        const auto clamped = [&](unsigned from, unsigned to) {
            for (unsigned i = from; i < to; ++i)
                out[i] = Pixel(ilVQKernels::cubicRowAt(line, width, xs.index[i], wx[i]));
        };
        clamped(0, begin);
        filterColumns(kernels, out + begin, line, firstTap.data() + begin, wx.data() + begin, end - begin);
        clamped(end, count);
    };

    FilteredRows<Pixel> filtered(count);
    for (unsigned r = 0; r < rows; ++r) {
        // The four rows around the position, clamped into the image.
        int needed[4];
        for (int k = 0; k < 4; ++k)
            needed[k] = std::clamp(ys.index[r] - 1 + k, 0, height - 1);
        const Pixel* four[4];
        filtered.fetch(needed, four, filterRow);
        filterRows(kernels, dst + (int64_t(dstY) + r) * dstW + dstX, four, weights[ys.fraction[r]], count);
    }
    return ilOKAY;
}

ilStatus ilVQMemoryImg::scaleTileBicubic(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                                         int dstW, int dstH)
{
    return scaledBicubic(x, y, w, h, dst, dstX, dstY, dstW, dstH);
}

ilStatus ilVQMemoryImg::scaleTileBicubic(float x, float y, float w, float h, unsigned char* dst, int dstX,
                                         int dstY, int dstW, int dstH)
{
    return scaledBicubic(x, y, w, h, dst, dstX, dstY, dstW, dstH);
}
