/*
 * Supplies the pool that algorithms run on: the installed one, or a serial fallback that makes the
 * calls in the order a single thread needs. Initialize comes first, then the work as piece 0 of 1,
 * then finalize.
 */
#include "qoUtilThreadPool.h"

namespace qoUtil {

namespace {

// Runs everything on the calling thread, as one piece.
class SimpleThreadPool : public ThreadPool {
public:
    void run(ThreadedAlg& alg) override
    {
        alg.initialize(1);
        alg.process(0, 1);
        alg.finalize();
    }

    void runTasks(ThreadedTaskAlg& alg) override
    {
        alg.initialize(1);
        // Read after initialize, which may still settle the number of tasks.
        const int count = alg.taskCount();
        for (int task = 0; task < count; ++task)
            alg.processTask(task, 0, 1);
        alg.finalize();
    }
};

} // namespace

ThreadPool* ThreadPool::s_threadPool = nullptr;

ThreadedAlgBase::~ThreadedAlgBase() = default;

void ThreadedAlg::initialize(int) {}

void ThreadedAlg::finalize() {}

void ThreadedTaskAlg::process(int piece, int pieceCount)
{
    const int count = taskCount();
    for (int task = 0; task < count; ++task)
        processTask(task, piece, pieceCount);
}

ThreadPool::~ThreadPool() = default;

ThreadPool* ThreadPool::get()
{
    static SimpleThreadPool serial;
    // Looked up on each call, so a pool installed later takes effect.
    return s_threadPool ? s_threadPool : &serial;
}

} // namespace qoUtil
