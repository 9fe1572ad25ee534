/*
 * Cuts box a minus box b into at most six disjoint boxes, one for each successful call of more().
 * Each call slices off the part of a lying beyond one face of b and shrinks a's remaining range,
 * until only the overlap with b or nothing is left. A compose mode other than ilComposeOutside
 * yields no boxes.
 */
#include "ilTileComposeIter.h"

#include <algorithm>

ilTileComposeIter::ilTileComposeIter(const ilTile& a, const ilTile& b, ilCompose compose)
    : m_state(0), m_done(compose != ilComposeOutside)
{
    const int32_t ao[3] = {a.x, a.y, a.z}, an[3] = {a.nx, a.ny, a.nz};
    const int32_t bo[3] = {b.x, b.y, b.z}, bn[3] = {b.nx, b.ny, b.nz};
    for (int i = 0; i < 3; ++i) {
        m_lo[i] = ao[i];
        // Ends are inclusive, so an extent of 0 gives an end below its origin, which emptyRange
        // detects.
        m_hi[i] = int64_t(ao[i]) + an[i] - 1;
        m_bLo[i] = bo[i];
        m_bHi[i] = int64_t(bo[i]) + bn[i] - 1;
    }
}

bool ilTileComposeIter::more()
{
    auto emptyRange = [](const int64_t* lo, const int64_t* hi) {
        return lo[0] > hi[0] || lo[1] > hi[1] || lo[2] > hi[2];
    };
    if (m_done)
        return false;
    if (m_state == 0) {
        m_state = 1;
        if (emptyRange(m_lo, m_hi)) {
            m_done = true;
            return false;
        }
        // An empty b removes nothing, so a is returned whole as the only box.
        if (emptyRange(m_bLo, m_bHi)) {
            m_current = ilTile(int32_t(m_lo[0]), int32_t(m_lo[1]), int32_t(m_lo[2]),
                               int32_t(m_hi[0] - m_lo[0] + 1), int32_t(m_hi[1] - m_lo[1] + 1),
                               int32_t(m_hi[2] - m_lo[2] + 1));
            m_done = true;
            return true;
        }
    }
    // States 1 .. 6: below and above b in z, then y, then x.
    while (m_state <= 6) {
        // States 1 and 2 give axis 2 (z), 3 and 4 give y, 5 and 6 give x; odd states are the below
        // side.
        int axis = 2 - (m_state - 1) / 2;
        bool below = (m_state - 1) % 2 == 0;
        // Advancing before the continue statements keeps the loop moving and lets the next call
        // resume at the following face.
        ++m_state;
        int64_t slabLo, slabHi;
        if (below) {
            if (m_lo[axis] >= m_bLo[axis])
                continue;
            slabLo = m_lo[axis];
            // If b lies wholly above a on this axis, the slab is all that remains of a.
            slabHi = std::min(m_hi[axis], m_bLo[axis] - 1);
        } else {
            if (m_hi[axis] <= m_bHi[axis])
                continue;
            slabLo = std::max(m_lo[axis], m_bHi[axis] + 1);
            slabHi = m_hi[axis];
        }
        // The other axes use the already shrunk range, which keeps slabs from overlapping. With a
        // 0 .. 9 and b 2 .. 5 in x and y, and equal z, the areas are 20 + 40 + 8 + 16 = 84 = 100 -
        // 16.
        int64_t lo[3] = {m_lo[0], m_lo[1], m_lo[2]};
        int64_t hi[3] = {m_hi[0], m_hi[1], m_hi[2]};
        lo[axis] = slabLo;
        hi[axis] = slabHi;
        m_current = ilTile(int32_t(lo[0]), int32_t(lo[1]), int32_t(lo[2]), int32_t(hi[0] - lo[0] + 1),
                           int32_t(hi[1] - lo[1] + 1), int32_t(hi[2] - lo[2] + 1));
        // What remains of a starts past the slab (or ends before it).
        if (below)
            m_lo[axis] = slabHi + 1;
        else
            m_hi[axis] = slabLo - 1;
        if (emptyRange(m_lo, m_hi))
            m_done = true;
        return true;
    }
    m_done = true;
    return false;
}
