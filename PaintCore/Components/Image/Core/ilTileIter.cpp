/*
 * Steps through the origins of the pages that cover a box, without touching pixel data. The
 * constructor settles the channel range or list, reset() works out first origin, step and end per
 * axis, and more() counts through them like an odometer, with channel groups as the slowest wheel.
 * A new iterator, or one whose border was just set, runs reset() inside the next more(), so the
 * coordinates name a page only after more() has returned true.
 */
#include "ilTileIter.h"

#include <algorithm>

namespace {

// Rounds v down to a multiple of step (toward minus infinity).
int64_t floorTo(int64_t v, int64_t step)
{
    int64_t q = v / step;
    // Integer division truncates toward zero, so a negative value with a remainder needs one more
    // step down: -5 with step 4 gives q = -1, then -2, and so -8.
    if (v % step != 0 && v < 0)
        --q;
    return q * step;
}

} // namespace

ilTileIter::ilTileIter(const ilTile& tile, int pageNx, int pageNy, int pageNz, int pageNc, int nchans,
                       const ilConfig* config, int alignToTile)
    : m_tile(tile), m_pageNx(std::max(pageNx, 1)), m_pageNy(std::max(pageNy, 1)),
      m_pageNz(std::max(pageNz, 1)), m_pageNc(std::max(pageNc, 1)), m_chanStart(0), m_chanEnd(nchans),
      m_align(alignToTile)
{
    if (config && config->chanList) {
        m_chanList = config->chanList;
        // A layout of 0 channels has the image's count, so its list does too.
        m_listCount = config->nchans > 0 ? config->nchans : std::max(nchans, 0);
    } else if (config) {
        m_chanStart = config->chanOffset;
        m_chanEnd = config->chanOffset + (config->nchans > 0 ? config->nchans : nchans);
    }
}

bool ilTileIter::setPageBorder(int bx, int by, int bz, int keepEnds)
{
    // Pages lie one page size less two borders apart, so size 128 with border 64 leaves step 0 and
    // is refused; the earlier border then stays in force.
    if (bx < 0 || by < 0 || bz < 0 || m_pageNx - 2 * bx < 1 || m_pageNy - 2 * by < 1 ||
        m_pageNz - 2 * bz < 1)
        return false;
    m_bx = bx;
    m_by = by;
    m_bz = bz;
    m_keepEnds = keepEnds;
    m_needReset = true;
    return true;
}

bool ilTileIter::reset()
{
    m_needReset = false;
    m_started = false;
    m_empty = true;
    m_count = 0;
    if (m_tile.isEmpty())
        return false;

    if (m_chanList) {
        int lo = -1, hi = -1;
        for (int k = 0; k < m_listCount; ++k) {
            int ch = m_chanList[k];
            if (ch < 0)
                continue;
            // Listed channels widen the range to whole groups: list {5, 1} with groups of 4 gives
            // 0 .. 8.
            int group = int(floorTo(ch, m_pageNc));
            lo = lo < 0 ? group : std::min(lo, group);
            hi = std::max(hi, group);
        }
        if (lo < 0)
            return false;
        m_chanStart = lo;
        m_chanEnd = hi + m_pageNc;
    }
    if (m_chanEnd <= m_chanStart)
        return false;

    const int32_t origin[3] = {m_tile.x, m_tile.y, m_tile.z};
    const int32_t extent[3] = {m_tile.nx, m_tile.ny, m_tile.nz};
    const int32_t page[3] = {m_pageNx, m_pageNy, m_pageNz};
    const int32_t border[3] = {m_bx, m_by, m_bz};
    int32_t* step[3] = {&m_stepX, &m_stepY, &m_stepZ};
    int32_t* first[3] = {&m_firstX, &m_firstY, &m_firstZ};
    int32_t* end[3] = {&m_endX, &m_endY, &m_endZ};
    int64_t count = 1;
    for (int a = 0; a < 3; ++a) {
        int64_t s = page[a] - 2 * border[a];
        // Page 128 with border 8 has step 112; for origin 0 the first page starts at -8, so its
        // core starts at 0.
        int64_t f = (m_align ? origin[a] : floorTo(origin[a], s)) - border[a];
        int64_t e = int64_t(origin[a]) + extent[a];
        // A page at p has its core start at p + border, which lies before the box end only while p
        // < end - border.
        if (!m_keepEnds)
            e -= border[a];
        if (e <= f)
            return false;
        *step[a] = int32_t(s);
        *first[a] = int32_t(f);
        *end[a] = int32_t(e);
        // The end is exclusive: first 128, end 330 and step 128 give 201 / 128 + 1 = 2 pages.
        count *= (e - f - 1) / s + 1;
    }
    m_firstC = int32_t(floorTo(m_chanStart, m_pageNc));
    m_endC = m_chanEnd;
    count *= (int64_t(m_endC) - m_firstC - 1) / m_pageNc + 1;
    m_count = count;
    m_empty = false;
    return true;
}

bool ilTileIter::groupHasListedChannel(int group) const
{
    if (!m_chanList)
        return true;
    for (int k = 0; k < m_listCount; ++k)
        if (m_chanList[k] >= group && m_chanList[k] < group + m_pageNc)
            return true;
    return false;
}

bool ilTileIter::advanceChannelGroup()
{
    do {
        m_c += m_pageNc;
    } while (m_c < m_endC && !groupHasListedChannel(m_c));
    return m_c < m_endC;
}

bool ilTileIter::more()
{
    if (m_needReset)
        reset();
    if (m_empty)
        return false;
    if (!m_started) {
        m_started = true;
        m_x = m_firstX;
        m_y = m_firstY;
        m_z = m_firstZ;
        m_c = m_firstC;
        if (!groupHasListedChannel(m_c) && !advanceChannelGroup()) {
            m_empty = true;
            return false;
        }
        return true;
    }
    // The sum is taken in 64 bits, as it could overflow int32_t near the top of the range.
    if (int64_t(m_x) + m_stepX < m_endX) {
        m_x += m_stepX;
        return true;
    }
    m_x = m_firstX;
    if (int64_t(m_y) + m_stepY < m_endY) {
        m_y += m_stepY;
        return true;
    }
    m_y = m_firstY;
    if (int64_t(m_z) + m_stepZ < m_endZ) {
        m_z += m_stepZ;
        return true;
    }
    m_z = m_firstZ;
    if (advanceChannelGroup())
        return true;
    m_empty = true;
    return false;
}
