/*
 * Computes the coverage mask of a flood fill, starting at the anchor and working through a queue
 * of pages. setImages comes first, then setAnchorPoint, then apply. apply sweeps the seed's page
 * with four fronts; each sweep records where fronts leave the page, setBorderBits stores those
 * crossings for the neighbour and queues it, and blindDataForPage later turns them back into
 * fronts. Target coverage only rises during a sweep, and a pixel lets a front through only if it
 * was raised, which is what makes the sweeps run dry.
 */
#include "SmartImageFloodFillAlg.h"

#include <algorithm>

#include "PCoreMemLock.h"
#include "PageData.h"
#include "SmartImageLock.h"
#include "SmartImgPage.h"
#include "ilSmartImage.h"

namespace {

constexpr int kSide = SmartImageFloodFillAlg::kPageSide;

// A negative coordinate becomes a huge unsigned value, so one comparison checks both ends of the
// range.
bool insidePage(int x, int y)
{
    return unsigned(x) < unsigned(kSide) && unsigned(y) < unsigned(kSide);
}

// Rounded down to a multiple of the page side.
int pageBase(int v)
{
    // Integer division rounds towards zero, so negative values need their own formula: -1 and -128
    // give -128, and -129 gives -256.
    return v >= 0 ? v - v % kSide : -(((-v) + kSide - 1) / kSide) * kSide;
}

bool is8Bit(ilSmartImage* image, int channels)
{
    return image && image->getNumChans() == channels && image->getType() == ilUChar;
}

} // namespace

SmartImageFloodFillAlg::SmartImageFloodFillAlg()
{
    // setTolerance returns early for an unchanged value, so the table for the default tolerance
    // has to exist from the start.
    buildCoverageTable(m_tolerance, m_coverageTable);
}

SmartImageFloodFillAlg::~SmartImageFloodFillAlg() = default;

void SmartImageFloodFillAlg::buildCoverageTable(unsigned char tolerance, unsigned char (&table)[256])
{
    const int t = tolerance;
    const int m = std::min(t, 32);
    // The length of the fall. From tolerance 128 up it is shortened so that coverage reaches 0
    // exactly at distance 255; d is never zero, being at least 32.
    const int d = m + (t >= 128 ? 255 - t : 128);
    for (int i = 0; i < 256; ++i) {
        // At tolerance 32, m is 32 and d is 160: distance 0 gives v = 0 and coverage 255, distance
        // 80 gives -127 and 128, and from 160 on the coverage is 0.
        const int v = ((t - m - i) * 255) / d;
        table[i] = (unsigned char)(v >= 1 ? 255 : std::max(0, v + 255));
    }
}

bool SmartImageFloodFillAlg::setImages(ilSmartImage* source, ilSmartImage* target)
{
    if (!is8Bit(source, 4) || !is8Bit(target, 1))
        return false;
    m_source = source;
    m_target = target;
    const ilTile bounds = source->getBounds();
    m_originX = pageBase(bounds.x);
    m_originY = pageBase(bounds.y);
    // Summed in 64 bits, as origin plus size could overflow an int.
    const long long endX = (long long)bounds.x + std::max(bounds.nx, 0);
    const long long endY = (long long)bounds.y + std::max(bounds.ny, 0);
    // Rounded up, to count partly covered pages: x = 100 with nx = 100 starts at page base 0 and
    // ends at 200, which takes 2 pages.
    m_pagesPerRow = int((endX - m_originX + kSide - 1) / kSide);
    m_pageRows = int((endY - m_originY + kSide - 1) / kSide);
    m_pageCount = m_pagesPerRow * m_pageRows;
    // Clearing before the resize drops border masks left from earlier images, whose page indices
    // would mean other pages now.
    m_pageBorders.clear();
    m_pageBorders.resize(size_t(m_pageCount));
    m_pendingPages.clear();
    // An anchor checked against the old source may lie outside the new one, so it has to be set
    // again before apply.
    m_anchorSet = false;
    return true;
}

// A seed outside the source would index before the page table.
bool SmartImageFloodFillAlg::setAnchorPoint(int x, int y)
{
    if (!m_source)
        return false;
    const ilTile bounds = m_source->getBounds();
    if (x < bounds.x || y < bounds.y || (long long)x >= (long long)bounds.x + bounds.nx ||
        (long long)y >= (long long)bounds.y + bounds.ny)
        return false;
    m_anchorX = x;
    m_anchorY = y;
    m_anchorSet = true;
    return true;
}

void SmartImageFloodFillAlg::setTolerance(unsigned char tolerance)
{
    if (tolerance == m_tolerance)
        return;
    m_tolerance = tolerance;
    buildCoverageTable(m_tolerance, m_coverageTable);
}

int SmartImageFloodFillAlg::pageIndex(int pageX, int pageY) const
{
    // Row-major index. It does not check its arguments: a column outside the table would yield the
    // index of a page in another row, which is why setBorderBits tests the column first.
    return (pageX - m_originX) / kSide + m_pagesPerRow * ((pageY - m_originY) / kSide);
}

// The caller unlocks the page it gets; on null nothing is locked.
SmartImgPage* SmartImageFloodFillAlg::lockTargetPage(int pageX, int pageY)
{
    SmartImgPage* page = m_target->pageTable().FindPageFromOrigin(pageX, pageY, 1);
    if (!page || !page->data())
        return nullptr;
    page->WriteLock(0, 0);
    return page;
}

bool SmartImageFloodFillAlg::apply()
{
    if (!m_source || !m_target || !m_anchorSet)
        return false;
    PCoreMemLock memoryLock(true);
    memoryLock.lock();
    SmartImageLock pageLock;

    // Tolerance 0 asks for the seed colour alone: that colour still passes.
    m_passLimit = std::max<int>(m_tolerance, 1);
    const uint32_t seed = m_source->pageTable().GetPixel(m_anchorX, m_anchorY);
    m_seedR = int(seed & 0xff);
    m_seedG = int((seed >> 8) & 0xff);
    m_seedB = int((seed >> 16) & 0xff);
    m_seedA = int(seed >> 24);
    // Colour differences weigh less the more transparent the seed is. With a seed alpha of 128 a
    // channel sum of 100 counts as 50; with alpha 0 colour does not count at all and only the
    // alpha difference remains. The largest sum is 3 * 255 = 765, hence 766 entries.
    const float alpha = float(m_seedA) * (1.0f / 255.0f);
    for (int sum = 0; sum < 766; ++sum)
        m_colourDistance[sum] = (unsigned char)std::min(255, int(float(sum) * alpha));
    // The pages written all lie within the source's bounds.
    m_target->AddToBounds_(m_source->getBounds());

    const int pageX = pageBase(m_anchorX), pageY = pageBase(m_anchorY);
    SmartImgPage* page = lockTargetPage(pageX, pageY);
    if (!page)
        return false;
    // The seed is written straight into the pixel array below, so the page must be realized and in
    // memory first.
    if (page->Realize(SmartImgPage::kModify) != ilOKAY || page->data()->m_state != PageData::ValidInMem) {
        page->UnLock();
        return false;
    }
    const int ax = m_anchorX - pageX, ay = m_anchorY - pageY;
    // A front stands on pixels already filled and only tests those ahead, so no front would fill
    // the seed pixel itself.
    page->data()->smallPixels()[ay * kSide + ax] = 255;
    FrontList fronts;
    // One front for each direction, all standing on the seed pixel; their side fronts cover the
    // quadrants between them.
    fronts.emplace_back(new FloodFillWave(1, 0, ax, ay));
    fronts.emplace_back(new FloodFillWave(-1, 0, ax, ay));
    fronts.emplace_back(new FloodFillWave(0, 1, ax, ay));
    fronts.emplace_back(new FloodFillWave(0, -1, ax, ay));
    applyToPage(page, pageX, pageY, fronts);
    processBlindDataFromPage(page, pageX, pageY, fronts);
    page->UnLock();

    while (!m_pendingPages.empty()) {
        // The set holds a page once however many neighbours queued it. It is removed before its
        // sweep, so that crossings found later can queue it again.
        const int k = *m_pendingPages.begin();
        m_pendingPages.erase(m_pendingPages.begin());
        // The reverse of pageIndex: with 3 pages per row, k = 5 is column 2 of row 1, at the
        // origin plus (256, 128).
        const int px = m_originX + (k % m_pagesPerRow) * kSide;
        const int py = m_originY + (k / m_pagesPerRow) * kSide;
        SmartImgPage* target = lockTargetPage(px, py);
        if (!target) {
            // The page is given up together with its waiting crossings, and the fill goes on
            // elsewhere.
            m_pageBorders[size_t(k)].reset();
            continue;
        }
        FrontList entering = blindDataForPage(target, px, py);
        applyToPage(target, px, py, entering);
        processBlindDataFromPage(target, px, py, entering);
        target->UnLock();
    }
    return true;
}

void SmartImageFloodFillAlg::fillPixel(int x, int y, const uint32_t* source, uint8_t* target, bool& blocked)
{
    const int d = distance(source[y * kSide + x]);
    const uint8_t c = m_coverageTable[d];
    uint8_t& o = target[y * kSide + x];
    // Decided before the write below, since afterwards the pixel would look already covered. A
    // pixel too far from the seed colour is still raised, which gives the soft edge: at tolerance
    // 32 a distance of 40 blocks the front but stores 192.
    blocked = !passes(d) || o >= c;
    if (o < c)
        o = c;
}

void SmartImageFloodFillAlg::partiallyFillPixel(int x, int y, const uint32_t* source, uint8_t* target)
{
    // Half of a non-zero coverage is below the whole, so a front that arrives here later can still
    // raise the pixel and pass.
    const uint8_t c = uint8_t(m_coverageTable[distance(source[y * kSide + x])] / 2);
    uint8_t& o = target[y * kSide + x];
    if (o < c)
        o = c;
}

void SmartImageFloodFillAlg::fillSolidPage(uint32_t sourceColour, SmartImgPage* targetPage, bool& blocked)
{
    const int d = distance(sourceColour);
    const uint8_t c = m_coverageTable[d];
    const PageData* data = targetPage->data();
    // A target page that is not Solid counts as empty, so the single value then replaces whatever
    // pixels it holds.
    const int o = data->m_state == PageData::Solid ? int(data->solidPixel()) : 0;
    blocked = !passes(d) || o >= c;
    if (o < c && targetPage->Realize(SmartImgPage::kOverwriteSolid) == ilOKAY)
        targetPage->FillPage(c);
}

void SmartImageFloodFillAlg::applyToSolidPage(uint32_t sourceColour, SmartImgPage* targetPage, FrontList& fronts,
                                              Borders& borders)
{
    bool blocked = false;
    fillSolidPage(sourceColour, targetPage, blocked);
    // With one colour throughout, a front that gets in reaches every pixel, so the shape of the
    // entering fronts does not matter and all four borders are crossed. That includes the side
    // they came from.
    if (!blocked) {
        borders.left.setAll();
        borders.right.setAll();
        borders.top.setAll();
        borders.bottom.setAll();
    }
    fronts.clear();
}

void SmartImageFloodFillAlg::applyToPage(SmartImgPage* targetPage, int pageX, int pageY, FrontList& fronts)
{
    Borders borders;
    SmartImgPage* sourcePage = m_source->pageTable().FindPageFromOrigin(pageX, pageY, 0);
    sourcePage->WalkPage(nullptr);
    sourcePage->ReadLock(0, 0);
    // A Solid page is decided from its one value, without realizing its pixels. The state is
    // checked again after Realize, in case the page turns out Solid then.
    if (sourcePage->data()->m_state == PageData::Solid) {
        applyToSolidPage(sourcePage->data()->solidPixel(), targetPage, fronts, borders);
    } else if (sourcePage->Realize(SmartImgPage::kRead) == ilOKAY) {
        const PageData* source = sourcePage->data();
        if (source->m_state == PageData::Solid) {
            applyToSolidPage(source->solidPixel(), targetPage, fronts, borders);
        } else if (targetPage->Realize(SmartImgPage::kModify) == ilOKAY &&
                   targetPage->data()->m_state == PageData::ValidInMem) {
            const ilTile bounds = m_source->getBounds();
            // Page-relative, with exclusive ends: a source starting at x = 100 gives 100 on the
            // page at 0 and -28 on the page at 128.
            m_boundsX0 = bounds.x - pageX;
            m_boundsY0 = bounds.y - pageY;
            m_boundsX1 = m_boundsX0 + bounds.nx;
            m_boundsY1 = m_boundsY0 + bounds.ny;
            applyToPixelArrayPage(targetPage->data()->smallPixels(), source->bigPixels(), fronts, borders);
        }
    }
    sourcePage->UnReadLock();
    // A page whose pixels could not be had stays as it is: its fronts end here.
    fronts.clear();

    // Sides are mirrored: what leaves through the left border enters the left neighbour through
    // its right one. Empty fields, as after a failed page, queue nothing.
    setBorderBits(PageBorder::Right, pageX - kSide, pageY, borders.left);
    setBorderBits(PageBorder::Left, pageX + kSide, pageY, borders.right);
    setBorderBits(PageBorder::Bottom, pageX, pageY - kSide, borders.top);
    setBorderBits(PageBorder::Top, pageX, pageY + kSide, borders.bottom);
}

// Fronts are taken last in, first out; the fronts a sweep hands on join the
// list.  The page's part of the source bounds is in m_bounds*.
void SmartImageFloodFillAlg::applyToPixelArrayPage(uint8_t* target, const uint32_t* source, FrontList& fronts,
                                                   Borders& borders)
{
    FrontList& list = fronts;
    // A side front already taken, or never started, arrives as null and is ignored.
    auto handOn = [&list](std::unique_ptr<FloodFillWave> front) {
        if (front)
            list.push_back(std::move(front));
    };
    auto partial = [&](int x, int y) {
        // A diagonal pixel off the page or outside the source is skipped, not passed on to the
        // neighbour.
        if (insidePage(x, y) && x >= m_boundsX0 && x < m_boundsX1 && y >= m_boundsY0 && y < m_boundsY1)
            partiallyFillPixel(x, y, source, target);
    };

    while (!list.empty()) {
        std::unique_ptr<FloodFillWave> front = std::move(list.back());
        list.pop_back();
        // Each round tests the whole row ahead, trimming or splitting the front at blocked pixels,
        // and then moves what is left by one step. A front ends when its width reaches 0.
        while (front->width() > 0) {
            for (int i = 0; i < front->width();) {
                int a = 0, b = 0;
                front->getPixelInFrontOf(i, a, b);
                // A straight front meets the border with its full width at once, so its pixels are
                // taken off one by one from the left, each leaving its row or column as a bit.
                if (!insidePage(a, b)) {
                    if (a < 0)
                        borders.left.setBit(b, true);
                    else if (a >= kSide)
                        borders.right.setBit(b, true);
                    else if (b < 0)
                        borders.top.setBit(a, true);
                    else
                        borders.bottom.setBit(a, true);
                    handOn(front->takeLeftChild());
                    front->shrinkLeftSide();
                    // Handed on with the last pixel; otherwise the right side front would be
                    // destroyed along with this one.
                    if (front->width() == 0)
                        handOn(front->takeRightChild());
                    continue;
                }
                // Pixels outside the source's bounds keep this value and act as a wall.
                bool blocked = true;
                if (a >= m_boundsX0 && a < m_boundsX1 && b >= m_boundsY0 && b < m_boundsY1)
                    fillPixel(a, b, source, target, blocked);
                if (!blocked) {
                    ++i;
                    continue;
                }
                const int width = front->width();
                if (width == 1) {
                    // Both side fronts are released to sweep outward from the path so far, which
                    // is how the fill gets round an obstacle.
                    handOn(front->takeLeftChild());
                    handOn(front->takeRightChild());
                    front->getPixelInFrontAndLeftOf(i, a, b);
                    partial(a, b);
                    front->getPixelInFrontAndRightOf(i, a, b);
                    partial(a, b);
                    front->shrinkRightSide();
                } else if (i == 0) {
                    // The side front follows the old left end and could not grow on without a gap,
                    // so it starts sweeping now. The index stays at 0, because the next pixel
                    // takes that place.
                    handOn(front->takeLeftChild());
                    front->getPixelInFrontAndLeftOf(0, a, b);
                    partial(a, b);
                    front->shrinkLeftSide();
                } else if (i < width - 1) {
                    // With width 5 blocked at i = 2, pixels 3 and 4 go on the list as a front that
                    // has yet to test its row. This front keeps 0 and 1, both already tested, and
                    // the loop ends as i equals the new width.
                    handOn(front->splitAt(i));
                } else {
                    handOn(front->takeRightChild());
                    front->getPixelInFrontAndRightOf(i, a, b);
                    partial(a, b);
                    front->shrinkRightSide();
                }
            }
            // Every pixel ahead of the remaining width has been filled by now, so after the step
            // the front stands on filled pixels again.
            if (front->width() > 0)
                front->advance();
        }
    }
}

void SmartImageFloodFillAlg::setBorderBits(PageBorder::Enum side, int pageX, int pageY, const qoUtil::BitField& bits)
{
    if (bits.setCount() == 0 || pageX < m_originX || pageY < m_originY)
        return;
    // Without this test a page past the right edge would wrap: with 3 pages per row, column 3 of
    // row 0 has the same index as column 0 of row 1.
    if ((pageX - m_originX) / kSide >= m_pagesPerRow)
        return;
    const int k = pageIndex(pageX, pageY);
    if (k < 0 || k >= m_pageCount)
        return;
    std::unique_ptr<PageBorderBitMask>& mask = m_pageBorders[size_t(k)];
    if (!mask)
        mask.reset(new PageBorderBitMask);
    // Merged, since several sweeps may reach the same border before the page's turn comes.
    mask->border(side) |= bits;
    m_pendingPages.insert(k);
}

SmartImageFloodFillAlg::FrontList SmartImageFloodFillAlg::blindDataForPage(SmartImgPage*, int pageX, int pageY)
{
    FrontList fronts;
    const int k = pageIndex(pageX, pageY);
    if (k < 0 || k >= m_pageCount || !m_pageBorders[size_t(k)])
        return fronts;
    // Moving the mask out leaves the slot null, so crossings that arrive later start a new mask
    // and are not mixed with those used here.
    std::unique_ptr<PageBorderBitMask> mask = std::move(m_pageBorders[size_t(k)]);
    // One front per run of set bits.
    auto runs = [&](PageBorder::Enum side, auto make) {
        const qoUtil::BitField& bits = mask->border(side);
        // Bits 3, 4, 5 and 9 give two fronts, for 3 to 5 and for 9 alone.
        for (int r = 0; r < kSide;) {
            if (!bits.isSet(r)) {
                ++r;
                continue;
            }
            int s = r;
            while (s + 1 < kSide && bits.isSet(s + 1))
                ++s;
            fronts.push_back(make(r, s));
            r = s + 1;
        }
    };
    runs(PageBorder::Left, [](int r, int s) {
        // Entering fronts stand one pixel outside the page, so their first step tests the border
        // pixels themselves. Pixel i of a front moving right lies i rows above its origin, so the
        // front grows at its left end and its origin finishes at row s.
        std::unique_ptr<FloodFillWave> front(new FloodFillWave(1, 0, -1, r));
        for (int i = r; i < s; ++i)
            front->growLeftSide();
        return front;
    });
    runs(PageBorder::Right, [](int r, int s) {
        // Moving left, pixel i lies i rows below the origin, so the origin stays at r and the
        // right end grows.
        std::unique_ptr<FloodFillWave> front(new FloodFillWave(-1, 0, kSide, r));
        for (int i = r; i < s; ++i)
            front->growRightSide();
        return front;
    });
    runs(PageBorder::Top, [](int r, int s) {
        std::unique_ptr<FloodFillWave> front(new FloodFillWave(0, 1, r, -1));
        for (int i = r; i < s; ++i)
            front->growRightSide();
        return front;
    });
    runs(PageBorder::Bottom, [](int r, int s) {
        // Moving up, pixel i lies i columns left of the origin, so growing at the left end carries
        // the origin from r to s.
        std::unique_ptr<FloodFillWave> front(new FloodFillWave(0, -1, r, kSide));
        for (int i = r; i < s; ++i)
            front->growLeftSide();
        return front;
    });
    return fronts;
}

void SmartImageFloodFillAlg::processBlindDataFromPage(SmartImgPage*, int, int, FrontList& fronts)
{
    fronts.clear();
}
