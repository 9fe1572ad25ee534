#pragma once

#include "qoAsyncThreadPool.h"
#include "qoReference.h"
#include "qoUtilIdleTasks.h"

// The auto-save's own worker thread, so that its writes never wait behind an
// open or a save, and its own list of polling waits, which only
// TpAsyncTaskManager::runIdle() runs: one wait a turn, in turn.
class AutoSaveAsyncThreadPool : public qoThread::AsyncThreadPool
{
public:
    // Made on first use; its worker is joined when the process ends.
    static AutoSaveAsyncThreadPool& theOne();
    static qoUtil::IdleTasksImpl& idleTasks();

    // Main thread: a polling wait for the task on the auto-save list, then the
    // task onto the worker's queue.
    void submitTask(qoThread::AsyncTask* task) override;
};

// Sends the task's completion signal on the main thread once the worker has
// finished it, then leaves the list.
class AutoSavePollingWait : public qoUtil::IdleTask
{
public:
    explicit AutoSavePollingWait(qoThread::AsyncTask* task) : m_task(task) {}

    void onIdle() override;

private:
    qo::Reference<qoThread::AsyncTask> m_task;
};
