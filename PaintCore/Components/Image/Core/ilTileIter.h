#pragma once

#include <cstdint>

#include "ilConfig.h"
#include "ilTile.h"

// Walks the pages that a box touches: x fastest, then y, then z, then channel
// groups of pageNc channels.
//
//     ilTileIter it(box, 128, 128, 1, 4, 4, nullptr, 0);
//     while (it.more()) { use it.x(), it.y(), it.z(), it.c() }
class ilTileIter {
public:
    // The channel range is taken from config: from its channel list, or
    // chanOffset .. chanOffset + nchans; without config 0 .. nchans.
    // alignToTile makes pages start at the box origin instead of at multiples of
    // the page size.  Page sizes below 1 are taken as 1.
    ilTileIter(const ilTile& tile, int pageNx, int pageNy, int pageNz, int pageNc, int nchans,
               const ilConfig* config = nullptr, int alignToTile = 0);

    // Pages overlap their neighbours by a border on each side.  With keepEnds 0
    // only pages whose core (the page less its border) meets the box are
    // visited.  A border that leaves no step between pages is refused (false).
    bool setPageBorder(int bx, int by, int bz, int keepEnds);

    // Starts over; false when there is nothing to visit.
    bool reset();
    // Moves to the next page; false when the pages are exhausted.
    bool more();

    int32_t x() const { return m_x; }
    int32_t y() const { return m_y; }
    int32_t z() const { return m_z; }
    int32_t c() const { return m_c; }
    // Number of pages, known after reset (the first more() resets).
    int64_t pageCount() const { return m_count; }

private:
    bool groupHasListedChannel(int group) const;
    bool advanceChannelGroup();

    ilTile m_tile;
    int32_t m_pageNx, m_pageNy, m_pageNz, m_pageNc;
    int32_t m_chanStart, m_chanEnd; // channel range [start, end)
    const int* m_chanList = nullptr;
    int32_t m_listCount = 0;
    int m_align;
    int32_t m_bx = 0, m_by = 0, m_bz = 0;
    int m_keepEnds = 1;

    bool m_needReset = true;
    bool m_started = false;
    bool m_empty = true;
    int32_t m_stepX = 1, m_stepY = 1, m_stepZ = 1;
    int32_t m_firstX = 0, m_firstY = 0, m_firstZ = 0, m_firstC = 0;
    int32_t m_endX = 0, m_endY = 0, m_endZ = 0, m_endC = 0;
    int32_t m_x = 0, m_y = 0, m_z = 0, m_c = 0;
    int64_t m_count = 0;
};
