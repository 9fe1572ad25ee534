#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ilTile.h"

// One changed page: its origin (multiples of 128) and the changed box inside
// it, relative to that origin.
struct ilPageOrigin {
    int32_t x = 0, y = 0;
    // No part of a record's identity: it grows in place in a set of records.
    mutable ilTile tile;

    // Records are unique by origin.
    bool operator==(const ilPageOrigin& o) const { return x == o.x && y == o.y; }
};

struct ilPageOriginHasher {
    size_t operator()(const ilPageOrigin& p) const;
};

// Records which parts of an image changed, page by page (128 x 128 pages), and
// on request turns the record into one box per page and their covering box.
class ilPageTileManager {
public:
    static constexpr int32_t kPageSize = 128;

    ilPageTileManager();
    ilPageTileManager(const ilPageTileManager& other);
    ilPageTileManager& operator=(const ilPageTileManager& other);
    virtual ~ilPageTileManager();

    void reset();
    bool isEmpty() const { return m_pages.empty(); }

    // Adds one page record; a record of the same page grows to the union of
    // both boxes.
    void appendPageTile(const ilPageOrigin& record);
    // Records the box, split at page edges.
    void appendTile(const ilTile& box);
    // Adds every record of other; false when other records nothing.
    bool appendTiles(const ilPageTileManager& other);

    // Brings the boxes and the covering box up to the record.  Only the pages
    // changed since the last synchronisation are visited, so that a record
    // synchronised after each small change (a brush stamp) costs no more per
    // change as it grows.
    void forceSyncPagsAndTiles();
    // What the last synchronisation produced: callers synchronise first.
    const std::vector<ilTile>& getTiles() const { return m_tiles; }
    const ilTile& getUnionTile() const { return m_unionTile; }
    bool isInSync() const { return m_inSync; }

private:
    // Makes the boxes anew from every page.
    void rebuild();
    // The covering box of m_tiles, from the extreme box corners.
    void setUnionTile();
    void rescanExtremes();

    std::unordered_set<ilPageOrigin, ilPageOriginHasher> m_pages;
    std::vector<ilTile> m_tiles;
    ilTile m_unionTile{0, 0, 0, 0, 0, 1};
    bool m_inSync = true;
    // While m_mirrored, m_tiles holds a box for each page but those of
    // m_changed (pages as they are now, in the order they changed), and
    // m_slots the place of each page's box in m_tiles.
    bool m_mirrored = true;
    std::vector<ilPageOrigin> m_changed;
    std::unordered_map<ilPageOrigin, size_t, ilPageOriginHasher> m_slots;
    // The least and greatest box corners of m_tiles.
    int32_t m_minX, m_minY, m_maxX, m_maxY;
};

// The record of no changes, shared by everyone who needs one.
inline const ilPageTileManager ilNoPageTiles;
