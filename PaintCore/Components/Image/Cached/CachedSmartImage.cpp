#include "CachedSmartImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "PaintOps.h"
#include "SmartImageLock.h"
#include "SmartImgPage.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilPageGeometry.h"
#include "ilSmartImage.h"
#include "ilSmartImageCheck.h"
#include "qoReference.h"

namespace {

// lockPageSet's request for writing.
constexpr int kWriteLock = 0x200;

// A row (or column) pair's state at one position: bit 1 when the first line
// is set, bit 0 when the second is.
int pairState(unsigned char a, unsigned char b, unsigned char threshold)
{
    return (a >= threshold ? 2 : 0) | (b >= threshold ? 1 : 0);
}

} // namespace

// ---- entries ---------------------------------------------------------------

void CachedSmartImage::CSImgPage::SetupPage(int x, int y, ilSmartImage* owner)
{
    SmartImageLock lock;
    CleanupPage();
    if (!ilSmartImageCheck::verify(owner != nullptr))
        return;
    int ox = 0, oy = 0;
    SmartImgPage::FindOrigin(x, y, ox, oy);
    ilLockRequest request;
    request.x = ox;
    request.y = oy;
    owner->lockPageSet(&request, kWriteLock, 1);
    uint8_t* data = request.page && request.page->isValid() ? request.page->m_data : nullptr;
    if (!ilSmartImageCheck::verify(data != nullptr)) {
        // Not lockable (outside the limits, or no memory): the entry stays empty.
        if (request.page)
            owner->unlockPageSet(&request, 1);
        return;
    }
    image = owner;
    page = request.page;
    pixels = data;
    originX = ox;
    originY = oy;
    pixelSize = owner->getNumChans() == 4 ? 4 : 1;
    pixelShift = pixelSize == 4 ? 2 : 0;
}

void CachedSmartImage::CSImgPage::CleanupPage()
{
    SmartImageLock lock;
    if (image && page) {
        ilLockRequest request;
        request.page = page;
        image->unlockPageSet(&request, 1);
    }
    *this = CSImgPage();
}

// ---- the cache -------------------------------------------------------------

CachedSmartImage::CachedSmartImage(ilSmartImage* image, int offsetX, int offsetY)
    : m_image(image), m_offsetX(offsetX), m_offsetY(offsetY), m_currentPage(&m_pages[0])
{
    SmartImageLock lock;
    if (ilSmartImageCheck::verify(image != nullptr))
        image->ref();
}

CachedSmartImage::~CachedSmartImage()
{
    SmartImageLock lock;
    m_edgeMask.reset();
    CleanupPages();
    if (m_image)
        m_image->unref();
}

CachedSmartImage::CSImgPage* CachedSmartImage::searchList(int x, int y)
{
    // Entries are replaced in turn, downwards from the last, so a walk along
    // a row or column finds its next page just below the current entry.  The
    // entries are this walker's own: only a page's set-up needs the lock.
    for (int k = 1; k < kPageCount; ++k) {
        const int index = (m_currentIndex + kPageCount - k) % kPageCount;
        if (m_pages[index].holds(x, y)) {
            m_currentIndex = uint8_t(index);
            m_currentPage = &m_pages[index];
            return m_currentPage;
        }
    }
    SmartImageLock lock;
    const int index = (m_currentIndex + kPageCount - 1) % kPageCount;
    m_pages[index].SetupPage(x, y, m_image);
    m_currentIndex = uint8_t(index);
    m_currentPage = &m_pages[index];
    return m_currentPage;
}

void CachedSmartImage::CleanupPages()
{
    SmartImageLock lock;
    for (CSImgPage& entry : m_pages)
        entry.CleanupPage();
    m_currentIndex = 0;
    m_currentPage = &m_pages[0];
}

// ---- rows ------------------------------------------------------------------

template <class F>
void CachedSmartImage::forEachStretch(int y, int64_t from, int64_t count, F f)
{
    while (count > 0) {
        const int x = int(from);
        const int64_t n = std::min<int64_t>(count, kSmartPageSize - ((x - m_offsetX) - PageBase(x - m_offsetX)));
        uint8_t* at = GetPixel(x, y);
        if (at == reinterpret_cast<uint8_t*>(&m_scratch))
            f(nullptr, size_t(n), size_t(0));
        else
            f(at, size_t(n), size_t(m_currentPage->pixelSize));
        from += n;
        count -= n;
    }
}

void CachedSmartImage::readRow(int x, int y, int count, uint8_t* out)
{
    forEachStretch(y, x, count, [&out](const uint8_t* at, size_t n, size_t step) {
        if (!at)
            std::memset(out, 0, n);
        else if (step == 1)
            std::memcpy(out, at, n);
        else
            for (size_t k = 0; k < n; ++k)
                out[k] = at[k * step];
        out += n;
    });
}

void CachedSmartImage::fillRun(int y, int64_t from, int64_t to, uint8_t value)
{
    forEachStretch(y, from, to - from + 1, [value](uint8_t* at, size_t n, size_t step) {
        if (!at)
            return;
        if (step == 1)
            std::memset(at, value, n);
        else
            for (size_t k = 0; k < n; ++k)
                at[k * step] = value;
    });
}

// ---- edge smoothing --------------------------------------------------------

void CachedSmartImage::fillRow(int y, int from, int to, unsigned char startValue, unsigned char endValue)
{
    SmartImageLock lock;
    if (!m_edgeMask)
        return;
    const int n = to - from;
    for (int x = from; x < to; ++x) {
        const float t = float(x - from + 1) / float(n + 1);
        const int v = int(t * float(endValue) + (1.0f - t) * float(startValue));
        uint8_t* pixel = m_edgeMask->GetPixel(x, y);
        if (*pixel < v)
            *pixel = uint8_t(v);
    }
}

void CachedSmartImage::fillCol(int x, int from, int to, unsigned char startValue, unsigned char endValue)
{
    SmartImageLock lock;
    if (!m_edgeMask)
        return;
    const int n = to - from;
    for (int y = from; y < to; ++y) {
        const float t = float(y - from + 1) / float(n + 1);
        const int v = int(t * float(endValue) + (1.0f - t) * float(startValue));
        uint8_t* pixel = m_edgeMask->GetPixel(x, y);
        if (*pixel < v)
            *pixel = uint8_t(v);
    }
}

// Walks pairs of rows: where the set region of one row extends past that of
// the other, the other gets a ramp up to (or down from) the step.  A pair of
// equal rows has no step, so it is passed over whole.
void CachedSmartImage::antiAliasHorizontalEdges(unsigned char threshold, ilTile tile)
{
    SmartImageLock lock;
    if (tile.nx <= 0)
        return;
    const size_t width = size_t(tile.nx);
    std::vector<unsigned char> line(width), next(width);
    readRow(tile.x, tile.y, tile.nx, line.data());
    for (int r = tile.y; r <= tile.y + tile.ny - 2; ++r) {
        readRow(tile.x, r + 1, tile.nx, next.data());
        if (std::memcmp(line.data(), next.data(), width) != 0) {
            int p = 0, q = 0, c = 0;
            unsigned char h = 0, previousA = 0, previousB = 0;
            for (int x = tile.x; x < tile.x + tile.nx; ++x) {
                const unsigned char a = line[size_t(x - tile.x)], b = next[size_t(x - tile.x)];
                const int s = pairState(a, b, threshold);
                if (s == 1 && p != 1) {
                    q = p, c = x, h = previousA;
                } else if (s == 2 && p != 2) {
                    q = p, c = x, h = previousB;
                } else if (s == 3) {
                    if (p == 1)
                        fillRow(r, c, x, h, a);
                    else if (p == 2)
                        fillRow(r + 1, c, x, h, b);
                } else if (s == 0) {
                    if (p == 1 && (q == 2 || q == 3))
                        fillRow(r, c, x, h, 0);
                    else if (p == 2 && (q == 1 || q == 3))
                        fillRow(r + 1, c, x, h, 0);
                }
                p = s;
                previousA = a;
                previousB = b;
            }
        }
        line.swap(next);
    }
}

// The same walk over pairs of columns.  It starts at the tile's second column,
// so the pair of the first two columns is not examined.  The pairs walk down
// side by side, a row at a time (their ramps only raise the edge mask, so the
// order does not matter): a row equal to the one above leaves every pair's
// walk where it was and is passed over whole, as is a pair whose two pixels
// equal those above.
void CachedSmartImage::antiAliasVerticalEdges(unsigned char threshold, ilTile tile)
{
    SmartImageLock lock;
    if (tile.ny <= 0 || tile.nx < 3)
        return;
    struct Walk {
        int p = 0, q = 0, c = 0;
        unsigned char h = 0, previousA = 0, previousB = 0;
    };
    const size_t width = size_t(tile.nx);
    std::vector<Walk> walks(width - 2);
    std::vector<unsigned char> row(width), above(width);
    for (int y = tile.y; y < tile.y + tile.ny; ++y) {
        readRow(tile.x, y, tile.nx, row.data());
        const bool first = y == tile.y;
        if (!first && std::memcmp(row.data(), above.data(), width) == 0)
            continue;
        for (size_t k = 0; k + 2 < width; ++k) {
            const int col = tile.x + 1 + int(k);
            const unsigned char a = row[k + 1], b = row[k + 2];
            Walk& w = walks[k];
            if (!first && a == w.previousA && b == w.previousB)
                continue;
            const int s = pairState(a, b, threshold);
            if (s == 1 && w.p != 1) {
                w.q = w.p, w.c = y, w.h = w.previousA;
            } else if (s == 2 && w.p != 2) {
                w.q = w.p, w.c = y, w.h = w.previousB;
            } else if (s == 3) {
                if (w.p == 1)
                    fillCol(col, w.c, y, w.h, a);
                else if (w.p == 2)
                    fillCol(col + 1, w.c, y, w.h, b);
            } else if (s == 0) {
                if (w.p == 1 && (w.q == 2 || w.q == 3))
                    fillCol(col, w.c, y, w.h, 0);
                else if (w.p == 2 && (w.q == 1 || w.q == 3))
                    fillCol(col + 1, w.c, y, w.h, 0);
            }
            w.p = s;
            w.previousA = a;
            w.previousB = b;
        }
        row.swap(above);
    }
}

void CachedSmartImage::AntiAliasEdges(unsigned char threshold, ilTile tile)
{
    SmartImageLock lock;
    if (!m_image)
        return;
    const unsigned char zero = 0;
    qo::Reference<ilSmartImage> ramps(new ilSmartImage(ilPixel(ilUChar, 1, &zero)));
    m_edgeMask.reset(new CachedSmartImage(ramps.get(), 0, 0));
    antiAliasHorizontalEdges(threshold, tile);
    antiAliasVerticalEdges(threshold, tile);
    // The ramps' pages are given back before the painter reads them.
    m_edgeMask.reset();

    qo::Reference<PaintOps> painter(new PaintOps(m_image, 1));
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    painter->rect_copy(tile.x, tile.y, tile.nx, tile.ny, ramps.get(), tile.x, tile.y, nullptr, 1.0f, 1.0f);
}
