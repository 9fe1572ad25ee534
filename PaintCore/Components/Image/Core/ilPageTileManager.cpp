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

} // namespace

size_t ilPageOriginHasher::operator()(const ilPageOrigin& p) const
{
    uint32_t h = uint32_t(p.x >> 7) + 389u * uint32_t(p.y >> 7);
    return size_t(int32_t(h));
}

ilPageTileManager::ilPageTileManager()
{
    m_pages.max_load_factor(1.0f);
}

ilPageTileManager::ilPageTileManager(const ilPageTileManager& other)
    : m_pages(other.m_pages), m_inSync(false)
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
    return *this;
}

ilPageTileManager::~ilPageTileManager() = default;

void ilPageTileManager::reset()
{
    m_pages.clear();
    m_tiles.clear();
    m_unionTile = ilTile(0, 0, 0, 0, 0, 1);
    m_inSync = true;
}

void ilPageTileManager::appendPageTile(const ilPageOrigin& record)
{
    m_inSync = false;
    auto it = m_pages.find(record);
    if (it == m_pages.end()) {
        m_pages.insert(record);
        return;
    }
    if (it->tile == record.tile)
        return;
    ilPageOrigin merged = *it;
    merged.tile = ilTileUnion(it->tile, record.tile);
    m_pages.erase(it);
    m_pages.insert(merged);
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

void ilPageTileManager::forceSyncPagsAndTiles()
{
    if (m_inSync)
        return;
    m_tiles.clear();
    m_tiles.reserve(m_pages.size());
    int32_t minX = kOriginLimit, minY = kOriginLimit, maxX = -kOriginLimit, maxY = -kOriginLimit;
    for (const ilPageOrigin& record : m_pages) {
        ilTile t(record.x + record.tile.x, record.y + record.tile.y, 0, record.tile.nx, record.tile.ny, 1);
        m_tiles.push_back(t);
        minX = std::min(minX, t.x);
        minY = std::min(minY, t.y);
        maxX = std::max(maxX, t.x);
        maxY = std::max(maxY, t.y);
    }
    m_unionTile = ilTile(minX, minY, 0, maxX - minX + kPageSize, maxY - minY + kPageSize, 1);
    m_inSync = true;
}
