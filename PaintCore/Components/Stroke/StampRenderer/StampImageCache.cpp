/*
 * Keeps finished stamps in a hash map for lookup by key and in a linked list ordered by last use.
 * The map owns the items, and the list runs through raw pointers inside them, so both must change
 * together. A hit moves its item to the front; adding may evict from the back through
 * trimLeastHitCache().
 */
#include "StampImageCache.h"

namespace npc {

namespace {

uint64_t bytesOf(const qo::Reference<ilImage>& image)
{
    if (!image)
        return 0;
    const ilSize s = image->getSize();
    // Widened before multiplying so that the product is formed in 64 bits.
    return uint64_t(s.x) * uint64_t(s.y) * uint64_t(s.c);
}

} // namespace

uint64_t StampImageCacheItem::memorySize() const
{
    return bytesOf(mask) + bytesOf(color);
}

StampImageCache::StampImageCache(uint64_t budget) : m_budget(budget)
{
    m_map.reserve(kItemLimit);
}

StampImageCache::~StampImageCache()
{
    clear();
}

std::shared_ptr<StampImageCacheItem> StampImageCache::findCacheItem(const unsigned long long& key)
{
    const auto it = m_map.find(key);
    if (it == m_map.end())
        return nullptr;
    StampImageCacheItem* item = it->second.get();
    if (item != m_head) {
        unlink(item);
        pushFront(item);
    }
    return it->second;
}

void StampImageCache::addCacheItem(std::shared_ptr<StampImageCacheItem> item, const unsigned long long& key)
{
    // A sole item has no neighbours, so only the head comparison recognises it.
    if (!item || item->m_moreRecent || item->m_lessRecent || item.get() == m_head)
        return; // already listed here or elsewhere
    StampImageCacheItem* raw = item.get();
    // With a key already present, the old item stays and the new one is dropped.
    if (!m_map.emplace(key, std::move(item)).second)
        return;
    raw->m_key = key;
    // The size is computed again on eviction, so the images must not be replaced while the item is
    // cached.
    m_bytes += raw->memorySize();
    ++m_count;
    pushFront(raw);
    while (m_bytes > m_budget || m_count >= kItemLimit)
        trimLeastHitCache();
}

std::shared_ptr<StampImageCacheItem> StampImageCache::trimLeastHitCache()
{
    if (!m_tail)
        return nullptr;
    StampImageCacheItem* tail = m_tail;
    const auto it = m_map.find(tail->m_key);
    // Taken out before the erase, which would otherwise destroy an item that is still to be
    // unlinked.
    std::shared_ptr<StampImageCacheItem> item = std::move(it->second);
    m_map.erase(it);
    unlink(tail);
    m_bytes -= tail->memorySize();
    --m_count;
    return item;
}

void StampImageCache::clear()
{
    while (m_tail)
        trimLeastHitCache();
    m_bytes = 0;
    m_count = 0;
}

void StampImageCache::unlink(StampImageCacheItem* item)
{
    (item->m_moreRecent ? item->m_moreRecent->m_lessRecent : m_head) = item->m_lessRecent;
    (item->m_lessRecent ? item->m_lessRecent->m_moreRecent : m_tail) = item->m_moreRecent;
    // Cleared links let an evicted item be added again.
    item->m_moreRecent = item->m_lessRecent = nullptr;
}

void StampImageCache::pushFront(StampImageCacheItem* item)
{
    item->m_lessRecent = m_head;
    item->m_moreRecent = nullptr;
    (m_head ? m_head->m_moreRecent : m_tail) = item;
    m_head = item;
}

} // namespace npc
