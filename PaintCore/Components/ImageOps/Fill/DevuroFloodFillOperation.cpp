/*
 * Grows a filled region from a seed pixel one row run at a time, recording coverage in a mask, and
 * later paints a colour through that mask. DoFlood pops seeds from a stack, fills each run right
 * and then left, and lets PushLineSeeds find new seeds in the rows above and below. Mask value 0
 * means not yet filled, which is also what stops runs from overlapping. The box m_minX to m_maxY
 * grows with the runs, and overflow handling, smoothing and painting all work within it.
 * BlendSolidColor needs the mask, box and seed colour that DoFlood leaves behind.
 */
#include "DevuroFloodFillOperation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "CachedSmartImage.h"
#include "ConvolutionKernel.h"
#include "ilConvolutionImg.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

uint8_t channel(uint32_t pixel, int k)
{
    // Byte k counts from the lowest, which on a little-endian machine is the memory order of the
    // four bytes InitFlood copies, so k = 3 is alpha.
    return uint8_t(pixel >> (8 * k));
}

} // namespace

DevuroFloodFillOperation::DevuroFloodFillOperation(ilTile clipBox, ilTile canvasBox, int offsetX, int offsetY,
                                                   bool oneChannelSource, bool canvasSpace, bool noSmoothing)
    : m_oneChannelSource(oneChannelSource), m_canvasSpace(canvasSpace), m_noSmoothing(noSmoothing),
      m_offsetX(offsetX), m_offsetY(offsetY)
{
    // m_outer, m_clip and m_area each hold left, top, right and bottom, and the fill treats the
    // right and bottom as inside.
    m_outer[0] = canvasBox.x - 2;
    m_outer[1] = canvasBox.y - 2;
    m_outer[2] = canvasBox.x + canvasBox.nx + 4;
    m_outer[3] = canvasBox.y + canvasBox.ny + 4;
    const int dx = canvasSpace ? 0 : -offsetX, dy = canvasSpace ? 0 : -offsetY;
    // In layer space a clip box starting at 0 with a layer offset of 30 starts at -30.
    m_clip[0] = clipBox.x + dx;
    m_clip[1] = clipBox.y + dy;
    m_clip[2] = clipBox.x + clipBox.nx + dx;
    m_clip[3] = clipBox.y + clipBox.ny + dy;
    // The area the runs may enter is the overlap of the other two boxes. It is empty when right <
    // left or bottom < top, which is tested before each use as a size.
    m_area[0] = std::max(m_outer[0], m_clip[0]);
    m_area[1] = std::max(m_outer[1], m_clip[1]);
    m_area[2] = std::min(m_outer[2], m_clip[2]);
    m_area[3] = std::min(m_outer[3], m_clip[3]);

    const uint8_t zero = 0;
    m_maskImage = new ilSmartImage(ilPixel(ilUChar, 1, &zero));
    if (m_area[2] >= m_area[0] && m_area[3] >= m_area[1]) {
        const uint32_t value = 0;
        m_maskImage->fillTile3D(m_area[0], m_area[1], 0, m_area[2] - m_area[0] + 1, m_area[3] - m_area[1] + 1, 1,
                                &value, nullptr, nullptr);
    }
    m_mask.reset(new CachedSmartImage(m_maskImage.get(), 0, 0));
}

DevuroFloodFillOperation::~DevuroFloodFillOperation() = default;

int DevuroFloodFillOperation::coverageOf(int distance) const
{
    // Past the tolerance, coverage is about 255 minus the distance, so 55 gives about 200. A
    // distance of 255 would give 0, which the flood reads as unfilled, so it is raised to 1.
    if (distance <= m_tolerance)
        return 255;
    const int c = int((1.0f - float(distance) * (1.0f / 255.0f)) * 255.0f);
    return c == 0 ? 1 : c;
}

void DevuroFloodFillOperation::InitFlood(int x, int y, float tolerance)
{
    // The box starts as the seed pixel alone and is widened after each run.
    m_minX = m_maxX = x;
    m_minY = m_maxY = y;
    m_seedX = x;
    m_seedY = y;
    const uint8_t* p = m_source->GetPixel(x, y);
    if (m_oneChannelSource)
        m_seedColor = p[0];
    else
        std::memcpy(&m_seedColor, p, 4);
    for (int k = 0; k < 4; ++k)
        m_seed[k] = m_oneChannelSource ? (k ? 0 : p[0]) : channel(m_seedColor, k);
    // The colour part of the distance by the sum of the channel differences:
    // the sum weighted by the seed's alpha in single precision, at most 255.
    const float alpha = float(m_seed[3]) * (1.0f / 255.0f);
    // The largest sum is 3 * 255 = 765, hence 766 entries. A fully transparent seed makes each
    // entry 0, so distances then depend on the alpha channel alone.
    for (int sum = 0; sum < 766; ++sum)
        m_colourDistance[sum] = uint8_t(std::min(255, int(float(sum) * alpha)));
    // Brought to the 0 to 255 scale of the distances, so 0.2 becomes 51. distOf and coverageOf
    // both read it, so it must be set before the first run.
    m_tolerance = int(std::lround(std::clamp(tolerance, 0.0f, 1.0f) * 255.0f));
    m_mask->CleanupPages();
    if (m_area[2] >= m_area[0] && m_area[3] >= m_area[1]) {
        // Clears what an earlier flood left, since any nonzero value would stop the new runs.
        const uint32_t value = 0;
        m_maskImage->fillTile3D(m_area[0], m_area[1], 0, m_area[2] - m_area[0] + 1, m_area[3] - m_area[1] + 1, 1,
                                &value, nullptr, nullptr);
    }
}

void DevuroFloodFillOperation::DoFlood(int x, int y, float tolerance, ilSmartImage* source)
{
    // Returning here leaves the mask and box of an earlier flood as they were.
    if (!source || x < m_clip[0] || x > m_clip[2] || y < m_clip[1] || y > m_clip[3])
        return;
    // Has to exist before InitFlood, which reads the seed colour through it.
    m_source.reset(new CachedSmartImage(source, 0, 0));
    x = std::clamp(x, m_outer[0], m_outer[2]);
    y = std::clamp(y, m_outer[1], m_outer[3]);
    // Moved onto the content's grown box, the seed may lie where the fill may
    // not go (content beside the clip box): nothing to fill then.
    if (x < m_area[0] || x > m_area[2] || y < m_area[1] || y > m_area[3]) {
        m_source.reset();
        return;
    }
    InitFlood(x, y, tolerance);

    m_seeds.clear();
    m_seeds.emplace_back(x, y);
    m_rowDist.assign(size_t(std::max(0, m_area[2] - m_area[0] + 1)), 0);
    while (!m_seeds.empty()) {
        const std::pair<int, int> seed = m_seeds.back();
        m_seeds.pop_back();
        const int sx = seed.first, sy = seed.second;
        // The two run fills start at the seed's neighbours, so the seed pixel itself is marked
        // here. A seed met a second time just gets the same value again.
        mask(sx, sy) = uint8_t(coverageOf(GetDist(sx, sy)));
        // Right goes before left because only FillToRight stores the seed's own distance in
        // m_rowDist. Afterwards the entries from l to r are valid for PushLineSeeds.
        const int r = FillToRight(sx, sy);
        const int l = FillToLeft(sx, sy);
        m_minX = std::min(m_minX, l);
        m_maxX = std::max(m_maxX, r);
        if (sy > m_maxY)
            m_maxY = sy;
        else if (sy < m_minY)
            m_minY = sy;
        if (r < l)
            continue;
        for (int row : {sy + 1, sy - 1}) {
            // Skips the row below or above when the current row is already at that edge of the
            // area.
            if (row > sy ? sy >= m_area[3] : sy <= m_area[1])
                continue;
            for (int j = l;;) {
                // PushLineSeeds returns either a column already filled in that row or r + 1, so
                // the ++j below passes over nothing that still needs a look.
                if (mask(j, row) == 0)
                    j = PushLineSeeds(j, r, row, sy);
                if (j >= r)
                    break;
                ++j;
            }
        }
    }
    // Overflow comes first because it can widen the box that the smoothing then covers. The source
    // is released last, as smoothing still measures distances.
    HandleOverflow();
    SmoothFillMask();
    m_source.reset();
}

int DevuroFloodFillOperation::stretchAt(int x, int y, int step, int limit, uint8_t*& maskAt,
                                        const uint8_t*& sourceAt)
{
    maskAt = m_mask->GetPixel(x, y);
    sourceAt = m_source->GetPixel(x, y);
    // A scratch pixel has no row neighbours beside it in memory, so the caller must ask again for
    // the next one.
    if (m_mask->isScratch(maskAt) || m_source->isScratch(sourceAt))
        return 1;
    const int side = CachedSmartImage::kPageSide;
    const auto within = [&](const CachedSmartImage& image) {
        // At column 3 of a page, going right leaves side - 3 pixels and going left leaves 4,
        // columns 3 to 0. The shorter of the two pages and the limit decides, and at least 1 is
        // returned so that the callers' loops advance.
        const int column = image.pageColumn(x);
        return step > 0 ? side - column : column + 1;
    };
    return std::max(1, std::min({limit, within(*m_mask), within(*m_source)}));
}

// Both keep the distances of the run in m_rowDist, where the seeds of the
// neighbouring rows read them.  They walk a page's stretch of the row at a
// time.
int DevuroFloodFillOperation::FillToRight(int x, int y)
{
    int c = GetDist(x, y);
    rowDist(x) = c;
    const int bytes = sourceStep();
    while (x < m_area[2]) {
        uint8_t* m = nullptr;
        const uint8_t* p = nullptr;
        const int n = stretchAt(x + 1, y, 1, m_area[2] - x, m, p);
        for (int k = 0; k < n; ++k, ++m, p += bytes) {
            if (*m != 0)
                return x;
            const int e = distOf(p);
            // Distances 0, 0, 40, 90, 90 fill up to the first 90: the colour has stopped moving
            // away from the seed's, so the edge ramp is over. x stays on the last filled pixel and
            // is the result.
            if (!continues(c, e))
                return x;
            *m = uint8_t(coverageOf(e));
            ++x;
            rowDist(x) = e;
            c = e;
        }
    }
    return x;
}

int DevuroFloodFillOperation::FillToLeft(int x, int y)
{
    // Starts from the seed's distance as FillToRight did, but leaves its m_rowDist entry to that
    // call.
    int c = GetDist(x, y);
    const int bytes = sourceStep();
    while (x > m_area[0]) {
        uint8_t* m = nullptr;
        const uint8_t* p = nullptr;
        const int n = stretchAt(x - 1, y, -1, x - m_area[0], m, p);
        for (int k = 0; k < n; ++k, --m, p -= bytes) {
            if (*m != 0)
                return x;
            const int e = distOf(p);
            if (!continues(c, e))
                return x;
            *m = uint8_t(coverageOf(e));
            --x;
            rowDist(x) = e;
            c = e;
        }
    }
    return x;
}

// The seeds of the run x .. xEnd on the next row: one at the bottom of each
// valley of distance that the continue rule lets the fill step into.
int DevuroFloodFillOperation::PushLineSeeds(int x, int xEnd, int newRow, int)
{
    // n(i): the distance on the new row; the step from the current row is
    // allowed when continues(distance on the current row, n(i)).
    int f = GetDist(x, newRow);
    // First looks for a column where the fill can step over from the current row. Meeting a filled
    // pixel or the end of the run before that means there is no seed in this stretch.
    if (!continues(rowDist(x), f)) {
        for (;;) {
            if (x >= xEnd)
                return x + 1;
            if (mask(x + 1, newRow) != 0)
                return x + 1;
            ++x;
            f = GetDist(x, newRow);
            if (continues(rowDist(x), f))
                break;
        }
    }
    int i = x;
    // h is the best seed so far in the current valley, and pending tells whether it still has to
    // be pushed.
    int h = i;
    bool pending = true;
    const int bytes = sourceStep();
    bool stopped = false;
    while (i < xEnd && !stopped) {
        uint8_t* m = nullptr;
        const uint8_t* p = nullptr;
        const int n = stretchAt(i + 1, newRow, 1, xEnd - i, m, p);
        for (int k = 0; k < n; ++k, ++m, p += bytes) {
            if (*m != 0) {
                stopped = true;
                break;
            }
            const int t = distOf(p);
            // Runs only climb in distance or stay at 0, so a seed on a slope would miss the pixels
            // below it, while one at the bottom reaches both sides. With the current row all 0 and
            // the new row 50, 30, 60, 40, 0, the rise to 60 pushes the column of 30, and the end
            // pushes the column of the last 0. A row of zeros counts as one valley and gives one
            // seed, at its right end.
            const bool falling = (f == 0 && t == 0) || t < f;
            const bool next = continues(rowDist(i + 1), t);
            if (falling && next) {
                h = i + 1;
                pending = true;
            } else if (!falling) {
                // The valley ended at the previous pixel, so its seed is pushed and this pixel, if
                // it can be entered, opens the next. Equal distances above 0 land here too, since
                // a run cannot cross them.
                if (pending)
                    m_seeds.emplace_back(h, newRow);
                if (next)
                    h = i + 1;
                pending = next;
            }
            ++i;
            f = t;
        }
    }
    if (pending)
        m_seeds.emplace_back(h, newRow);
    return i + 1;
}

// A fill that reached the grown canvas box has run into the transparent
// margin: on those sides it is taken out to the clip box.
void DevuroFloodFillOperation::HandleOverflow()
{
    // Strictly inside the grown box on all four sides, the fill met no margin and stays as it is.
    if (m_minX > m_outer[0] && m_minY > m_outer[1] && m_maxX < m_outer[2] && m_maxY < m_outer[3])
        return;
    // The old box is kept because only pixels outside it are set to 255 below; the flooded
    // coverage inside must survive.
    const int oldX0 = m_minX, oldY0 = m_minY, oldX1 = m_maxX, oldY1 = m_maxY;
    // The runs never go past the clip box, so moving a side out to it cannot shrink the filled
    // box.
    if (m_minX <= m_outer[0])
        m_minX = m_clip[0];
    if (m_minY <= m_outer[1])
        m_minY = m_clip[1];
    if (m_maxX >= m_outer[2])
        m_maxX = m_clip[2];
    if (m_maxY >= m_outer[3])
        m_maxY = m_clip[3];
    for (int y = m_minY; y < m_maxY; ++y) {
        for (int x = m_minX; x < m_maxX; ++x) {
            if (x < oldX0 || x >= oldX1 || y < oldY0 || y >= oldY1)
                mask(x, y) = 255;
        }
    }
}

// A spike differs by more than 128 from the pixels before and after it,
// along a row (rows minY .. maxY - 1, columns minX .. maxX) or along a column
// (columns minX .. maxX - 1, rows minY .. maxY); the value before the first
// counts as 0.  One pass over three rows at a time counts both.
bool DevuroFloodFillOperation::IsFillSmooth()
{
    // No count is made here: false sends SmoothFillMask straight to the hard-edged fill.
    if (m_noSmoothing)
        return false;
    auto spike = [](int before, int value, int after) {
        return std::abs(value - before) > 128 && std::abs(value - after) > 128;
    };
    // One column more than the box holds, to serve as the value after the last pixel of each row.
    const int x0 = m_minX, width = m_maxX - m_minX + 2;
    if (width < 2 || m_maxY < m_minY)
        return true;
    // The rows are read from m_maskImage itself rather than through the page cache that wrote
    // them, so the cache is cleaned up first.
    m_mask->CleanupPages();
    auto read = [&](int y, std::vector<uint8_t>& row) {
        m_maskImage->getSubTile3D(x0, y, 0, width, 1, 1, row.data(), x0, y, 0, width, 1, 1, nullptr);
    };
    const size_t n = static_cast<size_t>(width);
    std::vector<uint8_t> below(n, 0), row(n), above(n);
    read(m_minY, row);
    int spikes = 0;
    for (int y = m_minY; y <= m_maxY; ++y) {
        read(y + 1, above);
        if (y < m_maxY) {
            int before = 0;
            for (int i = 0; i + 1 < width; ++i) {
                // The values 0, 255, 10 make a spike, with differences of 255 and 245; the border
                // 0, 255, 255 does not, as its second difference is 0. The count is shared by rows
                // and columns, and passing kSpikeLimit ends the pass early.
                if (spike(before, row[size_t(i)], row[size_t(i) + 1]) && ++spikes > kSpikeLimit)
                    return false;
                before = row[size_t(i)];
            }
        }
        for (int i = 0; i + 2 < width; ++i) {
            if (spike(below[size_t(i)], row[size_t(i)], above[size_t(i)]) && ++spikes > kSpikeLimit)
                return false;
        }
        // Moves the three row buffers on by one without copying; the oldest ends up in above,
        // which the next read overwrites.
        std::swap(below, row);
        std::swap(row, above);
    }
    return true;
}

void DevuroFloodFillOperation::SmoothFillMask()
{
    if (IsFillSmooth())
        return;
    std::printf("Reverting to BasicFill!\n");
    std::fflush(stdout);
    for (int y = m_minY; y <= m_maxY; ++y) {
        for (int x = m_minX; x <= m_maxX; ++x) {
            uint8_t& m = mask(x, y);
            // distOf gives 0 within the tolerance, so this drops the soft ramp and keeps the
            // pixels that match the seed.
            if (m != 0 && GetDist(x, y) > m_tolerance)
                m = 0;
        }
    }
    const ilTile box(m_minX, m_minY, 0, m_maxX - m_minX, m_maxY - m_minY, 1);
    m_mask->AntiAliasEdges(1, box);
    m_mask->CleanupPages();
    if (box.nx <= 0 || box.ny <= 0)
        return;
    qo::Reference<ilConvolutionImg> blur(new ilConvolutionImg(ilSize(box.nx, box.ny, 1, 1), ilUChar, ilInterleaved));
    // The blur works on a copy of the box placed at (0, 0), which is then written back to the same
    // place in the mask.
    blur->copyTile3D(0, 0, 0, box.nx, box.ny, 1, m_maskImage.get(), box.x, box.y, 0, nullptr, 1);
    const ConvolutionKernel kernel(-1, 1.5f, 0.33333334f);
    blur->Convolve(kernel);
    m_maskImage->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, blur.get(), 0, 0, 0, nullptr, 1);
}

void DevuroFloodFillOperation::BlendSolidColor(const PaintColor& color, ilSmartImage* layerImage)
{
    if (!layerImage)
        return;
    m_fillColor = color;
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    uint8_t packed[4];
    for (int k = 0; k < 4; ++k)
        packed[k] = uint8_t(int(std::clamp(rgba[k], 0.0f, 1.0f) * 255.0f + 0.5f));
    const bool oneChannel = layerImage->getNumChans() == 1;
    // A mask layer takes the colour's alpha, and gives up the seed's share of it.
    const uint8_t seedByte = m_oneChannelSource ? uint8_t(m_seedColor) : channel(m_seedColor, 3);
    const int channels = oneChannel ? 1 : 4;

    m_mask->CleanupPages();
    // With canvasSpace the mask is in canvas coordinates, and the layer offset lets the same x and
    // y address the layer image.
    CachedSmartImage layer(layerImage, m_canvasSpace ? m_offsetX : 0, m_canvasSpace ? m_offsetY : 0);
    for (int y = m_minY; y <= m_maxY; ++y) {
        for (int x = m_minX; x <= m_maxX; ++x) {
            const int m = mask(x, y);
            if (m == 0)
                continue;
            uint8_t* p = layer.GetPixel(x, y);
            // Full coverage replaces the pixel outright, with nothing of the old value left.
            if (m == 255) {
                if (oneChannel)
                    p[0] = packed[3];
                else
                    std::memcpy(p, packed, 4);
                continue;
            }
            // With coverage 51, v is about 0.2: new colour 200 over seed 100 and old value 100
            // gives about 40 + (100 - 20) = 120. The old value less the seed's share is held at 0
            // or more, and the sum at 255 or less.
            const float v = float(m) * (1.0f / 255.0f);
            for (int k = 0; k < channels; ++k) {
                const float newShare = float(oneChannel ? packed[3] : packed[k]) * v;
                const float seedShare = float(oneChannel ? seedByte : channel(m_seedColor, k)) * v;
                p[k] = uint8_t(std::min(255, int(newShare + std::max(0.0f, float(p[k]) - seedShare))));
            }
        }
    }
}

void DevuroFloodFillOperation::GetFillBoundingRegion(ilTile& region) const
{
    // Before any flood the box runs from 0 to -1, which gives a width and height of 0.
    region = ilTile(m_minX, m_minY, 0, m_maxX - m_minX + 1, m_maxY - m_minY + 1, 1);
}
