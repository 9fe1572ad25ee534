#include "ilPageTileManager.h"

#include <algorithm>

namespace {

constexpr int32_t kOriginLimit = 102400;

int32_t pageOrigin(int32_t v)
{
    // Rounds toward minus infinity, so -1 lies in the page at -128.
    int64_t q = v / 128;
    if (v % 128 < 0)
        --q;
    return int32_t(q * 128);
}

// clear() zeroes every bucket however few entries there are, so a record
// that once held the whole canvas and now holds a dab would pay for the
// canvas at every reset.  A table much emptier than its buckets drops its
// entries one by one instead and keeps the buckets for the next record.
template <typename Table>
void emptyTable(Table& table)
{
    if (table.size() * 16 < table.bucket_count()) {
        for (auto it = table.begin(); it != table.end();)
            it = table.erase(it);
    } else {
        table.clear();
    }
}

} // namespace

size_t ilPageOriginHasher::operator()(const ilPageOrigin& p) const
{
    uint32_t h = uint32_t(p.x >> 7) + 389u * uint32_t(p.y >> 7);
    return size_t(int32_t(h));
}

ilPageTileManager::ilPageTileManager()
    : m_minX(kOriginLimit), m_minY(kOriginLimit), m_maxX(-kOriginLimit), m_maxY(-kOriginLimit)
{
    m_pages.max_load_factor(1.0f);
}

// A copy or an assignment makes its boxes at its next synchronisation.
ilPageTileManager::ilPageTileManager(const ilPageTileManager& other)
    : m_pages(other.m_pages), m_inSync(false), m_mirrored(false), m_minX(kOriginLimit), m_minY(kOriginLimit),
      m_maxX(-kOriginLimit), m_maxY(-kOriginLimit)
{
    m_pages.max_load_factor(other.m_pages.max_load_factor());
}

ilPageTileManager& ilPageTileManager::operator=(const ilPageTileManager& other)
{
    if (this != &other) {
        m_pages = other.m_pages;
        m_pages.max_load_factor(other.m_pages.max_load_factor());
    }
    m_tiles.clear();
    m_unionTile = ilTile(0, 0, 0, 0, 0, 1);
    m_inSync = false;
    m_mirrored = false;
    m_changed.clear();
    m_slots.clear();
    return *this;
}

ilPageTileManager::~ilPageTileManager() = default;

void ilPageTileManager::reset()
{
    emptyTable(m_pages);
    m_tiles.clear();
    m_unionTile = ilTile(0, 0, 0, 0, 0, 1);
    m_inSync = true;
    m_mirrored = true;
    m_changed.clear();
    emptyTable(m_slots);
    m_minX = m_minY = kOriginLimit;
    m_maxX = m_maxY = -kOriginLimit;
}

void ilPageTileManager::appendPageTile(const ilPageOrigin& record)
{
    m_inSync = false;
    auto it = m_pages.find(record);
    if (it == m_pages.end()) {
        m_pages.insert(record);
        if (m_mirrored)
            m_changed.push_back(record);
        return;
    }
    // A box the record covers already (a stroke's stamps over its own, a
    // second pass over the first) changes nothing.
    const ilTile merged = ilTileUnion(it->tile, record.tile);
    if (merged == it->tile)
        return;
    it->tile = merged;
    if (m_mirrored)
        m_changed.push_back(*it);
}

void ilPageTileManager::appendTile(const ilTile& box)
{
    if (box.isEmpty())
        return;
    int64_t right = int64_t(box.x) + box.nx; // one past the last column
    int64_t top = int64_t(box.y) + box.ny;
    for (int64_t py = pageOrigin(box.y); py <= pageOrigin(int32_t(top - 1)); py += kPageSize) {
        int64_t y0 = std::max<int64_t>(box.y, py), y1 = std::min<int64_t>(top, py + kPageSize);
        for (int64_t px = pageOrigin(box.x); px <= pageOrigin(int32_t(right - 1)); px += kPageSize) {
            int64_t x0 = std::max<int64_t>(box.x, px), x1 = std::min<int64_t>(right, px + kPageSize);
            ilPageOrigin record;
            record.x = int32_t(px);
            record.y = int32_t(py);
            record.tile = ilTile(int32_t(x0 - px), int32_t(y0 - py), 0, int32_t(x1 - x0), int32_t(y1 - y0), 1);
            appendPageTile(record);
        }
    }
    m_inSync = false;
}

bool ilPageTileManager::appendTiles(const ilPageTileManager& other)
{
    if (other.isEmpty())
        return false;
    if (&other == this) // appending a record to itself changes nothing
        return true;
    for (const ilPageOrigin& record : other.m_pages)
        appendPageTile(record);
    return true;
}

namespace {

ilTile absolute(const ilPageOrigin& record)
{
    return ilTile(record.x + record.tile.x, record.y + record.tile.y, 0, record.tile.nx, record.tile.ny, 1);
}

} // namespace

void ilPageTileManager::forceSyncPagsAndTiles()
{
    if (m_inSync)
        return;
    if (!m_mirrored) {
        rebuild();
        return;
    }
    bool rescan = false;
    for (const ilPageOrigin& record : m_changed) {
        const ilTile t = absolute(record);
        const auto [slot, added] = m_slots.try_emplace(record, m_tiles.size());
        if (added) {
            m_tiles.push_back(t);
            m_maxX = std::max(m_maxX, t.x);
            m_maxY = std::max(m_maxY, t.y);
        } else {
            // A page's box only grows, so its corner only moves down: the
            // greatest corner is looked for again when it was this page's.
            ilTile& before = m_tiles[slot->second];
            rescan = rescan || (before.x == m_maxX && t.x < before.x) || (before.y == m_maxY && t.y < before.y);
            before = t;
        }
        m_minX = std::min(m_minX, t.x);
        m_minY = std::min(m_minY, t.y);
    }
    m_changed.clear();
    if (rescan)
        rescanExtremes();
    setUnionTile();
}

void ilPageTileManager::rebuild()
{
    m_tiles.clear();
    m_tiles.reserve(m_pages.size());
    m_slots.clear();
    m_changed.clear();
    for (const ilPageOrigin& record : m_pages) {
        m_slots.emplace(record, m_tiles.size());
        m_tiles.push_back(absolute(record));
    }
    rescanExtremes();
    setUnionTile();
    m_mirrored = true;
}

void ilPageTileManager::rescanExtremes()
{
    m_minX = m_minY = kOriginLimit;
    m_maxX = m_maxY = -kOriginLimit;
    for (const ilTile& t : m_tiles) {
        m_minX = std::min(m_minX, t.x);
        m_minY = std::min(m_minY, t.y);
        m_maxX = std::max(m_maxX, t.x);
        m_maxY = std::max(m_maxY, t.y);
    }
}

void ilPageTileManager::setUnionTile()
{
    m_unionTile = ilTile(m_minX, m_minY, 0, m_maxX - m_minX + kPageSize, m_maxY - m_minY + kPageSize, 1);
    m_inSync = true;
}
