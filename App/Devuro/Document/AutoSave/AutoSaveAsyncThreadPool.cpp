#include "AutoSaveAsyncThreadPool.h"

AutoSaveAsyncThreadPool& AutoSaveAsyncThreadPool::theOne()
{
    // The list outlives the pool: its waits hold the tasks the worker may
    // still run while the pool is joined.
    idleTasks();
    static AutoSaveAsyncThreadPool pool;
    return pool;
}

qoUtil::IdleTasksImpl& AutoSaveAsyncThreadPool::idleTasks()
{
    static qoUtil::IdleTasksImpl tasks;
    return tasks;
}

void AutoSaveAsyncThreadPool::submitTask(qoThread::AsyncTask* task)
{
    idleTasks().addTask(qo::Reference<qoUtil::IdleTask>(new AutoSavePollingWait(task)));
    queueTask(task);
}

void AutoSavePollingWait::onIdle()
{
    if (!m_task->isFinished())
        return;
    m_task->sigFinished.send(m_task.get());
    setFinished();
}
