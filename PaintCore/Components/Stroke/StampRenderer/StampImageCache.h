#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "ilImage.h"
#include "qoReference.h"

namespace npc {

// One finished stamp: its coverage mask (one 8-bit channel) and, for
// textured brushes, its colour image (four 8-bit channels).  Shared by the
// cache and the stamp being drawn, so an evicted item stays valid while it is
// blended.
class StampImageCacheItem
{
public:
    qo::Reference<ilImage> mask;
    qo::Reference<ilImage> color; // may be empty

    // Pixel bytes of the images present.
    uint64_t memorySize() const;

private:
    friend class StampImageCache;
    // The recency list; both null while the item is in no cache.
    StampImageCacheItem* m_moreRecent = nullptr;
    StampImageCacheItem* m_lessRecent = nullptr;
    unsigned long long m_key = 0;
};

// The finished stamps of a renderer under a 64-bit key made from the
// quantised stamp parameters, so that a repeated stamp is blended without
// being computed again.  The least recently used stamps go first when the
// byte budget or the item limit is exceeded.  Every operation is constant
// time.  Used by the painting thread only.
class StampImageCache
{
public:
    static constexpr uint64_t kItemLimit = 8192;

    explicit StampImageCache(uint64_t budget);
    ~StampImageCache();
    StampImageCache(const StampImageCache&) = delete;
    StampImageCache& operator=(const StampImageCache&) = delete;

    // The item under key, or empty; a hit becomes the most recently used.
    std::shared_ptr<StampImageCacheItem> findCacheItem(const unsigned long long& key);
    // Adds an item under a key not in the cache, then evicts until the
    // cache is within its budget and below the item limit; an item larger
    // than the budget is evicted by its own add.
    void addCacheItem(std::shared_ptr<StampImageCacheItem> item, const unsigned long long& key);
    // Removes and returns the least recently used item (empty when none).
    std::shared_ptr<StampImageCacheItem> trimLeastHitCache();
    void clear();

    uint64_t bytesInUse() const { return m_bytes; }
    uint64_t budget() const { return m_budget; }
    uint64_t itemCount() const { return m_count; }

private:
    // The key is its own hash: bucket = key modulo the bucket count.
    struct Identity
    {
        size_t operator()(unsigned long long key) const { return size_t(key); }
    };
    void unlink(StampImageCacheItem* item);
    void pushFront(StampImageCacheItem* item);

    std::unordered_map<unsigned long long, std::shared_ptr<StampImageCacheItem>, Identity> m_map;
    uint64_t m_bytes = 0;
    uint64_t m_budget;
    uint64_t m_count = 0;
    StampImageCacheItem* m_head = nullptr; // most recently used
    StampImageCacheItem* m_tail = nullptr; // least recently used
};

} // namespace npc
