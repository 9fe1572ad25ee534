#include "CachedSmartImage.h"

#include "PaintOps.h"
#include "SmartImageLock.h"
#include "SmartImgPage.h"
#include "ilLockedTile.h"
#include "ilPage.h"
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
    SmartImageLock lock;
    for (int k = 1; k < kPageCount; ++k) {
        const int index = (m_currentIndex + k) % kPageCount;
        if (m_pages[index].holds(x, y)) {
            m_currentIndex = uint8_t(index);
            m_currentPage = &m_pages[index];
            return m_currentPage;
        }
    }
    // Entries are replaced in turn, downwards from the last.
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
// the other, the other gets a ramp up to (or down from) the step.
void CachedSmartImage::antiAliasHorizontalEdges(unsigned char threshold, ilTile tile)
{
    SmartImageLock lock;
    if (tile.nx <= 0)
        return;
    std::unique_ptr<unsigned char[]> line(new unsigned char[size_t(tile.nx)]);
    for (int k = 0; k < tile.nx; ++k)
        line[size_t(k)] = *GetPixel(tile.x + k, tile.y);
    for (int r = tile.y; r <= tile.y + tile.ny - 2; ++r) {
        int p = 0, q = 0, c = 0;
        unsigned char h = 0, previousA = 0, previousB = 0;
        for (int x = tile.x; x < tile.x + tile.nx; ++x) {
            unsigned char& slot = line[size_t(x - tile.x)];
            const unsigned char a = slot, b = *GetPixel(x, r + 1);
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
            slot = b;
            p = s;
            previousA = a;
            previousB = b;
        }
    }
}

// The same walk over pairs of columns.  It starts at the tile's second column,
// so the pair of the first two columns is not examined.
void CachedSmartImage::antiAliasVerticalEdges(unsigned char threshold, ilTile tile)
{
    SmartImageLock lock;
    if (tile.ny <= 0 || tile.nx < 3)
        return;
    std::unique_ptr<unsigned char[]> line(new unsigned char[size_t(tile.ny)]);
    for (int k = 0; k < tile.ny; ++k)
        line[size_t(k)] = *GetPixel(tile.x + 1, tile.y + k);
    for (int col = tile.x + 1; col <= tile.x + tile.nx - 2; ++col) {
        int p = 0, q = 0, c = 0;
        unsigned char h = 0, previousA = 0, previousB = 0;
        for (int y = tile.y; y < tile.y + tile.ny; ++y) {
            unsigned char& slot = line[size_t(y - tile.y)];
            const unsigned char a = slot, b = *GetPixel(col + 1, y);
            const int s = pairState(a, b, threshold);
            if (s == 1 && p != 1) {
                q = p, c = y, h = previousA;
            } else if (s == 2 && p != 2) {
                q = p, c = y, h = previousB;
            } else if (s == 3) {
                if (p == 1)
                    fillCol(col, c, y, h, a);
                else if (p == 2)
                    fillCol(col + 1, c, y, h, b);
            } else if (s == 0) {
                if (p == 1 && (q == 2 || q == 3))
                    fillCol(col, c, y, h, 0);
                else if (p == 2 && (q == 1 || q == 3))
                    fillCol(col + 1, c, y, h, 0);
            }
            slot = b;
            p = s;
            previousA = a;
            previousB = b;
        }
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
