/*
 * Queues an auto-save write and runs it under the same mutex that cancel() takes, so a
 * cancellation lands either before the writer starts or after it has returned.
 */
#include "TpAsyncTask.h"

#include "AutoSaveAsyncThreadPool.h"

namespace {

// Holds a mutex for a scope.
class Hold
{
public:
    explicit Hold(qoThread::Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~Hold() { m_mutex.unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    qoThread::Mutex& m_mutex;
};

} // namespace

void TpAsyncTask::submit() { AutoSaveAsyncThreadPool::theOne().submitTask(this); }

void TpAsyncTask::cancel()
{
    Hold hold(m_mutex);
    m_cancelled = true;
}

void TpAsyncTaskImpl::run()
{
    Hold hold(m_mutex);
    if (m_cancelled)
        return;
    (*m_writer)();
    // Set last, so a skipped task keeps reporting unwritten.
    m_ran = true;
}
