#pragma once

#include <cstdint>
#include <memory>

#include "ilTile.h"

class ilPage;
class ilSmartImage;

// Direct addresses of the pixels of a smart image for pixel-by-pixel walkers
// (flood fills, masking, selection masks): up to 32 pages stay locked for
// writing and any pixel's address is handed out, further pages being locked
// on demand in place of the oldest.  An address is valid while its page stays
// cached.  One walker at a time.
//
// It also carries the edge smoothing of fill and selection masks, which finds
// the steps of a thresholded 8-bit mask and blends linear ramps over them.
//
// Everything but GetPixel runs under the page lock.
class CachedSmartImage {
public:
    static constexpr int kPageCount = 32;
    // The side of a page in pixels.
    static constexpr int kPageSide = 128;
    // The origin of an entry that holds no page.
    static constexpr int32_t kNoOrigin = int32_t(0x80000001u);

    // One cached page.
    struct CSImgPage {
        uint8_t* pixels = nullptr;
        int32_t originX = kNoOrigin, originY = kNoOrigin;
        ilSmartImage* image = nullptr; // the image it was locked in
        ilPage* page = nullptr;        // as lent by the image's lockPageSet
        uint8_t pixelSize = 0;         // 1 or 4 bytes
        uint8_t pixelShift = 0;        // 0 or 2

        // Locks the page that holds (x, y) for writing; the entry stays empty
        // when the page cannot be had.
        void SetupPage(int x, int y, ilSmartImage* image);
        // Unlocks the page and empties the entry.
        void CleanupPage();
        bool holds(int x, int y) const
        {
            return pixels && unsigned(x - originX) < 128u && unsigned(y - originY) < 128u;
        }
    };

    // Takes a count on image; (offsetX, offsetY) is subtracted from every
    // coordinate given to GetPixel.
    CachedSmartImage(ilSmartImage* image, int offsetX, int offsetY);
    ~CachedSmartImage();
    CachedSmartImage(const CachedSmartImage&) = delete;
    CachedSmartImage& operator=(const CachedSmartImage&) = delete;

    // The address of pixel (x - offsetX, y - offsetY): 1 or 4 bytes.  A pixel
    // whose page cannot be locked gets a scratch pixel that reads 0.
    uint8_t* GetPixel(int x, int y)
    {
        x -= m_offsetX;
        y -= m_offsetY;
        CSImgPage* entry = m_currentPage;
        if (!entry->holds(x, y)) {
            entry = searchList(x, y);
            if (!entry->pixels) {
                m_scratch = 0;
                return reinterpret_cast<uint8_t*>(&m_scratch);
            }
        }
        const int offset = ((y - entry->originY) * 128 + (x - entry->originX)) << entry->pixelShift;
        return entry->pixels + offset;
    }

    // The column of pixel x within its page (0 .. 127): the pixels of its row
    // up to the page's edge lie beside GetPixel's address in memory.
    int pageColumn(int x) const { return (x - m_offsetX) & (kPageSide - 1); }
    // Whether an address GetPixel gave is the scratch pixel of a page that
    // could not be locked.
    bool isScratch(const uint8_t* p) const { return p == reinterpret_cast<const uint8_t*>(&m_scratch); }

    // The first byte of count pixels along row y from x into out (0 for a
    // pixel whose page cannot be locked), a page's stretch at a time.
    void readRow(int x, int y, int count, uint8_t* out);
    // Sets the first byte of the pixels from .. to (inclusive) of row y.
    void fillRun(int y, int64_t from, int64_t to, uint8_t value);

    // The entry holding the page of an (already offset) pixel, locking the
    // page in place of the entry before the current one when no entry has it.
    CSImgPage* searchList(int x, int y);
    // Unlocks every cached page.
    void CleanupPages();

    // Smooths the stair steps of the region at or above threshold inside the
    // tile: ramps found along rows and columns are drawn into a temporary mask,
    // which is then blended over the image ("over").
    void AntiAliasEdges(unsigned char threshold, ilTile tile);
    void antiAliasHorizontalEdges(unsigned char threshold, ilTile tile);
    void antiAliasVerticalEdges(unsigned char threshold, ilTile tile);
    // Raises the edge mask along row y (column x) over from .. to - 1 to a ramp
    // strictly between the two end values; a mask byte is never lowered.
    void fillRow(int y, int from, int to, unsigned char startValue, unsigned char endValue);
    void fillCol(int x, int from, int to, unsigned char startValue, unsigned char endValue);

private:
    // Calls f(address, n, step) for each page's stretch of row y from x on,
    // n pixels step bytes apart; address is null where no page can be locked.
    template <class F>
    void forEachStretch(int y, int64_t from, int64_t count, F f);

    CSImgPage m_pages[kPageCount];
    ilSmartImage* m_image; // counted
    int m_offsetX, m_offsetY;
    uint8_t m_currentIndex = 0;
    CSImgPage* m_currentPage;
    // The cache over the temporary mask the smoothing passes write; only
    // while AntiAliasEdges runs.
    std::unique_ptr<CachedSmartImage> m_edgeMask;
    uint32_t m_scratch = 0;
};
