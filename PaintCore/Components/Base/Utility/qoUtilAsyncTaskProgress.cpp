/*
 * Keeps the status and a committed flag in one atomic word, so a cancel racing a commit is settled
 * by compare-and-swap. A failed exchange reloads the word, and the loop decides again from the new
 * value. The announcement travels in separate atomics, published by the started flag.
 */
#include "qoUtilAsyncTaskProgress.h"

namespace qoUtil {

void AsyncTaskProgress::start(const TaskInfo& info)
{
    m_width.store(info.width);
    m_height.store(info.height);
    m_count.store(info.count);
    // After the announcement, so a reader that sees the start sees what it says.
    m_started.store(true);
}

AsyncTaskProgress::TaskInfo AsyncTaskProgress::getTaskInfo() const
{
    return TaskInfo(m_width.load(), m_height.load(), m_count.load());
}

void AsyncTaskProgress::setStatus(Status status)
{
    int current = m_status.load();
    for (;;) {
        if (status == Succeeded && statusOf(current) == Cancelled)
            return;
        // Carries the flag over: Failed (1) on a committed word is stored as 0x101.
        if (m_status.compare_exchange_weak(current, status | (current & kCommitted)))
            return;
    }
}

void AsyncTaskProgress::cancel()
{
    m_enableCancelButton.store(false);
    int current = m_status.load();
    while (!(current & kCommitted) && !m_status.compare_exchange_weak(current, Cancelled)) {
    }
}

bool AsyncTaskProgress::commit()
{
    int current = m_status.load();
    for (;;) {
        if (statusOf(current) == Cancelled)
            return false;
        if (m_status.compare_exchange_weak(current, current | kCommitted))
            break;
    }
    m_enableCancelButton.store(false);
    return true;
}

} // namespace qoUtil
