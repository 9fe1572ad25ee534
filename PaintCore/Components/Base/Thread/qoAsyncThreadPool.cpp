#include "qoAsyncThreadPool.h"

#include "qoUtilIdleTasks.h"
#include "qoReference.h"

#include <cstdio>
#include <cstdlib>

namespace qoThread {

AsyncThreadPool* sImpl = nullptr;

namespace {

// Reports one task's completion on the thread that runs the idle list, then lets
// the list drop it, which releases the task.
class PollingWait : public qoUtil::IdleTask {
public:
    explicit PollingWait(AsyncTask* task) : m_task(task) {}

    void onIdle() override
    {
        if (!m_task->isFinished())
            return;
        m_task->sigFinished.send(m_task.get());
        setFinished();
    }

private:
    qo::Reference<AsyncTask> m_task;
};

} // namespace

AsyncTask::AsyncTask() : m_finished(false)
{
}

AsyncTask::~AsyncTask() = default;

void AsyncTask::submit()
{
    if (!sImpl) {
        // The idle list must outlive the pool: its watchers hold the tasks the
        // worker may still be running, and exit handlers run in reverse order.
        qoUtil::getIdleTasks();
        static bool exitHookRegistered = false;
        if (!exitHookRegistered) {
            std::atexit(&AsyncThreadPool::shutdownDefault);
            exitHookRegistered = true;
        }
        sImpl = new AsyncThreadPool;
    }
    sImpl->submitTask(this);
}

AsyncThreadPool::AsyncThreadPool() : m_worker(new Thread)
{
    m_worker->getSignal()->addCallback(
        new qoRTB::FunctionVoidMember<AsyncThreadPool>(this, &AsyncThreadPool::threadFunc),
        m_client);
    m_startError = m_worker->start();
    if (m_startError.code() != 0)
        std::printf("AsyncThreadPool: %s; tasks run on the submitting thread\n",
                    m_startError.message());
}

AsyncThreadPool::~AsyncThreadPool()
{
    if (m_worker->isRunning()) {
        m_queue.push(nullptr);
        m_worker->wait();
    }
}

void AsyncThreadPool::submitTask(AsyncTask* task)
{
    qoUtil::getIdleTasks()->addTask(qo::Reference<qoUtil::IdleTask>(new PollingWait(task)));
    queueTask(task);
}

void AsyncThreadPool::queueTask(AsyncTask* task)
{
    if (m_worker->isRunning()) {
        m_queue.push(task);
        return;
    }
    task->run();
    task->markFinished();
}

void AsyncThreadPool::threadFunc()
{
    for (;;) {
        AsyncTask* task = m_queue.pop();
        if (!task)
            return;
        task->run();
        task->markFinished();
    }
}

void AsyncThreadPool::shutdownDefault()
{
    AsyncThreadPool* pool = sImpl;
    sImpl = nullptr;
    delete pool;
}

} // namespace qoThread
