/*
 * Passes the worker's run to the document task with this object's progress record; the cancel
 * button setting is read once, at construction.
 */
#include "TpThreadedTask.h"

#include "TpThreadedTaskWithProgress.h"

TpThreadedTask::TpThreadedTask(TpThreadedTaskWithProgress& task) : m_task(task)
{
    m_progress.setEnableCancelButton(task.enableCancelButton());
}

void TpThreadedTask::run()
{
    m_task.run(&m_progress);
}

bool TpThreadedTask::showUI() const
{
    return m_task.showUI(m_progress.getTaskInfo());
}
