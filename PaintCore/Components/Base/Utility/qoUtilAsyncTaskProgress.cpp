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

void AsyncTaskProgress::cancel()
{
    m_status.store(Cancelled);
    m_enableCancelButton.store(false);
}

} // namespace qoUtil
