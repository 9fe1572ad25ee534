// The page walk of the software painter: the destination box is cut along the
// target's page grid and, within each target page, along the source's page
// grid; each piece goes to the blend dispatch with page-local coordinates.
// Source pages that later pieces of the same call still need stay locked in
// the page list.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BlendDither.h"
#include "SoftPaintOps.h"
#include "ilBuffer.h"
#include "ilConstImg.h"
#include "ilPage.h"
#include "ilTileComposeIter.h"
#include "ilSmartImage.h"

namespace {

// Rounds down to a multiple of size, also for negative v.
int gridOrigin(int v, int size)
{
    const int q = v / size;
    return (v % size != 0 && v < 0 ? q - 1 : q) * size;
}

int lastOf(const ilTile& t, bool yAxis)
{
    return yAxis ? t.y + t.ny - 1 : t.x + t.nx - 1;
}

bool overlaps(const ilTile& a, const ilTile& b)
{
    return !ilTile(a, b).isEmpty();
}

// Where an image has pixels of its own: a paged image's data box, none for a
// constant image (all of it is its fill, blended as one colour), else the
// whole image.
ilTile imageBounds(ilImage* image)
{
    if (image->derivesFrom(&ilConstImg::classList))
        return ilTile(0, 0, 0, 0, 0, 1);
    if (ilSmartImage* paged = isSmartImage(image))
        return paged->getBounds();
    return ilTile(0, 0, 0, image->getWidth(), image->getHeight(), 1);
}

// Rounds half away from zero, v in single precision, the half in double.
int roundHalfAway(float v)
{
    return v > 0 ? int(std::trunc(double(v) + 0.5)) : -int(std::trunc(0.5 - double(v)));
}

// The source's fill pixel as one element: a word for 4 channels, a byte for 1.
uint32_t fillElement(ilImage* src)
{
    const ilPixel& fill = src->getFill();
    uint32_t word = 0;
    const int bytes = std::min(fill.getType() == ilUChar ? fill.getNumChans() : 0, 4);
    std::memcpy(&word, fill.getData(), size_t(bytes));
    return word;
}

} // namespace

// One call's state.  Every page it locks is given back before it returns.
class SoftPaintOps::PageWalk
{
public:
    PageWalk(SoftPaintOps& painter, ilImage* src, int x, int y, int nx, int ny, int sx, int sy, unsigned int mask)
        : m_painter(painter), m_target(painter.m_target), m_src(src), m_x(x), m_y(y), m_nx(nx), m_ny(ny), m_sx(sx),
          m_sy(sy), m_mask(mask), m_list(*painter.m_pageList), m_fill(fillElement(src))
    {
        m_dstPageW = m_target->getPageSizeX();
        m_dstPageH = m_target->getPageSizeY();
        m_srcPageW = src->getPageSizeX();
        m_srcPageH = src->getPageSizeY();
        m_dstChannels = m_target->getNumChans();
        m_srcChannels = src->getNumChans();
    }

    ~PageWalk()
    {
        while (m_list.count() > 0) {
            m_src->unlockPage(m_list[m_list.count() - 1]);
            m_list.remove(m_list.count() - 1);
        }
        releaseAlpha();
    }

    ilStatus run(float fx, float fy)
    {
        if (m_dstPageW <= 0 || m_dstPageH <= 0 || m_srcPageW <= 0 || m_srcPageH <= 0)
            return ilNOT_CONFIGURED;
        m_box = ilTile(m_x, m_y, 0, m_nx, m_ny, 1);
        // A smart target has no edges; a flat one clips the box to itself.
        if (!isSmartImage(m_target))
            m_box = ilTile(m_box, ilTile(0, 0, 0, m_target->getWidth(), m_target->getHeight(), 1));
        if (m_box.isEmpty())
            return ilOKAY;
        return fx == 1.0f && fy == 1.0f ? aligned() : scaled(fx, fy);
    }

private:
    struct DestinationPages
    {
        ilPage* dst = nullptr;
        ilPage* low = nullptr;
        ilPage* copy = nullptr;
    };

    ilPage* lock(ilImage* image, int x, int y, ilStatus& status, int mode)
    {
        return image->lockPage(gridOrigin(x, image->getPageSizeX()), gridOrigin(y, image->getPageSizeY()), 0, 0,
                               status, mode);
    }

    static uint8_t* data(ilPage* page)
    {
        return page && page->isValid() ? page->m_data : nullptr;
    }

    // An auxiliary image is read at the target page's own indices, so it
    // serves only when its pages are the target's (a smart target's): over a
    // flat target, whose one page is the whole image, it would be read past
    // its page.
    bool sharesPageGrid(ilImage* image) const
    {
        return image && image->getPageSizeX() == m_dstPageW && image->getPageSizeY() == m_dstPageH;
    }

    // The target page at (px, py) for writing and, with auxiliary, its
    // low-order-bit page and (for a mask blend) its destination copy page.
    ilStatus lockDestination(int px, int py, bool auxiliary, DestinationPages& pages)
    {
        ilStatus status = ilOKAY;
        pages.dst = lock(m_target, px, py, status, 512);
        if (status != ilOKAY || !pages.dst)
            return status;
        ilImage* low = m_painter.m_lowOrderBits.get();
        if (auxiliary && sharesPageGrid(low)) {
            pages.low = lock(low, px, py, status, 512);
            if (status != ilOKAY)
                return status;
        }
        ilImage* copy = m_painter.m_dstCopy.get();
        if (auxiliary && sharesPageGrid(copy) && m_painter.m_maskBlend) {
            pages.copy = lock(copy, px, py, status, 256);
            if (status != ilOKAY)
                return status;
        }
        return ilOKAY;
    }

    void unlockDestination(DestinationPages& pages)
    {
        if (pages.dst)
            m_target->unlockPage(pages.dst);
        if (pages.low)
            m_painter.m_lowOrderBits->unlockPage(pages.low);
        if (pages.copy)
            m_painter.m_dstCopy->unlockPage(pages.copy);
        pages = DestinationPages();
    }

    // The source page holding (u, v): one the walk keeps, else a new read lock
    // (index -1).
    ilPage* sourcePage(int u, int v, int& index, ilStatus& status)
    {
        for (index = m_list.count() - 1; index >= 0; --index) {
            ilPage* page = m_list[index];
            if (u - page->x >= 0 && u - page->x < m_srcPageW && v - page->y >= 0 && v - page->y < m_srcPageH)
                return page;
        }
        status = ilOKAY;
        return lock(m_src, u, v, status, 256);
    }

    // Keeps the page locked while box (destination coordinates) meets what the
    // rest of the call reads: the rest of the current row of target pages and
    // every later row.  Otherwise the page is given back now.
    void retain(ilPage* page, const ilTile& box, int index, int px, int py)
    {
        const int nextX = px + m_dstPageW, nextY = py + m_dstPageH;
        const ilTile restOfRow(ilTile(nextX, py, 0, lastOf(m_box, false) - nextX + 1, m_dstPageH, 1), m_box);
        const ilTile laterRows(ilTile(m_box.x, nextY, 0, m_box.nx, lastOf(m_box, true) - nextY + 1, 1), m_box);
        const bool needed = overlaps(box, restOfRow) || overlaps(box, laterRows);
        if (needed && index < 0)
            m_list.insert(m_list.count(), page);
        else if (!needed) {
            if (index >= 0)
                m_list.remove(index);
            m_src->unlockPage(page);
        }
    }

    // The source alpha for the source box: a page of the alpha image when the
    // box lies in one, else a copy.  Alpha coordinates are source coordinates
    // less (sx, sy).
    ilStatus fetchAlpha(const ilTile& sourceBox)
    {
        ilImage* alpha = m_painter.m_srcAlpha.get();
        if (!alpha || sourceBox.isEmpty())
            return ilOKAY;
        const int ax = sourceBox.x - m_sx, ay = sourceBox.y - m_sy;
        ilStatus status = ilOKAY;
        m_alphaPage = lock(alpha, ax, ay, status, 256);
        if (uint8_t* pixels = data(m_alphaPage)) {
            const ilTile page(m_alphaPage->x, m_alphaPage->y, 0, alpha->getPageSizeX(), alpha->getPageSizeY(), 1);
            if (page.contains(ilTile(ax, ay, 0, sourceBox.nx, sourceBox.ny, 1))) {
                m_alphaData = pixels;
                m_alphaX = m_sx + m_alphaPage->x;
                m_alphaY = m_sy + m_alphaPage->y;
                m_alphaStride = alpha->getPageSizeX();
                return ilOKAY;
            }
        }
        if (m_alphaPage)
            alpha->unlockPage(m_alphaPage);
        m_alphaPage = nullptr;
        m_alphaBuffer.reset(new ilBuffer(ilUChar, sourceBox.nx, sourceBox.ny, 1, alpha->getNumChans()));
        if (!m_alphaBuffer->getData())
            return ilOUT_OF_MEMORY;
        status = alpha->getSubTile3D(ax, ay, 0, sourceBox.nx, sourceBox.ny, 1, m_alphaBuffer->getData(), ax, ay, 0,
                                     sourceBox.nx, sourceBox.ny, 1, nullptr);
        m_alphaData = static_cast<uint8_t*>(m_alphaBuffer->getData());
        m_alphaX = sourceBox.x;
        m_alphaY = sourceBox.y;
        m_alphaStride = sourceBox.nx;
        return status;
    }

    void releaseAlpha()
    {
        if (m_alphaPage)
            m_painter.m_srcAlpha->unlockPage(m_alphaPage);
        m_alphaPage = nullptr;
        m_alphaBuffer.reset();
        m_alphaData = nullptr;
    }

    // The part of page box p outside inside (which lies in p), blended with the
    // source's fill pixel.
    void blendFill(const ilTile& p, const ilTile& inside, const DestinationPages& pages)
    {
        const auto piece = [&](const ilTile& t) {
            m_painter.blend_it_switch_(t.x - pages.dst->x, t.y - pages.dst->y, t.nx, t.ny, data(pages.dst),
                                       m_dstPageW, m_dstChannels, m_mask, &m_fill, 0, m_srcChannels, 0, 0, nullptr,
                                       0, 0, 0, data(pages.low), data(pages.copy));
        };
        if (inside.isEmpty()) {
            piece(p);
            return;
        }
        ilTileComposeIter parts(p, inside, ilComposeOutside);
        while (parts.more())
            piece(parts.tile());
    }

    ilStatus aligned()
    {
        const int dx = m_x - m_sx, dy = m_y - m_sy;
        const ilTile source(ilTile(m_sx, m_sy, 0, m_nx, m_ny, 1), imageBounds(m_src));
        if (ilStatus status = fetchAlpha(source))
            return status;
        const ilTile moved(source.x + dx, source.y + dy, 0, source.nx, source.ny, 1);

        for (int py = gridOrigin(m_box.y, m_dstPageH); py <= lastOf(m_box, true); py += m_dstPageH) {
            for (int px = gridOrigin(m_box.x, m_dstPageW); px <= lastOf(m_box, false); px += m_dstPageW) {
                DestinationPages pages;
                ilStatus status = lockDestination(px, py, true, pages);
                if (status != ilOKAY || !data(pages.dst)) {
                    unlockDestination(pages);
                    if (status != ilOKAY)
                        return status;
                    continue;
                }
                const ilTile p(m_box, ilTile(px, py, 0, m_dstPageW, m_dstPageH, 1));
                const ilTile inside(p, moved);
                if (!inside.isEmpty())
                    status = alignedSources(inside, source, dx, dy, px, py, pages);
                if (status == ilOKAY)
                    blendFill(p, inside, pages);
                unlockDestination(pages);
                if (status != ilOKAY)
                    return status;
            }
        }
        return ilOKAY;
    }

    // The source pages over box b (destination coordinates) of one target page.
    ilStatus alignedSources(const ilTile& b, const ilTile& source, int dx, int dy, int px, int py,
                            const DestinationPages& pages)
    {
        for (int by = b.y; by <= lastOf(b, true);) {
            const int rowEnd = std::min(lastOf(b, true), gridOrigin(by - dy, m_srcPageH) + m_srcPageH - 1 + dy);
            for (int bx = b.x; bx <= lastOf(b, false);) {
                const int colEnd =
                    std::min(lastOf(b, false), gridOrigin(bx - dx, m_srcPageW) + m_srcPageW - 1 + dx);
                int index = -1;
                ilStatus status = ilOKAY;
                ilPage* page = sourcePage(bx - dx, by - dy, index, status);
                if (status != ilOKAY) {
                    if (page && index < 0)
                        m_src->unlockPage(page);
                    return status;
                }
                if (uint8_t* pixels = data(page)) {
                    const ilTile run(b, ilTile(page->x + dx, page->y + dy, 0, m_srcPageW, m_srcPageH, 1));
                    const int u = run.x - dx, v = run.y - dy;
                    m_painter.blend_it_switch_(run.x - pages.dst->x, run.y - pages.dst->y, run.nx, run.ny,
                                               data(pages.dst), m_dstPageW, m_dstChannels, m_mask, pixels,
                                               m_srcPageW, m_srcChannels, u - page->x, v - page->y, m_alphaData,
                                               m_alphaStride, u - m_alphaX, v - m_alphaY, data(pages.low),
                                               data(pages.copy));
                    const ilTile pageBox(page->x + dx, page->y + dy, 0, m_srcPageW, m_srcPageH, 1);
                    const ilTile moved(source.x + dx, source.y + dy, 0, source.nx, source.ny, 1);
                    retain(page, ilTile(pageBox, moved), index, px, py);
                } else if (page && index < 0) {
                    m_src->unlockPage(page);
                }
                bx = colEnd + 1;
            }
            by = rowEnd + 1;
        }
        return ilOKAY;
    }

    // The first and last entries of a table that lie in [lo, hi]; the tables
    // never decrease, so they form one run.  first > last when none does.
    static void validRun(const std::vector<int>& table, int lo, int hi, int& first, int& last)
    {
        first = 0;
        while (first < int(table.size()) && table[first] < lo)
            ++first;
        last = first - 1;
        while (last + 1 < int(table.size()) && table[last + 1] <= hi)
            ++last;
    }

    ilStatus scaled(float fx, float fy)
    {
        const ilTile bounds = imageBounds(m_src);
        // Source column and row of every destination column and row of the box.
        std::vector<int> columns(size_t(m_box.nx)), rows(size_t(m_box.ny));
        const float invX = 1.0f / fx, invY = 1.0f / fy;
        for (int j = 0; j < m_box.nx; ++j)
            columns[size_t(j)] = roundHalfAway(float(m_box.x + j - m_x) * invX + float(m_sx));
        for (int i = 0; i < m_box.ny; ++i)
            rows[size_t(i)] = roundHalfAway(float(m_box.y + i - m_y) * invY + float(m_sy));
        int firstCol, lastCol, firstRow, lastRow;
        validRun(columns, bounds.x, lastOf(bounds, false), firstCol, lastCol);
        validRun(rows, bounds.y, lastOf(bounds, true), firstRow, lastRow);
        const ilTile valid(m_box.x + firstCol, m_box.y + firstRow, 0, lastCol - firstCol + 1, lastRow - firstRow + 1, 1);
        if (!valid.isEmpty()) {
            const int u0 = columns[size_t(firstCol)], v0 = rows[size_t(firstRow)];
            const ilTile spanned(u0, v0, 0, columns[size_t(lastCol)] - u0 + 1, rows[size_t(lastRow)] - v0 + 1, 1);
            if (ilStatus status = fetchAlpha(spanned))
                return status;
        }
        const auto columnOf = [&](int j) { return columns[size_t(j - m_box.x)]; };
        const auto rowOf = [&](int i) { return rows[size_t(i - m_box.y)]; };
        std::vector<int> localColumns(static_cast<size_t>(m_dstPageW)), localRows(static_cast<size_t>(m_dstPageH));

        for (int py = gridOrigin(m_box.y, m_dstPageH); py <= lastOf(m_box, true); py += m_dstPageH) {
            for (int px = gridOrigin(m_box.x, m_dstPageW); px <= lastOf(m_box, false); px += m_dstPageW) {
                DestinationPages pages;
                ilStatus status = lockDestination(px, py, false, pages);
                if (status != ilOKAY || !data(pages.dst)) {
                    unlockDestination(pages);
                    if (status != ilOKAY)
                        return status;
                    continue;
                }
                const int ox = pages.dst->x, oy = pages.dst->y;
                const ilTile p(m_box, ilTile(px, py, 0, m_dstPageW, m_dstPageH, 1));
                const ilTile r(p, valid);
                for (int band = r.y; status == ilOKAY && !r.isEmpty() && band <= lastOf(r, true);) {
                    // The rows of the band map into one row of source pages.
                    const int pageRow = gridOrigin(rowOf(band), m_srcPageH);
                    int bandEnd = band;
                    while (bandEnd < lastOf(r, true) && gridOrigin(rowOf(bandEnd + 1), m_srcPageH) == pageRow)
                        ++bandEnd;
                    for (int run = r.x; run <= lastOf(r, false);) {
                        const int pageCol = gridOrigin(columnOf(run), m_srcPageW);
                        int runEnd = run;
                        while (runEnd < lastOf(r, false) && gridOrigin(columnOf(runEnd + 1), m_srcPageW) == pageCol)
                            ++runEnd;
                        int index = -1;
                        ilPage* page = sourcePage(columnOf(run), rowOf(band), index, status);
                        if (status != ilOKAY) {
                            if (page && index < 0)
                                m_src->unlockPage(page);
                            break;
                        }
                        if (uint8_t* pixels = data(page)) {
                            for (int j = run; j <= runEnd; ++j)
                                localColumns[size_t(j - ox)] = columnOf(j) - page->x;
                            for (int i = band; i <= bandEnd; ++i)
                                localRows[size_t(i - oy)] = rowOf(i) - page->y;
                            int col = run - ox, row = band - oy;
                            m_painter.blend_it_switch_(col, row, runEnd - ox, bandEnd - oy, data(pages.dst),
                                                       m_dstPageW, m_dstChannels, m_mask, pixels, m_srcPageW,
                                                       m_srcPageH, m_srcChannels, localColumns.data(),
                                                       localRows.data(), m_alphaData, m_alphaStride,
                                                       page->x - m_alphaX, page->y - m_alphaY, nullptr, nullptr);
                            ilTile box(ilTile(page->x, page->y, 0, m_srcPageW, m_srcPageH, 1), bounds);
                            retainScaled(page, box, index, px, py, valid, columns, rows);
                        } else if (page && index < 0) {
                            m_src->unlockPage(page);
                        }
                        run = runEnd + 1;
                    }
                    band = bandEnd + 1;
                }
                if (status == ilOKAY) {
                    DestinationPages outside = pages;
                    outside.low = outside.copy = nullptr;
                    blendFill(p, r.isEmpty() ? ilTile() : r, outside);
                }
                unlockDestination(pages);
                if (status != ilOKAY)
                    return status;
            }
        }
        return ilOKAY;
    }

    // The scaled walk's retention: the remaining destination region taken
    // through the tables into source coordinates.
    void retainScaled(ilPage* page, const ilTile& box, int index, int px, int py, const ilTile& valid,
                      const std::vector<int>& columns, const std::vector<int>& rows)
    {
        const auto toSource = [&](const ilTile& d) {
            const ilTile v(d, valid);
            if (v.isEmpty())
                return ilTile();
            const int u0 = columns[size_t(v.x - m_box.x)], u1 = columns[size_t(lastOf(v, false) - m_box.x)];
            const int v0 = rows[size_t(v.y - m_box.y)], v1 = rows[size_t(lastOf(v, true) - m_box.y)];
            return ilTile(u0, v0, 0, u1 - u0 + 1, v1 - v0 + 1, 1);
        };
        const int nextX = px + m_dstPageW, nextY = py + m_dstPageH;
        const ilTile restOfRow(ilTile(nextX, py, 0, lastOf(m_box, false) - nextX + 1, m_dstPageH, 1), m_box);
        const ilTile laterRows(ilTile(m_box.x, nextY, 0, m_box.nx, lastOf(m_box, true) - nextY + 1, 1), m_box);
        const bool needed = overlaps(box, toSource(restOfRow)) || overlaps(box, toSource(laterRows));
        if (needed && index < 0)
            m_list.insert(m_list.count(), page);
        else if (!needed) {
            if (index >= 0)
                m_list.remove(index);
            m_src->unlockPage(page);
        }
    }

    SoftPaintOps& m_painter;
    ilImage* m_target;
    ilImage* m_src;
    int m_x, m_y, m_nx, m_ny, m_sx, m_sy;
    unsigned int m_mask;
    PaintList<ilPage*>& m_list;
    uint32_t m_fill;
    int m_dstPageW = 0, m_dstPageH = 0, m_srcPageW = 0, m_srcPageH = 0;
    int m_dstChannels = 0, m_srcChannels = 0;
    ilTile m_box;
    ilPage* m_alphaPage = nullptr;
    std::unique_ptr<ilBuffer> m_alphaBuffer;
    const uint8_t* m_alphaData = nullptr;
    int m_alphaX = 0, m_alphaY = 0, m_alphaStride = 0;
};

ilStatus SoftPaintOps::blend_in_place_(int x, int y, int nx, int ny, ilImage* src, int sx, int sy,
                                       unsigned int writeMask, float fx, float fy)
{
    BlendDitherAdvance();
    PageWalk walk(*this, src, x, y, nx, ny, sx, sy, writeMask);
    return walk.run(fx, fy);
}
