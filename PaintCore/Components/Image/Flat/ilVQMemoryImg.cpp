/*
 * Implements the flat raster's pixel access, its whole-image rearrangements and the state its
 * resampled reads use. Reads and fills first reduce a configuration naming the image's own layout
 * to null, then clip and move memory directly, while copies ask the source to write straight into
 * this image's memory; requests that do not fit go to ilMemoryImg. Flips, byte swaps and the alpha
 * repair get their pixels from movablePixels and do nothing when it returns null. The scale
 * setters drop a cached coordinate map once its factor changes, so they run before the read that
 * relies on them. The thumbnail chains such reads through halved intermediate images.
 */
#include "ilVQMemoryImg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "PaintManager.h"
#include "PixelFill.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilPixelRuns.h"
#include "ilTileComposeIter.h"
#include "ilVQQuarterTurn.h"
#include "qoMemAllocator.h"

namespace {

// The host's image debug code that turns the instance trace on.
constexpr int kTraceInstancesCode = 8111;
// Caller memory smaller than this on either axis is not traced (icons, previews).
constexpr int kTracedCallerMemorySide = 2000;

bool tracingInstances()
{
    // No host installed means no debug code.
    const PntHostCellDebugFunction debugCode = PaintCore.HostCallBacks().m_cellDebug;
    // The host is asked on each call, so tracing can be switched while the program runs.
    return debugCode && debugCode() == kTraceInstancesCode;
}

unsigned char toByte(float v)
{
    if (!(v >= 0.0f)) // negative and NaN
        return 0;
    if (v > 1.0f)
        return 255;
    // Truncates rather than rounds: 0.5 gives 127, and 1.0 gives exactly 255.
    return static_cast<unsigned char>(v * 255.0f);
}

uint32_t packBytes(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// Store a changed scale factor in its map, dropping the map built for the old
// one.  Any difference counts, NaN included.
void changeScale(ilVQMemoryImg::ScaleMap& map, float scale)
{
    if (scale == map.m_scale)
        return;
    map.freeMap();
    map.m_scale = scale;
}

} // namespace

template <class Swap>
void ilVQMemoryImg::swapEachPixel(Swap swap)
{
    uint8_t* pixels = movablePixels();
    if (!pixels || m_size.c != 4)
        return;
    uint32_t* words = reinterpret_cast<uint32_t*>(pixels);
    const int64_t count = int64_t(m_size.x) * m_size.y;
    for (int64_t k = 0; k < count; ++k)
        words[k] = swap(words[k]);
}

int32_t ilVQMemoryImg::MemoryImgCount = 0;

ilVQMemoryImg::ScaleMap::~ScaleMap()
{
    freeMap();
}

void ilVQMemoryImg::ScaleMap::freeMap()
{
    // The range is inclusive, so destinations 10 to 19 take 10 entries. The block's size is worked
    // out from it, so the range may only be cleared after the block is released.
    if (m_map)
        qoMemAllocator::free(m_map, size_t(m_lastDest - m_firstDest + 1) * sizeof(uint32_t));
    m_map = nullptr;
    m_firstDest = 0;
    m_lastDest = 0;
}

ilVQMemoryImg::ilVQMemoryImg()
{
    m_order = ilInterleaved;
    ++MemoryImgCount;
    traceCount("Creating");
}

ilVQMemoryImg::ilVQMemoryImg(const ilSize& size, ilType type, ilOrder order) : ilMemoryImg(size, type, order)
{
    initFlat(size, type);
    ++MemoryImgCount;
    traceCount("Creating");
}

ilVQMemoryImg::ilVQMemoryImg(void* data, const ilSize& size, ilType type, ilOrder order)
    : ilMemoryImg(data, size, type, order)
{
    initFlat(size, type);
    ++MemoryImgCount;
    // Both sides must exceed 2000: a 2000 x 3000 image is counted but not announced.
    if (size.x > kTracedCallerMemorySide && size.y > kTracedCallerMemorySide)
        traceCount("Creating");
}

ilVQMemoryImg::ilVQMemoryImg(ilImage* source) : ilMemoryImg(source, 0)
{
    ++MemoryImgCount;
    traceCount("Creating");
}

ilVQMemoryImg::~ilVQMemoryImg()
{
    --MemoryImgCount;
    traceCount("Destroying");
}

void ilVQMemoryImg::initFlat(const ilSize& size, ilType type)
{
    m_coordSpace = ilLowerLeft;
    m_fill.set(type, size.c);
    m_setMask |= ilAttrFill;
    // The raster model admits 4 channels only; a 1-channel mask keeps the model
    // of its channel count rather than being widened to 4 by the reset.
    if (ilColorModelAdmits(ilModelRaster, size.c)) {
        m_colorModel = ilModelRaster;
        m_setMask |= ilAttrColorModel;
    }
}

void ilVQMemoryImg::traceCount(const char* what) const
{
    if (tracingInstances())
        std::printf("%s ilVQMemoryImg, Count = %d\n", what, int(MemoryImgCount));
}

const char* ilVQMemoryImg::getDefaultDescription() const
{
    return "VQ Memory";
}

const ilClassList* ilVQMemoryImg::getClassId() const
{
    return &classList;
}

const ilConfig* ilVQMemoryImg::foreignLayout(const ilConfig* config) const
{
    if (!config)
        return nullptr;
    // Fields left unset in a configuration mean the image's own value.
    const bool own = !config->chanList && config->chanOffset == 0 &&
                     (config->colorModel == ilModelSameAsImage || config->colorModel == m_colorModel) &&
                     (config->type == ilNoType || config->type == m_type) &&
                     (config->nchans == 0 || config->nchans == m_size.c) &&
                     (config->order == ilNoOrder || config->order == m_order) &&
                     (config->coordSpace == ilSpaceOfImage || config->coordSpace == m_coordSpace);
    // A null result lets callers test one pointer to choose the fast path. A channel list or a
    // nonzero channel offset is foreign even when the remaining fields match.
    return own ? nullptr : config;
}

bool ilVQMemoryImg::hasFlatLayout() const
{
    // With one channel the order makes no difference to the bytes, so it is only checked for four.
    return m_type == ilUChar && (m_size.c == 1 || (m_size.c == 4 && m_order == ilInterleaved));
}

uint8_t* ilVQMemoryImg::movablePixels()
{
    uint8_t* pixels = getData();
    if (!pixels || !hasFlatLayout() || m_size.x <= 0 || m_size.y <= 0)
        return nullptr;
    return pixels;
}

ilStatus ilVQMemoryImg::getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by,
                                     int bz, int bnx, int bny, int bnz, const ilConfig* config)
{
    config = foreignLayout(config);
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    const uint8_t* pixels = getData();
    if (config || z != 0 || nz != 1 || bz != 0 || bnz != 1 || !data || !pixels)
        return ilMemoryImg::getSubTile3D(x, y, z, nx, ny, nz, data, bx, by, bz, bnx, bny, bnz, config);

    // The part of the box that the buffer holds.
    const int64_t x0 = std::max<int64_t>(x, bx), y0 = std::max<int64_t>(y, by);
    // Ends are computed in 64 bits so that x + nx cannot overflow. Reading x = -2, nx = 10 into a
    // box with bx = 0, bnx = 5 gives columns 0 to 4.
    const int64_t x1 = std::min<int64_t>(int64_t(x) + nx, int64_t(bx) + bnx);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + ny, int64_t(by) + bny);
    if (x1 <= x0 || y1 <= y0)
        return ilOKAY;
    const int cx = int(x0), cy = int(y0), cnx = int(x1 - x0), cny = int(y1 - y0);

    const ilTile bounds = getBounds();
    // Only a part wholly inside the bounds is copied directly; anything reaching beyond the image
    // is left to the base class, already clipped to the buffer.
    const bool inside = bounds.z <= 0 && int64_t(bounds.z) + bounds.nz > 0 && x0 >= bounds.x &&
                        y0 >= bounds.y && x1 <= int64_t(bounds.x) + bounds.nx &&
                        y1 <= int64_t(bounds.y) + bounds.ny;
    if (!inside || !hasFlatLayout())
        return ilMemoryImg::getSubTile3D(cx, cy, 0, cnx, cny, 1, data, bx, by, bz, bnx, bny, bnz, nullptr);

    const int n = m_size.c;
    const size_t rowBytes = size_t(cnx) * n;
    uint8_t* out = static_cast<uint8_t*>(data);
    for (int row = 0; row < cny; ++row) {
        // from counts from the image's first pixel, to from the box corner (bx, by) with the
        // buffer's own row length bnx: column 12 in a box starting at 10 goes to pixel 2 of its
        // row.
        const int64_t from = (int64_t(cy + row) * m_size.x + cx) * n;
        const int64_t to = ((int64_t(cy + row) - by) * bnx + (cx - int64_t(bx))) * n;
        // memmove: a copy of the image into itself may overlap.
        std::memmove(out + to, pixels + from, rowBytes);
    }
    return ilOKAY;
}

ilStatus ilVQMemoryImg::copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox,
                                    int oy, int oz, const ilConfig* config, int fromOther)
{
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    if (config && config->chanList)
        return ilMemoryImg::copyTileCfg(x, y, z, nx, ny, nz, other, ox, oy, oz, config, fromOther);
    config = foreignLayout(config);
    uint8_t* pixels = getData();
    if (!config && fromOther && other && pixels && other->getNumChans() == m_size.c &&
        z == 0 && nz == 1 && oz == 0) {
        // The source writes straight into this image's pixel memory.  The layout
        // is named so that a source of another type converts into our bytes
        // instead of writing its own elements over them.
        const ilConfig ours(m_type, m_order, m_size.c, nullptr, 0, m_coordSpace);
        // The box origin is shifted so that source pixel (ox, oy) lands on (x, y): with ox = 10
        // and x = 3 the box starts at 7, and 10 - 7 = 3. The box size is this image's, which tells
        // the source where to stop.
        return other->getSubTile3D(ox, oy, 0, nx, ny, 1, pixels, ox - x, oy - y, 0, m_size.x, m_size.y, 1,
                                   &ours);
    }
    return ilMemoryImg::copyTileCfg(x, y, z, nx, ny, nz, other, ox, oy, oz, config, fromOther);
}

ilStatus ilVQMemoryImg::fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value,
                                   const ilConfig* config, const ilTile* exclude)
{
    config = foreignLayout(config);
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return ilOKAY;
    if (config || z != 0 || nz != 1)
        return ilMemoryImg::fillTile3D(x, y, z, nx, ny, nz, value, config, exclude);

    const ilTile area(ilTile(x, y, 0, nx, ny, 1), getBounds());
    if (area.isEmpty())
        return ilOKAY;
    // fillBox uses m_data directly and checks no bounds, so the area has to be clipped and the
    // pixels found present and flat before it runs.
    if (!movablePixels())
        return ilMemoryImg::fillTile3D(area.x, area.y, 0, area.nx, area.ny, 1, value, nullptr, exclude);

    if (exclude && !exclude->isEmpty()) {
        // Yields the parts of the area that lie outside exclude, whose pixels stay as they are.
        ilTileComposeIter parts(area, *exclude, ilComposeOutside);
        while (parts.more()) {
            const ilTile& part = parts.tile();
            fillBox(part.x, part.y, part.nx, part.ny, value);
        }
    } else {
        fillBox(area.x, area.y, area.nx, area.ny, value);
    }
    return ilOKAY;
}

void ilVQMemoryImg::fillBox(int x, int y, int nx, int ny, const void* value)
{
    uint8_t* pixels = m_data;
    const int64_t width = m_size.x;
    if (m_size.c == 1) {
        // A null value means zero, for both pixel sizes.
        const uint8_t byte = value ? *static_cast<const uint8_t*>(value) : 0;
        for (int row = y; row < y + ny; ++row)
            std::memset(pixels + row * width + x, byte, size_t(nx));
        return;
    }
    uint32_t word = 0;
    // value need not be aligned for a 32-bit read, hence the copy.
    if (value)
        std::memcpy(&word, value, sizeof word);
    unsigned int* words = reinterpret_cast<unsigned int*>(pixels);
    for (int row = y; row < y + ny; ++row)
        SetBigPix(words + row * width + x, word, unsigned(nx));
}

ilStatus ilVQMemoryImg::lockPageSet(ilLockRequest* requests, int mode, int count)
{
    const ilStatus status = ilMemoryImg::lockPageSet(requests, mode, count);
    for (int k = 0; k < count; ++k) {
        ilLockRequest& request = requests[k];
        // Requests that were not granted are left alone, and the base class's status is returned
        // unchanged.
        if (request.status == ilOKAY && request.page) {
            request.page->x = 0;
            request.page->y = 0;
            request.page->z = 0;
            request.page->c = 0;
        }
    }
    return status;
}

qo::Reference<ilVQMemoryImg> ilVQMemoryImg::Replicate()
{
    const ilSize size = getSize();
    const ilPixel& fill = getFill();
    // A fill value that is set decides the type of the copy; m_type serves only when the fill is
    // empty.
    const ilType type = fill.isEmpty() ? m_type : fill.getType();
    qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(size, type, ilInterleaved));
    copy->setFill(fill);
    const ilTile bounds = getBounds();
    copy->copyTile3D(bounds.x, bounds.y, bounds.z, bounds.nx, bounds.ny, bounds.nz, this, bounds.x, bounds.y,
                     bounds.z, nullptr, 1);
    return copy;
}

void ilVQMemoryImg::ForceAlphaValid()
{
    uint8_t* pixels = movablePixels();
    if (pixels && m_size.c == 4)
        ForcePixelsAlphaValid(reinterpret_cast<unsigned*>(pixels), int(int64_t(m_size.x) * m_size.y));
}

void ilVQMemoryImg::SwapBGRAToRGBA()
{
    // Bytes 1 and 3 stay, 0 and 2 trade places: bytes 01 02 03 04, read as 0x04030201, become
    // 0x04010203, that is 03 02 01 04.
    swapEachPixel([](uint32_t p) {
        return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    });
}

void ilVQMemoryImg::SwapABGRToARGB()
{
    // Bytes 0 and 2 stay, 1 and 3 trade places: 0x04030201 becomes 0x02030401.
    swapEachPixel([](uint32_t p) {
        return (p & 0x00FF00FFu) | ((p >> 16) & 0xFF00u) | ((p & 0xFF00u) << 16);
    });
}

void ilVQMemoryImg::SwapABGRToRGBA()
{
    swapEachPixel([](uint32_t p) { return __builtin_bswap32(p); });
}

void ilVQMemoryImg::HorizontalFlip()
{
    uint8_t* pixels = movablePixels();
    if (!pixels)
        return;
    const int64_t width = m_size.x;
    for (int64_t row = 0; row < m_size.y; ++row) {
        if (m_size.c == 1) {
            uint8_t* line = pixels + row * width;
            std::reverse(line, line + width);
        } else {
            // Reverses whole 32-bit pixels, so the four bytes within each keep their order.
            uint32_t* line = reinterpret_cast<uint32_t*>(pixels) + row * width;
            std::reverse(line, line + width);
        }
    }
}

void ilVQMemoryImg::VerticalFlip()
{
    uint8_t* pixels = movablePixels();
    if (!pixels)
        return;
    const int64_t rowBytes = int64_t(m_size.x) * m_size.c;
    // Rows are exchanged from both ends inward: with 5 rows, 0 trades with 4 and 1 with 3, and row
    // 2 stays.
    for (int64_t low = 0, high = m_size.y - 1; low < high; ++low, --high)
        std::swap_ranges(pixels + low * rowBytes, pixels + (low + 1) * rowBytes, pixels + high * rowBytes);
}

void ilVQMemoryImg::SimpleRotateLeft()
{
    quarterTurn(true);
}

void ilVQMemoryImg::SimpleRotateRight()
{
    quarterTurn(false);
}

void ilVQMemoryImg::quarterTurn(bool left)
{
    uint8_t* pixels = getData();
    if (!pixels)
        return;
    const int64_t w = m_size.x, h = m_size.y;
    if (!hasFlatLayout() || w < 1 || h < 1) {
        RotateDimensions();
        return;
    }
    const int n = m_size.c;
    const size_t bytes = size_t(w * h * n);
    uint8_t* scratch = static_cast<uint8_t*>(qoMemAllocator::alloc(bytes));
    if (!scratch)
        return; // the picture stays as it was rather than half turned
    // A block of the image's own that no page lends out is turned into the new
    // block, which then replaces it: no copy of the picture first.  A caller's
    // block, or one a lent page points into, stays the image's block.
    const bool replace = m_ownedSize == int64_t(bytes) && !m_page;
    // Turning within one block would overwrite pixels still to be read, so the picture is copied
    // aside and turned back into its own block.
    if (!replace)
        std::memcpy(scratch, pixels, bytes);
    const uint8_t* from = replace ? pixels : scratch;
    uint8_t* to = replace ? scratch : pixels;
    const ilVQQuarterTurnKernels& kernels = ilVQQuarterTurnChosenKernels();
    // Source rows are w pixels long and target rows h, since the sides change places; the w, h
    // pair after them is the size before the turn.
    if (n == 4)
        kernels.turn32(reinterpret_cast<const uint32_t*>(from), w, reinterpret_cast<uint32_t*>(to), h, w, h, left);
    else
        kernels.turn8(from, w, to, h, w, h, left);
    // The block released is the one the image does not use from here on. Both blocks hold the same
    // number of bytes, so m_ownedSize stays right when m_data is replaced.
    qoMemAllocator::free(replace ? pixels : scratch, bytes);
    if (replace)
        m_data = scratch;
    RotateDimensions();
}

void ilVQMemoryImg::RotateDimensions()
{
    resetCheck();
    std::swap(m_size.x, m_size.y);
    // The whole image is one page; its size turns with the image.
    if (!isSet(ilAttrPageSize))
        std::swap(m_pageSizeX, m_pageSizeY);
}

void ilVQMemoryImg::SetScaleAndRotation(float xScale, float yScale, float angle, float pivotX, float pivotY)
{
    // An angle that is not a number of degrees at all turns nothing.
    if (!std::isfinite(angle))
        angle = 0.0f;
    // Far beyond a few turns, subtracting 360 no longer changes a float.
    if (std::fabs(angle) > 360.0f * 1024.0f)
        angle = std::fmod(angle, 360.0f);
    // After the reduction above, about a thousand steps at most remain. 725 becomes 365, then 5;
    // -90 becomes 270; exactly 360 stays and counts as a rotation.
    while (angle > 360.0f)
        angle -= 360.0f;
    while (angle < 0.0f)
        angle += 360.0f;

    changeScale(m_xScaleMap, xScale);
    changeScale(m_yScaleMap, yScale);

    if (angle < 0.001f) {
        m_rotation = 0.0f;
        m_noRotation = true;
    } else {
        m_rotation = angle;
        m_noRotation = false;
    }
    const double radians = 2.0 * (double(angle) / 360.0 * 3.1415926535);
    m_rotationSin = float(std::sin(radians));
    m_rotationCos = float(std::cos(radians));
    m_pivotX = pivotX;
    m_pivotY = pivotY;
}

void ilVQMemoryImg::SetScale(float xScale, float yScale)
{
    changeScale(m_xScaleMap, xScale);
    changeScale(m_yScaleMap, yScale);
    // Turns rotation off without touching m_rotation or its sine and cosine; SetScaleAndRotation
    // turns it on again with an angle of its own.
    m_noRotation = true;
}

void ilVQMemoryImg::SetFilterModes(int minFilter, int magFilter)
{
    m_minFilter = minFilter;
    m_magFilter = magFilter;
}

void ilVQMemoryImg::SetDestOrigin(float x, float y)
{
    m_destOriginX = x;
    m_destOriginY = y;
}

void ilVQMemoryImg::SetRGBAScaleAndOffset(float rScale, float gScale, float bScale, float aScale, float rOffset,
                                          float gOffset, float bOffset, float aOffset)
{
    m_rgbaScale = packBytes(toByte(rScale), toByte(gScale), toByte(bScale), toByte(aScale));
    m_rgbaOffset = packBytes(toByte(rOffset), toByte(gOffset), toByte(bOffset), toByte(aOffset));
}

bool ilVQMemoryImg::CalculateThumbnail(ilVQMemoryImg* target)
{
    // A channel count that differs would make the reads overrun the target.
    if (!target || !getData() || target->getNumChans() != m_size.c)
        return false;
    void* targetPixels = target->getData();
    if (!targetPixels)
        return false;
    const int targetW = target->getWidth(), targetH = target->getHeight();

    // Not counted: the caller may hold this image without a reference.
    ilVQMemoryImg* source = this;
    qo::Reference<ilVQMemoryImg> intermediate;
    // Filter modes and scale set on this image stay after the call, so a caller with settings of
    // its own has to set them again.
    source->SetFilterModes(kBilinear, kBilinear);
    int sourceW = source->getWidth(), sourceH = source->getHeight();
    // Halve while the target is less than half the source: bilinear first,
    // bicubic after, so each step averages over no more than 2 x 2 pixels.
    while (targetW < sourceW / 2 && targetH < sourceH / 2) {
        // An 800 x 600 image for a 100 x 100 target goes to 400 x 300, then 200 x 150; there 100 <
        // 200 / 2 fails and the loop ends.
        qo::Reference<ilVQMemoryImg> half(
            new ilVQMemoryImg(ilSize(sourceW / 2, sourceH / 2, 1, m_size.c), ilUChar, ilInterleaved));
        void* halfPixels = half->getData();
        // Failures inside the loop return before the target has been written.
        if (!halfPixels)
            return false;
        source->SetScale(0.5f, 0.5f);
        if (source->getScaleTile(0, 0, float(sourceW), float(sourceH), halfPixels, sourceW / 2, sourceH / 2) !=
            ilOKAY)
            return false;
        half->SetFilterModes(kBicubic, kBicubic);
        // The reference keeps the new image alive for the next pass; assigning it lets go of the
        // previous intermediate, which has been read by now.
        intermediate = half;
        source = intermediate.get();
        sourceW = source->getWidth();
        sourceH = source->getHeight();
    }
    if (sourceW <= 0 || sourceH <= 0)
        return false;
    // The smaller ratio keeps the whole picture inside: 200 x 150 into 100 x 100 gives min(0.5,
    // 0.667) = 0.5, so 100 x 75 pixels.
    const float fit = std::min(float(targetW) / float(sourceW), float(targetH) / float(sourceH));
    source->SetScale(fit, fit);
    source->SetFilterModes(kBilinear, kBilinear);
    return source->getScaleTile(0, 0, float(sourceW), float(sourceH), targetPixels, targetW, targetH) == ilOKAY;
}

void ilVQMemoryImg::MarchingAntsApply(const unsigned char* mask, unsigned int phase, ilTile* box)
{
    uint8_t* pixels = movablePixels();
    if (!pixels || !mask || m_size.c != 4)
        return;
    ilTile area = getBounds();
    // Cutting the box to the image keeps the index below within both the pixels and the mask.
    if (box)
        area = ilTile(area, *box);
    if (area.nx <= 0 || area.ny <= 0)
        return;
    const int64_t width = m_size.x;
    uint32_t* words = reinterpret_cast<uint32_t*>(pixels);
    for (int y = area.y; y < area.y + area.ny; ++y) {
        // Rows are counted from the area's first row but columns from the image's own, so a box
        // starting on another row shifts the pattern.
        const unsigned int k = unsigned(y - area.y);
        for (int x = area.x; x < area.x + area.nx; ++x) {
            const int64_t at = x + y * width;
            // Unselected pixels become fully transparent. For the rest, bit 2 of the sum changes
            // every 4 pixels: at phase 0 in the first row, columns 0 to 2 are black, 3 to 6 white,
            // 7 to 10 black. Each row up moves the stripes one pixel left, which makes them
            // diagonal, and raising phase by 1 moves them the same way.
            if (mask[at] == 0)
                words[at] = 0;
            else
                words[at] = ((unsigned(x) + phase + k + 1) & 4) ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
}
