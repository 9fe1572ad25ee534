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
    if (status != Succeeded) {
        m_status.store(status);
        return;
    }
    int current = m_status.load();
    while (current != Cancelled && !m_status.compare_exchange_weak(current, status)) {
    }
}

void AsyncTaskProgress::cancel()
{
    m_status.store(Cancelled);
    m_enableCancelButton.store(false);
}

} // namespace qoUtil
