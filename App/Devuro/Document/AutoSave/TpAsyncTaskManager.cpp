/*
 * Holds each auto-save task by id from its creation until its end has been announced. createTask()
 * hooks the finished signal, runTask() queues the task, and later runIdle() calls notice that it
 * is done and lead to onAsyncTaskComplete().
 */
#include "TpAsyncTaskManager.h"

#include "AutoSaveAsyncThreadPool.h"
#include "ITaskObserver.h"
#include "qoLog.h"
#include "qoRTBFunction.h"

TpAsyncTaskManager& TpAsyncTaskManager::theOne()
{
    static TpAsyncTaskManager manager;
    return manager;
}

int TpAsyncTaskManager::createTask(qo::Reference<FileWriter> writer)
{
    const int id = m_nextId++;
    qo::Reference<TpAsyncTask> task(new TpAsyncTaskImpl(id, writer));
    task->sigFinished.addCallback(new qoRTB::FunctionArgMember<qoThread::AsyncTask*, TpAsyncTaskManager>(
                                      this, &TpAsyncTaskManager::onAsyncTaskComplete),
                                  m_client);
    m_tasks[id] = task;
    return id;
}

void TpAsyncTaskManager::runTask(int id)
{
    const auto found = m_tasks.find(id);
    if (found != m_tasks.end())
        found->second->submit();
}

// Leaves the task registered: one already queued still passes through the worker and is announced,
// as not written if the cancellation came before its run.
void TpAsyncTaskManager::cancelTask(int id)
{
    const auto found = m_tasks.find(id);
    if (found != m_tasks.end())
        found->second->cancel();
}

// One observer per id: a second call replaces the first. The pointer isn't owned, so the observer
// must stay alive or be removed before the task ends.
void TpAsyncTaskManager::addObserver(int id, ITaskObserver* observer) { m_observers[id] = observer; }

void TpAsyncTaskManager::removeObserver(int id) { m_observers.erase(id); }

void TpAsyncTaskManager::runIdle() { AutoSaveAsyncThreadPool::idleTasks().run(); }

void TpAsyncTaskManager::onAsyncTaskComplete(qoThread::AsyncTask* finished)
{
    TpAsyncTask* task = static_cast<TpAsyncTask*>(finished);
    const int id = task->id();
    // Kept until the observer was told: the signal is being sent from it.
    const qo::Reference<TpAsyncTask> hold(task);
    const bool written = task->written();
    if (!written && !task->cancelled())
        qoLog::log("AutoSave", "auto-save could not write %s: %s", task->writer().path().asUTF8(),
                   task->writer().failure().asUTF8());
    const auto observer = m_observers.find(id);
    if (observer != m_observers.end())
        observer->second->onComplete(id, written);
    // Erased by id after the callback, so pendingCount() still includes this task while the
    // observer runs, and an observer that creates tasks does no harm.
    m_tasks.erase(id);
}
