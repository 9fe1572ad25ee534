#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "MemTestSupport.h"
#include "PCoreMemLock.h"
#include "PCoreTinyBlockAllocator.h"

namespace {

// A page cache shared by several threads.  Like the real one it has no lock of its
// own: whoever changes its list holds the manager lock, and the manager holds it
// when it asks for evacuation.  Each page starts with the tag it was given, so a
// page moved by evacuation can be checked wherever it ended up.
class SharedPageCache : public PCorePageCache
{
public:
    struct Page
    {
        void* p;
        uint32_t tag;
    };

    static SharedPageCache* sm_current;
    static PCorePageCache* provide() { return sm_current; }

    // False when no page could be had.
    bool add(uint32_t tag)
    {
        PCoreMemLock lock(true);
        lock.lock();
        void* p = PCoreMemMgr::allocBigPage(true, false);
        if (!p)
            return false;
        stamp(p, tag);
        m_pages.push_back({p, tag});
        return true;
    }
    // Releases one page with the tag; false when its contents were lost.
    bool remove(uint32_t tag)
    {
        PCoreMemLock lock(true);
        lock.lock();
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].tag == tag) {
                const bool intact = intactPage(m_pages[i]);
                PCoreMemMgr::freeBigPage(m_pages[i].p, false);
                m_pages.erase(m_pages.begin() + long(i));
                return intact;
            }
        return true;
    }
    int moved() const { return m_moved; }

    bool CanPageOut(void* begin, void* end, int count, int& which) override
    {
        which = 0;
        if (count < 1)
            return true;
        const int found = inRange(begin, end);
        if (found)
            which = 2;
        return found >= count;
    }
    int64_t PageOut(void* begin, void* end, int count, int) override
    {
        int64_t released = 0;
        for (Page& page : m_pages) {
            if (count == 0 || page.p < begin || page.p >= end)
                continue;
            void* q = PCoreMemMgr::allocBigPage(false, false);
            if (!q)
                return released;
            if (q >= begin && q < end) {
                PCoreMemMgr::freeBigPage(q, false);
                return released;
            }
            std::memcpy(q, page.p, PCorePageAllocator::kBigPageBytes);
            PCoreMemMgr::freeBigPage(page.p, false);
            page.p = q;
            released += PCorePageAllocator::kBigPageBytes;
            ++m_moved;
            --count;
        }
        return released;
    }
    void* PageOutForBigPage() override { return nullptr; }
    void* PageOutForSmallPage() override { return nullptr; }
    int GetInMemPageCount() override { return int(m_pages.size()); }
    int GetSwapListCount() override { return 0; }
    int GetPageDataCount() override { return int(m_pages.size()); }

    static void stamp(void* p, uint32_t tag)
    {
        uint32_t* words = static_cast<uint32_t*>(p);
        std::fill(words, words + PCorePageAllocator::kBigPageBytes / 4, tag);
    }

private:
    int inRange(void* begin, void* end) const
    {
        int found = 0;
        for (const Page& page : m_pages)
            found += page.p >= begin && page.p < end;
        return found;
    }
    static bool intactPage(const Page& page)
    {
        std::vector<uint32_t> expected(PCorePageAllocator::kBigPageBytes / 4);
        stamp(expected.data(), page.tag);
        return std::memcmp(page.p, expected.data(), PCorePageAllocator::kBigPageBytes) == 0;
    }

    std::vector<Page> m_pages;
    int m_moved = 0;
};

SharedPageCache* SharedPageCache::sm_current = nullptr;

bool filledWith(const unsigned char* p, size_t bytes, unsigned char value)
{
    const std::vector<unsigned char> expected(bytes, value);
    return std::memcmp(p, expected.data(), bytes) == 0;
}

// The operations that meet under the manager lock, from several threads at once,
// with memory short enough that whole-block requests evacuate the cache's pages:
// cache pages, whole blocks, growing reallocations and fixed pages inside a
// reserve.  Nothing held may change under its holder, and everything comes back.
TEST_F(MemMgrFixture, EvacuationReallocAndFixedPagesFromSeveralThreads)
{
    start(48);
    SharedPageCache cache;
    SharedPageCache::sm_current = &cache;
    PCoreMemMgr::setPageCacheProvider(&SharedPageCache::provide);
    // Pages left in every other slot of many blocks, so that the threads'
    // whole-block requests must evacuate however the threads are scheduled.
    constexpr uint32_t kScattered = 0xF0000000u;
    constexpr int kPrefill = 300;
    for (int i = 0; i < kPrefill; ++i)
        ASSERT_TRUE(cache.add(kScattered + uint32_t(i)));
    for (int i = 0; i < kPrefill; i += 2)
        ASSERT_TRUE(cache.remove(kScattered + uint32_t(i)));

    constexpr int kThreads = 4;
    constexpr int kRounds = 80;
    auto work = [&cache](int id) {
        std::mt19937 draw{unsigned(id) * 7919u + 1};
        const unsigned char mark = static_cast<unsigned char>(0x40 + id);
        std::vector<uint32_t> pages;
        uint32_t nextTag = uint32_t(id) << 24;
        bool intact = true;
        for (int round = 0; round < kRounds && intact; ++round) {
            switch (draw() % 5) {
            case 0:
            case 1:
                // The cache's pages, which evacuation may move at any time.
                if (cache.add(++nextTag))
                    pages.push_back(nextTag);
                if (pages.size() > 40) {
                    const size_t i = draw() % pages.size();
                    intact = cache.remove(pages[i]);
                    pages.erase(pages.begin() + long(i));
                }
                break;
            case 2: {
                // A whole block of the smallest levels; may evacuate.
                const uint64_t size = (2 + draw() % 2) * kMiB;
                uint64_t actual = 0;
                unsigned char* p = static_cast<unsigned char*>(PCoreMemMgr::alloc(size, actual, false));
                if (p) {
                    std::memset(p, mark, size);
                    std::this_thread::yield();
                    intact = filledWith(p, size, mark) && PCoreMemMgr::getDataSize(p) >= size;
                    PCoreMemMgr::free(p, size);
                }
                break;
            }
            case 3: {
                // A tiny allocation grown step by step through realloc.
                size_t bytes = 16;
                unsigned char* p = static_cast<unsigned char*>(PCoreMemMgr::alloc(bytes));
                for (int step = 0; p && step < 6 && intact; ++step) {
                    std::memset(p, mark, bytes);
                    const size_t grown = bytes * 4;
                    unsigned char* q = static_cast<unsigned char*>(PCoreMemMgr::realloc(p, grown));
                    if (!q)
                        break;
                    intact = filledWith(q, bytes, mark);
                    p = q;
                    bytes = grown;
                }
                PCoreMemMgr::free(p, bytes);
                break;
            }
            default: {
                // Fixed pages of a long operation, inside its reserve.
                PCoreMemMgr::lockFixedAllocators(4 * kMiB);
                std::vector<void*> fixed;
                for (int i = 0; i < 8; ++i)
                    if (void* p = PCoreMemMgr::allocBigPage(true, true)) {
                        std::memset(p, mark, PCorePageAllocator::kBigPageBytes);
                        fixed.push_back(p);
                    }
                for (void* p : fixed) {
                    intact = intact && filledWith(static_cast<unsigned char*>(p),
                                                  PCorePageAllocator::kBigPageBytes, mark);
                    PCoreMemMgr::freeBigPage(p, true);
                }
                PCoreMemMgr::unlockFixedAllocators();
                break;
            }
            }
        }
        for (uint32_t tag : pages)
            intact = cache.remove(tag) && intact;
        return intact;
    };

    // On a loaded machine the threads may run one after another and never
    // meet; the rounds repeat (a few at most) until they have evacuated.
    for (int attempt = 0; attempt < 50 && cache.moved() == 0; ++attempt)
        runOnThreads(kThreads, work);
    for (int i = 1; i < kPrefill; i += 2)
        EXPECT_TRUE(cache.remove(kScattered + uint32_t(i))) << "scattered page " << i;
    EXPECT_GT(cache.moved(), 0) << "no evacuation happened: the test lost its point";
    EXPECT_EQ(PCoreMemMgr::fixedMemLockCount(), 0);
    expectManagerEmptied();
    SharedPageCache::sm_current = nullptr;
}

} // namespace
