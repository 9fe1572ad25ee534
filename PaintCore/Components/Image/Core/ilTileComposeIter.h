#pragma once

#include <cstdint>

#include "ilTile.h"
#include "ilTypes.h"

// Splits box a less box b into at most six disjoint slabs:
//
//     ilTileComposeIter it(a, b, ilComposeOutside);
//     while (it.more()) { use it.tile() }
//
// The slabs are cut off in the order below-z, above-z, below-y, above-y, left,
// right; each spans what is left of a on the other two axes.  Any compose value
// other than ilComposeOutside yields nothing.
class ilTileComposeIter {
public:
    ilTileComposeIter(const ilTile& a, const ilTile& b, ilCompose compose);

    bool more();
    const ilTile& tile() const { return m_current; }

private:
    // Inclusive ranges [lo, hi] per axis 0 = x, 1 = y, 2 = z.
    int64_t m_lo[3], m_hi[3];
    int64_t m_bLo[3], m_bHi[3];
    int m_state;
    bool m_done;
    ilTile m_current;
};
