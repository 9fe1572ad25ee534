/*
 * Serves the listed tasks round robin through a cursor, while a map from task to list position
 * spares removal a walk through the list. List, map and cursor must change together.
 */
#include "qoUtilIdleTasks.h"

namespace qoUtil {

IdleTask::~IdleTask() = default;

IdleTasks::~IdleTasks() = default;

void IdleTasksImpl::addTask(qo::Reference<IdleTask> task)
{
    if (m_index.contains(task))
        return;
    m_tasks.append(task);
    TaskList::iterator last = m_tasks.end();
    --last;
    m_index.insert(task, last);
    if (m_tasks.size() == 1)
        sigTasksChanged.send();
}

void IdleTasksImpl::removeTask(qo::Reference<IdleTask> task)
{
    auto found = m_index.find(task);
    if (found == m_index.end())
        return;
    const TaskList::iterator position = found.value();
    // Erasing the element would leave the cursor dangling, so it steps on first.
    if (m_cursor == position)
        ++m_cursor;
    m_index.erase(found);
    m_tasks.erase(position);
    if (m_tasks.empty())
        sigTasksChanged.send();
}

void IdleTasksImpl::run()
{
    if (m_tasks.empty())
        return;
    if (m_cursor == m_tasks.end())
        m_cursor = m_tasks.begin();
    // Held here, so the task outlives its own removal during the turn.
    qo::Reference<IdleTask> task = *m_cursor;
    // Moved before the turn, since the task may change the list.
    ++m_cursor;
    task->onIdle();
    if (task->isFinished())
        removeTask(task);
}

void IdleTasksImpl::runEachOnce()
{
    // Counted beforehand, so tasks that keep adding others cannot prolong the loop.
    for (int turns = m_tasks.size(); turns > 0 && !m_tasks.empty(); --turns)
        run();
}

IdleTasks* getIdleTasks()
{
    static IdleTasksImpl tasks;
    return &tasks;
}

} // namespace qoUtil
