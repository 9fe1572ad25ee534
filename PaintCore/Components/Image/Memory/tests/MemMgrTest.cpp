/*
 * Drives the memory manager through its static calls and checks where each request lands: in a
 * tiny class, a page, a whole block or the system's memory. Most tests run on a fixture with a
 * small ladder of eight levels, whose first blocks add up to 50 MiB. The manager's state is
 * static, so the test on the standard ladder resets it before and after itself. TestSource stands
 * for the system: its counters tell whether a call got that far, and its failing flag makes
 * allocations fail until it is cleared. Later tests cover the lock, the report and use from
 * several threads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>

#include "MemTestSupport.h"
#include "PCoreChunkBlockAllocator.h"
#include "PCoreMemLock.h"
#include "PCoreTinyBlockAllocator.h"
#include "PCoreTinyChildBlockAllocator.h"
#include "qoMemAllocator.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The report is written to standard output, so it is caught there; anything else printed between
// the two capture calls would end up in the compared text.
std::string capturedDump()
{
    ::testing::internal::CaptureStdout();
    PCoreMemMgr::dump();
    return ::testing::internal::GetCapturedStdout();
}

// ---- the production ladder, once -------------------------------------------

struct RouteCase
{
    const char* name;
    uint64_t size;
    uint64_t usable;   // getDataSize of the result; 0: the system's memory
    // What alloc() reports through its second argument: the requested size for a tiny class or the
    // system, the full block size when a whole block is handed out.
    uint64_t actual;
};

TEST(MemMgrStandardLadder, BuildsTheLadderAndRoutesBySize)
{
    PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
    PCoreMemMgr::startup(true);
    ASSERT_TRUE(PCoreMemMgr::isEnabled());

    // The first count includes slots reserved for blocks not made yet, the second only blocks that
    // exist. One block per level gives 2 + 5 + 10 + 25 + 50 + 100 + 200 + 300 = 692 MiB.
    EXPECT_EQ(PCoreMemMgr::allocatorCount(), 26);
    EXPECT_EQ(PCoreMemMgr::sortedAllocatorCount(), 8);
    EXPECT_EQ(PCoreMemMgr::allocatedMem(), 692u);
    EXPECT_EQ(MEM_TREE_ALLOC_MASK, 0x7f);
    std::vector<uint64_t> emptyOrder;
    for (const PCoreMemBlockAllocator* b = PCoreMemMgr::emptyListHead(); b; b = b->next())
        emptyOrder.push_back(b->totalSize() / kMiB);
    // Ascending order is the state right after start-up; a block released later comes back at the
    // head, whatever its size.
    EXPECT_EQ(emptyOrder, (std::vector<uint64_t>{2, 5, 10, 25, 50, 100, 200, 300}));
    EXPECT_EQ(PCoreMemMgr::emptyListTail()->totalSize(), 314572800u);

    const RouteCase cases[] = {
        {"0 bytes: the 32-byte class", 0, 32, 0},
        {"33 bytes: the 128-byte class", 33, 128, 33},
        {"1025 bytes: the 4096-byte class", 1025, 4096, 1025},
        {"4096 bytes: the 4096-byte class", 4096, 4096, 4096},
        {"4097 bytes: the 16384-byte class", 4097, 16384, 4097},
        {"262,143 bytes: the 262144-byte class", 262143, 262144, 262143},
        {"262,144 bytes: a whole 2 MiB block", 262144, 2097152, 2097152},
        {"2 MiB exactly: a whole 2 MiB block", 2097152, 2097152, 2097152},
        {"3 MiB: a whole 5 MiB block", 3 * kMiB, 5 * kMiB, 5 * kMiB},
        {"300 MiB: the largest block", 314572800, 314572800, 314572800},
        {"beyond the largest: the system", 314572801, 0, 314572801},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects this value, so an alloc() that leaves its output untouched fails the
        // check, even for 0 bytes.
        uint64_t actual = 12345;
        void* p = PCoreMemMgr::alloc(c.size, actual, false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(PCoreMemMgr::getDataSize(p), c.usable);
        EXPECT_EQ(actual, c.actual);
        // Each case gives its memory back before the next one runs, because the count after the
        // loop expects all eight blocks to be empty.
        EXPECT_TRUE(PCoreMemMgr::free(p, c.size));
    }
    // Every release went back: all blocks are empty again.
    int empty = 0;
    for (const PCoreMemBlockAllocator* b = PCoreMemMgr::emptyListHead(); b; b = b->next())
        ++empty;
    EXPECT_EQ(empty, 8);
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 0u);
    PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
}

// ---- start-up --------------------------------------------------------------

struct BudgetCase
{
    const char* name;
    uint64_t physicalKiB;
    uint64_t budgetMB;
    int32_t slots;
};

TEST_F(MemMgrFixture, BudgetAndSlotsFollowPhysicalMemory)
{
    // The budget is three quarters of physical memory in MB, but at least 1536, and there is one
    // slot per 2 MB of it. 16,384 MB gives 12,288 MB and 6,144 slots; 2047 MB would give 1535, so
    // the floor applies.
    const BudgetCase cases[] = {
        {"1,000 MB: the 1536 MB floor", 1000ull * 1024, 1536, 768},
        {"2047 MB: still the floor", 2047ull * 1024, 1536, 768},
        {"2048 MB: three quarters equal the floor", 2048ull * 1024, 1536, 768},
        {"16,384 MB: three quarters", 16384ull * 1024, 12288, 6144},
        {"4 TiB: KiB beyond 32 bits", 4ull << 30, 3145728, 1572864},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A running manager ignores another startup(), so without this reset every case would see
        // the first one's budget. The budget of 0 leaves the figure to be worked out from
        // physicalKiB.
        PCoreMemMgr::resetForTests(smallSetup(0));
        TestSource::physicalKiB = c.physicalKiB;
        PCoreMemMgr::startup(true);
        EXPECT_EQ(PCoreMemMgr::maxMemSize(), c.budgetMB);
        EXPECT_EQ(PCoreMemMgr::maxMemBlockCount(), c.slots);
        EXPECT_EQ(PCoreMemMgr::allocatorCount(), 15);
    }
}

TEST(MemMgrStartup, MachineMemoryHonoursTheControlGroupLimit)
{
    const uint64_t kib = PCoreMachineMemoryKiB();
    EXPECT_GT(kib, 0u);
    std::ifstream cgroup("/proc/self/cgroup");
    std::string line, group;
    while (std::getline(cgroup, line))
        if (line.compare(0, 3, "0::") == 0)
            group = line.substr(3);
    // The line starting with "0::" names the process's group in the unified hierarchy. The root
    // group is "/", which is dropped here so that the path does not get a double slash.
    std::ifstream limitFile("/sys/fs/cgroup" + (group == "/" ? std::string() : group) + "/memory.max");
    unsigned long long limit = 0;
    // Without a limit the file holds the word "max", and it may not exist at all; in both cases
    // reading a number fails and there is nothing to compare. The limit is in bytes, hence the
    // division.
    if (limitFile >> limit) {
        EXPECT_LE(kib, limit / 1024);
    }
}

TEST_F(MemMgrFixture, StartupInstallsTheHookAndIsIdempotent)
{
    start();
    EXPECT_TRUE(PCoreMemMgr::isEnabled());
    EXPECT_FALSE(PCoreMemMgr::setUseSystemOperator(false));
    // The request goes through qoMemAllocator, so a usable size of 128 shows that the hook led it
    // to the manager's 128-byte class; system memory would report 0.
    void* p = qoMemAllocator::alloc(100);
    EXPECT_EQ(PCoreMemMgr::getDataSize(p), 128u);
    qoMemAllocator::free(p, 100);

    const int32_t slots = PCoreMemMgr::allocatorCount();
    // A second start-up must neither add slots nor allocate the first blocks again, so both
    // figures stay as they were.
    PCoreMemMgr::startup(true);
    EXPECT_EQ(PCoreMemMgr::allocatorCount(), slots);
    EXPECT_EQ(PCoreMemMgr::allocatedMem(), 50u);
}

// Slots are reserved from the ladder, not from what could be allocated: with the system failing,
// all 15 slots exist and no block does.
TEST_F(MemMgrFixture, LevelWhoseFirstBlockFailsKeepsItsSlots)
{
    TestSource::failing = true;
    PCoreMemMgr::startup(true);
    EXPECT_EQ(PCoreMemMgr::allocatorCount(), 15);
    EXPECT_EQ(PCoreMemMgr::sortedAllocatorCount(), 0);
    EXPECT_EQ(MEM_LEVEL_TABLE[7].count, 0);

    // Later level-7 blocks fill the level's own reserved slot first.
    TestSource::failing = false;
    // Level -1 stands for the smallest one, here level 7. The block goes into that level's
    // reserved slot instead of a new one at the end, so the slot count stays at 15.
    PCoreMemBlockAllocator* block = PCoreMemMgr::createAllocatorByLevel(-1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(PCoreMemMgr::blockAt(LeveLStartIndex[7]), block);
    EXPECT_EQ(PCoreMemMgr::allocatorCount(), 15);
    EXPECT_EQ(PCoreMemMgr::findFreeAllocator(7), block);
}

// ---- routing on the small ladder -------------------------------------------

TEST_F(MemMgrFixture, SmallRequestRefusesAMuchLargerBlock)
{
    start(50);   // the budget is spent by the first blocks
    uint64_t actual = 0;
    void* twoMiB = PCoreMemMgr::alloc(2 * kMiB, actual, false);
    ASSERT_EQ(PCoreMemMgr::getDataSize(twoMiB), 2 * kMiB);

    // 600 KiB: no 2 MiB block is left or can be made; the 3 MiB block is more than
    // five times the request, so the system serves it and the block stays empty.
    const int systemBefore = TestSource::allocs;
    // Five times 600 KiB is 3000 KiB, just short of the 3072 KiB block, so the block is refused.
    // Five times 1 MiB is 5120 KiB, which is why the later request gets it.
    void* p = PCoreMemMgr::alloc(600 * 1024, actual, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PCoreMemMgr::getDataSize(p), 0u);
    EXPECT_EQ(TestSource::allocs, systemBefore + 1);
    // The lookup does not take the block; it is still empty for the 1 MiB request below.
    EXPECT_NE(PCoreMemMgr::findEmptyBlockAllocator(3 * kMiB), nullptr);
    PCoreMemMgr::free(p, 0);

    // 1 MiB fits five times into the 3 MiB block.
    void* q = PCoreMemMgr::alloc(kMiB, actual, false);
    EXPECT_EQ(actual, 3 * kMiB);
    EXPECT_EQ(PCoreMemMgr::findEmptyBlockAllocator(3 * kMiB), nullptr);
    PCoreMemMgr::free(q, 0);

    // With the system out of memory as well, the five-times rule is lifted.
    TestSource::failing = true;
    void* forced = PCoreMemMgr::alloc(600 * 1024, actual, false);
    // Cleared before the checks, since a failed ASSERT returns at once and would leave the static
    // flag set.
    TestSource::failing = false;
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(actual, 3 * kMiB);
    EXPECT_EQ(PCoreMemMgr::getDataSize(forced), 3 * kMiB);
    PCoreMemMgr::free(forced, 0);
    PCoreMemMgr::free(twoMiB, 0);
}

TEST_F(MemMgrFixture, SpentBudgetCreatesNoBlock)
{
    start(50);
    EXPECT_EQ(PCoreMemMgr::createAllocatorByLevel(-1), nullptr);
    EXPECT_EQ(PCoreMemMgr::createLargeAllocator(), nullptr);
    EXPECT_EQ(PCoreMemMgr::allocatedMem(), 50u);

    // One block past the budget is allowed: the test comes before the count.
    PCoreMemMgr::resetForTests(smallSetup(51));
    PCoreMemMgr::startup(true);
    ASSERT_NE(PCoreMemMgr::createLargeAllocator(), nullptr);
    // The 50 MiB of first blocks are below the budget of 51, so one more block of 12 MiB is made.
    // At 62 the budget is exceeded and the next call gets nothing.
    EXPECT_EQ(PCoreMemMgr::allocatedMem(), 62u);
    EXPECT_EQ(PCoreMemMgr::createAllocatorByLevel(-1), nullptr);
}

TEST_F(MemMgrFixture, FullBlockTableCreatesNoSmallestBlock)
{
    // Eight levels of 2 MiB: 16 MiB in first blocks, and with a budget of 30 MB
    // the table has only the 15 slots the levels reserve.
    PCoreMemSetup setup = smallSetup(30);
    for (PCoreMemLevel& level : setup.levels)
        level.blockSize = uint32_t(2 * kMiB);
    PCoreMemMgr::resetForTests(setup);
    PCoreMemMgr::startup(true);
    // A budget of 30 MB at one slot per 2 MB gives 15 slots, exactly as many as the levels
    // reserve.
    ASSERT_EQ(PCoreMemMgr::maxMemBlockCount(), 15);
    ASSERT_EQ(PCoreMemMgr::allocatorCount(), 15);
    // With 16 of 30 MB used the budget still has room, so the null result below can only come from
    // the full table.
    ASSERT_LT(PCoreMemMgr::allocatedMem(), PCoreMemMgr::maxMemSize());

    EXPECT_EQ(PCoreMemMgr::createAllocatorByLevel(-1), nullptr);
    EXPECT_EQ(PCoreMemMgr::allocatorCount(), 15);
    EXPECT_EQ(PCoreMemMgr::allocatedMem(), 16u);
    // A large level still fills a slot of its own.
    PCoreMemBlockAllocator* block = PCoreMemMgr::createAllocatorByLevel(0);
    ASSERT_NE(block, nullptr);
    // Slot 0 holds the first block of level 0; the new one fills the second slot reserved for that
    // level, which needs no room at the end of the table.
    EXPECT_EQ(PCoreMemMgr::blockAt(1), block);
}

TEST_F(MemMgrFixture, EveryBlockIsFoundFromAnyAddressInside)
{
    start();
    // Blocks made later land wherever the system puts them.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(PCoreMemMgr::createAllocatorByLevel(-1), nullptr);
    for (int slot = 0; slot < PCoreMemMgr::allocatorCount(); ++slot) {
        PCoreMemBlockAllocator* block = PCoreMemMgr::blockAt(slot);
        // Reserved slots without a block are null and lie between used ones, so a walk over the
        // slots has to skip them.
        if (!block)
            continue;
        SCOPED_TRACE("slot " + std::to_string(slot));
        char* data = static_cast<char*>(block->dataPtr());
        EXPECT_EQ(blockOf(data), block);
        EXPECT_EQ(blockOf(data + block->totalSize() - 1), block);
        // The address just past the end may belong to a neighbouring block, so the result is only
        // required to differ from this block, not to be null.
        EXPECT_NE(blockOf(data + block->totalSize()), block);
    }
    void* heap = std::malloc(64);
    int index = -1;
    EXPECT_EQ(PCoreMemMgr::findAllocator(heap, index), nullptr);
    EXPECT_GE(index, 0);
    // After a miss the index can equal the number of sorted blocks, so it must not be used to
    // reach a block unless the returned pointer is non-null.
    EXPECT_LE(index, PCoreMemMgr::sortedAllocatorCount());
    std::free(heap);
    EXPECT_EQ(PCoreMemMgr::findAllocator(nullptr, index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(MemMgrFixture, WholeBlockReturnsToTheEmptyList)
{
    start();
    uint64_t actual = 0;
    void* p = PCoreMemMgr::alloc(3 * kMiB, actual, false);
    PCoreMemBlockAllocator* block = blockOf(p);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->frozen());
    EXPECT_FALSE(inEmptyList(block));
    // A block handed out whole is not cut into pages, so it adds nothing to the page memory.
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 0u);

    EXPECT_TRUE(PCoreMemMgr::free(p, 0));
    EXPECT_FALSE(block->frozen());
    EXPECT_EQ(PCoreMemMgr::emptyListHead(), block);
}

// ---- tiny classes ----------------------------------------------------------

TEST_F(MemMgrFixture, TinyChildCapacitiesAndRelease)
{
    start();
    for (int i = 0; i < 8; ++i) {
        PCoreTinyBlockAllocator* tiny = PCoreMemMgr::tinyAllocator(i);
        SCOPED_TRACE("class of " + std::to_string(tiny->elementSize()) + " bytes");

        void* p = PCoreMemMgr::allocTiny(tiny->elementSize());
        ASSERT_TRUE(tiny->isInside(p));
        ASSERT_EQ(tiny->childCount(), 1);
        const PCoreMemBlockAllocator* child = tiny->child();
        // The count runs from 65536 elements in the 32-byte class down to 8 in the 262144-byte
        // class.
        EXPECT_EQ(child->elementCount(), int32_t(2 * kMiB / tiny->elementSize()));
        // The child's 2 MiB is itself a whole block of the manager, which is why it shows as
        // frozen. The block object outlives the child's use of it, so it can be checked again
        // after the release.
        const PCoreMemBlockAllocator* storage = blockOf(child->dataPtr());
        ASSERT_NE(storage, nullptr);
        EXPECT_TRUE(storage->frozen());

        // The last release hands the 2 MiB back at once ...
        EXPECT_TRUE(PCoreMemMgr::free(p, 0));
        // Only children that hold storage are counted, so an emptied one drops out.
        EXPECT_EQ(tiny->childCount(), 0);
        EXPECT_FALSE(storage->frozen());
        EXPECT_EQ(PCoreMemMgr::emptyListHead(), storage);

        // ... and the next allocation obtains storage again.
        void* again = PCoreMemMgr::allocTiny(tiny->elementSize());
        EXPECT_EQ(tiny->childCount(), 1);
        EXPECT_TRUE(PCoreMemMgr::free(again, 0));
    }
}

TEST_F(MemMgrFixture, ChildThatFailedToGetStorageIsFoundLater)
{
    start(50);
    std::vector<void*> blocks = takeEveryBlock();
    TestSource::failing = true;
    PCoreTinyBlockAllocator* largest = PCoreMemMgr::tinyAllocator(7);
    uint64_t actual = 0;
    // Every block is taken and the system fails, so the new child gets no storage and the direct
    // request to the system fails too.
    EXPECT_EQ(PCoreMemMgr::alloc(262143, actual, false), nullptr);
    EXPECT_EQ(largest->childCount(), 0);

    TestSource::failing = false;
    PCoreMemMgr::free(blocks.front(), 0);   // the 2 MiB block, for the child
    blocks.erase(blocks.begin());
    std::vector<void*> elements;
    // Eight elements of 262,144 bytes fill the 2 MiB child exactly, so the next request cannot be
    // served from it.
    for (int i = 0; i < 8; ++i)
        elements.push_back(PCoreMemMgr::alloc(262143, actual, false));
    ASSERT_EQ(largest->childCount(), 1);
    // A ninth element needs a second child; the first must stay reachable.
    void* ninth = PCoreMemMgr::alloc(262143, actual, false);
    EXPECT_EQ(largest->childCount(), 2);
    EXPECT_TRUE(largest->isInside(elements[1]));
    EXPECT_EQ(PCoreMemMgr::getDataSize(elements[1]), 262144u);
    const int systemFrees = TestSource::frees;
    for (void* p : elements)
        EXPECT_TRUE(PCoreMemMgr::free(p, 0));
    // An element whose child had dropped out of the class's list would be taken for foreign memory
    // and passed to the system; an unchanged counter rules that out.
    EXPECT_EQ(TestSource::frees, systemFrees);
    EXPECT_EQ(largest->childCount(), 1);
    PCoreMemMgr::free(ninth, 0);
    for (void* b : blocks)
        PCoreMemMgr::free(b, 0);
}

// ---- realloc and free ------------------------------------------------------

struct CornerCase
{
    const char* name;
    void (*run)();
};

void reallocNullAllocates()
{
    void* p = PCoreMemMgr::realloc(nullptr, 100);
    EXPECT_EQ(PCoreMemMgr::getDataSize(p), 128u);
    PCoreMemMgr::free(p, 0);
}

void reallocSmallerKeepsThePointer()
{
    void* p = PCoreMemMgr::alloc(size_t(1000));
    EXPECT_EQ(PCoreMemMgr::realloc(p, 10), p);
    // Any size up to the usable one keeps the pointer, not just sizes up to the 1000 bytes asked
    // for. A size of 0 does not release the memory either, so the free below is still due.
    EXPECT_EQ(PCoreMemMgr::realloc(p, 1024), p);
    EXPECT_EQ(PCoreMemMgr::realloc(p, 0), p);
    PCoreMemMgr::free(p, 0);
}

void reallocLargerCopiesAndReleases()
{
    unsigned char* p = static_cast<unsigned char*>(PCoreMemMgr::alloc(size_t(100)));
    // All 128 usable bytes are filled although 100 were requested, because realloc copies by the
    // usable size. The target for 5000 bytes is the 16384-byte class, so the data has to move.
    for (int i = 0; i < 128; ++i)
        p[i] = static_cast<unsigned char>(i * 3);
    unsigned char* q = static_cast<unsigned char*>(PCoreMemMgr::realloc(p, 5000));
    ASSERT_NE(q, p);
    EXPECT_EQ(PCoreMemMgr::getDataSize(q), 16384u);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(q[i], static_cast<unsigned char>(i * 3));
    // p was the only element of the 128-byte class, so its release also gave back the child's
    // storage.
    EXPECT_EQ(PCoreMemMgr::tinyAllocator(1)->childCount(), 0);   // p went back
    PCoreMemMgr::free(q, 0);
}

void reallocForeignUsesTheSystem()
{
    void* p = std::malloc(64);
    const int before = TestSource::reallocs;
    void* q = PCoreMemMgr::realloc(p, 256);
    EXPECT_EQ(TestSource::reallocs, before + 1);
    EXPECT_EQ(PCoreMemMgr::getDataSize(q), 0u);
    PCoreMemMgr::free(q, 0);
}

void reallocFailureKeepsTheOldMemory()
{
    char* p = static_cast<char*>(PCoreMemMgr::alloc(size_t(100)));
    std::strcpy(p, "kept");
    TestSource::failing = true;
    // 13 MiB is more than the largest block of the small ladder, 12 MiB, so only the system could
    // serve it. The old memory may be released only once the new one has been obtained.
    EXPECT_EQ(PCoreMemMgr::realloc(p, 13 * kMiB), nullptr);
    TestSource::failing = false;
    EXPECT_EQ(PCoreMemMgr::getDataSize(p), 128u);
    EXPECT_STREQ(p, "kept");
    PCoreMemMgr::free(p, 0);
}

void freeNullIsFalse()
{
    EXPECT_FALSE(PCoreMemMgr::free(nullptr, 10));
}

void freeForeignGoesToTheSystem()
{
    void* p = std::malloc(64);
    const int before = TestSource::frees;
    EXPECT_TRUE(PCoreMemMgr::free(p, 64));
    EXPECT_EQ(TestSource::frees, before + 1);
}

void freeInsideAWholeBlockIsLeftAlone()
{
    uint64_t actual = 0;
    char* p = static_cast<char*>(PCoreMemMgr::alloc(3 * kMiB, actual, false));
    const int before = TestSource::frees;
    // True does not mean that something was released: the address lies inside a frozen block but
    // is not its start, so the block stays allocated and the system is not called.
    EXPECT_TRUE(PCoreMemMgr::free(p + 100, 0));
    EXPECT_EQ(TestSource::frees, before);
    EXPECT_EQ(PCoreMemMgr::getDataSize(p), 3 * kMiB);
    int index = 0;
    EXPECT_TRUE(PCoreMemMgr::findAllocator(p, index)->frozen());
    PCoreMemMgr::free(p, 0);
}

void freePageTwiceLeavesTheEmptyBlockAlone()
{
    void* page = PCoreMemMgr::allocBigPage(true, false);
    int index = 0;
    PCoreMemBlockAllocator* block = PCoreMemMgr::findAllocator(page, index);
    // This was the block's only page, so the block becomes empty here and the two releases that
    // follow meet an address inside an empty block. They must neither lower its count below 0 nor
    // reach the system.
    PCoreMemMgr::freeBigPage(page, false);
    const int before = TestSource::frees;
    PCoreMemMgr::freeBigPage(page, false);
    EXPECT_TRUE(PCoreMemMgr::free(page, 0));
    EXPECT_EQ(TestSource::frees, before);
    EXPECT_EQ(block->numAllocated(), 0);
    // An empty block is no longer cut into pages, so the size reported is that of the whole block
    // and not 65536.
    EXPECT_EQ(PCoreMemMgr::getDataSize(page), block->totalSize());
}

TEST_F(MemMgrFixture, ReallocAndFreeCornerCases)
{
    const CornerCase cases[] = {
        {"realloc of null allocates", &reallocNullAllocates},
        {"realloc to a smaller size keeps the pointer", &reallocSmallerKeepsThePointer},
        {"realloc to a larger size copies and releases", &reallocLargerCopiesAndReleases},
        {"realloc of a foreign pointer uses the system", &reallocForeignUsesTheSystem},
        {"failed realloc leaves the old memory", &reallocFailureKeepsTheOldMemory},
        {"free of null is false", &freeNullIsFalse},
        {"free of a foreign pointer goes to the system", &freeForeignGoesToTheSystem},
        {"free inside a whole block never reaches the system", &freeInsideAWholeBlockIsLeftAlone},
        {"a page released twice leaves its empty block alone", &freePageTwiceLeavesTheEmptyBlockAlone},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // A failed ASSERT leaves only the function of that case, so the remaining cases still run.
        c.run();
    }
}

// ---- the disabled manager --------------------------------------------------

TEST_F(MemMgrFixture, EnvironmentSwitchesTheManagerOff)
{
    struct EnvCase
    {
        const char* name;
        // The presence of the variable decides, not its content: an empty value switches the
        // manager off as well.
        const char* value;   // null: unset
        bool enabled;
    };
    const EnvCase cases[] = {
        {"unset", nullptr, true},
        {"set to 1", "1", false},
        {"set to nothing", "", false},
    };
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value)
            setenv("IKZ_DISABLE_MEMMGMT", c.value, 1);
        else
            unsetenv("IKZ_DISABLE_MEMMGMT");
        EXPECT_EQ(PCoreMemMgr::enabledByEnvironment(), c.enabled);
    }
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests.
    unsetenv("IKZ_DISABLE_MEMMGMT");
}

TEST_F(MemMgrFixture, DisabledManagerUsesTheSystemForEverything)
{
    PCoreMemMgr::startup(false);
    ASSERT_FALSE(PCoreMemMgr::isEnabled());
    // The manager's mutex exists even when the manager is disabled.
    EXPECT_NE(g_mutex, nullptr);
    EXPECT_EQ(PCoreMemMgr::sortedAllocatorCount(), 0);

    void* p = PCoreMemMgr::alloc(size_t(100));
    void* big = PCoreMemMgr::allocBigPage(true, false);
    void* small = PCoreMemMgr::allocSmallPage(true, true);
    // With no blocks to draw on, the plain request and both pages each cost one system call;
    // realloc and the three releases below are counted the same way.
    EXPECT_EQ(TestSource::allocs, 3);
    p = PCoreMemMgr::realloc(p, 50000);
    EXPECT_EQ(TestSource::reallocs, 1);
    EXPECT_TRUE(PCoreMemMgr::free(p, 0));
    PCoreMemMgr::freeBigPage(big, false);
    PCoreMemMgr::freeSmallPage(small);
    EXPECT_EQ(TestSource::frees, 3);

    PCoreMemMgr::lockFixedAllocators(1 << 20);
    EXPECT_EQ(PCoreMemMgr::fixedMemLockCount(), 0);
    EXPECT_EQ(PCoreMemMgr::pageMemory(), 0u);
    EXPECT_EQ(capturedDump(), "\nPaint Core Memory Manager is not enabled!\n");
}

TEST_F(MemMgrFixture, LockTakesTheMutexOnlyWhenEnabled)
{
    struct LockCase
    {
        const char* name;
        bool enable;
        bool othersBlocked;
    };
    const LockCase cases[] = {
        {"disabled: nothing is taken", false, false},
        {"enabled: the manager lock is held", true, true},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        PCoreMemMgr::resetForTests(smallSetup());
        PCoreMemMgr::startup(c.enable);
        // Declared outside the block on purpose. The future of std::async waits for its task when
        // destroyed, so inside the block it would wait for a thread that needs the lock, before
        // the lock is released.
        auto other = std::async(std::launch::async, [] {});
        {
            PCoreMemLock lock(true);
            lock.lock();
            lock.lock();   // a second lock on the same hold takes nothing more
            other = std::async(std::launch::async, [] {
                // The mutex is taken directly, because a PCoreMemLock takes nothing while the
                // manager is disabled and would prove nothing here.
                PCoreMemLock::mutex().lock();
                PCoreMemLock::mutex().unlock();
            });
            // A blocked thread is given a short while; a free one all the time it needs.
            const auto patience = c.othersBlocked ? std::chrono::milliseconds(300) : std::chrono::milliseconds(10000);
            const bool got = other.wait_for(patience) == std::future_status::ready;
            EXPECT_EQ(!got, c.othersBlocked);
        }
        // The end of the block has released the lock, and one release must be enough although
        // lock() was called twice; otherwise the other thread would still be waiting.
        EXPECT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
}

// ---- the report ------------------------------------------------------------

TEST_F(MemMgrFixture, DumpReportsWithoutEvacuating)
{
    start();
    FakePageCache cache;
    // The static pointer refers to a local object, so it has to be set back to null before the
    // test ends.
    FakePageCache::sm_current = &cache;
    PCoreMemMgr::setPageCacheProvider(&FakePageCache::provide);
    void* page = cache.addBigPage();
    void* small = PCoreMemMgr::allocSmallPage(true, false);
    void* tiny = PCoreMemMgr::alloc(size_t(100));
    const uint64_t pageBytes = PCoreMemMgr::pageMemory();
    ASSERT_EQ(pageBytes, 65536u + 16384u);

    const std::string text = capturedDump();
    // The report only reads: had it tried to evacuate pages, these counters or the page memory
    // below would have changed.
    EXPECT_EQ(cache.canPageOutCalls, 0);
    EXPECT_EQ(cache.pageOutCalls, 0);
    EXPECT_EQ(cache.bigPages.front(), page);
    EXPECT_EQ(PCoreMemMgr::pageMemory(), pageBytes);

    // Each line gives block size, element size and used/total elements: 12 MiB in 65536-byte pages
    // makes 192, 10 MiB in 16384-byte pages makes 640. Slot 1 is reserved without a block and
    // shows dashes only.
    EXPECT_THAT(text, HasSubstr("\n------------------------------------------------\nAllocator count: 15.\n"
                                "#: TSize-ESize-ACount\n0: 12M-65536-1/192\n1: 12M------\n2: 10M-16384-1/640\n"));
    EXPECT_THAT(text, HasSubstr("\n12: 3M-0-(Free=0)\n"));
    // The 100-byte request made a tiny child, and this 2 MiB block is its storage. Two more blocks
    // serve pages, which leaves 5 of the 8 empty.
    EXPECT_THAT(text, HasSubstr("\n14: 2M-*Frozen\n"));
    EXPECT_THAT(text, HasSubstr("---Big Allocators is 1/1(bigPage/free).\n"
                                "---Small Allocators is 1/1(smallPage/free).\n"
                                "---Fixed Big Free Allocators is 0.\n"
                                "---Empty Big Allocators is 5.\n"));
    // Used are the 2 MiB of the tiny child and 80 KiB of pages, 2,179,072 of 52,428,800 bytes or
    // 4.16%; the figure in M is cut to 2.
    EXPECT_THAT(text, HasSubstr("Big Total Size = 50M, Used = 2M (4.16%)"));
    // The expected text stops at "0x" because the address after it differs from run to run.
    EXPECT_THAT(text, HasSubstr("Tiny allocator count: 8.\n#: TSize(M)-ESize-ACount\n\t->32 (x0)\n\t->128 (x1)\n"
                                "\t\t->2-128-1(0.01%)\t0x"));
    EXPECT_THAT(text, HasSubstr("\t->256K (x0)\n"));
    EXPECT_THAT(text, HasSubstr("Tiny Size = 2097152B, Used = 0K(0.01%) "));
    EXPECT_THAT(text, HasSubstr("In Memory Page Count = 1.\nSwap object count = 0.\n"));
    EXPECT_THAT(text, Not(HasSubstr("fixed allocator(s)")));
    EXPECT_THAT(text, HasSubstr("PageData count is 1.\n"));
    EXPECT_THAT(text, Not(HasSubstr("Succeeded to page out")));

    PCoreMemMgr::free(tiny, 0);
    PCoreMemMgr::freeSmallPage(small);
    PCoreMemMgr::freeBigPage(page, false);
    FakePageCache::sm_current = nullptr;
}

// ---- the record pool and the manager lock ----------------------------------

TEST_F(MemMgrFixture, ChunkPoolNeverWaitsForTheManagerWithItsMutexHeld)
{
    start();
    // With one record per chunk, the second alloc() has to fetch a new chunk.
    PCoreChunkBlockAllocator pool(40, 1);
    void* first = pool.alloc();
    ASSERT_NE(first, nullptr);
    TestSource::failing = true;   // the next chunk must come from the manager

    std::promise<void> lockHeld;
    std::promise<void> poolUsed;
    auto holder = std::async(std::launch::async, [&] {
        PCoreMemLock lock(true);
        lock.lock();
        lockHeld.set_value();
        // Wait until the other thread is on its way to the manager.
        while (TestSource::failedAllocs == 0)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the grower kept the pool's mutex while waiting for the manager lock, this call would
        // never return.
        pool.free(first);   // needs the pool's mutex while the manager lock is held
        poolUsed.set_value();
    });
    lockHeld.get_future().wait();
    auto grower = std::async(std::launch::async, [&] { return pool.alloc(); });

    if (poolUsed.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "deadlock between the record pool and the manager lock\n");
        // Returning from the test would wait for both futures, which never finish in a deadlock,
        // so the process ends without running destructors.
        std::_Exit(1);
    }
    holder.wait();
    void* grown = grower.get();
    TestSource::failing = false;
    EXPECT_NE(grown, nullptr);
    // One record of 40 bytes and 16 bytes of chunk overhead make 56, which the 128-byte class
    // serves.
    EXPECT_EQ(PCoreMemMgr::getDataSize(grown), 128u);   // a manager chunk of 56 bytes
    EXPECT_EQ(pool.numAllocated(), 1);
}

// Every size the hook and the page cache ask for, from several threads at once:
// each thread stamps what it holds and finds its stamp intact at release.
TEST_F(MemMgrFixture, ThreadsAllocatingAtOnceNeverShareMemory)
{
    start();
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    constexpr size_t kHeld = 20;
    struct Held
    {
        unsigned char* p;
        size_t bytes;
        int kind;
    };
    auto work = [](int id) {
        // Seeding with the thread's id gives each thread its own sequence of requests, the same in
        // every run.
        std::mt19937 draw{unsigned(id)};
        const unsigned char stamp = static_cast<unsigned char>(id + 1);
        std::vector<Held> held;
        bool intact = true;
        auto release = [&](size_t i) {
            const Held h = held[i];
            // The stamp is checked before the release, since afterwards another thread may get the
            // memory and write to it.
            for (size_t b = 0; b < h.bytes; ++b)
                intact = intact && h.p[b] == stamp;
            if (h.kind == 0)
                PCoreMemMgr::freeBigPage(h.p, false);
            else if (h.kind == 1)
                PCoreMemMgr::freeSmallPage(h.p);
            else
                PCoreMemMgr::free(h.p, h.bytes);
            held.erase(held.begin() + long(i));
        };
        for (int round = 0; round < kRounds && intact; ++round) {
            const int kind = int(draw() % 4);
            Held h{nullptr, 0, kind};
            if (kind == 0) {
                h.bytes = 65536;
                h.p = static_cast<unsigned char*>(PCoreMemMgr::allocBigPage(true, false));
            } else if (kind == 1) {
                h.bytes = 16384;
                h.p = static_cast<unsigned char*>(PCoreMemMgr::allocSmallPage(true, false));
            } else {
                // Sizes from 1 to 5000 bytes reach tiny classes from 32 up to 16384 bytes. Kinds 2
                // and 3 both come here, so about half of the requests are of this sort.
                h.bytes = 1 + draw() % 5000;
                h.p = static_cast<unsigned char*>(PCoreMemMgr::alloc(h.bytes));
            }
            if (!h.p)
                return false;
            std::memset(h.p, stamp, h.bytes);
            held.push_back(h);
            // The new entry is already in the list, so it may be the one released; between rounds
            // a thread holds at most 20.
            if (held.size() > kHeld)
                release(draw() % held.size());
        }
        // Everything still held is checked and released, as the manager is expected to be empty
        // once the threads are done.
        while (!held.empty())
            release(held.size() - 1);
        return intact;
    };
    runOnThreads(kThreads, work);
    expectManagerEmptied();
}

} // namespace
