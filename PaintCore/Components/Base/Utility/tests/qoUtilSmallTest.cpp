/*
 * Covers five small utilities, each by its own tests: a bit field that keeps count of its set
 * bits, a resettable index permutation, the thread pool with its single-threaded fallback,
 * self-registering initialisers, and the build's cut identifier. The pool tests share the global
 * s_threadPool pointer, which must be null for the fallback test and is put back to null by the
 * test that sets it.
 */
#include "qoUtilBitField.h"
#include "qoUtilCutIdentifier.h"
#include "qoUtilInitializer.h"
#include "qoUtilOrdering.h"
#include "qoUtilThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using qoUtil::BitField;

TEST(BitField, SizesAndSetAll)
{
    // The word count is n / 32 + 1 from zero up: 31 gives 1, 32 gives 2 and 64 gives 3. A negative
    // size gives no words and no bits.
    struct Case {
        const char* name;
        int n, words;
    } cases[] = {
        {"negative size", -5, 0},
        {"zero bits", 0, 1},
        {"one word", 31, 1},
        {"a multiple of 32 takes a spare word", 32, 2},
        {"just over a word", 33, 2},
        {"two full words", 64, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitField f(c.n);
        EXPECT_EQ(f.wordCount(), c.words);
        EXPECT_EQ(f.bitCount(), std::max(c.n, 0));
        EXPECT_EQ(f.setCount(), 0);
        f.setAll();
        EXPECT_EQ(f.setCount(), std::max(c.n, 0));
    }
}

TEST(BitField, CountChangesOnlyWithTheBit)
{
    BitField f(40);
    f.setBit(39, true);
    // Setting a set bit, or clearing a clear one as with bit 3, must not move the count.
    f.setBit(39, true);
    f.setBit(3, false);
    EXPECT_EQ(f.setCount(), 1);
    EXPECT_TRUE(f.isSet(39));
    f.setBit(39, false);
    EXPECT_EQ(f.setCount(), 0);
    EXPECT_FALSE(f.isSet(39));
}

TEST(BitField, OrRecountsOnlyTheFieldsBits)
{
    BitField a(40), b(40);
    a.setBit(1, true);
    a.setBit(39, true);
    b.setBit(1, true);
    b.setBit(5, true);
    a |= b;
    EXPECT_EQ(a.setCount(), 3);
    EXPECT_TRUE(a.isSet(5));

    // Forty bits take two words, 64 bits, so the count after the merge must leave out the 24 spare
    // ones.
    b.setAll();  // also sets the spare bits past 40
    a |= b;
    EXPECT_EQ(a.setCount(), 40);

    BitField wide(100), narrow(10);
    narrow.setBit(9, true);
    wide |= narrow;  // a shorter field is read only as far as it goes
    EXPECT_EQ(wide.setCount(), 1);
    EXPECT_TRUE(wide.isSet(9));
}

TEST(Ordering, ResizeGivesTheIdentityEveryTime)
{
    qoUtil::Ordering order;
    order.resize(4);
    // IndexedLessThan compares values through the indices: 10 is at 1, 20 at 3, 30 at 0 and 40 at
    // 2, hence 1, 3, 0, 2. The values stay where they are.
    const int values[] = {30, 10, 40, 20};
    std::sort(order.indices(), order.indices() + order.size(),
              qoUtil::Ordering::IndexedLessThan<int>{values});
    EXPECT_EQ(std::vector<int>(order.indices(), order.indices() + 4), (std::vector<int>{1, 3, 0, 2}));

    // The first 4 repeats the current size after the sort, so a resize that leaves the length
    // alone must still reset the order.
    for (unsigned long n : {4ul, 4ul, 2ul, 0ul, 3ul}) {
        SCOPED_TRACE(n);
        order.resize(n);
        ASSERT_EQ(order.size(), n);
        for (unsigned long i = 0; i < n; ++i)
            EXPECT_EQ(order[i], static_cast<int>(i));
    }
}

struct Recorder : qoUtil::ThreadedTaskAlg {
    void initialize(int threadCount) override { log += "init" + std::to_string(threadCount) + " "; }
    void processTask(int task, int piece, int pieces) override
    {
        log += "task" + std::to_string(task) + ":" + std::to_string(piece) + "/" +
               std::to_string(pieces) + " ";
    }
    void finalize() override { log += "final"; }
    int taskCount() const override { return tasks; }

    int tasks = 3;
    std::string log;
};

TEST(ThreadPool, SerialPoolRunsInOrderOnTheCaller)
{
    ASSERT_EQ(qoUtil::ThreadPool::s_threadPool, nullptr);
    qoUtil::ThreadPool* pool = qoUtil::ThreadPool::get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->numThreads, 1);

    Recorder tasks;
    pool->runTasks(tasks);
    EXPECT_EQ(tasks.log, "init1 task0:0/1 task1:0/1 task2:0/1 final");

    Recorder whole;
    whole.tasks = 2;
    pool->run(whole);
    EXPECT_EQ(whole.log, "init1 task0:0/1 task1:0/1 final");

    // initialize and finalize run even when there is no task between them.
    Recorder none;
    none.tasks = 0;
    pool->runTasks(none);
    EXPECT_EQ(none.log, "init1 final");
}

struct InstalledPool : qoUtil::ThreadPool {
    void run(qoUtil::ThreadedAlg&) override {}
    void runTasks(qoUtil::ThreadedTaskAlg&) override {}
};

TEST(ThreadPool, InstalledPoolIsPreferred)
{
    InstalledPool installed;
    installed.numThreads = 4;
    qoUtil::ThreadPool::s_threadPool = &installed;
    EXPECT_EQ(qoUtil::ThreadPool::get(), &installed);
    // The pointer would otherwise outlive the local pool and reach later tests.
    qoUtil::ThreadPool::s_threadPool = nullptr;
    EXPECT_NE(qoUtil::ThreadPool::get(), &installed);
}

// Registers during static initialisation, as components do.
struct StaticSetup : qoUtil::Initializer {
    StaticSetup() : Initializer(__FILE__) {}
    void initialize() override {}
};
StaticSetup sStaticSetup;

TEST(Initializer, StaticObjectsRegisterAndUnregister)
{
    EXPECT_NE(std::string(sStaticSetup.fileName()).find("qoUtilSmallTest.cpp"), std::string::npos);
    for (int i = 0; i < 3; ++i) {
        StaticSetup local;  // registered and removed again on destruction
        local.finalize();
    }
}

TEST(CutIdentifier, IsTheBuildsTwelveDigits)
{
    // Length and digit run are both needed: strspn alone would accept twelve digits followed by
    // other text.
    EXPECT_EQ(std::strlen(gCutIdentifier), 12u);
    EXPECT_EQ(std::strspn(gCutIdentifier, "0123456789"), 12u);
    EXPECT_STREQ(gCutIdentifier, DEVURO_BUILD_CUT_IDENTIFIER);
}

} // namespace
