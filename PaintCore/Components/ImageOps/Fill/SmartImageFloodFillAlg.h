#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "FloodFillWave.h"
#include "PageBorderBitMask.h"

class SmartImgPage;
class ilSmartImage;

// The region of a flood fill as an 8-bit coverage mask, worked out page by
// page over the 128 x 128 pages of paged images.  A source page of one colour
// is decided in one step; other pages are swept by wave fronts that move
// pixel by pixel from the seed, split at obstacles and send side fronts round
// corners.  Where a front leaves a page its crossing points become border
// bits of the neighbouring page, which is queued; pages are processed until
// the queue is empty (a page may come round several times).
//
// Coverage is soft: a table maps a pixel's colour distance from the seed
// colour to its coverage, and the pixels diagonally past a blocked front end
// get half of theirs.  A front passes a pixel whose distance is below the
// tolerance (the seed colour itself always passes) and which it raised.
//
// The source has 4 channels of 8 bits (red in the lowest byte), the target
// one; both share one coordinate space.  apply holds the memory manager's
// lock and the page lock throughout.
class SmartImageFloodFillAlg {
public:
    static constexpr int kPageSide = 128;
    static constexpr unsigned char kDefaultTolerance = 32;

    using FrontList = std::vector<std::unique_ptr<FloodFillWave>>;

    SmartImageFloodFillAlg();
    virtual ~SmartImageFloodFillAlg();
    SmartImageFloodFillAlg(const SmartImageFloodFillAlg&) = delete;
    SmartImageFloodFillAlg& operator=(const SmartImageFloodFillAlg&) = delete;

    // The page table covers every page the source's bounds touch.  False,
    // keeping nothing, unless the source has 4 and the target 1 channel of 8
    // bits.
    bool setImages(ilSmartImage* source, ilSmartImage* target);
    // The seed, in image coordinates; false, keeping the old one, for a point
    // outside the source's bounds (or before setImages).
    bool setAnchorPoint(int x, int y);
    void setTolerance(unsigned char tolerance);
    unsigned char tolerance() const { return m_tolerance; }
    // Fills from the anchor; false when images or anchor are missing.
    bool apply();

    // The coverage of a colour distance at the current tolerance.
    unsigned char coverage(int distance) const { return m_coverageTable[distance]; }
    // The same table for any tolerance: full up to t - min(t, 32), then a
    // linear fall to 0.
    static void buildCoverageTable(unsigned char tolerance, unsigned char (&table)[256]);

protected:
    // The fronts that enter a queued page from its border bits, which are
    // used up.
    virtual FrontList blindDataForPage(SmartImgPage* page, int pageX, int pageY);
    // Sweeps the fronts over the target page at (pageX, pageY) and queues the
    // neighbours they reach.
    virtual void applyToPage(SmartImgPage* targetPage, int pageX, int pageY, FrontList& fronts);
    // Disposes of what the sweep left of the fronts.
    virtual void processBlindDataFromPage(SmartImgPage* page, int pageX, int pageY, FrontList& fronts);

private:
    struct Borders {
        qoUtil::BitField left{kPageSide}, right{kPageSide}, top{kPageSide}, bottom{kPageSide};
    };

    // The distance of a packed source pixel from the seed colour.
    int distance(uint32_t pixel) const
    {
        const int r = int(pixel & 0xff), g = int((pixel >> 8) & 0xff), b = int((pixel >> 16) & 0xff);
        const int a = int(pixel >> 24);
        const int dA = a > m_seedA ? a - m_seedA : m_seedA - a;
        const int sum = (b > m_seedB ? b - m_seedB : m_seedB - b) + (g > m_seedG ? g - m_seedG : m_seedG - g) +
                        (r > m_seedR ? r - m_seedR : m_seedR - r);
        const int dC = m_colourDistance[sum];
        return dA > dC ? dA : dC;
    }
    bool passes(int distance) const { return distance < m_passLimit; }

    void fillPixel(int x, int y, const uint32_t* source, uint8_t* target, bool& blocked);
    void partiallyFillPixel(int x, int y, const uint32_t* source, uint8_t* target);
    void fillSolidPage(uint32_t sourceColour, SmartImgPage* targetPage, bool& blocked);
    void applyToSolidPage(uint32_t sourceColour, SmartImgPage* targetPage, FrontList& fronts, Borders& borders);
    void applyToPixelArrayPage(uint8_t* target, const uint32_t* source, FrontList& fronts, Borders& borders);
    void setBorderBits(PageBorder::Enum side, int pageX, int pageY, const qoUtil::BitField& bits);
    int pageIndex(int pageX, int pageY) const;
    // The page of the target at (pageX, pageY), write-locked, or null.
    SmartImgPage* lockTargetPage(int pageX, int pageY);

    ilSmartImage* m_source = nullptr; // borrowed
    ilSmartImage* m_target = nullptr; // borrowed
    int m_pagesPerRow = -1;
    int m_pageRows = 0;
    int m_anchorX = -1, m_anchorY = -1;
    bool m_anchorSet = false;
    int m_seedB = 0, m_seedG = 0, m_seedR = 0, m_seedA = 0;
    unsigned char m_tolerance = kDefaultTolerance;
    int m_passLimit = kDefaultTolerance;
    unsigned char m_coverageTable[256];
    // The colour part of the distance by the sum of the three channel
    // differences, for the seed's alpha.
    unsigned char m_colourDistance[766];
    std::vector<std::unique_ptr<PageBorderBitMask>> m_pageBorders;
    std::set<int> m_pendingPages;
    int m_originX = 0, m_originY = 0;
    int m_pageCount = 0;
    // The source's bounds relative to the page being swept.
    int m_boundsX0 = 0, m_boundsY0 = 0, m_boundsX1 = 0, m_boundsY1 = 0;
};
