/*
 * Exercises the shared queue on one thread for order and reference counts, and across threads for
 * blocking and loss. Integer items make every value traceable, while counted objects show when the
 * queue takes or gives up a reference.
 */
#include "qoQueue.h"

#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(qoQueueTest, ItemsLeaveInTheOrderTheyCame)
{
    qoThread::Queue<int> queue;
    for (int i = 1; i <= 5; ++i)
        queue.push(i);
    EXPECT_EQ(1, queue.pop());
    int item = 0;
    ASSERT_TRUE(queue.tryPop(item));
    EXPECT_EQ(2, item);
    // Pushed while 3, 4 and 5 are still queued, so the new item must come out behind them.
    queue.push(6);
    std::vector<int> rest;
    while (queue.tryPop(item))
        rest.push_back(item);
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6}), rest);
}

TEST(qoQueueTest, TryPopOnEmptyLeavesItsArgument)
{
    qoThread::Queue<int> queue;
    int item = 42;
    EXPECT_FALSE(queue.tryPop(item));
    EXPECT_EQ(42, item);
    queue.push(1);
    ASSERT_TRUE(queue.tryPop(item));
    EXPECT_FALSE(queue.tryPop(item));
    EXPECT_EQ(1, item);
}

TEST(qoQueueTest, PopBlocksUntilAPush)
{
    qoThread::Queue<int> queue;
    // 0 stands for nothing received, so the value pushed later must not be 0.
    std::atomic<int> received{0};
    std::thread consumer([&] { received.store(queue.pop()); });
    // The consumer finds nothing for as long as nothing is pushed.
    EXPECT_FALSE(waitUntil([&] { return received.load() != 0; }, std::chrono::milliseconds(20)));
    queue.push(7);
    consumer.join();
    EXPECT_EQ(7, received.load());
}

TEST(qoQueueTest, ManyProducersLoseNothing)
{
    qoThread::Queue<int> queue;
    const int perProducer = 500;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([&queue, p] {
            // The producers push 1 to 2000 without repeats: producer 0 starts at 1, and producer 3
            // ends at 3 * 500 + 499 + 1 = 2000.
            for (int i = 0; i < perProducer; ++i)
                queue.push(p * perProducer + i + 1);
        });
    // Pops while the producers are still running, so it may block in between. It takes exactly as
    // many items as are pushed; a lost one would leave the last `pop` waiting.
    long long sum = 0;
    for (int i = 0; i < 4 * perProducer; ++i)
        sum += queue.pop();
    for (std::thread& t : producers)
        t.join();
    const long long n = 4 * perProducer;
    // The sum of 1 to 2000 is 2000 * 2001 / 2 = 2001000.
    EXPECT_EQ(n * (n + 1) / 2, sum);
    int item = 0;
    EXPECT_FALSE(queue.tryPop(item));
}

class Counted : public qo::ReferenceCount {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(qoQueueTest, AReferenceQueueHoldsOneCountPerItem)
{
    int destroyed = 0;
    qo::Reference<Counted> item(new Counted(&destroyed));
    {
        qoThread::Queue<qo::Reference<Counted>> queue;
        queue.push(item);
        queue.push(item);
        EXPECT_EQ(3, item->refCount());

        qo::Reference<Counted> popped = queue.pop();
        // Still 3: the count held by the queue has passed to `popped`, without one being left
        // behind in the freed node.
        EXPECT_EQ(3, item->refCount());
        popped.reset();
        EXPECT_EQ(2, item->refCount());

        qo::Reference<Counted> other(new Counted(&destroyed));
        ASSERT_TRUE(queue.tryPop(other));
        EXPECT_EQ(1, destroyed);   // what `other` held was released
        EXPECT_EQ(2, item->refCount());
        // Leaves one item queued at the end of the block, so that the queue's destructor has
        // something to release.
        queue.push(item);
    }
    // The queue's destruction released the item it still held, and `other` is gone.
    EXPECT_EQ(1, item->refCount());
    EXPECT_EQ(1, destroyed);
}

} // namespace
