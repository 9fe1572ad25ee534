#pragma once

#include <cstddef>
#include <cstdint>

#include "PCoreMemSetup.h"
#include "PCorePageAllocator.h"

class PCoreMemBlockAllocator;
class PCorePageCache;
class PCoreTinyBlockAllocator;
namespace qoThread { class Mutex; }

// The ladder in use; counts grow as blocks are created.
extern std::array<PCoreMemLevel, kMemLevelCount> MEM_LEVEL_TABLE;
// First slot of each level in the block table.
extern int32_t LeveLStartIndex[kMemLevelCount];
// Bit j set while large level j may still create a block.
extern uint16_t MEM_TREE_ALLOC_MASK;
// The manager lock; created by startup or by the first PCoreMemLock.
extern qoThread::Mutex* g_mutex;

// The paint engine's memory manager.  Once started it takes large blocks from
// the system in a ladder of sizes and serves small requests from eight tiny size
// classes, large ones with whole blocks, and image pages from two page
// allocators; when memory is short it asks the page cache to evacuate a block.
// Blocks are never returned to the system, though the memory of what they do
// not hand out may be (returnFreeMemoryToSystem).  Until startup(true) every
// operation goes straight to the system allocator.
class PCoreMemMgr
{
public:
    // Creates the lock; when enabled, sets the budget from the physical memory,
    // builds the tables and installs the foundation's allocation hook.
    static void startup(bool enable);
    // False when "IKZ_DISABLE_MEMMGMT" is set (to any value): what main passes.
    static bool enabledByEnvironment();
    static void init();
    static bool isEnabled() { return s_enabled; }

    static void* alloc(size_t size);
    // actual receives the size of what was handed out; force lifts the rule that
    // keeps a small request from taking a much larger block.
    static void* alloc(uint64_t size, uint64_t& actual, bool force);
    static void* allocTiny(uint64_t size);
    static void* _alloc(uint64_t size, uint64_t& actual, bool force);
    // Storage never shrinks; a pointer the manager does not own goes to the
    // system realloc.
    static void* realloc(void* p, size_t size);
    // The size is ignored; false only for null.  A pointer the manager does not
    // own goes to the system free.
    static bool free(void* p, size_t size);
    // Release of a tiny child's storage; the caller holds the lock.
    static void freeTiny(void* p);

    static void* allocBigPage(bool allowPageOut, bool fixed);
    static void* allocSmallPage(bool allowPageOut, bool fixed);
    // A page had as fixed must be released as fixed.
    static void freeBigPage(void* p, bool fixed);
    static void freeSmallPage(void* p);

    // Usable size of an allocation; 0 when the manager does not own it.
    static uint64_t getDataSize(void* p);
    // The block whose data holds p; otherwise null, with index the sorted
    // position a block starting at p would take.
    static PCoreMemBlockAllocator* findAllocator(void* p, int& index);

    // The empty list: blocks that hold nothing, newest at the head.
    static PCoreMemBlockAllocator* findEmptyBlockAllocator(uint64_t size);
    static void addEmptyBlockAllocator(PCoreMemBlockAllocator* block);
    static void removeEmptyBlockAllocator(PCoreMemBlockAllocator* block);

    // New blocks; null when the budget is spent, the table is full or the system
    // has no memory.  Level -1 means the last (smallest) level.
    static PCoreMemBlockAllocator* createAllocatorByLevel(int level);
    static PCoreMemBlockAllocator* createLargeAllocator();
    static PCoreMemBlockAllocator* tryToCreateLargeAllocator();
    static PCoreMemBlockAllocator* createAllocator();
    // An empty block of a level, made empty by evacuation if need be.
    static PCoreMemBlockAllocator* findFreeAllocator(int level);

    // Evacuation through the page cache.
    static bool pageOut(PCorePageCache* cache, PCoreMemBlockAllocator* block);
    static bool pageOutAll();
    static PCoreMemBlockAllocator* getEmptyAllocatorByPagingOutOther();

    // Brackets long operations that make tiled images: reserves bytes of big
    // pages on the first (outermost) lock, releases the reserve on the last unlock.
    static void lockFixedAllocators(uint64_t bytes);
    static void unlockFixedAllocators();

    // After a large release (a closed document): gives the system back the
    // memory of every empty block and of the free pages of page blocks (all
    // of it but the system page that holds each free page's link), and what
    // the system allocator keeps of memory freed to it.  The blocks stay the
    // manager's for reuse: their memory becomes resident again, zero-filled,
    // as it is next used.  Pages in use and blocks handed out whole are left
    // as they are.
    static void returnFreeMemoryToSystem();

    // Bytes held by the elements of page blocks; 0 when disabled.
    static uint64_t pageMemory();
    // The previous value.  Raised around the creation of the manager's own
    // bookkeeping objects.
    static bool setUseSystemOperator(bool useSystem);
    // The allocator report on standard output.  It only reads.
    static void dump();

    // The page cache to evacuate through; PCoreNoPageCache until the cache
    // installs its own accessor (which may create it on first use).
    static PCorePageCache* pageCache();
    static void setPageCacheProvider(PCorePageCache* (*provider)());

    // The system allocator of the current setup.
    static void* systemAlloc(size_t size);
    static void systemFree(void* p);

    // Read access for reports and tests.
    static uint64_t maxMemSize() { return s_maxMemSize; }
    static int32_t maxMemBlockCount() { return s_maxMemBlockCount; }
    static uint64_t allocatedMem() { return s_allocatedMem; }
    static int32_t allocatorCount() { return s_allocatorCount; }
    static int32_t sortedAllocatorCount() { return s_sortedAllocatorCount; }
    static PCoreMemBlockAllocator* blockAt(int slot);
    static PCoreMemBlockAllocator* emptyListHead() { return s_emptyBlockAllocatorHead; }
    static PCoreMemBlockAllocator* emptyListTail() { return s_emptyBlockAllocatorTail; }
    static PCoreTinyBlockAllocator* tinyAllocator(int index);
    static PCorePageAllocator& bigPageAllocator() { return m_bigPageAllocator; }
    static PCorePageAllocator& smallPageAllocator() { return m_smallPageAllocator; }
    static int32_t fixedMemLockCount() { return s_fixedMemLockCount; }

    // Returns the manager to its state at load (disabled, hook removed), gives
    // every block it took back to the old source, and uses setup from the next
    // startup on.  For tests only: the program never shuts the manager down.
    static void resetForTests(const PCoreMemSetup& setup);

private:
    static void* allocPage(PCorePageAllocator& pages, uint64_t pageBytes, bool allowPageOut, bool fixed);
    static void releasePage(void* p, PCorePageAllocator& fallback, bool fixed);
    static void insertSorted(PCoreMemBlockAllocator* block);
    static PCoreMemBlockAllocator* newBlock(int level);
    static PCoreMemBlockAllocator* createLargeAllocatorAfter(int level7Threshold);
    static int levelOfSlot(int slot);
    static bool eligible(const PCoreMemBlockAllocator* block);
    static int dumpBlocks();   // the number of fixed blocks seen
    static void dumpTiny();

    static bool s_enabled;
    static uint64_t s_maxMemSize;
    static int32_t s_maxMemBlockCount;
    static uint64_t s_allocatedMem;
    static PCoreMemBlockAllocator** s_blockAllocators;
    static int32_t s_allocatorCount;
    static PCoreMemBlockAllocator** s_sortedBlockAllocators;
    static int32_t s_sortedAllocatorCount;
    static PCoreMemBlockAllocator* s_emptyBlockAllocatorHead;
    static PCoreMemBlockAllocator* s_emptyBlockAllocatorTail;
    static PCoreTinyBlockAllocator* s_tinyBlockAllocators[8];
    static PCorePageAllocator m_bigPageAllocator;
    static PCorePageAllocator m_smallPageAllocator;
    static int32_t s_fixedMemLockCount;
    static bool s_useSystemNew;
    static PCoreMemSetup s_setup;
    static PCorePageCache* (*s_pageCacheProvider)();
};
